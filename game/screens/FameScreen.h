#pragma once
// The hall-of-fame screen: the player's trophy case, the adventure, challenge
// and relax high-score tables and the statistics list, under tab buttons. The
// tab, the challenge level, the trophy page and the list's scroll position
// are kept between visits for the run of the program.

#include "game/board/FlickerTimer.h"
#include "game/progress/StatsGroup.h"
#include "game/progress/TrophyInfo.h"
#include "KovaAppFramework/graphics/Point.h"
#include "KovaAppFramework/graphics/Rect.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/widgets/Widget.h"
#include "KovaAppFramework/widgets/controls/ButtonListener.h"
#include "KovaAppFramework/widgets/controls/ListListener.h"
#include "KovaAppFramework/widgets/dialogs/DialogListener.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace Kova {

class ButtonWidget;
class DialogButton;
class HighScoreInfo;
class HighScoreList;
class HighScoreMgr;
class ListWidget;
class MyApp;
class SoundMgr;
class TozzleProfile;
class TrophyMgr;

class FameScreen : public Widget, public ButtonListener, public DialogListener, public ListListener
{
public:
    /// Tabs: trophies, adventure, challenge level, relax, statistics.
    enum Tab : int { kTrophyTab = 0, kAdventureTab = 1, kLevelTab = 2, kRelaxTab = 3, kStatsTab = 4, kTabCount = 5 };
    /// Button ids besides the tabs (0, 1, 2, 4).
    static constexpr int kMenuButtonId = 5;
    static constexpr int kLevelButtonFirst = 100;
    static constexpr int kNextPageId = 200;
    static constexpr int kPrevPageId = 201;
    static constexpr int kTrophyButtonFirst = 1000;
    static constexpr int kSlots = 8;
    static constexpr int kRows = 10;
    static constexpr int kColumns = 4;
    static constexpr int kSigns = 3;
    /// Top of the row of tab pictures: high enough that the page arrows fit
    /// between the tabs' foot and the trophy frames, low enough to clear the
    /// signs' shadows above.
    static constexpr int kTabTop = 123;

    explicit FameScreen(MyApp* app);
    ~FameScreen() override;

    /// Makes the four tab buttons and the menu button; adds them to the manager when asked.
    void CreateTopButtons(bool addToManager);
    /// One tab's button: its label (string 125 + tab) on the shadowed label
    /// button, at its place in the row of tabs.
    ButtonWidget* MakeTabButton(int tab);
    /// Takes the top buttons off the manager and deletes them after the update.
    void RemoveTopButtons();
    /// Shows a tab; the current one again only when forced.
    void SetTab(int tab, bool force);
    /// Rebuilds the content of the current tab from scratch.
    void BuildTab();
    void BuildTrophyPage(bool createButtons);
    void BuildAdventureTable();
    void BuildLevelTable(bool createButtons);
    void BuildRelaxTable();
    void BuildStatistics();
    /// Appends a line to the statistics list.
    void AddLine(const DualString& label, const DualString& valueText, int kind);
    /// Appends a group: its heading and lines, largest value first, and an
    /// empty line; a group without lines adds nothing.
    void AddGroupLines(StatsGroup& group);
    /// Appends the mood block of a customer type index, or of all customers
    /// for kAllCustomerTypes.
    void AddMoodBlock(int type);
    /// The customer type AddMoodBlock counts every type for.
    static constexpr int kAllCustomerTypes = -1000;
    void ClearCells();
    /// Adds a string's "c1".."c4" attributes to the columns' x.
    void ApplyColumnOffsets(int stringId);
    /// Shows a trophy page, wrapping around at both ends.
    void SetTrophyPage(int page);
    /// Shows the hovered trophy's text in the status line, or the default text.
    void ShowTrophyTip(int buttonId, bool show);
    /// Where the three signs stand.
    std::array<Point, kSigns> GetSignPositions() const;
    /// The page label's x for the current page.
    int GetPageLabelX(Graphics* g) const;
    /// Whether the starburst behind earned trophies turns: on the trophy tab
    /// drawn through OpenGL while the screen has focus, on every page, so a
    /// starburst first seen on a later page shows at the angle it has reached.
    bool StarburstTurning() const;
    /// x of a table row's rank "n)"; the two digits of the tenth start further left.
    int GetRankX(int row) const;
    /// Where a statistics line's label and value start: either side of the
    /// centre, or from the left edge when the label does not fit left of it.
    static void LayoutStatsLine(int labelWidth, int centre, int& labelX, int& valueX);
    /// The text box of an unearned trophy's description in its case of the
    /// width, relative to the case, measured in the font set on `measure`:
    /// below the trophy's cut-out, a tall text rising from the case's foot.
    static Rect UnearnedTextBox(Graphics& measure, const DualString& text, int caseWidth);
    /// How far down the cut-out of an unearned trophy reaches in its case.
    static constexpr int kCutoutBottom = 105;

