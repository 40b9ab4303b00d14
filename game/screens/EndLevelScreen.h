#pragma once
// The page after every level and every Challenge or Relax round. It takes
// over the finished board, works out the results (money rows, customers by
// the mood they left in, stars, goal, expert and perfect results and their
// bonus), writes and saves the player's progress before anything is shown,
// picks a tip, then plays the results as a timed sequence of steps that a
// click skips. Its buttons lead on to the next level or round, a retry, the
// map, the story, the mode screen or the main menu.

#include "game/board/ParticleMgr.h"
#include "game/board/SoundMgr.h"
#include "game/app/WidgetMover.h"
#include "game/screens/LevelScreen.h"
#include "OruLib/RefCount.h"

#include <array>
#include <memory>
#include <vector>

namespace Kova {

class ButtonWidget;
class Customer;
class Font;

/// The rectangle a checker box over `rect` takes: widened, about its
/// centre, until its middle is a whole number of checker bands.
Rect CheckerBoxRect(const Rect& rect, int pictureWidth);
/// The checker-bordered box of the tally and the customers panel.
void DrawCheckerBox(Graphics* g, const Rect& rect);

/// Set while a click fast-forwards the sequence; its own sounds stay quiet then.
extern bool gSkippingTally;

class EndLevelScreen : public LevelScreen {
public:
    /// Button ids of the row and of the trophy panel.
    static constexpr int kContinueId = 0;
    static constexpr int kMainMenuId = 1;
    static constexpr int kMiddleId = 2;
    static constexpr int kRetryId = 3;
    static constexpr int kTrophyId = 100;
    /// Steps of the sequence.
    static constexpr int kStepStart = 0;
    static constexpr int kStepTally = 1;
    static constexpr int kStepStars = 3;
    static constexpr int kStepBadge = 4;
    static constexpr int kStepPanels = 5;
    static constexpr int kStepTrophies = 6;
    static constexpr int kStepFailed = 8;
    static constexpr int kStepDone = 10;
    /// The tally rows.
    static constexpr int kRowPayments = 0;
    static constexpr int kRowTips = 1;
    static constexpr int kRowPowerups = 2;
    static constexpr int kRowBonus = 3;
    static constexpr int kRowTotal = 4;

    /// Takes over the finished board, works out the results, writes and
    /// saves the progress of a passed level and starts the sequence.
    EndLevelScreen(MyApp* app, Board* board);
    ~EndLevelScreen() override;

    void Update() override;
    /// Once the tally is done and no particle, move or queued sound runs, an
    /// update changes nothing.
    int GetIdleUpdates() override;
    void Draw(Graphics* g) override;
    void KeyChar(uint16_t ch) override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    using Widget::MouseDown;
    void MouseDown(int x, int y, int clickCount) override;
    void DetachedFromManager(WidgetManager* manager) override;
    void LayoutButtons() override;
    void ButtonActivated(int id) override;
    void DialogButtonActivated(int dialogId, int buttonId) override;

    // --- Results (EndLevelScreen.cpp) ---
    /// The board's departed customers into six groups by mood; the rating.
    void GroupCustomersByMood();
    /// Goal, expert and perfect results and the bonus of the mode.
    void ComputeResults();
    /// The Adventure and Test bonus of a perfect or expert level, added to the board's earnings.
    void ApplyBonus();
    /// Picks the tip; `again` skips the fixed tip of levels 15 and 90.
    void ChooseHint(bool again);
    /// Writes the progress of a passed level and saves the profile.
    void UpdateProfile();
    /// Re-evaluates the trophies; true when new ones wait to be shown.
    bool CheckNewTrophies();

    // --- The sequence (EndLevelScreenSteps.cpp) ---
    void StartTally();
    /// One update of the sequence; nothing while the application is inactive.
    void Step();
    /// Shows everything up to the final step (or the trophy step) at once and quietly.
    void FastForward();
    void SetStep(int step, int length);
    void SlideButtonsIn();
    void ParkButtons();
    void FinishStars();
    void NextBadgeStep();
    /// Leads on by the mode: next level or round, or the same again.
    void Continue();
    /// An Adventure level passed that ends a visit (every third level): the
    /// right button leads to the map, not to the next level's page.
    bool ContinueLeadsToMap() const;
    /// Opens the trophy dialog; from (0, 0) it slides in, else it zooms from the point.
    void ShowTrophyDialog(int x, int y);

