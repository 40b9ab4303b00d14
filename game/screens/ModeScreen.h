#pragma once
// The chooser of the base game's two extra modes. Challenge shows the eight
// levels as boxes with their medal star and best score, each box a button
// that starts the level; Relax picks a level and a meal with two radio
// columns, an option checkbox and a start button, beside a panel with the
// relax money, the customers served and the badge reached. Levels open one
// by one as the player gets on in the adventure.

#include "KovaAppFramework/graphics/Color.h"
#include "KovaAppFramework/widgets/Widget.h"
#include "KovaAppFramework/widgets/controls/ButtonListener.h"
#include "KovaAppFramework/widgets/controls/Checkbox.h"
#include "KovaAppFramework/widgets/dialogs/DialogListener.h"
#include "OruLib/RefCount.h"
#include "game/board/FlickerTimer.h"
#include "game/progress/RelaxBadgeInfo.h"

#include <array>
#include <memory>

namespace Kova {

class DialogButton;
class Font;
class LevelParser;
class LevelSettings;
class MyApp;
class SimpleCheckbox;
class SimpleLabelButton;
class SoundMgr;
class TozzleProfile;

/// Developer preview of the relax money shown and used for the badge; -1 off.
extern int gModeBadgePreview;

/// The highest mode level open for the highest adventure level reached
/// (mode level k opens from stage k + 2); negative when none is open.
int GetMaxOpenModeLevel(const LevelParser& parser, int maxLevel);

/// The full-screen Challenge or Relax chooser.
class ModeScreen : public Widget, public ButtonListener, public CheckboxListener, public DialogListener {
public:
    static constexpr int kLevelCount = 8;
    static constexpr int kMealCount = 4;
    static constexpr int kMenuId = 25;
    static constexpr int kStartId = 26;
    static constexpr int kOptionId = 0;
    static constexpr int kLevelRadioId = 100;
    static constexpr int kMealRadioId = 200;
    static constexpr int kBoxWidth = 180;
    static constexpr int kBoxHeight = 185;

    /// Challenge (true) or Relax; loads the "Mode" pictures (ending the
    /// program when they cannot be loaded) and lays the screen out.
    ModeScreen(MyApp* app, bool challenge);
    ~ModeScreen() override;

    void DetachedFromManager(WidgetManager* manager) override;
    void Update() override;
    /// At rest only the light timers and queued sounds count down.
    int GetIdleUpdates() override;
    void Draw(Graphics* g) override;
    /// The developer keys, while cheats are on.
    void KeyChar(uint16_t ch) override;
    void ButtonActivated(int id) override;
    void CheckboxToggled(int id, bool checked) override;
    void DialogButtonActivated(int dialogId, int buttonId) override;

    /// Makes the buttons, the checkbox and the mode's own widgets afresh.
    void Layout();
    /// Starts mode level index (a Challenge box), or with index < 0 the
    /// level, meal and option chosen in Relax; a level that is not open
    /// does not start.
    void StartModeLevel(int index);
    /// Fetches the badge for the relax money (or the developer preview).
    void RefreshBadge();
    /// The level is open and exists in the game file.
    [[nodiscard]] bool IsLevelOpen(int index) const;
    /// The box rectangle of Challenge level index.
    static Rect GetBoxRect(int index);

    MyApp* mApp;
    TozzleProfile* mProfile;
    bool mMode; ///< true Challenge, false Relax
    bool mLightsOn = false;
    std::array<FlickerTimer, 2> mLightTimers;
    std::array<LevelSettings*, kLevelCount> mLevels{};
    int mMaxOpenLevel = -1;
    std::unique_ptr<DialogButton> mMenuButton;
    std::array<std::unique_ptr<SimpleLabelButton>, kLevelCount> mLevelButtons;
    std::unique_ptr<DialogButton> mStartButton;
    std::unique_ptr<SimpleCheckbox> mOptionCheckbox;
    std::array<std::unique_ptr<SimpleCheckbox>, kLevelCount> mLevelRadios;
    std::array<std::unique_ptr<SimpleCheckbox>, kMealCount> mMealRadios;
    RefHandle<RelaxBadgeInfo> mBadge; ///< Relax: the badge reached, or null
    std::unique_ptr<SoundMgr> mSoundMgr;
    std::unique_ptr<Font> mBoxTitleFont; ///< Challenge box titles: white with a black outline
    std::unique_ptr<Font> mHeadingFont;  ///< Relax column headers: white with a dark outline
    /// Dark texts on the light boxes and wall get a light outline, so they stay crisp.
    std::unique_ptr<Font> mLabelFont;
    std::unique_ptr<Font> mSmallFont;
    std::unique_ptr<Font> mMediumFont;

    /// A title light's lit picture (0: the mode's name, 1: the word "mode").
    [[nodiscard]] Image* LightImage(int index) const;
    /// Where a title light's lit picture is drawn.
    [[nodiscard]] Rect LightRect(int index) const;

private:
    void LayoutChallenge();
    void LayoutRelax();
    void ClearWidgets();
    /// A radio of a column: the radio picture, or the lock when locked.
    std::unique_ptr<SimpleCheckbox> MakeRadio(const DualString& label, int id, int x, int y, bool locked);
    /// Checks the radio and unchecks the rest of its column.
    static void CheckOnly(std::unique_ptr<SimpleCheckbox>* radios, int count, int index);
    /// The first checked radio of a column; 0 when none is.
    static int FirstChecked(const std::unique_ptr<SimpleCheckbox>* radios, int count);
    /// The Challenge level whose box the mouse is over; -1 none.
    int HoveredLevel() const;
    void SetHoveredBest(char key);
    void StepBadgePreview(bool up);
    void UpdateLights();
    int GetRelaxMoneyShown() const;

    /// A copy of the font with two layers coloured, so the shared font keeps its look.
    static std::unique_ptr<Font> Recoloured(Font* font, const char* firstLayer, const Color& first,
                                            const char* secondLayer, const Color& second);
    void DrawTitle(Graphics* g);
    void DrawChallengeBox(Graphics* g, int index);
    void DrawRelax(Graphics* g);
    void DrawRelaxPanel(Graphics* g);
};

} // namespace Kova
