// The profile dialogs driven as a player would: first start, the player
// list, new players, renames (a change of letter case included), deletes,
// the messages, the focus, and a damaged player file that the dialogs must
// keep.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "KovaAppFramework/platform/SaveNotices.h"
#include "KovaAppFramework/widgets/controls/EditWidget.h"
#include "KovaAppFramework/widgets/controls/ListWidget.h"
#include "KovaAppFramework/widgets/profiles/ProfileListener.h"
#include "KovaAppFramework/widgets/profiles/ProfileMgr.h"
#include "KovaAppFramework/widgets/profiles/ProfileNameDialog.h"
#include "KovaAppFramework/widgets/profiles/ProfileUserDialog.h"
#include "KovaAppFramework/widgets/skin/DialogSkin.h"
#include "tests/kova/profiles/ProfileTestSupport.h"
#include "tests/kova/widgets/ControlTestSupport.h"

namespace KovaTest {
namespace {

using namespace Kova;
using Kova::Test::FakeProfileHost;
using Kova::Test::ProfileFolder;
using Kova::Test::ScoreProfile;

// Each test gets its own folder, host, app and manager, and drives the dialogs through the app,
// checking them by id: 0 is the player list, 1 the name of a new player, 2 the rename, 3 the
// delete question and 4 a message.
class ProfileDialogTest : public ::testing::Test {
protected:
    // Setting mApp ties the manager to the app of this fixture, where the helpers below look the
    // dialogs up.
    void SetUp() override
    {
        DialogSkin::GetDefault();
        mMgr = new ProfileMgr(&mHost, [] { return new ScoreProfile(); });
        mMgr->mApp = &mApp;
    }
    // The order matters: the dialogs go while the manager that opened them still exists, and the
    // skin is released last, when neither is left to use it.
    void TearDown() override
    {
        mApp.KillAllDialogs();
        mMgr.Reset();
        DialogSkin::ReleaseCurrent();
    }

    // The cast holds because the factory given in SetUp makes only ScoreProfile objects. With
    // nobody current it gives null, which some tests check for.
    ScoreProfile* Current() { return static_cast<ScoreProfile*>(mMgr->mCurrentProfile.Get()); }
    // Gives null both when no dialog has the id and when the dialog is of another type, so a null
    // check on the result covers the two cases.
    ProfileNameDialog* NameDialog(int id) { return dynamic_cast<ProfileNameDialog*>(mApp.GetDialog(id)); }
    ProfileUserDialog* UserDialog() { return dynamic_cast<ProfileUserDialog*>(mApp.GetDialog(0)); }
    /// Presses a dialog's button (1000 OK, 1001 Cancel, or one of the player list's own).
    void Press(int dialogId, int buttonId)
    {
        Dialog* dialog = mApp.GetDialog(dialogId);
        // A failed ASSERT leaves only this helper; the calling test runs on with its next line.
        ASSERT_NE(dialog, nullptr) << "dialog " << dialogId;
        dialog->ButtonActivated(buttonId);
        // Carries out the deletions the button put off, so the next look at the open dialogs sees
        // the settled state. The dialog pointer must not be used after this.
        mApp.ProcessDeferredDeletes();
    }
    /// Types the name into the open name dialog and presses Return in the field.
    void EnterName(int dialogId, const DualString& name)
    {
        ProfileNameDialog* dialog = NameDialog(dialogId);
        ASSERT_NE(dialog, nullptr) << "dialog " << dialogId;
        dialog->mNameEdit->SetText(name, true, false);
        // The key below goes to the widget manager, not to the field, so the test is only about
        // Return in the name field if that field has the focus.
        ASSERT_EQ(mApp.mWidgetManager->mFocusWidget, dialog->mNameEdit);
        mApp.mWidgetManager->KeyDown(13);
        mApp.ProcessDeferredDeletes();
    }
    // On a fresh manager the ids follow the order of the names, from 1. The true asks for a new
    // player, so a name already taken gives null and fails here. Nobody is made current; the tests
    // do that themselves.
    void AddPlayers(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            ASSERT_NE(mMgr->AddProfile(name, true), nullptr);
    }
    // Each line ends with a semicolon, so an empty list gives an empty string and one player gives
    // "Ann;". The player list must be open, since its pointer is used unchecked.
    std::string ListLines()
    {
        std::string lines;
        for (const DualString& line : UserDialog()->mList->mLines)
            lines += line.ToNarrow() + ";";
        return lines;
    }
    // Joins the ids in the order of the app's dialog list. They are single digits, so "024" reads
    // as the player list, the rename dialog and a message, and an empty string means that no
    // dialog is open.
    std::string OpenDialogs()
    {
        std::string ids;
        for (Dialog* dialog : mApp.mDialogList)
            ids += std::to_string(dialog->mId);
        return ids;
    }