    // --- Drawing (EndLevelScreenDraw.cpp) ---
    void PreLayout();
    void DrawRoundTitle(Graphics* g);
    void DrawGoalCheck(Graphics* g);
    void DrawTallyBox(Graphics* g);
    void DrawMoodPanel(Graphics* g);
    void DrawSidePanels(Graphics* g);
    void DrawTipPanel(Graphics* g, const Rect& panel);
    void DrawTrophyPanel(Graphics* g, const Rect& panel);
    void DrawRankPanel(Graphics* g, const Rect& panel);
    void DrawMedalPanel(Graphics* g, const Rect& panel);
    void DrawRelaxBadgePanel(Graphics* g, const Rect& panel);
    static Rect GetTallyRect();
    static Rect GetPanelRect();
    static Rect GetLeftPanelRect();

    int mBonus = 0;
    int mBonusAlpha = 0;
    int mBonusShown = 0;
    float mBonusRowX = -1000.0f;
    float mBonusRowY = -1000.0f;
    int mPowerupMoney = 0;
    int mHintIndex = 0;
    int mRowY = -1;
    int mRevealIndex = 0;
    int mRevealRow = -1;
    std::array<std::vector<RefHandle<Customer>>, 6> mMoodGroups;
    int mPayments = 0;
    bool mNewTrophies = false;
    bool mNewTrophiesAtStart = false;
    int mScoreGain = 0;
    bool mExpert = false;
    bool mGoalReached = false;
    bool mPerfect = false;
    int mMaxPerRow = 10000;
    int mTotal = 0;
    int mShownTotal = 0;
    int mGroupedCount = 0;
    int mRating = 0;
    std::unique_ptr<Font> mBadgeFont;
    std::unique_ptr<ParticleMgr> mParticles;
    int mPlayedLevel = 0;
    int mRound = 0;
    Rect mMoodBoxRect;
    bool mTrophyDialogShown = false;
    int mStoryPage = -1;
    std::unique_ptr<SoundMgr> mSounds;
    int mStep = kStepDone;
    int mStepTicks = 0;
    int mStepLength = 0;
    int mSubStep = 0;
    int mTips = 0;
    std::unique_ptr<Font> mTitleFont;
    std::unique_ptr<ButtonWidget> mTrophyButton;
    bool mNewLevelReached = false;
    std::unique_ptr<WidgetMover> mMover;
    /// Copies of the small, tiny, medium and label fonts with a white
    /// outline: dark text on the light boxes stays crisp.
    std::unique_ptr<Font> mInkSmall;
    std::unique_ptr<Font> mInkTiny;
    std::unique_ptr<Font> mInkMedium;
    std::unique_ptr<Font> mInkLabel;

    /// The label before the rating's stars; it names the rating itself when there is no star.
    const DualString& RatingLabel() const;
    /// The tally's last row: the level's total, or the round's in Challenge and Relax.
    /// The side panel's total (the game's or the session's) has a label of its own.
    const DualString& TallyTotalLabel() const;
    /// The drawn width of the rating line: its label and `stars` stars.
    int RatingLineWidth(int stars) const;
    /// Where the rating line starts in the mood box.
    int RatingLineX() const;
    /// The level's end brings an expert or perfect badge onto the mood box.
    bool ShowsBadge() const;
    /// Where the mood rows' slots end: short of the badge's column when there is a badge.
    int MoodRowsRight() const;

private:
    void Advance();
    void TickStep();
    void EndStep();
    void EndTallyRow();
    void EndStarsSubStep();
    void PlayTickSound(float pitch);
    void ContinueRound(bool challenge);
    void ApplyRelaxPerfect();
    /// Developer keys of cheat mode.
    void DebugKey(uint16_t ch);
    void FakeResults(bool expert, bool goal, bool perfect);

    // Drawing helpers (EndLevelScreenDraw.cpp).
    void DrawTallyRows(Graphics* g, const Rect& box, int rowsShown, int fadingRow, int fadeAlpha);
    void DrawMoodRows(Graphics* g, int originX, int rowsRight);
    /// The room a badge takes at the mood box's right beyond the rows' usual margin.
    int BadgeColumnWidth() const;
    /// The rating line's width with `stars` stars and its margins, as it is placed.
    int RatingLineRoom(int stars) const;
    void DrawRatingLine(Graphics* g, int y, int starsShown, float newestScale);
    int MoodLabelWidth() const;
    int StarsShown(float* newestScale) const;
    Rect SlidPanel(const Rect& panel, int from) const;
    bool mPreLayout = false;
};

} // namespace Kova
