// The game's dialogs: the options dialog's buttons, volume rows and layout
// outside and inside a level, its stretch checkbox and fixed sparkles, the player list's
// size, and the social-network wait dialog.

#include "game/app/FacebookWaitDialog.h"
#include "game/app/MyDialogSkin.h"
#include "game/app/MyProfileUserDialog.h"
#include "game/app/MySimpleOptionsDialog.h"
#include "game/board/Board.h"
#include "game/levels/LevelSettings.h"
#include "KovaAppFramework/app/SocialLogin.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "tests/game/app/MenuTestSupport.h"

namespace {

using namespace Kova;
using KovaTest::MenuFixture;
using KovaTest::RunUpdates;

class GameDialogsTest : public MenuFixture
{
protected:
    MySimpleOptionsDialog* OpenOptions(int mode)
    {
        if (mode >= 0)
        {
            auto* board = new Board(mApp.get(), mApp.get());
            board->mSettings->mMode = mode;
            mApp->mSkipNextTransition = true;
            mApp->GoToBoard(board);
        }
        mApp->ShowOptionsDialog(false);
        return dynamic_cast<MySimpleOptionsDialog*>(mApp->GetDialog(MySimpleOptionsDialog::kId));
    }
};

struct OptionsCase
{
    const char* mName;
    int mMode;
    int mHeight;
    bool mBack;
    bool mCredits;
    int mLevelButtonId; // 0 none
    int mLevelLabel;
};

class OptionsLayoutTest : public GameDialogsTest, public ::testing::WithParamInterface<OptionsCase>
{
};

TEST_P(OptionsLayoutTest, ButtonsAndSize)
{
    const OptionsCase& c = GetParam();
    StartGame(20);
    if (!mApp)
        return;
    FinishIntro();
    MySimpleOptionsDialog* dialog = OpenOptions(c.mMode);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->mHeight, c.mHeight);
    EXPECT_EQ(dialog->mBackButton->mVisible, c.mBack);
    EXPECT_EQ(dialog->mCreditsButton->mVisible, c.mCredits);
    EXPECT_TRUE(dialog->mHelpButton->mVisible);
    EXPECT_EQ(dialog->mX, 400 - dialog->mWidth / 2);
    EXPECT_EQ(dialog->mY, (600 - dialog->mHeight) / 2);
    if (c.mLevelButtonId)
    {
        ASSERT_NE(dialog->mLevelButton, nullptr);
        EXPECT_EQ(dialog->mLevelButton->mId, c.mLevelButtonId);
        EXPECT_EQ(dialog->mLevelButton->mLabel.ToNarrow(), GameStrings::Get(c.mLevelLabel).ToNarrow());
    }
    else
        EXPECT_EQ(dialog->mLevelButton, nullptr);
    // Stacked 5 pixels apart above Ok; Help and the recipes side by side.
    const int okTop = dialog->mYesButton->mY - dialog->mY;
    EXPECT_EQ(dialog->mJukeboxButton->mY + dialog->mJukeboxButton->mHeight + 5,
              c.mLevelButtonId ? dialog->mLevelButton->mY : okTop);
    EXPECT_EQ(dialog->mRecipeButton->mY, dialog->mHelpButton->mY);
    EXPECT_EQ(dialog->mRecipeButton->mX, dialog->mHelpButton->mX + dialog->mHelpButton->mWidth);
    // Each volume label right above its slider and clear of the slider above it.
    const Widget& music = *dialog->mMusicSlider;
    const Widget& sfx = *dialog->mSfxSlider;
    EXPECT_EQ(dialog->mMusicLabel->mY + dialog->mMusicLabel->mHeight, music.mY);
    EXPECT_EQ(dialog->mSfxLabel->mY + dialog->mSfxLabel->mHeight, sfx.mY);
    EXPECT_GE(dialog->mSfxLabel->mY, music.mY + music.mHeight);
    EXPECT_GE(sfx.mY - music.mY, 30);
    EXPECT_LT(sfx.mY + sfx.mHeight, dialog->mFullScreenCheckbox->mY);
    auto* inst = dynamic_cast<MyDialogSkinInst*>(dialog->mSkinInst.Get());
    ASSERT_NE(inst, nullptr);
    EXPECT_EQ(inst->mSparkles.size(), 4u);
    EXPECT_EQ(inst->mSparklesEnabled, 0);
}

const OptionsCase kOptionsCases[] = {
    {"OutsideALevel", -1, 540, false, true, 0, 0},
    {"RelaxLevel", LEVEL_MODE_RELAX, 580, true, false, MySimpleOptionsDialog::kModeButton, 635},
    {"ChallengeLevel", LEVEL_MODE_CHALLENGE, 580, true, false, MySimpleOptionsDialog::kModeButton, 635},
    {"AdventureLevel", LEVEL_MODE_ADVENTURE, 580, true, false, MySimpleOptionsDialog::kRestartButton, 634},
};

INSTANTIATE_TEST_SUITE_P(Cases, OptionsLayoutTest, ::testing::ValuesIn(kOptionsCases),
                         [](const auto& info) { return std::string(info.param.mName); });

