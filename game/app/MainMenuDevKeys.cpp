// The main menu's developer keys (cheat mode only): level entry by digits,
// profile resets and unlocks, forced flags, the game's dialogs in isolation,
// the credits, story, a test level, the intro again, and image reloads.

#include "game/app/BuildSwitches.h"
#include "game/app/GameQueries.h"
#include "game/app/MainMenu.h"
#include "game/app/MyApp.h"
#include "game/screens/TutorialDialog.h"
#include "game/app/TozzleProfile.h"
#include "game/board/Board.h"
#include "game/board/CustomerAnim.h"
#include "game/items/SamplePicsTool.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/levels/LevelParser.h"
#include "game/progress/TrophyMgr.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/CustomerIntroDialog.h"
#include "game/screens/ItemChooseDialog.h"
#include "game/screens/TrophyDialog.h"
#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/platform/KeyCode.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "OruLib/TextUtil.h"

#include <algorithm>

namespace Kova {

namespace {

/// Control with a letter gives the letter's place in the alphabet.
constexpr uint16_t Ctrl(char letter)
{
    // Works for lower-case letters only: 'a' gives 1, 'c' 3 and 'z' 26, so Ctrl+R (18) and plain
    // 'r' are separate cases in the key switch.
    return uint16_t(letter - 'a' + 1);
}

constexpr int kXPromoDialogId = 20;
/// The image ids that the reload key rebuilds (the Part's 110 to 927, named
/// because the table here holds three more images before the last).
constexpr ResourceId kFirstReloadImage = IMAGE_TOZZLETRON_LEFT_ID;
constexpr ResourceId kLastReloadImage = IMAGE_LS_BACKGROUND3B_ID;
/// The level every unlock sets.
constexpr int kUnlockLevel = 120;

} // namespace

void MainMenu::HandleCheatKey(uint16_t key)
{
    TozzleProfile* profile = mApp->GetCurrentProfile();
    if (key < 256 && key >= '0' && key <= '9')
    {
        // EnterLevelDigit uses the profile without a null test, so the test is made here; with no
        // player the digit is swallowed.
        if (profile)
            EnterLevelDigit(key - '0');
        return;
    }
    switch (key)
    {
    case Ctrl('c'): (void)WriteCustomerImageStats(); break;
    case Ctrl('q'): RunSamplePicsTool(); break; // empty in the game: tools/samplepics runs it

    case Ctrl('e'): mApp->DebugPlayLevelEnd(false, mApp->mWidgetManager->mKeyDown[KEY_SHIFT] ? 2 : -1); break;
    case Ctrl('r'): ResetProfile(true); break;
    case 'r': ResetProfile(false); break;
    case Ctrl('t'):
        if (profile)
            profile->ResetSeenFlags();
        break;
    case Ctrl('u'): UnlockAll(); break;
    case Ctrl('x'): ToggleXPromo(); break;
    case 'l': StartTestLevel(); break;
    case 'L':
        mShowLevelLabel = !mShowLevelLabel;
        MarkDirty();
        break;
    case 'Q': ReloadImages(); break;
    // GetLevelParser goes by mCurGame, so setting 1 also makes later level keys work on the second
    // game's parser until it is set back.
    case 'C':
        if (profile)
            profile->mCurGame = 1;
        mApp->GoToCredits(false, false);
        break;
    case 'c': mApp->GoToCredits(false, false); break;
    case 'd':
        // DrawIntro takes a panel snapshot only when there is none; dropping the old one lets the
        // replayed intro show the present name, locks and buttons.
        mPanelImage.reset();
        StartIntro();
        break;
    case 'i': ShowCustomerIntroDialog(); break;
    case 'o':
    case 'O': ShowItemChooseDialog(key == 'O'); break;
    case 't': ShowTrophyDialog(); break;
    case 'u':
    case 'U': ShowTutorialDialog(key == 'U'); break;
    case 's':
    {
        [[maybe_unused]] bool shown = mApp->GoToStory(0, false);
        break;
    }
    case ',': ToggleFlagOverride(1); break;
    case '.': ToggleFlagOverride(2); break;
    case '/': ToggleFlagOverride(3); break;
    default: break;
    }
}

// Takes a level as three keys: the stage, then the tens and the units of the level within it.
// mLevelDigits counts them (0, 1, 2 and back to 0), and the earlier digits are recovered from the
// profile's current level instead of being stored. In a stage that starts at level 21, the further
// keys 1 and 2 give 21 and then 21 + 0 + 10 + 2 - 1 = 32, the twelfth level of the stage.
void MainMenu::EnterLevelDigit(int digit)
{
    TozzleProfile* profile = mApp->GetCurrentProfile();
    LevelParser* parser = mApp->GetLevelParser();
    mShowLevelLabel = true;
    MarkDirty();
    if (mLevelDigits == 0)
    {
        mLevelDigitTimer = 100;
        const int first = parser->GetStageFirstLevel(digit);
        // No such stage: mLevelDigits stays 0, so the next digit is read as a stage again and the
        // profile is left alone.
        if (first == -1)
            return;
        profile->SetCurrentLevel(first);
        mLevelDigits = 1;
    }
    else
    {
        const int current = profile->GetCurrentLevel();
        const int first = parser->GetStageFirstLevel(parser->GetStageOfLevel(current));
        // After the second key k is that digit less one, which is how the third key gets the tens
        // back.
        const int k = current - first;
        int level = 0;
        if (mLevelDigits == 1)
        {
            level = first + k + digit - 1;
            mLevelDigits = 2;
        }
        else
        {
            // The extra 10 makes up for the one that k lacks: a tens digit of 2 leaves k = 1, and
            // 10 + 10 gives the 20.
            level = first + 10 * k + 10 + digit - 1;
            mLevelDigits = 0;
        }
        profile->SetCurrentLevel(level);
    }
    profile->mDirty = true;
    Refresh();
}

void MainMenu::ResetProfile(bool full)
{
    TozzleProfile* profile = mApp->GetCurrentProfile();
    if (!profile)
        return;
    profile->ResetProgress(full);
    mApp->mTrophyMgr->CheckTrophies(profile, -1);
    Refresh();
}

void MainMenu::ToggleFlagOverride(int flags)
{
    // The same key twice clears the override, while another key replaces it: from 1, ',' gives 0
    // and '/' gives 3.
    gMainMenuFlagOverride = gMainMenuFlagOverride == flags ? 0 : flags;
    Refresh();
    MarkDirty();
}

void MainMenu::ToggleXPromo()
{
    const bool wasDisabled = gXPromoDisabled;
    gXPromoDisabled = !gXPromoDisabled;
    // The text tells the state after the flip, hence the reversed look of the test: wasDisabled
    // true means it is now enabled.
    mApp->DoDialog(kXPromoDialogId, true, DualString("XPromo"),
                   FormatText("XPromo will be %s on the next app launch.", wasDisabled ? "enabled" : "disabled"),
                   DualString("Ok"), 3);
}

void MainMenu::ReloadImages()
{
    for (ResourceId id = kFirstReloadImage; id <= kLastReloadImage; ++id)
        if (Image* image = ResourceIds::LoadImageById(*mApp->mResourceManager, id))
            image->Purge();
}

void MainMenu::UnlockAll()
{
    TozzleProfile* profile = mApp->GetCurrentProfile();
    if (!profile)
        return;
    // The level is set once with each game selected. Game 0 comes second so that the profile ends
    // on it, with AutoPickChoices and Refresh running after that.
    profile->mCurGame = 1;
    profile->SetCurrentLevel(kUnlockLevel);
    profile->mCurGame = 0;
    profile->SetCurrentLevel(kUnlockLevel);
    profile->mReplaying = false;
    profile->mExpansionLockSeen = true;
    profile->mExpansionIntroShown = true;
    // Only zeros are raised, so real counts survive: 0, 5, 0 becomes 1, 5, 1.
    std::replace(profile->mServedByType.begin(), profile->mServedByType.end(), 0, 1);
    gItemChoiceMgr.AutoPickChoices(*profile, kUnlockLevel);
    Refresh();
    MarkDirty();
}

void MainMenu::StartTestLevel()
{
    TozzleProfile* profile = mApp->GetCurrentProfile();
    // The level comes from the parser of the profile's current game; a negative number means there
    // is no Test level, and the key then does nothing.
    const int level = mApp->GetLevelParser()->GetFirstLevelOfMode(LEVEL_MODE_TEST);
    if (!profile || level < 0)
        return;
    profile->mPlayLevel = level;
    mApp->StartBoard();
    // The developer picks among the Test levels from the board's level list.
    if (auto* board = dynamic_cast<Board*>(mApp->mBoard))
        board->ShowLevelSelectDialog();
}

void MainMenu::AddDevDialog(Dialog* dialog)
{
    mApp->AddDialog(dialog);
    mApp->mWidgetManager->SetFocus(dialog);
}

void MainMenu::ShowCustomerIntroDialog()
{
    auto* dialog = new CustomerIntroDialog(0);
    dialog->mDialogListener = this;
    dialog->Move((mApp->mWidth - dialog->mWidth) / 2, 80);
    AddDevDialog(dialog);
}

void MainMenu::ShowItemChooseDialog(bool history)
{
    auto* dialog = new ItemChooseDialog(mApp);
    if (history)
        dialog->ShowHistory();
    else
        dialog->ShowAllChoices(-1);
    dialog->mDialogListener = this;
    // The contents are chosen before this call because the height is measured from them; the width
    // stays as it was.
    const int h = dialog->MeasureHeight(dialog->mWidth);
    dialog->Resize((mApp->mWidth - dialog->mWidth) / 2, 30, dialog->mWidth, h);
    AddDevDialog(dialog);
    mApp->ResetFrameTiming(false);
}

void MainMenu::ShowTrophyDialog()
{
    mApp->mTrophyMgr->CheckTrophies(mApp->GetCurrentProfile(), -1);
    auto* dialog = new TrophyDialog(0, 100, mApp->mTrophyMgr.get(), IsTouchBuild() ? 1 : 0, -1);
    dialog->Move((mApp->mWidth - dialog->mWidth) / 2, (mApp->mHeight - dialog->mHeight) / 2);
    AddDevDialog(dialog);
}

void MainMenu::ShowTutorialDialog(bool recipes)
{
    // The constructor's flag is the reverse of recipes.
    auto* dialog = new TutorialDialog(!recipes);
    if (recipes)
        (void)dialog->ShowRecipeIndex(mProfile.Get());
    else
        dialog->StepChoice(1);
    dialog->Move((mApp->mWidth - dialog->mWidth) / 2, (mApp->mHeight - dialog->mHeight) / 2);
    AddDevDialog(dialog);
}

} // namespace Kova
