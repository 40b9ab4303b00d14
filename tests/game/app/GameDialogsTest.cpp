// The game's dialogs: the options dialog's buttons, volume rows and layout
// outside and inside a level, its stretch checkbox, its full-screen box that
// follows Alt+Enter while it is open, its fixed sparkles, the player list's
// size, the social-network wait dialog, every dialog's texts and buttons in
// place, and every dialog's sparkles off its texts and buttons.

#include "KovaAppFramework/app/SocialLogin.h"
#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/controls/Listbox.h"
#include "KovaAppFramework/widgets/controls/SimpleCheckbox.h"
#include "KovaAppFramework/widgets/controls/SimpleLabel.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "game/app/FacebookWaitDialog.h"
#include "game/app/MyDialogSkin.h"
#include "game/app/MyProfileUserDialog.h"
#include "game/app/MySimpleOptionsDialog.h"
#include "game/board/Board.h"
#include "game/levels/LevelSettings.h"
#include "game/progress/TrophyMgr.h"
#include "game/screens/CustomerIntroDialog.h"
#include "game/screens/HelpDialog.h"
#include "game/screens/ItemChooseDialog.h"
#include "game/screens/JukeboxDialog.h"
#include "game/screens/TrophyDialog.h"
#include "game/screens/TutorialDialog.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "OruLib/TextUtil.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/app/MenuTestSupport.h"

