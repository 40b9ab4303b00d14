/*
 * Builds the main menu with its buttons and dialogs, and leads from it to the map, the mode
 * levels, the second game and other screens. Refresh turns the current profile's progress into
 * flags such as mModesLocked, which the button handlers read, so it must run after a profile
 * change; Update detects one by comparing mProfile with the application's profile. StartIntro
 * begins a counted animation that StepIntro advances and EndIntro closes, with the buttons hidden
 * meanwhile. Answers to the quit and first-challenge dialogs come back through
 * DialogButtonActivated.
 */
#include "game/app/MainMenu.h"

#include "game/app/BuildSwitches.h"
#include "game/app/GameButtons.h"
#include "game/app/GameQueries.h"
#include "game/app/MyApp.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/TozzleProfile.h"
#include "game/board/SoundMgr.h"
#include "game/levels/LevelParser.h"
#include "game/progress/TrophyMgr.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/platform/KeyCode.h"
#include "KovaAppFramework/platform/SaveNotices.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "KovaAppFramework/widgets/skin/DialogSkin.h"
#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"
#include "KovaAppFramework/widgets/controls/SimpleLabelButton.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "OruLib/TextUtil.h"
#include "game/screens/CreditsScreen.h"

#include <algorithm>

namespace Kova {

// A nonzero value replaces the flag count that Refresh derives from progress. Creating a menu sets
// it back to 0.
int gMainMenuFlagOverride = 0;
bool gXPromoDisabled = false;

namespace {

/// Buttons are centred on this x.
constexpr int kButtonCentreX = 405;
constexpr int kQuitDialogId = 4;
constexpr int kLockedDialogId = 12;
constexpr int kNoticeDialogId = 17;
constexpr int kFirstChallengeDialogId = 23;
/// Seen flag: a Challenge level was played.
constexpr int32_t kChallengePlayedFlag = 0x2000;
/// Dialog buttons of the two-button mode.
constexpr int kYes = 1000;
/// The base game's highest level that opens Challenge and Relax.
constexpr int kModesOpenLevel = 15;

struct ButtonRow
{
    int mId;
    int mLabel;
    int mY;
};

/// The outlined buttons: id, label string, y.
constexpr ButtonRow kButtonRows[] = {{MainMenu::kPlay, StringId::kMenuPlay, 270},
                                     {MainMenu::kChallenge, StringId::kMenuChallenge, 310},
                                     {MainMenu::kRelax, StringId::kMenuRelax, 350},
                                     {MainMenu::kSecondGame, StringId::kMenuSecondGame, 390},
                                     {MainMenu::kFame, StringId::kMenuFame, 430},
                                     {MainMenu::kOptions, StringId::kMenuOptions, 470},
                                     {MainMenu::kQuit, StringId::kMenuQuit, 510}};

void CentreOn(Widget* widget, int y)
{
    // Uses the width the widget has now, so its size must be settled before the call: a width of
    // 100 puts the left edge at 355.
    widget->Move(kButtonCentreX - widget->mWidth / 2, y);
}

} // namespace

MainMenu::MainMenu(MyApp* app) : mApp(app)
{
    mKeyMatcher.SetWord("credits");
    gMainMenuFlagOverride = 0;
    CreateButtons();
    mSoundMgr = std::make_unique<SoundMgr>();
    const float pans[3] = {-0.8f, 0.6f, 0.9f};
    // The timers are handed a raw pointer to mSoundMgr, so it has to be created before this loop
    // and stay alive while they use it.
    for (int i = 0; i < 3; ++i)
        mSignTimers[i].SetSound(mSoundMgr.get(), pans[i]);
    // Refresh shows or hides mProfileButton without a null check, so CreateButtons has to come
    // first.
    Refresh();
    if (!mApp->Is3D())
        CreateBackgroundCache();
}

MainMenu::~MainMenu()
{
    DeleteButtons();
}

void MainMenu::CreateButtons()
{
    Font* small = FONT_SMALL_PLUS;
    auto* profile = new SimpleLabelButton(small, GameStrings::Get(StringId::kMenuProfile), kProfile, this, false);
    if (gDialogSkin)
        profile->mClickSound = gDialogSkin->mClickSoundId;
    profile->mTextColors[LabelNormal] = Color(0x383838);
    profile->mTextColors[LabelHovered] = Color(0xA00000);
    profile->mTextColors[LabelPressed] = Color(0x884400);
    profile->mOverAlphaFadeInSpeed = 0.2;
    profile->mOverAlphaFadeOutSpeed = 0.2;
    profile->mInsets.mTop = -35;
    CentreOn(profile, 246);
    mProfileButton = profile;
    AddChild(profile);

    // Runs parallel to kButtonRows: row i fills field i, so both lists must keep the same order
    // and length.
    ButtonWidget** fields[] = {&mPlayButton, &mChallengeButton, &mRelaxButton, &mSecondGameButton,
                               &mFameButton, &mOptionsButton,   &mQuitButton};
    for (size_t i = 0; i < std::size(kButtonRows); ++i)
    {
        const ButtonRow& row = kButtonRows[i];
        ButtonWidget* button =
            MakeOutlinedLabelButton(FONT_MAINMENU_BUTTON, row.mId, this, GameStrings::Get(row.mLabel), 20);
        CentreOn(button, row.mY);
        *fields[i] = button;
        AddChild(button);
    }
}

void MainMenu::DeleteButtons()
{
    ButtonWidget* buttons[] = {mProfileButton, mPlayButton,  mChallengeButton, mRelaxButton,
                               mSecondGameButton, mFameButton, mOptionsButton, mQuitButton};
    for (ButtonWidget* button : buttons)
    {
        if (!button)
            continue;
        // Detached before it is deleted, so the child list does not keep a pointer to a freed
        // button.
        RemoveChild(button);
        delete button;
    }
    // Cleared so that GetButton returns null and a repeated call finds nothing left to free.
    mProfileButton = nullptr;
    mPlayButton = mChallengeButton = mRelaxButton = mSecondGameButton = nullptr;
    mFameButton = mOptionsButton = mQuitButton = nullptr;
}

ButtonWidget* MainMenu::GetButton(int id) const
{
    // The position in this array is the button's id, so the order has to agree with the id
    // constants; the profile button is 7.
    ButtonWidget* buttons[] = {mPlayButton, mChallengeButton, mRelaxButton,  mSecondGameButton,
                               mFameButton, mOptionsButton,   mQuitButton,   mProfileButton};
    return id >= 0 && id < 8 ? buttons[id] : nullptr;
}

void MainMenu::SetButtonsVisible(bool visible)
{
    for (int id = 0; id < 8; ++id)
        if (ButtonWidget* button = GetButton(id))
            button->SetVisible(visible);
}

void MainMenu::Refresh()
{
    TozzleProfile* profile = mApp->GetCurrentProfile();
    // The trophy check and the playlist load run only when the profile differs from the last one
    // seen, so repeated refreshes for the same profile skip them.
    const bool changed = profile != mProfile.Get();
    mProfile = profile;
    if (changed && profile)
    {
        mApp->mTrophyMgr->CheckTrophies(profile, -1);
        mApp->LoadPlaylist();
    }

    mFlagCount = 0;
    int level = 0;
    int highest = 0;
    if (profile)
    {
        // Tested from the highest achievement down, and the first match wins: both games finished
        // without all trophies gives 2 flags.
        if (gMainMenuFlagOverride != 0)
            mFlagCount = gMainMenuFlagOverride;
        else if (mApp->mTrophyMgr->AreAllEarned())
            mFlagCount = 3;
        else if (profile->mGames[1].mFinished)
            mFlagCount = 2;
        else if (profile->mGames[0].mFinished)
            mFlagCount = 1;
        mProfileButton->SetVisible(true);
        // The order matters: the selection is saved before mCurGame is switched to 0, and the
        // current and highest levels are read after the switch.
        profile->SaveSelectedLevel();
        profile->mCurGame = 0;
        level = profile->GetCurrentLevel();
        highest = profile->GetMaxLevel();
        profile->mPlayLevel = -1;
    }
    else
        mProfileButton->SetVisible(false);

    int stage = 0;
    int number = 0;
    // A level the parser cannot place is shown as "Level 0-0".
    if (!mApp->GetLevelParser()->GetStageAndLevel(level, stage, number))
        stage = number = 0;
    // A highest level of 14 keeps the modes locked and 15 opens them. Without a profile highest
    // stays 0, so the modes and the second game are both locked.
    mModesLocked = highest < kModesOpenLevel;
    mSecondGameLocked = !profile || !profile->IsGameFinished();
    mLevelLabel = FormatText("Level %d-%d", stage, number);
    MarkDirty();
}

void MainMenu::ButtonActivated(int id)
{
    switch (id)
    {
    case kPlay:
        // In cheat mode with the control key held, Play skips the map. The normal way needs a
        // profile; without one the button does nothing.
        if (IsCheatModeOn() && mApp->mWidgetManager->mKeyDown[KEY_CONTROL])
            mApp->GoToBoard(nullptr);
        else if (TozzleProfile* profile = mApp->GetCurrentProfile())
        {
            profile->RestoreSelectedLevel();
            mApp->GoToMapOrStory(true, -1);
        }
        break;
    case kChallenge:
    case kRelax: OpenMode(id == kChallenge); break;
    case kSecondGame: OpenSecondGame(); break;
    case kFame: mApp->GoToFameScreen(); break;
    case kOptions: mApp->ShowOptionsDialog(true); break;
    case kQuit:
    {
        // Saved first, so the dialog can tell truly whether the progress is saved.
        mApp->SaveUserState();
        const int text = GetSaveNotices().IsSaveFailing() ? StringId::kQuitTextUnsaved : StringId::kQuitText;
        Dialog* dialog = mApp->DoDialog(kQuitDialogId, true, GameStrings::Get(StringId::kQuitTitle), GameStrings::Get(text),
                                        DualString(""), 2);
        if (dialog->mYesButton)
            dialog->mYesButton->mLabel = GameStrings::Get(StringId::kQuitYes);
        if (dialog->mNoButton)
            dialog->mNoButton->mLabel = GameStrings::Get(StringId::kCancel);
        // Sends the answer to DialogButtonActivated, where Yes shuts the application down.
        dialog->mDialogListener = this;
        if (auto* simple = dynamic_cast<SimpleDialog*>(dialog))
            simple->SlideInFromTop();
        break;
    }
    case kProfile: mApp->mProfileMgr->ShowUserDialog(nullptr); break;
    default: break;
    }
}

void MainMenu::OpenMode(bool challenge)
{
    // The lock is tested first, so a locked player gets the notice and not the explanation. Relax
    // never shows the explanation, and Challenge shows it only on a small screen while the profile
    // lacks the played flag.
    if (mModesLocked)
        ShowNoticeDialog(kLockedDialogId, StringId::kLockedTitle, GameStrings::Get(StringId::kModesLocked), StringId::kOk);
    else if (challenge && IsSmallScreen() && IsFirstChallenge())
        ShowFirstChallengeDialog();
    else
        mApp->GoToModeScreen(challenge);
}

bool MainMenu::IsFirstChallenge() const
{
    TozzleProfile* profile = mApp->GetCurrentProfile();
    return profile && !profile->HasSeenFlag(kChallengePlayedFlag);
}

// On a small screen the first Challenge is explained before the mode screen.
void MainMenu::ShowFirstChallengeDialog()
{
    Dialog* dialog = mApp->DoDialog(kFirstChallengeDialogId, true, GameStrings::Get(StringId::kMenuChallenge),
                                    GameStrings::Get(StringId::kChallengeIntroMore), DualString(""), 2);
    if (dialog->mYesButton)
        dialog->mYesButton->mLabel = GameStrings::Get(StringId::kModeLevelStart);
    dialog->mDialogListener = this;
    if (auto* simple = dynamic_cast<SimpleDialog*>(dialog))
        simple->SlideInFromTop();
}

void MainMenu::OpenSecondGame()
{
    TozzleProfile* profile = mApp->GetCurrentProfile();
    if (!profile)
        return;
    if (mSecondGameLocked)
    {
        ShowNoticeDialog(kLockedDialogId, StringId::kLockedTitle, GameStrings::Get(StringId::kSecondGameLocked), StringId::kOk);
        return;
    }
    // Switched before the selection is restored and the map opened, so that both follow the second
    // game. The next Refresh with a profile sets it back to 0.
    profile->mCurGame = 1;
    profile->RestoreSelectedLevel();
    mApp->GoToMapOrStory(true, -1);
}

void MainMenu::ShowNoticeDialog(int id, int header, const DualString& body, int footer)
{
    Dialog* dialog = mApp->DoDialog(id, true, GameStrings::Get(header), body, GameStrings::Get(footer), 3);
    if (auto* simple = dynamic_cast<SimpleDialog*>(dialog))
        simple->SlideInFromTop();
}

void MainMenu::DialogButtonActivated(int dialogId, int buttonId)
{
    if (dialogId == kFirstChallengeDialogId && buttonId == kYes)
    {
        // The mode screen is requested while the dialog is still up, and the dialog is removed
        // only after the transition. The early return keeps the code below from killing it at once
        // and from moving the focus back to this menu.
        mApp->GoToModeScreen(true);
        mApp->KillDialogAfterTransition(dialogId);
        return;
    }
    mApp->KillDialog(dialogId);
    mApp->mWidgetManager->SetFocus(this);
    if (dialogId == kQuitDialogId && buttonId == kYes)
        mApp->Shutdown();
}

void MainMenu::ShowStartNotices()
{
    TozzleProfile* profile = mApp->GetCurrentProfile();
    if (!profile)
        return;
    // When both notices are due they are merged into one dialog, and both marks are set before it
    // opens so that neither comes up again. Here mExpansionLockSeen is the mark for the modes
    // notice and mExpansionIntroShown the one for the second game. A profile that has already seen
    // the modes notice gets the second game's notice by itself in the branch below.
    if (!mModesLocked && !profile->mExpansionLockSeen)
    {
        DualString text = GameStrings::Get(StringId::kModesNotice);
        if (!mSecondGameLocked && !profile->mExpansionIntroShown)
        {
            profile->mExpansionIntroShown = true;
            text += DualString("\n\n");
            text += GameStrings::Get(StringId::kSecondGameNoticeAlso);
        }
        profile->mExpansionLockSeen = true;
        profile->mDirty = true;
        ShowNoticeDialog(kNoticeDialogId, StringId::kModesNoticeTitle, text, StringId::kNoticeFooter);
    }
    else if (!mSecondGameLocked && !profile->mExpansionIntroShown)
    {
        profile->mExpansionIntroShown = true;
        profile->mDirty = true;
        ShowNoticeDialog(kNoticeDialogId, StringId::kSecondGameNoticeTitle, GameStrings::Get(StringId::kSecondGameNotice),
                         StringId::kNoticeFooter);
    }
}

void MainMenu::KeyChar(uint16_t ch)
{
    // Cheat mode takes each key before the matcher sees it, so typing the hidden word works only
    // while cheat mode is off.
    if (IsCheatModeOn())
    {
        HandleCheatKey(ch);
        return;
    }
    if (!mKeyMatcher.KeyChar(ch))
        return;
    mApp->ShowCredits();
    if (auto* credits = dynamic_cast<CreditsScreen*>(mApp->mCreditsScreen))
        credits->JumpToEnd();
}

// --- Updates ---

void MainMenu::Update()
{
    Widget::Update();
    if (gRebuildScreens)
    {
        // The buttons take their fonts and label texts when they are created, so they are replaced
        // as a whole. Refresh then sets the new profile button's visibility again.
        DeleteButtons();
        CreateButtons();
        Refresh();
        MarkDirty();
    }
    // A menu placed above the screen moves down 50 pixels per update; from -600 it would arrive
    // after 12.
    if (mY < 0)
        Move(mX, mY + 50);
    if (mIntroCount > 0)
        StepIntro();
    StepFlagDrop();
    mSoundMgr->Update();
    // The first test keeps a stopped timer from running below 0; mLevelDigits is dropped in the
    // update in which the timer reaches 0.
    if (mLevelDigitTimer != 0 && --mLevelDigitTimer == 0)
        mLevelDigits = 0;
    if (mApp->GetDialogCount() == 0 && mIntroCount == 0)
        UpdateSigns();
    if (mApp->GetCurrentProfile() != mProfile.Get())
    {
        mApp->CheckCheatProfile();
        Refresh();
        MarkDirty();
    }
}

int MainMenu::GetIdleUpdates()
{
    // These conditions mirror the steps in Update, and one that holds gives 0. A new animation
    // added there needs its condition here too, or its updates may be counted as idle.
    bool busy = gRebuildScreens || mY < 0 || mIntroCount > 0 || mFlagDrop > 0 || mLevelDigitTimer != 0 ||
                mApp->GetCurrentProfile() != mProfile.Get();
    if (busy)
        return 0;
    int idle = mSoundMgr->GetIdleUpdates();
    // As in Update, the signs count only while no dialog is open; the shortest wait decides.
    if (mApp->GetDialogCount() == 0)
        idle = std::min(idle, LeastIdleUpdates(mSignTimers, std::size(mSignTimers)));
    return idle;
}

void MainMenu::StepFlagDrop()
{
    if (mFlagDrop <= 0)
        return;
    // Counts up from the 1 that StepIntro sets: with 2 flags it ends at 30. The value 0 means not
    // started and -1 finished, and neither is counted on.
    if (++mFlagDrop >= mFlagCount * 10 + 10)
        mFlagDrop = -1;
}

void MainMenu::UpdateSigns()
{
    // Only the sign that blinked is drawn again, not the whole menu.
    for (int i = 0; i < 3; ++i)
        if (mSignTimers[i].Update())
            MarkDirtyRect(SignRect(i));
}

void MainMenu::StartIntro()
{
    mFlagDrop = 0;
    mIntroCount = 1;
    // Made once and kept for later intros, and taken before the buttons are hidden.
    if (!mPanelImage)
        CreatePanelSnapshot();
    SetButtonsVisible(false);
    for (FlickerTimer& timer : mSignTimers)
        timer.mSilent = true;
}

void MainMenu::StepIntro()
{
    // An open dialog holds the intro at its present count, so its opening sounds also wait until
    // the dialog is gone.
    if (mApp->GetDialogCount() != 0)
        return;
    // The count is raised further down in the same update, so the sounds start once per intro.
    if (mIntroCount == 1)
    {
        PlayGameSound(SOUND_ZAPPY5);
        mSoundMgr->PlaySound(SOUND_CONE_DROP, 5);
        mSoundMgr->PlaySoundDelayed(SOUND_CONE_LAND, 10, 5);
        if (mApp->mLoadingMusic)
            mApp->StopMusic();
    }
    ++mIntroCount;
    if (mIntroCount == 2)
        mFlagDrop = 1;
    if (mIntroCount >= kIntroEnd)
        EndIntro();
    MarkDirty();
}

void MainMenu::EndIntro()
{
    mIntroCount = 0;
    SetButtonsVisible(true);
    // SetButtonsVisible has just shown every button, so the profile button must be hidden again
    // when there is no profile.
    if (!mProfile.Get())
        mProfileButton->SetVisible(false);
    for (FlickerTimer& timer : mSignTimers)
        timer.mSilent = false;
    // StepIntro may have stopped the loading music, so a song is started here unless one from the
    // playlist is already playing.
    if (!mApp->IsPlaylistSongPlaying())
        mApp->PlayNextSong();
}

} // namespace Kova