    // Members are destroyed in reverse order, so the folder outlasts the host, the app and the
    // manager that work with it.
    ProfileFolder mFolder;
    FakeProfileHost mHost;
    ControlApp mApp;
    RefHandle<ProfileMgr> mMgr;
};

TEST_F(ProfileDialogTest, FirstStartCannotCancelAndCreatesProfileOne)
{
    // There is no users.dat and no default name here, so loading yields no player; this is the
    // state in which the name dialog must not be cancelled.
    ASSERT_FALSE(mMgr->LoadUsers(DualString()));
    mMgr->ShowNameDialog(false, DualString(), nullptr);
    ASSERT_NE(NameDialog(1), nullptr);
    EXPECT_EQ(NameDialog(1)->mTitle, DualString("New Player"));
    EXPECT_EQ(NameDialog(1)->mNameEdit->mSubstituteChar, '?');
    EXPECT_EQ(NameDialog(1)->mNameEdit->mKeyboardData, 1);

    Press(1, DialogButtonNo); // cannot cancel without a profile
    EXPECT_EQ(OpenDialogs(), "14");
    EXPECT_EQ(mApp.GetDialog(4)->mTitle, DualString("Enter Name"));
    EXPECT_EQ(mApp.GetDialog(4)->mY, NameDialog(1)->mY + 40);
    Press(4, DialogButtonYes);
    EXPECT_EQ(OpenDialogs(), "1");
    EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, NameDialog(1)->mNameEdit);

    // Blanks alone normalise to an empty name, which is refused with the same message dialog as
    // Cancel.
    EnterName(1, "   ");
    EXPECT_EQ(OpenDialogs(), "14");
    Press(4, DialogButtonYes);

    EnterName(1, "  Ann   Lee ");
    EXPECT_EQ(OpenDialogs(), "");
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->mName, DualString("Ann Lee"));
    EXPECT_EQ(Current()->mId, 1);
    EXPECT_TRUE(mFolder.Exists("users/users.dat"));
    // The player list was already on disk before this call; the save is made so that the
    // remembered name and id can be checked in the host's settings.
    ASSERT_TRUE(mMgr->SaveUsers());
    EXPECT_EQ(mHost.mTexts["UserProfile"], DualString("Ann Lee"));
    EXPECT_EQ(mHost.mInts["UserProfileInt"], 1);
}

TEST_F(ProfileDialogTest, NamesAreNormalised)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Ann", "Ann"},     {"  Ann", "Ann"}, {"Ann  ", "Ann"}, {"Ann   Lee", "Ann Lee"},
        {"\tAnn\n", "Ann"}, {"   ", ""},      {"", ""},         {"A  b  c", "A b c"},
    };
    for (const auto& [typed, name] : cases)
        EXPECT_EQ(ProfileNameDialog::NormaliseName(typed), DualString(name)) << "'" << typed << "'";
    // A character above the 8-bit range makes the string wide, so the same rules are checked
    // there: the two inner spaces become one and the last one goes.
    DualString wide(1, 0x263A);
    wide += "  x ";
    DualString expected(1, 0x263A);
    expected += " x";
    EXPECT_EQ(ProfileNameDialog::NormaliseName(wide), expected);
}

TEST_F(ProfileDialogTest, NewNamesAreUniqueIgnoringCase)
{
    AddPlayers({"Ann"});
    mMgr->SetCurrentProfile(mMgr->FindProfile("Ann", false));
    mMgr->ShowNameDialog(false, DualString(), nullptr);
    // Differs from "Ann" in case only, so it must be refused: the name dialog stays open under the
    // message and no second profile appears.
    EnterName(1, "aNN");
    EXPECT_EQ(OpenDialogs(), "14");
    EXPECT_EQ(mApp.GetDialog(4)->mTitle, DualString("Name Conflict"));
    EXPECT_EQ(mMgr->mProfiles.size(), 1u);
    Press(4, DialogButtonYes);
    Press(1, DialogButtonNo); // with a current profile, Cancel closes
    EXPECT_EQ(OpenDialogs(), "");
    EXPECT_EQ(Current()->mName, DualString("Ann"));
}

