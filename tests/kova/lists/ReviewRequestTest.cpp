// The dormant review request: its settings values, when it is due, the
// fallback dialog and its two answers, and the landing page's life.

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "KovaAppFramework/app/ReviewRequest.h"
#include "KovaAppFramework/platform/AppMessage.h"
#include "KovaAppFramework/widgets/dialogs/Dialog.h"
#include "tests/kova/skin/SkinTestSupport.h"
#include "tests/kova/widgets/ControlTestSupport.h"

namespace KovaTest {
namespace {

using namespace Kova;

// Keeps settings in two maps so that a test can count and inspect them. A read of a missing name
// returns false and leaves the value untouched, which lets the loader keep its default.
class MapStore : public Q7SettingsStore {
public:
    bool ReadBool(const std::string& name, bool& value) override
    {
        auto it = mBools.find(name);
        if (it == mBools.end())
            return false;
        value = it->second;
        return true;
    }
    bool ReadInt(const std::string& name, int& value) override
    {
        auto it = mInts.find(name);
        if (it == mInts.end())
            return false;
        value = it->second;
        return true;
    }
    void WriteBool(const std::string& name, bool value) override { mBools[name] = value; }
    void WriteInt(const std::string& name, int value) override { mInts[name] = value; }

    std::map<std::string, bool> mBools;
    std::map<std::string, int> mInts;
};

/// Records the application events it is sent.
class EventApp : public ControlApp {
public:
    void HandleAppEvent(int code, AppEvent* event) override
    {
        // The event is recorded before the base class handles it. Its type is read without a
        // check, so the event must not be null.
        mEvents.emplace_back(code, event->mType);
        ControlApp::HandleAppEvent(code, event);
    }
    std::vector<std::pair<int, int>> mEvents;
};

class ReviewRequestTest : public ::testing::Test {
protected:
    // The settings are global, so they are put back to their defaults before and after each test;
    // otherwise one test's counts would decide whether the next is due.
    void SetUp() override { gQ7Settings = Q7Settings(); }
    void TearDown() override
    {
        // The dialog is closed and its delayed deletion carried out first, so it is gone by the
        // time the listener is released.
        mApp.KillDialog(kQ7ReviewDialogId);
        mApp.ProcessDeferredDeletes();
        Q7ReleaseReviewListener();
        gQ7Settings = Q7Settings();
    }
    // Builds the text from its index, so a label shows which index was asked for.
    static DualString Text(int index) { return DualString(("s" + std::to_string(index)).c_str()); }