    void AttachedToManager(WidgetManager* manager) override;
    void DetachedFromManager(WidgetManager* manager) override;
    void Update() override;
    /// Asleep between the signs' flickers and sounds, unless a starburst turns.
    int GetIdleUpdates() override;
    void Draw(Graphics* g) override;
    void HandleAppEvent(int type, AppEvent* event) override;
    void DrawDeferred(Graphics*) override {}
    void KeyChar(uint16_t ch) override;
    void KeyDown(int) override {}

    void ButtonActivated(int id) override;
    void ButtonHoverEnter(int id) override;
    void ButtonHoverLeave(int id) override;
    using ButtonListener::ButtonDown;
    void ButtonDown(int id) override;
    void DialogButtonActivated(int dialogId, int buttonId) override;
    void DrawCustomLine(Graphics* g, int id, int line, int y, DualString& label, int x, int textY) override;

    MyApp* mApp;
    std::array<int, kColumns> mColumnX{};
    std::array<int, kColumns> mColumnLeft{};
    std::array<int, kColumns> mColumnRight{};
    std::array<std::array<DualString, kColumns>, kRows> mCells;
    std::array<DualString, kColumns> mColumnHeaders;
    DualString mDefaultTip;
    bool mShowSigns = true;
    std::array<bool, kRows> mRowMarked{};
    std::array<FlickerTimer, kSigns> mSignFlicker;
    HighScoreMgr* mHighScoreMgr;
    std::array<int, kColumns> mColumnJustify{};
    int mRowHeight = 26;
    std::array<int, kRows> mRowMedal{};
    int mMedalColumn = -1;
    DialogButton* mMenuButton = nullptr;
    DialogButton* mNextPageButton = nullptr;
    DialogButton* mPrevPageButton = nullptr;
    TozzleProfile* mProfile;
    int mStarburstTicks = 0;
    std::unique_ptr<SoundMgr> mSoundMgr;
    /// The small and tiny fonts with a white rim: the statistics list and an
    /// unearned trophy's text in its case.
    std::unique_ptr<Font> mInkSmall;
    std::unique_ptr<Font> mInkTiny;
    /// The tables', the page label's and the status line's fonts with a white
    /// rim: dark text on the light panel and floor.
    std::unique_ptr<Font> mInkLabel;
    std::unique_ptr<Font> mInkMedium;
    std::unique_ptr<Font> mInkMediumPlus;
    ListWidget* mStatsList = nullptr;
    std::vector<StatsLine> mStatsLines;
    DualString mTableTitle;
    DualString mStatusText;
    std::array<ButtonWidget*, kSlots> mTrophyButtons{};
    std::array<RefHandle<TrophyInfo>, kSlots> mTrophies;
    TrophyMgr* mTrophyMgr;
    std::array<ButtonWidget*, kTabCount> mTabButtons{}; ///< by tab; none for tab 3

    static int sCurrentTab;
    static int sLevelIndex;
    static int sTrophyPage;
    static double sStatsScroll;
    static int sDebugShowBits;
    static int sDebugShowMode;

private:
    void ResetColumns();
    void ClearContent();
    /// Calls fill for each shown entry of the list (the first ten) with its row.
    static void ForShownEntries(const HighScoreList& list, const std::function<void(int, const HighScoreInfo&)>& fill);
    /// Top-left corner of trophy slot 0..7.
    static Point SlotPosition(int slot);
    void CreateTrophyButtons();
    void CreatePageArrows();
    void CreateLevelButtons();
    bool IsShownEarned(const TrophyInfo& trophy, int slot) const;
    std::vector<ButtonWidget*> TopButtons() const;
    void DrawTrophyPage(Graphics* g);
    void DrawTrophy(Graphics* g, TrophyInfo* trophy, int x, int y, int slot);
    void DrawTable(Graphics* g);
    /// A cell's text; a name is cut to end at nameRight.
    void DrawCell(Graphics* g, int row, int column, int y, int nameRight);
    /// A cell's text as the current font can draw it.
    DualString CellText(const Graphics& g, int row, int column) const;
    /// Where the column's text starts with the current font.
    int CellLeft(const Graphics& g, int column, const DualString& text) const;
    /// Where the names must end: short of the second column's leftmost text.
    int NameColumnRight(const Graphics& g) const;
    void DrawStatusText(Graphics* g);
    void DrawSigns(Graphics* g);
    void DrawTabs(Graphics* g);
    void UpdateSigns();
    void OpenTrophyDialog(int slot);
};

} // namespace Kova