TEST_F(ProfileDialogTest, PlayerListChoosesAndRemembersThePlayer)
{
    AddPlayers({"cleo", "Bob", "ann"});
    mMgr->SetCurrentProfile(mMgr->FindProfile("Bob", false));
    mMgr->ShowUserDialog(nullptr);
    ProfileUserDialog* list = UserDialog();
    ASSERT_NE(list, nullptr);
    // The order ignores case: a plain byte order would put "Bob" before "ann", as capitals have
    // the lower codes.
    EXPECT_EQ(ListLines(), "ann;Bob;cleo;");
    EXPECT_EQ(list->GetSelectedName(), DualString("Bob"));
    EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, list);

    list->LineClicked(list->mList->mId, 2, 1); // a single click only selects
    EXPECT_EQ(OpenDialogs(), "0");
    list->LineClicked(list->mList->mId, 2, 2); // a double click is OK
    mApp.ProcessDeferredDeletes();
    EXPECT_EQ(OpenDialogs(), "");
    EXPECT_EQ(Current()->mName, DualString("cleo"));
    ASSERT_TRUE(mMgr->SaveUsers());
    EXPECT_EQ(mHost.mTexts["UserProfile"], DualString("cleo"));
    // "cleo" was added first and so has id 1, though it stands last in the list.
    EXPECT_EQ(mHost.mInts["UserProfileInt"], 1);

    mMgr->ShowUserDialog(nullptr);
    UserDialog()->SelectIndex(0);
    Press(0, DialogButtonNo); // Cancel changes nothing
    EXPECT_EQ(Current()->mName, DualString("cleo"));

    mMgr->ShowUserDialog(nullptr);
    UserDialog()->mList->SetSelect(-1);
    mApp.mWidgetManager->KeyDown(13); // Return is OK; with no line selected nobody is current
    mApp.ProcessDeferredDeletes();
    EXPECT_EQ(Current(), nullptr);
}

TEST_F(ProfileDialogTest, RenameChangingOnlyLetterCaseKeepsUnsavedProgress)
{
    AddPlayers({"Ann", "Zed"});
    mMgr->SetCurrentProfile(mMgr->FindProfile("Ann", false));
    Current()->mScore = 42; // unsaved progress
    Current()->mDirty = true;
    mMgr->ShowUserDialog(nullptr);
    Press(0, ProfileUserDialog::kRenameButtonId);
    ASSERT_NE(NameDialog(2), nullptr);
    EXPECT_EQ(NameDialog(2)->mTitle, DualString("Rename Player"));
    EXPECT_EQ(NameDialog(2)->mNameEdit->mString, DualString("Ann"));
    EXPECT_EQ(OpenDialogs(), "02");

    // The only player with this name, ignoring case, is the one being renamed, so it is no
    // conflict. The checks that follow show that the profile was not read again from disk, which
    // would have lost the score of 42.
    EnterName(2, "ANN");
    EXPECT_EQ(OpenDialogs(), "0");
    EXPECT_EQ(Current()->mName, DualString("ANN"));
    EXPECT_EQ(Current()->mScore, 42);
    EXPECT_TRUE(Current()->mDirty);
    EXPECT_EQ(Current()->mId, 1);
    EXPECT_EQ(ListLines(), "ANN;Zed;");
    EXPECT_EQ(UserDialog()->GetSelectedName(), DualString("ANN"));
    EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, UserDialog()->mList);

    Press(0, ProfileUserDialog::kRenameButtonId);
    EnterName(2, "zed"); // another player's name
    EXPECT_EQ(OpenDialogs(), "024");
    Press(4, DialogButtonYes);
    EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, NameDialog(2)->mNameEdit);
    EnterName(2, "Bea");
    EXPECT_EQ(ListLines(), "Bea;Zed;");
    EXPECT_EQ(UserDialog()->GetSelectedName(), DualString("Bea"));
    ASSERT_TRUE(mMgr->SaveUsers());

    // A second manager knows only what is on disk, so finding "Bea" with 42 shows that the list
    // and the progress were both written, and that the renames did not part the player from the
    // file.
    RefHandle<ProfileMgr> reread(new ProfileMgr(&mHost, [] { return new ScoreProfile(); }));
    ASSERT_TRUE(reread->LoadUsers(DualString()));
    EXPECT_EQ(reread->mCurrentProfile->mName, DualString("Bea"));
    EXPECT_EQ(static_cast<ScoreProfile*>(reread->mCurrentProfile.Get())->mScore, 42);
}

