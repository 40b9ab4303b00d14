/*
 * Lets the player choose and start a Challenge or Relax level. The constructor finds the levels
 * and the highest open one before Layout builds the widgets: a button for each open Challenge
 * level, or two radio columns with a start button and an option box for Relax. Clicks come back as
 * widget ids, and StartModeLevel turns them into the profile's run settings before it goes to the
 * board. IsLevelOpen decides both what the layout offers and what may start. Update also rebuilds
 * the widgets on request and runs the sounds and the two lights, while the cheat keys alter the
 * badge preview and the saved results.
 */
#include "game/screens/ModeScreen.h"

#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/resources/ResourceManager.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "KovaAppFramework/widgets/controls/SimpleCheckbox.h"
#include "KovaAppFramework/widgets/controls/SimpleLabelButton.h"
#include "KovaAppFramework/widgets/skin/DialogSkin.h"
#include "game/app/GameButtons.h"
#include "game/app/GameQueries.h"
#include "game/app/MyApp.h"
#include "game/app/TozzleProfile.h"
#include "game/board/SoundMgr.h"
#include "game/levels/LevelParser.h"
#include "game/levels/LevelSettings.h"
#include "game/progress/TrophyMgr.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"

#include <algorithm>

namespace Kova {

// Below 0 there is no preview and the profile's money counts; 0 is already a previewed amount.
// Being global, the value outlasts the screen.
int gModeBadgePreview = -1;

namespace {

constexpr int kChallengeStage = 12;
constexpr int kRelaxStage = 13;
/// The mode introduction's dialog id and its OK button.
constexpr int kIntroDialogId = 13;
constexpr int kIntroOk = 1000;
// Also a valid index into the meal column. It serves as the fallback for a bad saved meal and as
// the fixed meal of Challenge runs.
constexpr int kRotatingMeal = 3;
/// Where the radio columns start and how far apart their rows are.
constexpr int kLevelColumnX = 78;
constexpr int kMealColumnX = 327;
constexpr int kRadioTop = 280;
// Eight level rows put the last one at 280 + 7 * 27 = 469, just above the start button at 490.
constexpr int kRadioStep = 27;
constexpr int kOptionY = 420;
constexpr int kStartY = 490;
constexpr uint32_t kRadioLabelColor = 0x494744;
/// The outline of dark texts on the light wall and boxes.
constexpr uint32_t kLightOutline = 0xFFF6E0;

/// The checkbox's label keeps its font but with a light outline.
void LightenLabel(SimpleCheckbox& box)
{
    if (box.mFont) {
        box.mFont->SetLayerColor("Outline", Color(kLightOutline));
        box.mFont->SetLayerColor("Shadow", Color(kLightOutline));
    }
}

int ModeStage(bool challenge)
{
    return challenge ? kChallengeStage : kRelaxStage;
}

} // namespace

// Stage 5 gives index 3, so four levels are open, and from stage 9 on all eight are. Stage 1 gives
// -1, which is left negative so that IsLevelOpen refuses every index.
int GetMaxOpenModeLevel(const LevelParser& parser, int maxLevel)
{
    return std::min(parser.GetStageOfLevel(maxLevel) - 2, ModeScreen::kLevelCount - 1);
}

ModeScreen::ModeScreen(MyApp* app, bool challenge)
    : mApp(app), mProfile(app->GetCurrentProfile()), mMode(challenge), mSoundMgr(std::make_unique<SoundMgr>())
{
    // Extraction is tried only after a successful load, and a failure of either shows the error.
    if (!mApp->mResourceManager->LoadResources("Mode") || !ResourceIds::ExtractMode(*mApp->mResourceManager))
        mApp->ShowResourceError(true);
    mBoxTitleFont = Recoloured(FONT_MAINMENU_BUTTON_SMALL, "Shadow", Color(255, 255, 255, 80), "Outline", Color(0, 0, 0));
    mHeadingFont = Recoloured(FONT_MAINMENU_BUTTON, "Outline", Color(0x383838), "Shadow", Color(255, 255, 255));
    const Color light(kLightOutline);
    mLabelFont = Recoloured(FONT_LABEL, "Outline", light, "Shadow", light);
    mSmallFont = Recoloured(FONT_SMALL, "Outline", light, "Shadow", light);
    mMediumFont = Recoloured(FONT_MEDIUM, "Outline", light, "Shadow", light);
    mLightTimers[0].SetSound(mSoundMgr.get(), -0.8f);
    mLightTimers[1].SetSound(mSoundMgr.get(), 0.8f);
    LevelParser* parser = mApp->GetLevelParser();
    if (parser && mProfile)
        mMaxOpenLevel = GetMaxOpenModeLevel(*parser, mProfile->GetMaxLevel());
    // The eight levels from the mode stage's first; the lookup clamps to the
    // levels there are.
    const int first = parser ? parser->GetStageFirstLevel(ModeStage(mMode)) : 0;
    for (int i = 0; i < kLevelCount; ++i)
        mLevels[size_t(i)] = parser ? parser->GetLevel(first + i) : nullptr;
    Layout();
}

// The screen must let go of its children before the member pointers free them. ClearWidgets leaves
// the menu button out, so it is removed separately.
ModeScreen::~ModeScreen()
{
    ClearWidgets();
    if (mMenuButton)
        RemoveChild(mMenuButton.get());
}

void ModeScreen::DetachedFromManager(WidgetManager* manager)
{
    // The pictures stay loaded (the hook releases nothing): the screen is
    // often shown again soon.
    Widget::DetachedFromManager(manager);
    ReleaseGroupHook();
}

bool ModeScreen::IsLevelOpen(int index) const
{
    // The range tests must come before the array access. A level the parser did not supply counts
    // as closed, so code that has passed this test may use its pointer.
    return index >= 0 && index <= mMaxOpenLevel && index < kLevelCount && mLevels[size_t(index)] != nullptr;
}

// Four boxes to a row: index 5 is column 1 of the second row, at 222, 344. The index must not be
// negative, and 8 would wrap round to the first box.
Rect ModeScreen::GetBoxRect(int index)
{
    static constexpr int kX[] = {46, 222, 398, 574};
    static constexpr int kY[] = {164, 344};
    return Rect(kX[index % 4], kY[(index / 4) % 2], kBoxWidth, kBoxHeight);
}

// --- Layout ---

void ModeScreen::ClearWidgets()
{
    // A widget is taken from the screen before it is freed, or the screen would keep a dangling
    // child. Empty pointers are skipped, so this also works before the first layout and for the
    // widgets the other mode uses.
    auto drop = [this](auto& widget) {
        if (!widget)
            return;
        RemoveChild(widget.get());
        widget.reset();
    };
    for (auto& button : mLevelButtons)
        drop(button);
    for (auto& radio : mLevelRadios)
        drop(radio);
    for (auto& radio : mMealRadios)
        drop(radio);
    drop(mStartButton);
    drop(mOptionCheckbox);
}

// May be called again at any time to rebuild everything: the old widgets go first, and the new
// ones take their state from the profile. The start button and the option box must exist before
// the mode's own layout, which hides or moves them.
void ModeScreen::Layout()
{
    ClearWidgets();
    if (mMenuButton)
        RemoveChild(mMenuButton.get());
    const int title = mMode ? StringId::kModeChallengeTitle : StringId::kModeRelaxTitle;
    // Without localisation the lights are on. With it, they need a nonzero "x1" on the title's
    // string.
    mLightsOn = !gLocalize || GameStrings::GetInt(title, "x1", 0) != 0;

    mMenuButton.reset(MakeSmallMenuButton(kMenuId, this));
    AddChild(mMenuButton.get());
    OnScreenCreated();

    mStartButton.reset(gDialogSkin->MakeButton(kStartId, this, GameStrings::Get(StringId::kModeStart), nullptr));
    const int width = GameStrings::GetInt(StringId::kModeStart, "width", 0);
    // Centred on a screen 800 wide: a width of 200 starts at x 300.
    mStartButton->Resize((800 - width) / 2, kStartY, width, mStartButton->mHeight);
    AddChild(mStartButton.get());

    mOptionCheckbox.reset(gDialogSkin->MakeCheckbox(GameStrings::Get(StringId::kModeOption), kOptionId, this));
    mOptionCheckbox->mChecked = mProfile && mProfile->mModeOption;
    LightenLabel(*mOptionCheckbox);
    mOptionCheckbox->Move(GameStrings::GetInt(StringId::kModeOption, "x", 0),
                          GameStrings::GetInt(StringId::kModeOption, "y", 0));
    AddChild(mOptionCheckbox.get());

    if (mMode)
        LayoutChallenge();
    else
        LayoutRelax();
}

// Each level has its own button here, so the shared start button and option box are only hidden,
// not left out.
void ModeScreen::LayoutChallenge()
{
    mStartButton->SetVisible(false);
    mOptionCheckbox->SetVisible(false);
    const DualString& label = GameStrings::Get(StringId::kModeLevelStart);
    const int labelX = GameStrings::GetInt(StringId::kModeLevelStart, "xoff", 0);
    // The button's id is the level index itself, which ButtonActivated hands straight to
    // StartModeLevel. Closed levels get no button and leave their slot null.
    for (int i = 0; i < kLevelCount; ++i) {
        if (!IsLevelOpen(i))
            continue;
        SimpleLabelButton* button = MakeOutlinedLabelButton(FONT_MAINMENU_BUTTON, i, this, label, 0);
        SetRedLabelColors(button);
        const Rect box = GetBoxRect(i);
        button->Resize(box.mX, box.mY, box.mWidth, box.mHeight);
        button->mTextX = labelX;
        button->mTextY = kBoxHeight - button->mTextHeight - 12;
        // The array owns the button; AddChild only links it to the screen, which is why
        // ClearWidgets has to do both steps.
        mLevelButtons[size_t(i)].reset(button);
        AddChild(button);
    }
}

// The radio is already a child of the screen when it is returned, so the caller must keep the
// pointer until RemoveChild has been called. A locked radio is disabled and shows the lock in
// place of its off picture.
std::unique_ptr<SimpleCheckbox> ModeScreen::MakeRadio(const DualString& label, int id, int x, int y, bool locked)
{
    auto radio = std::make_unique<SimpleCheckbox>(label, id, this, IMAGE_RADIOBUTTON);
    // The picture's cells lie side by side: off, then on.
    if (IMAGE_RADIOBUTTON) {
        const int w = IMAGE_RADIOBUTTON->GetCellWidth();
        const int h = IMAGE_RADIOBUTTON->GetCellHeight();
        // With cells 20 wide, off is cut from x 0 and on from x 20.
        radio->mUncheckedRect = Rect(0, 0, w, h);
        radio->mCheckedRect = Rect(w, 0, w, h);
        radio->mBoxWidth = w;
        radio->mBoxHeight = h;
    }
    radio->mRadio = true;
    LightenLabel(*radio);
    radio->mLabelColor = Color(kRadioLabelColor);
    radio->mLabelOffsetY = -2;
    if (gDialogSkin)
        radio->mClickSoundId = gDialogSkin->mClickSoundId;
    if (locked && IMAGE_MM_LOCK) {
        radio->mUncheckedImage = IMAGE_MM_LOCK;
        // The lock is one picture without cells, so both states use all of it.
        const Rect whole(0, 0, IMAGE_MM_LOCK->GetWidth(), IMAGE_MM_LOCK->GetHeight());
        radio->mCheckedRect = radio->mUncheckedRect = whole;
        radio->mImageX = 4;
        radio->mImageY = 3;
    }
    radio->UpdateWidth();
    radio->Move(x, y);
    radio->SetDisabled(locked);
    AddChild(radio.get());
    return radio;
}

// All eight levels are listed, with the closed ones locked, while meals are never locked. Ids are
// a base plus the row, which CheckboxToggled subtracts again.
void ModeScreen::LayoutRelax()
{
    for (int i = 0; i < kLevelCount; ++i)
        mLevelRadios[size_t(i)] = MakeRadio(GameStrings::Get(StringId::RelaxLevelName(i)), kLevelRadioId + i,
                                            kLevelColumnX, kRadioTop + kRadioStep * i, !IsLevelOpen(i));
    for (int k = 0; k < kMealCount; ++k)
        mMealRadios[size_t(k)] = MakeRadio(GameStrings::Get(StringId::MealName(k)), kMealRadioId + k, kMealColumnX,
                                           kRadioTop + kRadioStep * k, false);
    // An x of 0 from the string table means none was given, and the box then lines up with the
    // meal column. The table's y is not used in Relax.
    const int optionX = mOptionCheckbox->mX != 0 ? mOptionCheckbox->mX : kMealColumnX;
    mOptionCheckbox->Move(optionX, kOptionY);

    // Damaged or stale saved choices fall back: a level that is not open to
    // the first level, a meal the column lacks to rotating meals.
    const int level = mProfile ? mProfile->mModeLevel : 0;
    const int meal = mProfile ? mProfile->mModeMeal : kRotatingMeal;
    // The first row is checked even if it is itself locked; StartModeLevel then refuses to start
    // it.
    mLevelRadios[size_t(IsLevelOpen(level) ? level : 0)]->mChecked = true;
    mMealRadios[size_t(meal >= 0 && meal < kMealCount ? meal : kRotatingMeal)]->mChecked = true;
    RefreshBadge();
}

void ModeScreen::RefreshBadge()
{
    // The badge is stored rather than looked up on each draw, so a change to the preview must come
    // through here to show.
    mBadge = mApp->mTrophyMgr ? mApp->mTrophyMgr->GetBadgeForScore(GetRelaxMoneyShown()) : nullptr;
    MarkDirty();
}

int ModeScreen::GetRelaxMoneyShown() const
{
    if (gModeBadgePreview >= 0)
        return gModeBadgePreview;
    return mProfile ? mProfile->GetRelaxMoney2() : 0;
}

// --- Input ---

void ModeScreen::ButtonActivated(int id)
{
    // The -1 tells StartModeLevel to read the radios, while a Challenge button passes its own
    // level.
    if (id == kStartId)
        StartModeLevel(-1);
    else if (id == kMenuId)
        mApp->GoToMainMenu();
    else if (id >= 0 && id < kLevelCount)
        StartModeLevel(id);
}

void ModeScreen::CheckOnly(std::unique_ptr<SimpleCheckbox>* radios, int count, int index)
{
    for (int i = 0; i < count; ++i) {
        SimpleCheckbox* radio = radios[i].get();
        // Radios already in the right state are skipped: going from row 2 to row 5 redraws just
        // those two.
        if (!radio || radio->mChecked == (i == index))
            continue;
        radio->mChecked = i == index;
        radio->MarkDirty();
    }
}

// With nothing checked the answer is row 0, so the result can be used as an index without a
// further test.
int ModeScreen::FirstChecked(const std::unique_ptr<SimpleCheckbox>* radios, int count)
{
    for (int i = 0; i < count; ++i)
        if (radios[i] && radios[i]->mChecked)
            return i;
    return 0;
}

void ModeScreen::CheckboxToggled(int id, bool checked)
{
    std::unique_ptr<SimpleCheckbox>* radios = nullptr;
    int count = 0;
    int index = 0;
    // The two id ranges pick the column, and taking off the base gives the row: kMealRadioId + 2
    // is meal row 2.
    if (id >= kLevelRadioId && id < kLevelRadioId + kLevelCount) {
        radios = mLevelRadios.data();
        count = kLevelCount;
        index = id - kLevelRadioId;
    } else if (id >= kMealRadioId && id < kMealRadioId + kMealCount) {
        radios = mMealRadios.data();
        count = kMealCount;
        index = id - kMealRadioId;
    } else {
        return; // the option is read when a level starts
    }
    // The radio arrays are empty in Challenge.
    if (!radios[index])
        return;
    // A radio cannot be switched off: clicking the checked one keeps it.
    (void)checked;
    CheckOnly(radios, count, index);
}

void ModeScreen::DialogButtonActivated(int dialogId, int buttonId)
{
    if (dialogId == kIntroDialogId && buttonId == kIntroOk)
        mApp->GoToBoard(nullptr);
    // Runs for every dialog and button, so cancelling the introduction closes it without going to
    // the board.
    mApp->KillDialogAfterTransition(dialogId);
}

// A negative index is the Relax start, which reads level, meal and option from the widgets. Any
// other index is a Challenge level, played with rotating meals and the option off.
void ModeScreen::StartModeLevel(int index)
{
    int meal = kRotatingMeal;
    bool option = false;
    if (index < 0) {
        meal = FirstChecked(mMealRadios.data(), kMealCount);
        index = FirstChecked(mLevelRadios.data(), kLevelCount);
        option = mOptionCheckbox && mOptionCheckbox->mChecked;
    }
    LevelParser* parser = mApp->GetLevelParser();
    // This test comes before the first write, so a refused start leaves the profile as it was.
    if (!mProfile || !parser || !IsLevelOpen(index))
        return;
    // Only Relax has choices to bring back, and LayoutRelax reads these three the next time. The
    // mRun fields below describe the coming run and are set in both modes.
    if (!mMode) {
        mProfile->mModeLevel = index;
        mProfile->mModeMeal = meal;
        mProfile->mModeOption = option;
        mProfile->mDirty = true;
    }
    mProfile->ClearSessionStats();
    mProfile->mRunModeLevel = index;
    mProfile->mRunModeMeal = meal;
    mProfile->mRunModeOption = option;
    // The level number counts through the whole game: index 4 in a stage whose first level is 120
    // gives 124.
    mProfile->mPlayLevel = parser->GetStageFirstLevel(ModeStage(mMode)) + index;
    if (!mMode)
        mProfile->mRunRound = mProfile->GetRelaxSessions(0);
    mApp->GoToBoard(nullptr);
}

// --- Updates ---

void ModeScreen::Update()
{
    Widget::Update();
    if (gRebuildScreens) {
        Layout();
        MarkDirty();
    }
    mSoundMgr->Update();
    if (mLightsOn)
        UpdateLights();
}

// Tells how many updates may pass before something here needs one, as the smallest of the waits:
// with sounds at 50 and lights at 12 the answer is 12. A pending rebuild allows no wait.
int ModeScreen::GetIdleUpdates()
{
    if (gRebuildScreens)
        return 0;
    int idle = mSoundMgr->GetIdleUpdates();
    // This must agree with UpdateLights: behind a dialog the lights do not run, so their timers
    // must not shorten the wait.
    if (mLightsOn && mApp->mDialogMap.empty())
        idle = std::min(idle, LeastIdleUpdates(mLightTimers.data(), mLightTimers.size()));
    return idle;
}

void ModeScreen::UpdateLights()
{
    // The lights stand still while any dialog is up; a light that blinked
    // draws only itself again, not the whole screen.
    for (int i = 0; i < 2 && mApp->mDialogMap.empty(); ++i)
        if (mLightTimers[size_t(i)].Update())
            MarkDirtyRect(LightRect(i));
}

// --- Developer keys ---

int ModeScreen::HoveredLevel() const
{
    // Only open levels have buttons, so any index found here also has level settings. Relax has no
    // level buttons and gives -1.
    for (int i = 0; i < kLevelCount; ++i)
        if (mLevelButtons[size_t(i)] && mLevelButtons[size_t(i)]->IsMouseOver())
            return i;
    return -1;
}

void ModeScreen::SetHoveredBest(char key)
{
    const int index = HoveredLevel();
    if (index < 0 || !mProfile)
        return;
    // HoveredLevel found a button for this index, and LayoutChallenge makes one only where the
    // level pointer is set.
    const LevelSettings& level = *mLevels[size_t(index)];
    int best = 0;
    switch (key) {
    case 'b': best = level.mMedalBronze; break;
    case 's': best = level.mMedalSilver; break;
    case 'g': best = level.mMedalGold; break;
    // Just short of bronze: with the goal at 5000 the stored best is 4990.
    case 'n': best = level.mMedalBronze - 10; break;
    case 't': best = 200142; break;
    // The key 'z' has no case of its own and ends here, so best stays 0 and the stored result is
    // cleared.
    default: break;
    }
    mProfile->mChallengeBest[size_t(index)] = best;
    mProfile->mDirty = true;
    MarkDirty();
}

// Up goes from no preview to 0 and then to the next threshold, staying put when there is none:
// from 0 with the next at 1000 it becomes 1000. Down goes to the previous threshold, and from 0
// back to no preview.
void ModeScreen::StepBadgePreview(bool up)
{
    TrophyMgr* trophies = mApp->mTrophyMgr.get();
    if (!trophies)
        return;
    int previous = 0;
    const int next = trophies->GetNextBadgeThreshold(gModeBadgePreview, &previous);
    if (up) {
        if (gModeBadgePreview < 0)
            gModeBadgePreview = 0;
        else if (next > 0)
            gModeBadgePreview = next;
    } else {
        gModeBadgePreview = gModeBadgePreview <= 0 ? -1 : previous;
    }
    RefreshBadge();
}

void ModeScreen::KeyChar(uint16_t ch)
{
    if (!IsCheatModeOn())
        return;
    switch (ch) {
    case 18: // Ctrl-R
        // Only the Relax screen clears the Relax totals.
        if (!mMode && mProfile) {
            mProfile->mRelaxMoney[0] = mProfile->mRelaxServed[0] = mProfile->mRelaxSessions[0] = 0;
            mProfile->mDirty = true;
            MarkDirty();
        }
        break;
    // These act on the level under the mouse and so do nothing in Relax.
    case 'b':
    case 's':
    case 'g':
    case 'n':
    case 'z':
    case 't': SetHoveredBest(char(ch)); break;
    case '.': StepBadgePreview(true); break;
    case ',': StepBadgePreview(false); break;
    default: break;
    }
}

} // namespace Kova