namespace {

using namespace Kova;
using KovaTest::MenuFixture;
using KovaTest::RunUpdates;

class GameDialogsTest : public MenuFixture {
protected:
    MySimpleOptionsDialog* OpenOptions(int mode)
    {
        if (mode >= 0) {
            auto* board = new Board(mApp.get(), mApp.get());
            board->mSettings->mMode = mode;
            mApp->mSkipNextTransition = true;
            mApp->GoToBoard(board);
        }
        mApp->ShowOptionsDialog(false);
        return dynamic_cast<MySimpleOptionsDialog*>(mApp->GetDialog(MySimpleOptionsDialog::kId));
    }
};

struct OptionsCase {
    const char* mName;
    int mMode;
    int mHeight;
    bool mBack;
    bool mCredits;
    int mLevelButtonId; // 0 none
    int mLevelLabel;
};

class OptionsLayoutTest : public GameDialogsTest, public ::testing::WithParamInterface<OptionsCase> {};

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
    if (c.mLevelButtonId) {
        ASSERT_NE(dialog->mLevelButton, nullptr);
        EXPECT_EQ(dialog->mLevelButton->mId, c.mLevelButtonId);
        EXPECT_EQ(dialog->mLevelButton->mLabel.ToNarrow(), GameStrings::Get(c.mLevelLabel).ToNarrow());
    } else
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
    for (int w : {300, 700, 365}) {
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
    struct Case {
        bool mFull, m3D, mShown;
    };
    const Case cases[] = {{true, true, true}, {false, true, false}, {true, false, false}, {true, true, true}};
    for (const Case& c : cases) {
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

TEST_F(GameDialogsTest, FullScreenBoxFollowsAltEnterWhileOpen)
{
    StartGame(20);
    if (!mApp)
        return;
    const bool windowed = mApp->mIsWindowed;
    MySimpleOptionsDialog* dialog = OpenOptions(-1);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->IsFullScreenChecked(), !windowed);
    // A box the player changed waits for Ok while the mode stays as it was.
    dialog->mFullScreenCheckbox->SetChecked(windowed, true);
    ASSERT_TRUE(RunUpdates(*mApp, 2));
    EXPECT_EQ(dialog->IsFullScreenChecked(), windowed);
    dialog->mFullScreenCheckbox->SetChecked(!windowed, true);
    for (bool to : {!windowed, windowed, !windowed}) {
        mApp->SwitchScreenMode(to); // what Alt+Enter does
        ASSERT_EQ(mApp->mIsWindowed, to);
        ASSERT_TRUE(RunUpdates(*mApp, 2));
        EXPECT_EQ(dialog->IsFullScreenChecked(), !to) << "after Alt+Enter to " << (to ? "a window" : "full screen");
        EXPECT_EQ(dialog->mStretchCheckbox->mVisible, !to && dialog->Is3DChecked());
    }
    // Ok keeps the mode that Alt+Enter chose; it switched back before.
    dialog->ButtonActivated(DialogButtonYes);
    EXPECT_EQ(mApp->mIsWindowed, !windowed);
    mApp->SwitchScreenMode(windowed);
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

namespace {

// What of a dialog stands out of place, one line each: a control outside the
// dialog; the text of a label or checkbox reaching past the content area's
// sides (the side insets, where the buttons end); a button's label wider than
// the button; the dialog's own buttons outside it; its lone button off its
// centre (by more than the pixel an odd width leaves).
std::vector<std::string> OutOfPlace(Dialog& dialog)
{
    std::vector<std::string> faults;
    const int left = dialog.mContentInsets.mLeft;
    const int right = dialog.mWidth - dialog.mContentInsets.mRight;
    const auto fault = [&faults](const std::string& what, const DualString& text) {
        faults.push_back(what + " \"" + text.ToUtf8() + "\"");
    };
    for (Widget* child : dialog.mChildren) {
        if (!child->mVisible)
            continue;
        DualString text;
        if (child->mX < 0 || child->mX + child->mWidth > dialog.mWidth)
            fault("outside the dialog at x " + std::to_string(child->mX) + " width " + std::to_string(child->mWidth) +
                      " of " + std::to_string(dialog.mWidth),
                  text);
        int textRight = -1;
        if (auto* box = dynamic_cast<SimpleCheckbox*>(child); box && box->mFont) {
            text = box->mLabel;
            textRight = child->mX + box->mBoxWidth + box->mLabelGap + box->mFont->StringWidth(text);
        } else if (auto* label = dynamic_cast<SimpleLabel*>(child); label && label->mFont) {
            text = label->mText;
            textRight = child->mX + label->mFont->StringWidth(text);
        } else if (auto* button = dynamic_cast<ButtonWidget*>(child)) {
            text = button->mLabel;
            if (button->GetLabelWidth() > button->mWidth)
                fault("a label wider than its button", text);
        }
        if (!text.IsEmpty() && (child->mX < left || textRight > right))
            fault("past the side", text);
    }
    for (DialogButton* button : {dialog.mYesButton.get(), dialog.mNoButton.get()}) {
        if (!button || !button->mVisible)
            continue;
        if (button->mX < dialog.mX + left || button->mX + button->mWidth > dialog.mX + right ||
            button->mY < dialog.mY || button->mY + button->mHeight > dialog.mY + dialog.mHeight)
            fault("the dialog's button outside it", button->mLabel);
        if (button->GetLabelWidth() > button->mWidth)
            fault("a label wider than its button", button->mLabel);
    }
    const DialogButton* lone = dialog.mYesButton.get();
    if (lone && lone->mVisible && (!dialog.mNoButton || !dialog.mNoButton->mVisible) &&
        std::abs(2 * lone->mX + lone->mWidth - (2 * dialog.mX + dialog.mWidth)) > 2)
        fault("the lone button off the centre", lone->mLabel);
    return faults;
}

// Every dialog of the game, at a place on the screen, keeps its texts within
// its sides and its buttons where they belong: the options in and out of a
// level with every checkbox shown, the trophies (new ones, one of the case,
// none), each customer's introduction, the jukebox, the help, the recipe book,
// the message boxes and the social wait.
TEST_F(GameDialogsTest, EveryDialogKeepsItsTextsAndButtonsInPlace)
{
    StartGame(20);
    if (!mApp)
        return;
    FinishIntro();
    std::vector<std::pair<std::string, std::unique_ptr<Dialog>>> dialogs;
    for (int mode : {-1, int(LEVEL_MODE_ADVENTURE)}) {
        auto options = std::make_unique<MySimpleOptionsDialog>(MySimpleOptionsDialog::kId, mode);
        options->mFullScreenCheckbox->SetChecked(true, false);
        options->m3DCheckbox->SetChecked(true, false);
        options->CheckboxToggled(OptionsFullScreen, true);
        options->m3DCheckbox->SetVisible(true);
        dialogs.emplace_back("options " + std::to_string(mode), std::move(options));
    }
    TrophyMgr& trophies = *mApp->mTrophyMgr;
    trophies.QueueSampleTrophies();
    dialogs.emplace_back("new trophies", std::make_unique<TrophyDialog>(0, 0, &trophies, -1, -1));
    dialogs.emplace_back("a trophy of the case", std::make_unique<TrophyDialog>(0, 0, &trophies, -1, 17));
    trophies.ClearNewlyEarned();
    dialogs.emplace_back("no trophy", std::make_unique<TrophyDialog>(0, 0, &trophies, -1, -1));
    for (int type = 0; type <= 20; ++type)
        dialogs.emplace_back("customer " + std::to_string(type), std::make_unique<CustomerIntroDialog>(type));
    dialogs.emplace_back("jukebox", std::make_unique<JukeboxDialog>(mApp.get()));
    dialogs.emplace_back("help", std::make_unique<HelpDialog>());
    auto recipes = std::make_unique<TutorialDialog>(false);
    (void)recipes->ShowRecipeIndex(mProfile);
    dialogs.emplace_back("recipe book", std::move(recipes));
    dialogs.emplace_back("social wait", std::make_unique<FacebookWaitDialog>());
    LevelSettings challenge;
    challenge.mMode = LEVEL_MODE_CHALLENGE;
    dialogs.emplace_back("challenge intro", std::unique_ptr<Dialog>(mApp->MakeModeIntroDialog(challenge)));
    for (auto& [name, dialog] : dialogs) {
        ASSERT_NE(dialog, nullptr) << name;
        dialog->Move((800 - dialog->mWidth) / 2, std::max(0, (600 - dialog->mHeight) / 2));
        EXPECT_EQ(OutOfPlace(*dialog), std::vector<std::string>()) << name;
    }
    // The menu items chosen so far, in the framed dialog: its footer button.
    std::unique_ptr<Dialog> chosen(mApp->MakeItemChooseDialog(true, true, 0));
    ASSERT_NE(chosen, nullptr);
    chosen->Move((800 - chosen->mWidth) / 2, 20);
    EXPECT_NEAR(chosen->mYesButton->mX + chosen->mYesButton->mWidth / 2.0, chosen->mX + chosen->mWidth / 2.0, 1.0);
    // Its page buttons stand inside it, the previous page's 30 px left of the next page's.
    auto* paged = dynamic_cast<ItemChooseDialog*>(chosen.get());
    ASSERT_NE(paged, nullptr);
    const Widget& next = *paged->mNextPageButton;
    const Widget& back = *paged->mPrevPageButton;
    EXPECT_EQ(back.mX + back.mWidth + 30, next.mX);
    EXPECT_EQ(back.mY, next.mY);
    EXPECT_EQ(back.mWidth, 120);
    EXPECT_EQ(back.mHeight, next.mHeight);
    EXPECT_GE(back.mX, 0);
    EXPECT_EQ(OutOfPlace(*chosen), std::vector<std::string>());
    for (int buttons : {FooterButton, YesNoButtons}) {
        Dialog* box = mApp->DoDialog(40 + buttons, true, DualString("A Title"), DualString("A message."),
                                     DualString("Fine"), buttons);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(OutOfPlace(*box), std::vector<std::string>()) << "message box " << buttons;
        mApp->KillDialog(40 + buttons);
    }
}

} // namespace

namespace {

// The boxes a sparkle must stay off, in dialog coordinates: the title and
// body text (drawn once, for its bottom), the dialog's own buttons, and the
// visible buttons, labels, checkboxes and lists among its children.
std::vector<Rect> TextAndButtonBoxes(Dialog& dialog)
{
    auto image = KovaTest::MakeSolidImage(dialog.mWidth, dialog.mHeight, 0xFF000000);
    Graphics g(image.get());
    dialog.Draw(&g);
    const int top = dialog.mBackgroundInsets.mTop + dialog.mContentInsets.mTop;
    const int left = dialog.mBackgroundInsets.mLeft + dialog.mContentInsets.mLeft;
    const int right = dialog.mWidth - dialog.mBackgroundInsets.mRight - dialog.mContentInsets.mRight;
    std::vector<Rect> boxes{Rect(left, top, right - left, dialog.mTextBottom - top)};
    for (DialogButton* button : {dialog.mYesButton.get(), dialog.mNoButton.get()})
        if (button && button->mVisible)
            boxes.emplace_back(button->mX - dialog.mX, button->mY - dialog.mY, button->mWidth, button->mHeight);
    for (Widget* child : dialog.mChildren) {
        if (!child->mVisible)
            continue;
        if (auto* box = dynamic_cast<SimpleCheckbox*>(child); box && box->mFont)
            boxes.emplace_back(child->mX, child->mY,
                               box->mBoxWidth + box->mLabelGap + box->mFont->StringWidth(box->mLabel), child->mHeight);
        else if (auto* label = dynamic_cast<SimpleLabel*>(child); label && label->mFont)
            boxes.emplace_back(child->mX, child->mY, label->mFont->StringWidth(label->mText), child->mHeight);
        else if (dynamic_cast<ButtonWidget*>(child) || dynamic_cast<Listbox*>(child))
            boxes.push_back(child->GetRect());
    }
    return boxes;
}

// The sparkles of the dialog's skin on its texts or buttons: "" when none.
std::string SparklesOnTextsAndButtons(Dialog& dialog)
{
    auto* simple = dynamic_cast<SimpleDialog*>(&dialog);
    return simple ? KovaTest::SparklesOn(*simple, TextAndButtonBoxes(dialog)) : "no skin";
}

// Whatever the random draw, no dialog the game opens shows a sparkle on its
// texts or buttons: the message boxes with a long text (the damaged save's
// among them), the options in and out of a level, the player list, the
// trophies, the recipe book's index and a recipe.
TEST_F(GameDialogsTest, SparklesStayOffEveryDialogsTextsAndButtons)
{
    StartGame(20);
    if (!mApp)
        return;
    FinishIntro();
    const DualString damaged =
        GameStrings::Format(StringId::kSaveDamagedText, DualString("players.dat"), DualString("line 3: a broken entry"));
    const DualString longText("A long message, long enough to wrap over several lines of the dialog, so that its "
                              "words run from the left side of the text to the right and down past the middle.");
    TrophyMgr& trophies = *mApp->mTrophyMgr;
    trophies.QueueSampleTrophies();
    for (uint32_t seed : {1u, 2u, 3u, 4357u}) {
        std::vector<std::pair<std::string, std::unique_ptr<Dialog>>> dialogs;
        RandomSeed(seed);
        for (int mode : {-1, int(LEVEL_MODE_ADVENTURE)})
            dialogs.emplace_back("options " + std::to_string(mode),
                                 std::make_unique<MySimpleOptionsDialog>(MySimpleOptionsDialog::kId, mode));
        dialogs.emplace_back("player list", std::unique_ptr<Dialog>(mApp->mProfileMgr->MakeUserDialog()));
        dialogs.emplace_back("new trophies", std::make_unique<TrophyDialog>(0, 0, &trophies, -1, -1));
        dialogs.emplace_back("a trophy of the case", std::make_unique<TrophyDialog>(0, 0, &trophies, -1, 17));
        auto recipes = std::make_unique<TutorialDialog>(false);
        (void)recipes->ShowRecipeIndex(mProfile);
        dialogs.emplace_back("recipe book", std::move(recipes));
        for (auto& [name, dialog] : dialogs) {
            ASSERT_NE(dialog, nullptr) << name;
            dialog->Move((800 - dialog->mWidth) / 2, std::max(0, (600 - dialog->mHeight) / 2));
            EXPECT_EQ(SparklesOnTextsAndButtons(*dialog), "") << name << " seed " << seed;
        }
        int id = 40;
        for (const DualString& text : {damaged, longText})
            for (int buttons : {FooterButton, YesNoButtons}) {
                RandomSeed(seed);
                Dialog* box = mApp->DoDialog(id, true, DualString("A Title"), text, DualString("Fine"), buttons);
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(SparklesOnTextsAndButtons(*box), "") << "message box " << id << " seed " << seed;
                mApp->KillDialog(id++);
            }
    }
}

} // namespace
