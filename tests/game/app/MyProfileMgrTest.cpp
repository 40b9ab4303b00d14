// The game's player manager driven through its dialogs: game profiles from
// the player list, the proposed first name, the dialog sizes and the name
// field's pixel limit in the label font.
#include <string>

#include <gtest/gtest.h>

#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/skin/DialogSkin.h"
#include "KovaAppFramework/widgets/controls/EditWidget.h"
#include "KovaAppFramework/widgets/profiles/ProfileNameDialog.h"
#include "KovaAppFramework/widgets/profiles/ProfileUserDialog.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/TozzleProfile.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "tests/kova/profiles/ProfileTestSupport.h"
#include "tests/kova/widgets/ControlTestSupport.h"

namespace KovaTest {
namespace {

using namespace Kova;

/// Characters 30 pixels wide, so eight fit in 250 pixels.
constexpr int kWideChar = 30;

// Gives each test a new manager over a fake host and a scratch folder. Keys go in through the
// app's widget manager, and the results are read straight from the fields of the dialog and the
// profile. The strings are loaded once for the suite, the skin and the label font anew around each
// test.
class MyProfileMgrTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const std::string strings = std::string(KOVA_TEST_DIR) + "/../data/properties/strings.xml";
        ASSERT_TRUE(GameStrings::TryLoad(strings)) << strings;
    }
    void SetUp() override
    {
        DialogSkin::GetDefault();
        // A global pointer to a member of this fixture: it has to be set before a dialog measures
        // text and set back to null in TearDown, or it would dangle into the next test.
        FONT_LABEL = &mLabelFont;
        mMgr = new MyProfileMgr(&mApp);
        mMgr->mHost = &mHost;
    }
    void TearDown() override
    {
        // Taken down from the users to the used: dialogs, which can point back at the manager,
        // then the manager, then the skin and the font.
        mApp.KillAllDialogs();
        mMgr.Reset();
        DialogSkin::ReleaseCurrent();
        FONT_LABEL = nullptr;
    }
    // Null also for a dialog of another class under that id, so a null check on the result tests
    // the type too.
    ProfileNameDialog* NameDialog(int id) { return dynamic_cast<ProfileNameDialog*>(mApp.GetDialog(id)); }
    void Type(const std::string& text)
    {
        // Plain ASCII only: where char is signed, a higher character would widen to 0xFFxx.
        for (char ch : text)
            mApp.mWidgetManager->KeyChar(static_cast<uint16_t>(ch));
    }

    CellFont mLabelFont{kWideChar};
    Kova::Test::ProfileFolder mFolder;
    Kova::Test::FakeProfileHost mHost;
    ControlApp mApp;
    RefHandle<MyProfileMgr> mMgr;
};

TEST_F(MyProfileMgrTest, FirstNameDialogProposesTheGameNameSelected)
{
    // The scratch folder holds no player list, so loading fails and no player is current, which is
    // the state where a name is proposed.
    ASSERT_FALSE(mMgr->LoadUsers(DualString()));
    mMgr->ShowNameDialog(false, DualString(), nullptr);
    ProfileNameDialog* dialog = NameDialog(ProfileDialogNewName);
    ASSERT_NE(dialog, nullptr);
    EditWidget* field = dialog->mNameEdit;
    const DualString proposed = GameStrings::Get(StringId::kFamePlayerHeader);
    ASSERT_FALSE(proposed.IsEmpty());
    EXPECT_EQ(field->mString, proposed);
    EXPECT_EQ(field->mHilitePos, 0); // all of it selected
    EXPECT_EQ(field->mCursorPos, proposed.Length());
    EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, field);

    Type("Ann"); // typing replaces the proposal
    EXPECT_EQ(field->mString, DualString("Ann"));
    mApp.mWidgetManager->KeyDown(13);
    // Runs the deletions put off during the key press, so the first dialog is gone before a second
    // one opens under the same id.
    mApp.ProcessDeferredDeletes();
    ASSERT_NE(mMgr->mCurrentProfile.Get(), nullptr);
    EXPECT_NE(dynamic_cast<TozzleProfile*>(mMgr->mCurrentProfile.Get()), nullptr);
    EXPECT_EQ(mMgr->mCurrentProfile->mName, DualString("Ann"));

    mMgr->ShowNameDialog(false, DualString(), nullptr); // a second player starts empty
    ASSERT_NE(NameDialog(ProfileDialogNewName), nullptr);
    EXPECT_TRUE(NameDialog(ProfileDialogNewName)->mNameEdit->mString.IsEmpty());
}