TEST_F(GameDialogsTest, SparklesStayFourWhateverTheSize)
{
    StartGame(20);
    if (!mApp)
        return;
    MySimpleOptionsDialog* dialog = OpenOptions(-1);
    ASSERT_NE(dialog, nullptr);
    for (int w : {300, 700, 365})
    {
        dialog->Resize(dialog->mX, dialog->mY, w, 560);
        ASSERT_TRUE(RunUpdates(*mApp, 2));
        EXPECT_EQ(dynamic_cast<MyDialogSkinInst*>(dialog->mSkinInst.Get())->mSparkles.size(), 4u) << w;
    }
}

TEST_F(GameDialogsTest, StretchCheckboxFollowsFullScreenAnd3D)
{
    StartGame(20);
    if (!mApp)
        return;
    MySimpleOptionsDialog* dialog = OpenOptions(-1);
    ASSERT_NE(dialog, nullptr);
    struct Case
    {
        bool mFull, m3D, mShown;
    };
    const Case cases[] = {{true, true, true}, {false, true, false}, {true, false, false}, {true, true, true}};
    for (const Case& c : cases)
    {
        dialog->mFullScreenCheckbox->SetChecked(c.mFull, false);
        dialog->m3DCheckbox->SetChecked(c.m3D, false);
        dialog->CheckboxToggled(OptionsFullScreen, c.mFull);
        EXPECT_EQ(dialog->mStretchCheckbox->mVisible, c.mShown) << c.mFull << c.m3D;
    }
    const bool stretch = mApp->mWSStretch;
    dialog->CheckboxToggled(MySimpleOptionsDialog::kStretchCheckbox, true);
    EXPECT_FALSE(mApp->mWSStretch) << "the setting is the opposite of the box";
    dialog->CheckboxToggled(MySimpleOptionsDialog::kStretchCheckbox, false);
    EXPECT_TRUE(mApp->mWSStretch);
    mApp->mWSStretch = stretch;
}

TEST_F(GameDialogsTest, PlayerListIsAtLeast500Wide)
{
    StartGame(20);
    if (!mApp)
        return;
    ProfileUserDialog* made = mApp->mProfileMgr->MakeUserDialog();
    auto* list = dynamic_cast<MyProfileUserDialog*>(made);
    ASSERT_NE(list, nullptr);
    EXPECT_GE(list->mWidth, 500);
    EXPECT_EQ(list->mHeight, 500);
    delete made;
}

// Rename and Delete one row above OK and Cancel, Create New Player a row
// higher across both, the rows 5 pixels apart (the framework's list: 10).
TEST_F(GameDialogsTest, PlayerButtonsStandInRowsFivePixelsApart)
{
    StartGame(20);
    if (!mApp)
        return;
    std::unique_ptr<ProfileUserDialog> list(mApp->mProfileMgr->MakeUserDialog());
    list->Resize(100, 50, list->mWidth, list->mHeight);
    const DialogButton& ok = *list->GetOkButton();
    const DialogButton& cancel = *list->GetCancelButton();
    const int row = ok.mY - list->mY - ok.mHeight - 5;
    EXPECT_EQ(list->mRenameButton->GetRect(), Rect(ok.mX - list->mX, row, ok.mWidth, ok.mHeight));
    EXPECT_EQ(list->mDeleteButton->GetRect(), Rect(cancel.mX - list->mX, row, ok.mWidth, ok.mHeight));
    EXPECT_EQ(list->mNewButton->GetRect(),
              Rect(ok.mX - list->mX, row - ok.mHeight - 5, cancel.mX + cancel.mWidth - ok.mX, ok.mHeight));
}

TEST_F(GameDialogsTest, TheDialogsAnswerTheBuildAndThePlayer)
{
    EXPECT_TRUE(IsDesktopBuild());
    StartGame(20);
    if (!mApp)
        return;
    ASSERT_NE(GetPlayerProfile(), nullptr);
    EXPECT_EQ(GetPlayerProfile(), mApp->GetCurrentProfile());
}

TEST_F(GameDialogsTest, SocialWaitDialogPostsOnceANameIsKnown)
{
    StartGame(20);
    if (!mApp)
        return;
    const DualString saved = gSocialFirstName;
    gSocialFirstName = DualString("");
    PostToFacebookOrWait();
    auto* wait = mApp->GetDialog(FacebookWaitDialog::kId);
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->mY, 100);
    ASSERT_TRUE(RunUpdates(*mApp, 20));
    EXPECT_NE(mApp->GetDialog(FacebookWaitDialog::kId), nullptr) << "it waits while no one is logged in";
    gSocialFirstName = DualString("Ann");
    ASSERT_TRUE(RunUpdates(*mApp, 2));
    EXPECT_EQ(mApp->GetDialog(FacebookWaitDialog::kId), nullptr);
    PostToFacebookOrWait();
    EXPECT_EQ(mApp->GetDialog(FacebookWaitDialog::kId), nullptr) << "with a name the post goes out at once";
    gSocialFirstName = saved;
}

} // namespace
