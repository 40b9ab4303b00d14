#pragma once
// The page before an Adventure level: the level's title and description,
// one box per kind of customer coming (new kinds marked NEW, one described
// in an information box) and, on the base game, the menu-item choice as a
// second page that slides in and out sideways. The screen makes and starts
// the level's board while it shows (on the newest level only once the choice
// is made); Play hands that board to the application.

#include "KovaAppFramework/graphics/Point.h"
#include "KovaAppFramework/graphics/Rect.h"
#include "game/app/BuildSwitches.h"
#include "game/screens/LevelScreen.h"

#include <memory>
#include <vector>

namespace Kova {

class BeginLevelCharWidget;
class CustomerIntroDialog;
class Font;
class ItemChooseDialog;
class LevelParser;
class WidgetMover;

/// Appends the value unless the vector holds it already; true when appended.
bool AddUniqueInt(std::vector<int>& values, int value);

/// The level announces a customer (its description says "New: ...") that the
/// profile has never served: a first play shows the characters page for it.
bool IntroducesNewCustomer(const TozzleProfile& profile, const LevelParser* levels, int level);

/// The grid of n character boxes on a screen of the width: rows of equal
/// columns, centred, the last row shifted right by half a step per missing box.
/// The layout is the build's own unless asked for the other.
struct CharGrid {
    CharGrid(int count, int screenWidth, bool smallScreen = IsSmallScreen());
    /// The top-left corner of box i.
    [[nodiscard]] Point BoxAt(int i) const;

    int mCount;
    bool mSmallScreen;
    int mRows;
    int mColumns;
    int mGap;
    int mTop;
    int mLeft;
};

class BeginLevelScreen : public LevelScreen {
public:
    /// Ids of the buttons: Play, map, choose again, back, random pick.
    static constexpr int kPlayId = 0;
    static constexpr int kMapId = 1;
    static constexpr int kChooseId = 2;
    static constexpr int kBackId = 3;
    static constexpr int kRandomId = 4;
    /// The dialog that asks before choosing again on an older level.
    static constexpr int kChooseAgainId = 8;
    /// Updates one page slide takes.
    static constexpr int kSlideTicks = 20;

    explicit BeginLevelScreen(MyApp* app);
    ~BeginLevelScreen() override;

    void AttachedToManager(WidgetManager* manager) override;
    void DetachedFromManager(WidgetManager* manager) override;
    void Update() override;
    /// At rest once nothing slides or moves.
    int GetIdleUpdates() override;
    void Draw(Graphics* g) override;
    /// Developer keys: customer types served or unserved, NEW marks off and on.
    void KeyChar(uint16_t ch) override;
    void LayoutButtons() override;
    void ButtonActivated(int id) override;
    void DialogButtonActivated(int dialogId, int buttonId) override;

    /// A character box was clicked: the information box shows it (on the
    /// small-screen layout its introduction dialog opens instead).
    void SelectCharacter(BeginLevelCharWidget* box);
    /// Small-screen layout: the introduction of the first NEW character, once.
    void ShowFirstNewIntro();
    /// Small-screen layout: the customer type's introduction as dialog 14,
    /// with the button row moved out of its way.
    void OpenIntroDialog(int type);
    /// Makes a new board, starts its level and builds the character boxes.
    void CreateBoard();
    /// One box per customer type of the board's queue, in a centred grid.
    void BuildCharWidgets();
    /// The box the page opens on among the new ones: the level's announced newcomer, else the first new box.
    std::vector<BeginLevelCharWidget*>::iterator FirstNewBox();
    /// Whether this level starts at once after the choice: an early level
    /// does, unless it brings a customer to introduce.
    [[nodiscard]] bool SkipsCharacters() const;
    /// Whether a slide of either page runs.
    [[nodiscard]] bool IsSliding() const { return mCharSlideDir != 0 || mDialogSlideDir != 0; }
    /// The caption's font: FONT_SMALL, FONT_LABEL on the small-screen layout.
    [[nodiscard]] static Font* CaptionFont();
    /// Where the caption under the character boxes is written (empty without boxes).
    [[nodiscard]] Rect GetCaptionRect() const;
    /// The dark plate the caption is written on, so that it reads on every
    /// backdrop and never on a window's frame.
    void DrawCaptionPlate(Graphics* g) const;

    bool mAttached = false;
    int mHiddenRowY = 0;
    int mRowY = 0;
    DialogButton* mBackButton = nullptr;
    ItemChooseDialog* mChoiceDialog = nullptr;
    std::unique_ptr<CustomerIntroDialog> mInfoBox;
    int mInfoBoxHeight = 0;
    std::vector<BeginLevelCharWidget*> mCharWidgets;
    bool mHideNewMarks = false;
    bool mChoiceOffered = false;
    bool mCharsHidden = false;
    bool mChoiceAtStart = false;
    bool mChoiceMade = false;
    DialogButton* mRandomButton = nullptr;
    bool mIntroShown = false; ///< small-screen layout: the first NEW character's intro was opened
    bool mChoiceDialogUp = false;
    int mCharSlideTicks = 0;
    int mCharOffset = 0;
    int mCharSlideDir = 0;
    int mDialogSlideTicks = 0;
    int mDialogSlideDir = 0;
    bool mUpdated = false;
    bool mNewestLevel = false;
    std::unique_ptr<WidgetMover> mMover;

private:
    /// Prepares the choice of the next level; shows it at once when asked.
    bool OfferItemChoice(bool showNow);
    /// Puts the prepared choice dialog up.
    bool ShowItemChoice();
    void CloseChoiceDialog();
    void SlideToChoice();
    void SlideToCharacters();
    void PlaceChoiceDialog();
    void PlaceCharWidgets();
    void StepDialogSlide();
    void StepCharSlide();
    void ClearCharWidgets();
    void SetCharsHidden(bool hidden);
    void UpdateBackButton();
    void AskChoiceAgain();
    void PickRandomChoice();
    /// Whether the choice dialog is in its roulette.
    [[nodiscard]] bool RandomPickStarted() const;
    /// The heading, the boxes' information box and caption.
    void DrawCharactersPage(Graphics* g);
    /// The frames of the shown boxes, all beneath the boxes' portraits.
    void DrawCharFrames(Graphics* g) const;
    /// Starts the slide between the pages (+1 towards the characters, -1
    /// towards the choice); the choice dialog takes no clicks meanwhile.
    void StartSlide(int towardsCharacters);
    /// Slides the page's two buttons into the row (the second later) and the
    /// other page's two out of sight.
    void SwapButtonRows(DialogButton* first, DialogButton* second, DialogButton* outA, DialogButton* outB);
    /// Moves a button to a row over a slide, after a delay.
    void MoveButton(DialogButton* button, int y, int delay);
    /// Moves the three row buttons to the height over a slide.
    void MoveRowButtons(int y);
};

} // namespace Kova
