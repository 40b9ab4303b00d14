#pragma once
// The menu-item choice: up to three large buttons for the items offered for
// the level about to be played, each with its sample dish, name and
// description. A pick is stored in the profile, on later levels after the
// item's recipe page (and, the first time, a reminder) has been confirmed.
// The begin-level screen embeds it without a frame; developer keys open it
// framed as a paged view of the choice history or of the whole catalogue.

#include "KovaAppFramework/widgets/dialogs/DialogListener.h"
#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"
#include "game/levels/ItemChoice.h"
#include "game/screens/ItemChooseButton.h"

#include <array>
#include <memory>
#include <vector>

namespace Kova {

class MyApp;
class TozzleProfile;

class ItemChooseDialog : public SimpleDialog, public DialogListener {
public:
    /// The dialog's id, and those of the recipe page and the reminder it opens.
    static constexpr int kId = 6;
    static constexpr int kRecipePageId = 16;
    static constexpr int kReminderId = 20;
    /// The profile's seen flag of the reminder.
    static constexpr int kReminderSeenFlag = 0x1000;
    /// The ids of the page buttons.
    static constexpr int kNextPageId = 10;
    static constexpr int kPrevPageId = 11;

    /// A framed, modal dialog with the offer for the profile's play level.
    explicit ItemChooseDialog(MyApp* app);
    ~ItemChooseDialog() override;

    /// Loads the offer of the level (mLevel, or the play level when it is
    /// below 0) and shows its first page; false when nothing is offered.
    bool Refresh();
    [[nodiscard]] bool HasChoices() const { return !mRows.empty(); }
    /// Framed (modal, with the footer button) or embedded in a screen.
    void SetFramed(bool framed);
    /// Starts the roulette that picks one of the buttons; once per dialog.
    void StartRandomPick();
    /// Developer list: the choices saved in the profile, paged.
    void ShowHistory();
    /// Developer list: the whole catalogue, on the page holding the record id.
    void ShowAllChoices(int selectId);
    /// Places the dialog on the 800 x 600 screen, framed or embedded.
    void PlaceOnScreen();

    void Update() override;
    /// Its own update steps the roulette: the loop wakes for each step then.
    int GetIdleUpdates() override;
    void Draw(Graphics* g) override;
    void Resize(int x, int y, int w, int h) override;
    using Widget::Resize;
    void DrawDeferred(Graphics* /*g*/) override {}
    void KeyChar(uint16_t ch) override;
    using Dialog::MouseDown;
    void MouseDown(int x, int y, int button, int clickCount) override;
    bool IsHitAt(int x, int y) override;
    int MeasureHeight(int width) override;
    void ButtonActivated(int id) override;
    void DialogButtonActivated(int dialogId, int buttonId) override;

    MyApp* mApp;
    std::array<std::unique_ptr<ItemChooseButton>, 3> mButtons;
    bool mStayWithinProgress = true;
    std::vector<ItemChoice> mRows;
    int mLevel = -1;
    bool mViewOnly = false;
    bool mRandomPick = false;
    bool mFramed = true;
    bool mListMode = false;
    bool mKeepPositions = false;
    std::unique_ptr<DialogButton> mNextPageButton;
    int mPage = 0;
    int mChosenIndex = -1;
    int mChosenId = -1;
    std::unique_ptr<DialogButton> mPrevPageButton;
    TozzleProfile* mProfile;
    int mRouletteTick = 0;
    int mRouletteTarget = 0;
    int mMealJump = 0;
    bool mStorePicks = false;
    bool mMealFilter = false;
    bool mSlideRecipeOut = false;

private:
    /// Gives the three buttons the rows of the current page.
    void ShowPage();
    /// Empties the rows after the buttons let go of them.
    void ClearRows();
    /// The play level of the profile (-1 without one).
    [[nodiscard]] int PlayLevel() const;
    /// A choice button was activated.
    void PickButton(int index);
    /// A pick in cheat mode; true when it was handled there.
    bool PickAsDeveloper(int index, const ItemChoice& choice);
    /// Stores the pick and tells the listener.
    void ConfirmChoice();
    /// Opens the record's recipe page; false when there is none.
    bool ShowRecipePage(const ItemChoice& choice, bool viewOnly);
    /// Opens the reminder over the recipe page.
    void ShowReminder();
    /// Fades every button with a choice in or out.
    void FadeButtons(bool fadeIn);
    /// One update of the roulette.
    void StepRoulette();
    /// Lights one of the first row-count buttons and dims the others.
    void RouletteStep();
    /// Developer level walk: from mLevel on to the next level with an offer.
    bool WalkToLevelWithChoices(int lastLevel);
    /// Developer meal walk after a meal key.
    void WalkToMeal();
    /// Reports a button to the listener.
    void Report(int id);
};

} // namespace Kova