TEST_F(ProfileDialogTest, DeletedIdsAreNeverReused)
{
    AddPlayers({"One", "Two", "Three"});
    mMgr->SetCurrentProfile(mMgr->FindProfile("One", false));
    // Saved explicitly so that there is surely a file for the delete to remove.
    ASSERT_TRUE(mMgr->FindProfile("Three", false)->Save());
    ASSERT_TRUE(mFolder.Exists("users/user3.dat"));
    mMgr->ShowUserDialog(nullptr);
    // The text is matched ignoring case: "three" finds "Three".
    ASSERT_TRUE(UserDialog()->SelectText("three"));
    Press(0, ProfileUserDialog::kDeleteButtonId);
    ASSERT_EQ(OpenDialogs(), "03");
    EXPECT_EQ(mApp.GetDialog(3)->mBody, DualString("Are you sure that you want to delete Three?"));
    EXPECT_EQ(mApp.GetDialog(3)->mYesButton->mLabel, DualString("Delete"));
    Press(3, DialogButtonYes);
    EXPECT_FALSE(mFolder.Exists("users/user3.dat"));
    EXPECT_EQ(ListLines(), "One;Two;");
    EXPECT_EQ(UserDialog()->GetSelectedName(), DualString("One")); // the current player stays selected

    Press(0, ProfileUserDialog::kNewButtonId);
    EnterName(1, "Four");
    EXPECT_EQ(OpenDialogs(), ""); // creating a player completes the choice
    EXPECT_EQ(Current()->mName, DualString("Four"));
    // The ids 1 to 3 were handed out; 3 is free after the delete but is passed over, so a new
    // player can never pick up files of a deleted one.
    EXPECT_EQ(Current()->mId, 4);
    EXPECT_EQ(Current()->GetFileName(), "users/user4.dat");
}

TEST_F(ProfileDialogTest, DeletingTheCurrentLastLineSelectsTheLineAbove)
{
    AddPlayers({"Ann", "Bob", "Cid"});
    mMgr->SetCurrentProfile(mMgr->FindProfile("Cid", false));
    mMgr->ShowUserDialog(nullptr);
    // The list opens with the current player selected, so this asks about Cid without a selection
    // being made first.
    Press(0, ProfileUserDialog::kDeleteButtonId);
    Press(3, DialogButtonNo); // cancelled: nothing happens
    EXPECT_EQ(mMgr->mProfiles.size(), 3u);
    Press(0, ProfileUserDialog::kDeleteButtonId);
    Press(3, DialogButtonYes);
    EXPECT_EQ(ListLines(), "Ann;Bob;");
    EXPECT_EQ(UserDialog()->GetSelectedName(), DualString("Bob"));
    EXPECT_EQ(Current()->mName, DualString("Bob"));
}

TEST_F(ProfileDialogTest, DeletingTheOnlyPlayerAsksForANewOne)
{
    AddPlayers({"Solo"});
    mMgr->SetCurrentProfile(mMgr->FindProfile("Solo", false));
    mMgr->ShowUserDialog(nullptr);
    Press(0, ProfileUserDialog::kDeleteButtonId);
    Press(3, DialogButtonYes);
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(ListLines(), "");
    // The player list stays open, now empty, with the dialog for a new name beside it.
    EXPECT_EQ(OpenDialogs(), "01");
    Press(1, DialogButtonNo);
    EXPECT_EQ(OpenDialogs(), "014"); // cannot be cancelled
    Press(4, DialogButtonYes);
    EnterName(1, "Solo"); // the name is free again; the id is not
    EXPECT_EQ(Current()->mId, 2);
}

TEST_F(ProfileDialogTest, ListenersHearTheOutcomes)
{
    // Writes each call down as one word, so a single string comparison at the end checks which
    // calls came, in what order and with what outcome.
    struct Log : ProfileListener {
        void NewProfileFinished(Profile* p) override { mLog += "new:" + (p ? p->mName.ToNarrow() : "-") + " "; }
        void PlayerListClosed(bool ok) override { mLog += ok ? "list:ok " : "list:cancel "; }
        void RenameFinished(Profile* p, bool ok) override
        {
            mLog += "rename:" + p->mName.ToNarrow() + (ok ? ":ok " : ":cancel ");
        }
        std::string mLog;
    } log;
    AddPlayers({"Ann"});
    mMgr->SetCurrentProfile(mMgr->FindProfile("Ann", false));
    mMgr->ShowNameDialog(false, DualString(), &log);
    EnterName(1, "Bob");
    EXPECT_EQ(Current()->mName, DualString("Ann")); // a listener decides what to do with it
    mMgr->ShowRenameDialog("Bob", &log);
    Press(2, DialogButtonNo);
    // An unknown name opens no dialog and calls no listener, which is why the final log has no
    // entry for it.
    mMgr->ShowRenameDialog("nobody", &log);
    EXPECT_EQ(OpenDialogs(), "");
    mMgr->ShowUserDialog(&log);
    Press(0, DialogButtonNo);
    EXPECT_EQ(log.mLog, "new:Bob rename:Bob:cancel list:cancel ");
}

