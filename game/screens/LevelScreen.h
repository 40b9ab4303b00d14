#pragma once
// The common base of the two full-screen pages around a level (before and
// after play): the background of the level's meal, the title with the level
// number and an optional description, the goal and best-result header boxes,
// a row of three buttons along the bottom, the screen frame over everything,
// and the level's board while the page owns it. The base acts on no button
// and no dialog; the pages built on it do.

#include "KovaAppFramework/widgets/Widget.h"
#include "KovaAppFramework/widgets/controls/ButtonListener.h"
#include "KovaAppFramework/widgets/dialogs/DialogListener.h"
#include "OruLib/DualString.h"

namespace Kova {

class Board;
class DialogButton;
class MyApp;
class TozzleProfile;

class LevelScreen : public Widget, public ButtonListener, public DialogListener {
public:
    /// Reads the play level, its best result and meal from the current
    /// profile and makes the three bottom buttons (ids 0, 1, 2, no labels).
    explicit LevelScreen(MyApp* app);
    /// Deletes the board while it is owned, then every child.
    ~LevelScreen() override;
    LevelScreen(const LevelScreen&) = delete;
    LevelScreen& operator=(const LevelScreen&) = delete;

    /// Puts the buttons on the bottom row and lays them out.
    void AttachedToManager(WidgetManager* manager) override;
    /// Rebuilds the texts when the game's strings have changed.
    void Update() override;
    /// Asks for the deferred draw that lays the screen frame over the buttons.
    void Draw(Graphics* g) override;
    /// The screen frame.
    void DrawDeferred(Graphics* g) override;
    /// Widths and places of the three bottom buttons from their labels.
    virtual void LayoutButtons();

    /// Builds the description line of the level (empty when none).
    void RefreshDescription();
    /// The two background halves of the level's meal.
    void DrawBackground(Graphics* g);
    /// The title of the level and the description line under it.
    void DrawTitle(Graphics* g);
    /// The title text centred between two ornaments; remembers their ends.
    void DrawTitleText(Graphics* g, const DualString& text);
    /// The left header box: the money goal (or the Relax count) at the alpha.
    void DrawGoalBox(Graphics* g, int alpha);
    /// The right header box: the best result with its stars.
    void DrawBestBox(Graphics* g);
    /// Hands the board to the application, which starts play on it.
    void PlayBoard();
    /// Where the title (and description) stands.
    [[nodiscard]] Rect GetTitleRect() const;

    /// The meal (0 breakfast, 1 lunch, 2 dinner) of a play level; -1 means
    /// the current level, and a damaged negative level still gives a meal.
    static int MealOfLevel(int level);

    MyApp* mApp;
    Board* mBoard = nullptr;
    DialogButton* mLeftButton = nullptr;
    DialogButton* mMiddleButton = nullptr;
    DialogButton* mRightButton = nullptr;
    bool mOwnsBoard = true;
    bool mShowDescription = false;
    int mEarnTextY = 0;
    int mEarnTextRight = 0;
    int mMode = 0;
    int mLevel = 0;
    int mBestScore = 0;
    float mBestRating = 0.0f;
    TozzleProfile* mProfile = nullptr;
    int mMeal = 0;
    DualString mDescription;
    int mTitleLeft = 200;
    int mTitleRight = 600;
};

} // namespace Kova
