#pragma once
// The title screen: the restaurant with three flickering neon signs, the
// menu panel with the player's greeting, the buttons into both games, the
// mode screen, the fame screen, the options, the player list and out of the
// program, achievement flags, locks on what is not open yet, the intro in
// which the panel drops in, the typed word that opens the credits, and the
// developer keys of cheat mode.

#include "game/app/KeySequenceMatcher.h"
#include "game/board/FlickerTimer.h"
#include "KovaAppFramework/widgets/controls/ButtonListener.h"
#include "KovaAppFramework/widgets/dialogs/DialogListener.h"
#include "KovaAppFramework/widgets/Widget.h"
#include "OruLib/DualString.h"
#include "OruLib/RefCount.h"

#include <memory>

namespace Kova {

class ButtonWidget;
class MemoryImage;
class MyApp;
class SimpleLabelButton;
class SoundMgr;
class TozzleProfile;

/// Forces the number of flags shown (1..3); 0 none. The developer keys set it.
extern int gMainMenuFlagOverride;
/// The publisher's cross-promotion is off on the next launch.
extern bool gXPromoDisabled;

class MainMenu : public Widget, public ButtonListener, public DialogListener
{
public:
    /// Button ids.
    enum : int
    {
        kPlay = 0,
        kChallenge = 1,
        kRelax = 2,
        kSecondGame = 3,
        kFame = 4,
        kOptions = 5,
        kQuit = 6,
        kProfile = 7
    };
    /// Where the panel stands.
    static constexpr int kPanelX = 237;
    static constexpr int kPanelY = 148;
    /// The intro's last step.
    static constexpr int kIntroEnd = 61;

    explicit MainMenu(MyApp* app);
    ~MainMenu() override;

    void ButtonActivated(int id) override;
    void DialogButtonActivated(int dialogId, int buttonId) override;

    void Update() override;
    /// At rest only the sign timers and queued sounds count down.
    int GetIdleUpdates() override;
    void Draw(Graphics* g) override;
    void KeyChar(uint16_t ch) override;

    void CreateButtons();
    void DeleteButtons();
    /// Recomputes what depends on the current profile.
    void Refresh();
    /// The one-time notices of the modes and the second game.
    void ShowStartNotices();
    void StartIntro();
    void EndIntro();
    void SetButtonsVisible(bool visible);

    /// Developer keys (cheat mode).
    void HandleCheatKey(uint16_t key);
    void UnlockAll();
    void StartTestLevel();
    void ShowCustomerIntroDialog();
    void ShowItemChooseDialog(bool history);
    void ShowTrophyDialog();
    void ShowTutorialDialog(bool recipes);

    /// The panel's position (no caller).
    std::pair<float, float> GetPanelPosition() const { return {float(kPanelX), float(kPanelY)}; }
    /// Moves the menu above the screen, from where it slides down (no caller).
    void MoveAboveScreen() { Move(mX, -600); }
    /// One step of the flags' drop.
    void StepFlagDrop();

    // Read by tests.
    [[nodiscard]] bool AreModesLocked() const { return mModesLocked; }
    [[nodiscard]] bool IsSecondGameLocked() const { return mSecondGameLocked; }
    [[nodiscard]] int GetFlagCount() const { return mFlagCount; }
    [[nodiscard]] int GetFlagDrop() const { return mFlagDrop; }
    [[nodiscard]] int GetIntroCount() const { return mIntroCount; }
    [[nodiscard]] int GetLevelDigits() const { return mLevelDigits; }
    [[nodiscard]] bool IsLevelLabelShown() const { return mShowLevelLabel; }
    [[nodiscard]] const DualString& GetLevelLabel() const { return mLevelLabel; }
    [[nodiscard]] ButtonWidget* GetButton(int id) const;
    [[nodiscard]] FlickerTimer& GetSignTimer(int i) { return mSignTimers[i]; }
    [[nodiscard]] SoundMgr* GetSoundMgr() const { return mSoundMgr.get(); }
    [[nodiscard]] MemoryImage* GetBackgroundCache() const { return mBackgroundCache.get(); }

private:
    void OpenMode(bool challenge);
    void OpenSecondGame();
    [[nodiscard]] bool IsFirstChallenge() const;
    void ShowFirstChallengeDialog();
    void ShowNoticeDialog(int id, int header, const DualString& body, int footer);
    void StepIntro();
    void UpdateSigns();
    void EnterLevelDigit(int digit);
    void ResetProfile(bool full);
    void ToggleFlagOverride(int flags);
    void ToggleXPromo();
    void ReloadImages();
    void AddDevDialog(class Dialog* dialog);

    void CreateBackgroundCache();
    void CreatePanelSnapshot();
    void DrawBackground(Graphics* g);
    void DrawGreeting(Graphics* g);
    void DrawSigns(Graphics* g, int mode);
    /// Where sign i is drawn.
    [[nodiscard]] static Rect SignRect(int i);
    void DrawFlags(Graphics* g);
    void DrawIntro(Graphics* g);
    void DrawLock(Graphics* g, ButtonWidget* button);

    MyApp* mApp;
    std::unique_ptr<MemoryImage> mBackgroundCache;
    ButtonWidget* mChallengeButton = nullptr;
    KeySequenceMatcher mKeyMatcher;
    DualString mLevelLabel;
    RefHandle<TozzleProfile> mProfile;
    int mLevelDigits = 0;
    int mLevelDigitTimer = 0;
    bool mShowLevelLabel = false;
    ButtonWidget* mSecondGameButton = nullptr;
    bool mSecondGameLocked = true;
    int mFlagDrop = -1;
    FlickerTimer mSignTimers[3];
    ButtonWidget* mFameButton = nullptr;
    int mIntroCount = 0;
    std::unique_ptr<MemoryImage> mPanelImage;
    bool mModesLocked = true;
    ButtonWidget* mOptionsButton = nullptr;
    ButtonWidget* mPlayButton = nullptr;
    ButtonWidget* mQuitButton = nullptr;
    ButtonWidget* mRelaxButton = nullptr;
    int mFlagCount = 0;
    std::unique_ptr<SoundMgr> mSoundMgr;
    SimpleLabelButton* mProfileButton = nullptr;
};

} // namespace Kova