TEST_F(ProfileDialogTest, DeveloperKeyMakesAndRemovesDebugPlayers)
{
    AddPlayers({"Ann"});
    mMgr->SetCurrentProfile(mMgr->FindProfile("Ann", false));
    mMgr->ShowUserDialog(nullptr);
    mApp.mCtrlDown = true;
    mApp.mWidgetManager->KeyDown(80);
    EXPECT_EQ(mMgr->mProfiles.size(), 1u); // only with the developer keys on
    mApp.mDebugKeysEnabled = true;
    mApp.mWidgetManager->KeyDown(80);
    mApp.ProcessDeferredDeletes();
    // Ann and twenty debug players.
    EXPECT_EQ(mMgr->mProfiles.size(), 21u);
    ASSERT_NE(UserDialog(), nullptr);
    EXPECT_EQ(UserDialog()->mList->GetLineCount(), 21);
    // Ctrl is still held from above; with Shift added the same key removes the debug players and
    // leaves Ann.
    mApp.mShiftDown = true;
    mApp.mWidgetManager->KeyDown(80);
    mApp.ProcessDeferredDeletes();
    EXPECT_EQ(ListLines(), "Ann;");
}

TEST_F(ProfileDialogTest, FocusReturnsWhereItWasWhenTheLastDialogCloses)
{
    LogWidget screen(new std::string, "screen", 0, 0, 800, 600);
    // Takes over the string allocated for the widget, so it is freed when the test ends.
    std::unique_ptr<std::string> owned(screen.mLog);
    screen.mWantsFocus = true;
    mApp.mWidgetManager->AddChild(&screen);
    mApp.mWidgetManager->SetFocus(&screen);
    AddPlayers({"Ann"});
    mMgr->SetCurrentProfile(mMgr->FindProfile("Ann", false));
    mMgr->ShowUserDialog(nullptr);
    Press(0, DialogButtonNo);
    EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, &screen);
    // The widget is a local of this test while the widget manager lives on in the fixture, so it
    // must be taken out before it goes out of scope.
    mApp.mWidgetManager->RemoveChild(&screen);
}

// Choosing a player whose file is damaged copies the file aside and leaves a
// notice for the application to show; the player goes on fresh, and the save
// made when switching away writes a file that reads, beside the copy.
TEST_F(ProfileDialogTest, ChoosingAPlayerWithADamagedFileSetsItAsideAndPlaysOnFresh)
{
    AddPlayers({"Ann", "Bob"});
    mMgr->SetCurrentProfile(mMgr->FindProfile("Ann", false));
    // The length is given because the bytes contain zeros: without it the string would end after
    // the first byte. The version takes four bytes, and of the score's four only one is there.
    const std::string damaged("\x03\x00\x00\x00\x07", 5); // version 3, then a cut-off score
    mFolder.Write("users/user2.dat", damaged);
    // The notices are shared by the whole process, so ones left by earlier tests must go before
    // the first notice taken below can be trusted to be Bob's.
    GetSaveNotices().Clear();

    mMgr->ShowUserDialog(nullptr);
    ASSERT_TRUE(UserDialog()->SelectText("Bob"));
    Press(0, DialogButtonYes);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->mName, DualString("Bob"));
    // The copy aside succeeded, so the original need not be protected and saving may replace it;
    // being dirty makes sure that a save does so.
    EXPECT_FALSE(Current()->IsFileKept());
    EXPECT_TRUE(Current()->mDirty);
    EXPECT_EQ(mFolder.Read("users/user2.dat.damaged"), damaged);
    SaveNotice notice;
    ASSERT_TRUE(GetSaveNotices().TakeNext(notice));
    EXPECT_EQ(notice.mKind, SaveNotice::Kind::Damaged);
    EXPECT_EQ(notice.mFile, GetUserDataFolder() + "users/user2.dat");

    Current()->mScore = 9;
    mMgr->ShowUserDialog(nullptr); // switching away saves Bob
    ASSERT_TRUE(UserDialog()->SelectText("Ann"));
    Press(0, DialogButtonYes);
    EXPECT_EQ(Current()->mName, DualString("Ann"));
    // The true asks for the profile with its file loaded, so no load problem and a score of 9 show
    // that the save replaced the damaged file with a readable one.
    Profile* bob = mMgr->FindProfile("Bob", true);
    EXPECT_EQ(bob->mLoadProblem, ProfileLoadProblem::None);
    EXPECT_EQ(static_cast<ScoreProfile*>(bob)->mScore, 9);
    EXPECT_EQ(mFolder.Read("users/user2.dat.damaged"), damaged);
}

} // namespace
} // namespace KovaTest