TEST_F(MyProfileMgrTest, RenameIs530By260AndNewPlayer450By260)
{
    const struct {
        bool mRename;
        int mWidth;
    } cases[] = {{true, 530}, {false, 450}};
    for (const auto& c : cases) {
        ProfileNameDialog* dialog = mMgr->MakeNameDialog(c.mRename);
        EXPECT_EQ(dialog->mWidth, c.mWidth);
        EXPECT_EQ(dialog->mHeight, 260);
        EXPECT_EQ(dialog->mTitle, DualString(c.mRename ? "Rename Player" : "New Player"));
        // The dialog was never added to mApp, so KillAllDialogs will not free it.
        delete dialog;
    }
}

TEST_F(MyProfileMgrTest, TypingPast250PixelsOfTheLabelFontIsCutBack)
{
    ASSERT_NE(mMgr->AddProfile("Bob", true), nullptr);
    // With a player already there the field starts empty, so only the typed text counts towards
    // the 250 pixels.
    mMgr->SetCurrentProfile(mMgr->FindProfile("Bob", false));
    mMgr->ShowNameDialog(false, DualString(), nullptr);
    EditWidget* field = NameDialog(ProfileDialogNewName)->mNameEdit;
    // Each step goes on from the text the last one left. The backspace leaves 7 x 30 = 210 pixels;
    // the character the font lacks takes no room in the count, so 'z' makes 240 and fits, while
    // 'y' would make 270.
    const struct {
        const char* mTyped;
        const char* mField;
    } steps[] = {
        {"abcdefgh", "abcdefgh"}, // 8 x 30 = 240 pixels
        {"i", "abcdefgh"},        // 270 would not fit
        {"\b", "abcdefg"},
        {"~", "abcdefg~"},        // a character the font lacks is taken
        {"z", "abcdefg~z"},
        {"y", "abcdefg~z"},
    };
    for (const auto& s : steps) {
        if (s.mTyped[0] == '\b')
            mApp.mWidgetManager->KeyDown(8);
        else
            Type(s.mTyped);
        EXPECT_EQ(field->mString, DualString(s.mField)) << s.mTyped;
    }
    EXPECT_EQ(field->GetDisplayString(), DualString("abcdefg?z")); // and shown as the substitute
}

TEST_F(MyProfileMgrTest, PlayersReadFromTheListAreGameProfiles)
{
    ASSERT_NE(mMgr->AddProfile("Ann", true), nullptr);
    auto* ann = dynamic_cast<TozzleProfile*>(mMgr->FindProfile("Ann", true));
    ASSERT_NE(ann, nullptr);
    (void)ann->SetLevelScore(0, 450);
    mMgr->SetCurrentProfile(ann);
    ASSERT_TRUE(mMgr->SaveUsers());

    // A second manager over the same folder, with no players in memory, so whatever it finds came
    // from the saved files.
    RefHandle<MyProfileMgr> again(new MyProfileMgr(&mApp));
    again->mHost = &mHost;
    ASSERT_TRUE(again->LoadUsers(DualString()));
    auto* current = dynamic_cast<TozzleProfile*>(again->mCurrentProfile.Get());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetLevelScore(0), 450);
    EXPECT_EQ(current->GetVersion(), 111);
    ProfileUserDialog* list = again->MakeUserDialog();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->mMgr, again.Get());
    // Deleted while again still holds the manager that the dialog points to.
    delete list;
}

} // namespace
} // namespace KovaTest