    EventApp mApp;
};

// Loading counts a launch: an empty store gives 1, and loading the saved 1 gives 2. The other
// values come back as they were saved.
TEST_F(ReviewRequestTest, SettingsRoundTripAndCountLaunches)
{
    MapStore store;
    Q7LoadSettings(store);
    EXPECT_TRUE(gQ7Settings.mAskForReview);
    EXPECT_EQ(gQ7Settings.mLaunchCount, 1);
    gQ7Settings.mReviewLevelsPlayed = 12;
    gQ7Settings.mIsFreemium = true;
    Q7SaveSettings(store);
    EXPECT_EQ(store.mBools.size(), 3u);
    EXPECT_EQ(store.mInts.size(), 3u);
    // The [] operator would add a missing name, so the sizes are checked before it is used.
    EXPECT_EQ(store.mInts["Q7_LaunchCount"], 1);
    gQ7Settings = Q7Settings();
    Q7LoadSettings(store);
    EXPECT_EQ(gQ7Settings.mLaunchCount, 2);
    EXPECT_EQ(gQ7Settings.mReviewLevelsPlayed, 12);
    EXPECT_TRUE(gQ7Settings.mIsFreemium);
    EXPECT_FALSE(gQ7Settings.mDisabled);
}

TEST_F(ReviewRequestTest, ApplicationSettingsKeepTheValues)
{
    TestRegistry registry(mApp);
    Q7AppSettingsStore store(mApp);
    bool flag = false;
    EXPECT_FALSE(store.ReadBool("Q7_AskForReview", flag)) << "nothing stored yet";
    Q7LoadSettings(store);
    EXPECT_TRUE(gQ7Settings.mAskForReview) << "a missing value keeps its default";
    gQ7Settings.mAskForReview = false;
    gQ7Settings.mReviewDialogShowCount = 3;
    Q7SaveSettings(store);
    int stored = -1;
    ASSERT_TRUE(mApp.ReadRegistryInt("Q7_AskForReview", stored));
    EXPECT_EQ(stored, 0) << "booleans are integer values 0 or 1";
    // Written past the store, because the store itself writes just 0 or 1 for a boolean.
    ASSERT_TRUE(mApp.WriteRegistryInt("Q7_Disabled", 7));
    gQ7Settings = Q7Settings();
    Q7LoadSettings(store);
    EXPECT_FALSE(gQ7Settings.mAskForReview);
    EXPECT_TRUE(gQ7Settings.mDisabled) << "any value but 0 reads as true";
    EXPECT_EQ(gQ7Settings.mReviewDialogShowCount, 3);
    // The first load made it 1, which was saved, and the second load added one more.
    EXPECT_EQ(gQ7Settings.mLaunchCount, 2);
}

// Three conditions hold together: asking is still on, fewer than 8 dialogs have been shown, and at
// least 10 levels have been played. The cases stand on both sides of each limit: 9 and 10 levels,
// 7 and 8 shown.
TEST_F(ReviewRequestTest, DueOnlyAfterTenLevelsAndAtMostEightTimes)
{
    struct Case {
        bool mAsk;
        int mShown;
        int mLevels;
        bool mDue;
    };
    const Case cases[] = {
        {true, 0, 0, false}, {true, 0, 9, false},  {true, 0, 10, true},
        {true, 7, 10, true}, {true, 8, 10, false}, {false, 0, 50, false},
    };
    for (const Case& c : cases) {
        gQ7Settings.mAskForReview = c.mAsk;
        gQ7Settings.mReviewDialogShowCount = c.mShown;
        gQ7Settings.mReviewLevelsPlayed = c.mLevels;
        EXPECT_EQ(Q7ShouldAskForReview(), c.mDue) << c.mShown << " shown, " << c.mLevels << " levels";
    }
}

TEST_F(ReviewRequestTest, FallbackDialogAndItsAnswers)
{
    gQ7Settings.mReviewLevelsPlayed = 3;
    // With 3 levels the request is not due, so the call must not open a dialog.
    Q7MaybeAskForReview(&mApp, Text, 100);
    EXPECT_EQ(mApp.GetDialog(kQ7ReviewDialogId), nullptr);

    gQ7Settings.mReviewLevelsPlayed = 10;
    Q7MaybeAskForReview(&mApp, Text, 100);
    Dialog* d = mApp.GetDialog(kQ7ReviewDialogId);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(gQ7Settings.mReviewDialogShowCount, 1);
    // The texts follow from the base index 100: title 100, body 101, the No button 102 and the Yes
    // button 103.
    EXPECT_EQ(d->mTitle, DualString("s100"));
    EXPECT_EQ(d->mBody, DualString("s101"));
    EXPECT_EQ(d->mYesButton->mLabel, DualString("s103"));
    EXPECT_EQ(d->mNoButton->mLabel, DualString("s102"));
    EXPECT_EQ(d->mX, (mApp.mWidth - d->mWidth) / 2);
    EXPECT_EQ(d->mHeight, d->MeasureHeight(d->mWidth));

    // No sets the level count back to 0 and leaves asking on, so the request returns after another
    // ten levels. Yes, further down, turns it off, and then no number of levels makes it due.
    d->ButtonActivated(DialogButtonNo);
    EXPECT_EQ(mApp.GetDialog(kQ7ReviewDialogId), nullptr);
    EXPECT_EQ(gQ7Settings.mReviewLevelsPlayed, 0);
    EXPECT_TRUE(gQ7Settings.mAskForReview);

    gQ7Settings.mReviewLevelsPlayed = 10;
    Q7MaybeAskForReview(&mApp, Text, 100);
    mApp.GetDialog(kQ7ReviewDialogId)->ButtonActivated(DialogButtonYes);
    EXPECT_FALSE(gQ7Settings.mAskForReview);
    EXPECT_FALSE(Q7ShouldAskForReview());
}

// An answer counts if the event code is the native dialog's and the event's type is the review
// dialog's id. Another id, another code and a null event are all ignored, which the unchanged
// count of 10 shows.
TEST_F(ReviewRequestTest, NativeAnswerOnlyForItsDialog)
{
    gQ7Settings.mReviewLevelsPlayed = 10;
    AppEvent other(665, DialogButtonNo);
    Q7OnNativeDialogResult(kQ7NativeDialogEvent, &other);
    AppEvent wrongType(kQ7ReviewDialogId, DialogButtonNo);
    Q7OnNativeDialogResult(24, &wrongType);
    Q7OnNativeDialogResult(kQ7NativeDialogEvent, nullptr);
    EXPECT_EQ(gQ7Settings.mReviewLevelsPlayed, 10);
    AppEvent no(kQ7ReviewDialogId, DialogButtonNo);
    Q7OnNativeDialogResult(kQ7NativeDialogEvent, &no);
    EXPECT_EQ(gQ7Settings.mReviewLevelsPlayed, 0);
    AppEvent yes(kQ7ReviewDialogId, DialogButtonYes);
    Q7OnNativeDialogResult(kQ7NativeDialogEvent, &yes);
    EXPECT_FALSE(gQ7Settings.mAskForReview);
}

TEST_F(ReviewRequestTest, LandingPageLeavesOnlyAfterBeingShown)
{
    mApp.mWidth = 800;
    mApp.mHeight = 600;
    auto* page = new Q7LandingPageWidget(&mApp, 1, 2);
    EXPECT_EQ(page->mWidth, 800);
    mApp.mWidgetManager->AddChild(page);
    // The counter is static and outlives this test, so the checks compare with its value at the
    // start and not with 0.
    const int before = Q7LandingPageWidget::sClosedCount;

    page->MouseDown(5, 5, 1); // clicked before its first update: stays
    mApp.mWidgetManager->UpdateFrame();
    EXPECT_TRUE(mApp.mWidgetManager->HasChild(page));
    EXPECT_TRUE(mApp.mEvents.empty());

    // The state is set by hand here. The next update then marks the page as shown, and from then
    // on a click followed by an update closes it.
    page->mState = Q7LandingPageWidget::kStateShowing;
    mApp.mWidgetManager->UpdateFrame();
    EXPECT_TRUE(page->mShown);
    page->MouseDown(5, 5, 1);
    mApp.mWidgetManager->UpdateFrame();
    EXPECT_FALSE(mApp.mWidgetManager->HasChild(page));
    ASSERT_EQ(mApp.mEvents.size(), 1u);
    // The event carries the counter's value from before this page was counted, so the counter is
    // one higher afterwards.
    EXPECT_EQ(mApp.mEvents[0], std::make_pair(kQ7LandingClosedEvent, before));
    EXPECT_EQ(Q7LandingPageWidget::sClosedCount, before + 1);
    mApp.ProcessDeferredDeletes();
}

// Points are scaled from the current size up to the captured one: 100 * 800 / 400 = 200 and 30 *
// 600 / 300 = 60. The reference has to be captured before the size changes.
TEST_F(ReviewRequestTest, ReferenceSizeScalesPoints)
{
    mApp.mWidth = 800;
    mApp.mHeight = 600;
    Q7CaptureReferenceSize(&mApp);
    mApp.mWidth = 400;
    mApp.mHeight = 300;
    int x = 100, y = 30;
    Q7ScalePoint(&mApp, x, y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 60);
}

} // namespace
} // namespace KovaTest
