// The trophy dialog on the real game headless: what it shows for the queue
// of new trophies and for one trophy of the case, its width and layout, the
// social events it answers, and a picture of four new trophies.

#include "game/screens/TrophyDialog.h"

#include "game/app/FacebookWaitDialog.h"
#include "game/app/TozzleProfile.h"
#include "game/progress/TrophyMgr.h"
#include "game/resources/StringIds.h"
#include "KovaAppFramework/app/SocialLogin.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/platform/AppMessage.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "OruLib/TextUtil.h"
#include "tests/game/app/MenuTestSupport.h"
#include "tests/kova/graphics/GoldenPicture.h"

namespace {

using namespace Kova;
using KovaTest::MenuFixture;

/// Remembers the application events the dialog was given.
class EventTrophyDialog : public TrophyDialog
{
public:
    using TrophyDialog::TrophyDialog;
    // The type is recorded before the base class handles it. The base can raise a further event
    // from inside its own handler, and recording first keeps the list in the order the events were
    // sent.
    void HandleAppEvent(int type, AppEvent* event) override
    {
        mEvents.push_back(type);
        TrophyDialog::HandleAppEvent(type, event);
    }
    std::vector<int> mEvents;
};

// Keeps each answer as a (dialog id, button id) pair in order of arrival, so a repeated answer
// shows up as well as a wrong one.
class AnswerListener : public DialogListener
{
public:
    void DialogButtonActivated(int dialogId, int buttonId) override { mAnswers.emplace_back(dialogId, buttonId); }
    std::vector<std::pair<int, int>> mAnswers;
};

class TrophyDialogTest : public MenuFixture
{
protected:
    // Returns false when the game did not start. Every test here then returns at once, because
    // Trophies() and SendEvent() use mApp without a check.
    bool Begin()
    {
        StartGame(20);
        if (!mApp)
            return false;
        FinishIntro();
        return true;
    }
    TrophyMgr& Trophies() { return *mApp->mTrophyMgr; }
    /// Queues newly earned trophies: the developer samples (four) or a
    /// profile that earns many at an adventure level's end.
    void QueueMany()
    {
        // The profile is filled before CheckTrophies runs on it. The layout test needs at least
        // five new trophies from these figures, one more than the dialog draws.
        TozzleProfile& p = *mProfile;
        p.mTotalServed = 100000;
        p.mGames[0].mLevelExpert.assign(15, true);
        p.mGames[0].mLevelRatings.assign(15, 5.0f);
        Trophies().CheckTrophies(&p, 0);
    }
    void SendEvent(int type)
    {
        // The event lives only as long as this call, so whatever handles it must be done with it
        // on return.
        AppEvent event{};
        mApp->HandleAppEvent(type, &event);
    }
};

TEST_F(TrophyDialogTest, QueueAndSingleTrophyLayouts)
{
    if (!Begin())
        return;
    struct Case
    {
        const char* mName;
        int mQueued;      ///< -1 many, 0 none, 1 one
        int mSingle;      ///< table position or -1
        int mWidth;
        int mHeader;
        int mHeading;     ///< 0: no trophy section
        std::vector<int> mCentres;
    };
    // The centres lie 160 px apart and evenly about the dialog's middle: for 720 px, 120 and 600
    // average 360, as do 280 and 440. A single trophy stands at 360 itself.
    const std::vector<Case> cases = {
        {"five or more new trophies", -1, -1, 720, StringId::kTrophyQueueHeader, StringId::kTrophyHeadingMany,
         {120, 280, 440, 600}},
        {"one new trophy", 1, -1, 720, StringId::kTrophyQueueHeader, StringId::kTrophyHeadingOne, {360}},
        {"one trophy of the case", 0, 17, 720, StringId::kTrophySingleHeader, StringId::kTrophySingleHeading, {360}},
        {"an empty queue", 0, -1, 600, StringId::kTrophyQueueHeader, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // The cases share one manager and one profile, so the queue and the earned marks are
        // cleared first. Otherwise an earlier case's trophies would turn up in the next dialog.
        Trophies().ClearNewlyEarned();
        for (int i = 0; i < 120; ++i)
            mProfile->ClearTrophyEarned(i);
        if (c.mQueued < 0)
            QueueMany();
        if (c.mQueued == 1)
            Trophies().QueueSampleTrophies();
        if (c.mQueued < 0) {
            ASSERT_GE(Trophies().GetNewlyEarned().size(), 5u);
        }
        TrophyDialog dialog(0, 0, &Trophies(), -1, c.mSingle);
        // The dialog took the whole sample queue when it was built. Its own list is cut to one
        // trophy here, and Resize with the same rectangle lets the layout follow.
        if (c.mQueued == 1) {
            dialog.mShown.resize(1);
            dialog.Resize(dialog.mX, dialog.mY, dialog.mWidth, dialog.mHeight);
        }
        EXPECT_EQ(dialog.mWidth, c.mWidth);
        EXPECT_EQ(dialog.mTitle, GameStrings::Get(c.mHeader));
        EXPECT_EQ(dialog.mShowTrophies, c.mHeading != 0);
        EXPECT_FALSE(dialog.mShowRank);
        if (c.mHeading) {
            EXPECT_EQ(dialog.GetHeadingStringId(), c.mHeading);
        }
        std::vector<int> centres;
        // Goes by the drawn count, not by mShown, so the first case also proves that a longer
        // queue yields just four centres.
        for (int i = 0; i < dialog.GetDrawnCount(); ++i)
            centres.push_back(dialog.GetTrophyCentreX(i));
        EXPECT_EQ(centres, c.mCentres);
        if (c.mSingle >= 0) {
            ASSERT_NE(dialog.GetShownTrophy(), nullptr);
            EXPECT_EQ(dialog.GetShownTrophy()->mBit, c.mSingle);
            EXPECT_NE(dialog.GetShownTrophy()->mPicture, nullptr) << "built for the dialog";
        }
        if (!c.mHeading) {
            EXPECT_EQ(dialog.mHeight, 110 + 60 + 42) << "only the separator below the header";
        }
        EXPECT_EQ(dialog.mYesButton->mWidth, 165);
        // Centred where the end-level page puts the dialog: the button stands
        // beside the dialog in the screen's coordinates.
        dialog.Move((800 - dialog.mWidth) / 2, 40);
        // The tolerance is needed because the button's width is odd: half of 165 is 82.5, while a
        // dialog of 720 moved to x 40 has its middle at 400. A whole-number position misses that
        // by at least 0.5.
        EXPECT_NEAR(dialog.mYesButton->mX + dialog.mYesButton->mWidth / 2.0, dialog.mX + dialog.mWidth / 2.0, 1.0);
    }
}

TEST_F(TrophyDialogTest, FirstFourOfTheOrderedQueueAreDrawn)
{
    if (!Begin())
        return;
    QueueMany();
    TrophyDialog dialog(0, 0, &Trophies(), -1, -1);
    ASSERT_EQ(dialog.mShown.size(), Trophies().GetNewlyEarned().size());
    EXPECT_EQ(dialog.GetDrawnCount(), 4);
    // Compares the pointers: the dialog's list is its own, but it refers to the manager's trophy
    // objects, in the same order.
    EXPECT_EQ(dialog.mShown[0].Get(), Trophies().GetNewlyEarned()[0].Get());
    Trophies().ClearNewlyEarned();
    EXPECT_FALSE(dialog.mShown.empty()) << "the dialog keeps its copy of the queue";
}

TEST_F(TrophyDialogTest, PostedEventWithoutAProfileStillClosesTheDialog)
{
    if (!Begin())
        return;
    // Kept so that the second pass and the code after the loop can put the profile back. The pass
    // without a profile runs first, so the shared mark checked at the end comes from the pass with
    // one.
    const RefHandle<Profile> saved = mApp->mProfileMgr->mCurrentProfile;
    for (bool withProfile : {false, true}) {
        SCOPED_TRACE(withProfile);
        mApp->mProfileMgr->mCurrentProfile = withProfile ? saved : RefHandle<Profile>();
        // Declared inside the loop, so the dialog must be taken down with KillDialog before the
        // pass ends and its listener goes away.
        AnswerListener listener;
        auto* dialog = new TrophyDialog(0, 0, &Trophies(), -1, 17);
        dialog->mDialogListener = &listener;
        mApp->AddDialog(dialog);
        SendEvent(TrophyDialog::kPostDoneEvent);
        EXPECT_EQ(dialog->mResult, 1001);
        // Comparing the whole list demands exactly one answer; closing twice would fail too.
        EXPECT_EQ(listener.mAnswers, (std::vector<std::pair<int, int>>{{TrophyDialog::kId, 1001}}));
        mApp->KillDialog(TrophyDialog::kId);
    }
    mApp->mProfileMgr->mCurrentProfile = saved;
    EXPECT_TRUE(mProfile->IsTrophyShared(17)) << "marked with a profile";
}

TEST_F(TrophyDialogTest, PostWithoutAFirstNameOnlyStartsTheLogin)
{
    if (!Begin())
        return;
    // Both globals outlast the test and are restored after the loop. The checks inside it are
    // EXPECTs, which do not return early, so a failure cannot skip that.
    const DualString savedName = gSocialFirstName;
    const DualString gameId = gSocialAppId;
    gSocialAppId.Clear();
    struct Case
    {
        const char* mFirstName;
        std::vector<int> mAnswers; ///< events after the post request
    };
    // Without an app id the login and the post fail at once, each with its own event.
    const std::vector<Case> cases = {{"", {SocialEvent_LoginFailed}}, {"Ann", {SocialEvent_RequestFailed}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mFirstName);
        gSocialFirstName = c.mFirstName;
        auto* dialog = new EventTrophyDialog(0, 0, &Trophies(), -1, 17);
        mApp->AddDialog(dialog);
        SendEvent(kSocialPostEvent);
        // The follow-up event must arrive before SendEvent returns. With an empty name the list
        // ends at the failed login, which shows that no post was tried.
        EXPECT_EQ(dialog->mEvents, (std::vector<int>{kSocialPostEvent, c.mAnswers[0]}));
        mApp->KillDialog(TrophyDialog::kId);
    }
    gSocialAppId = gameId;
    gSocialFirstName = savedName;
}

TEST_F(TrophyDialogTest, FourNewTrophiesPicture)
{
    if (!Begin())
        return;
    Trophies().QueueSampleTrophies();
    // Seeding comes before the dialog is built, so that random numbers drawn while building or
    // drawing it are the same on each run.
    RandomSeed(4357); // the skin's twinkles
    TrophyDialog dialog(0, 0, &Trophies(), -1, -1);
    ASSERT_EQ(dialog.GetDrawnCount(), 4);
    MemoryImage image;
    // The image takes the dialog's own size, so a changed width or height also shows against the
    // stored picture.
    image.Create(dialog.mWidth, dialog.mHeight);
    Graphics g(&image);
    dialog.Draw(&g);
    KovaTest::ExpectMatchesGoldenPng(image.GetBits(), image.mWidth, image.mHeight,
                                     std::string(KOVA_TEST_DIR) + "/game/screens/golden/trophy_dialog_four.png");
}

} // namespace
