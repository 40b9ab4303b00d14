/*
 * Builds the hall-of-fame screen's tabs, keeps them updated and routes their button and key input.
 * The top buttons belong to the manager rather than to this widget, so they are added, removed and
 * deleted apart from the tab content, which is made of child widgets. Content changes go through
 * BuildTab, which clears the old tab, resets the columns and calls the builder for sCurrentTab; a
 * press on a tab reaches it through SetTab. The static members outlive the screen, so a new one
 * opens on the tab and scroll position left by the last.
 */
#include "game/screens/FameScreen.h"
#include "game/screens/InkFont.h"

#include "game/app/GameButtons.h"
#include "game/app/GameQueries.h"
#include "game/app/MyApp.h"
#include "game/app/MyProfileMgr.h"
#include "game/app/TozzleProfile.h"
#include "game/board/SoundMgr.h"
#include "game/items/ItemDatabase.h"
#include "game/progress/HighScoreMgr.h"
#include "game/progress/TrophyMgr.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "game/resources/StringTableView.h"
#include "game/screens/TrophyDialog.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/resources/ResourceManager.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "KovaAppFramework/widgets/controls/ListWidget.h"
#include "KovaAppFramework/widgets/controls/Listbox.h"
#include "KovaAppFramework/widgets/controls/ScrollbarWidget.h"
#include "KovaAppFramework/widgets/controls/SimpleLabelButton.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "KovaAppFramework/widgets/skin/DialogSkin.h"
#include "OruLib/TextUtil.h"
#include "OruLib/Trace.h"

#include <algorithm>

namespace Kova {

int FameScreen::sCurrentTab = 0;
int FameScreen::sLevelIndex = 0;
int FameScreen::sTrophyPage = 0;
double FameScreen::sStatsScroll = 0.0;
// The constructor clears these bits for each new screen, while sDebugShowMode keeps its value.
int FameScreen::sDebugShowBits = 0;
int FameScreen::sDebugShowMode = 0;

namespace {

/// x of the tab buttons by tab id (none for tab 3) and y: the labels sit in
/// the middle of the tab pictures, clear of their top rim.
constexpr std::array<int, FameScreen::kTabCount> kTabButtonX = {25, 216, 408, 0, 599};
constexpr int kTabButtonY = FameScreen::kTabTop + 12;
/// The application event that drops the composed trophy pictures.
constexpr int kReleasePicturesEvent = 6;
/// Alpha of the tab labels' shadow.
constexpr int kTabShadowAlpha = 128;
/// The buzz of the three signs, left to right, and their flicker times.
constexpr std::array<float, FameScreen::kSigns> kSignPans = {-0.85f, 0.0f, 0.85f};
constexpr int kFlickerLength = 50;
constexpr int kFlickerWait = 1600;

} // namespace

FameScreen::FameScreen(MyApp* app)
    : mApp(app), mHighScoreMgr(app->mHighScoreMgr.get()), mProfile(app->GetCurrentProfile()),
      mTrophyMgr(app->mTrophyMgr.get())
{
    // The setup order matters: the sound manager exists before the signs take its pointer, and the
    // resources are extracted before MakeTabButton reads the width of a tab picture.
    mHighScoreMgr->RefreshNames(*mApp->mProfileMgr);
    mSoundMgr = std::make_unique<SoundMgr>();
    mInkSmall = MakeInkFont(FONT_SMALL);
    mInkTiny = MakeInkFont(FONT_TINY);
    mInkLabel = MakeInkFont(FONT_LABEL);
    mInkMedium = MakeInkFont(FONT_MEDIUM);
    mInkMediumPlus = MakeInkFont(FONT_MEDIUM_PLUS);
    sDebugShowBits = 0;
    if (!mApp->mResourceManager->LoadResources("Fame") || !ResourceIds::ExtractFame(*mApp->mResourceManager))
        mApp->ShowResourceError(true);
    for (int i = 0; i < kSigns; ++i) {
        mSignFlicker[size_t(i)].SetSound(mSoundMgr.get(), kSignPans[size_t(i)]);
        mSignFlicker[size_t(i)].SetTimes(kFlickerLength, kFlickerWait, kFlickerWait);
    }
    mStarburstTicks = 0;
    // The screen has no manager yet, so the buttons are only made here; AttachedToManager adds
    // them.
    CreateTopButtons(false);
    mTrophyMgr->CheckTrophies(mProfile, -1);
}

FameScreen::~FameScreen()
{
    // This reaches only the tab's content. The top buttons are not children of the screen and have
    // to be deleted one by one below.
    RemoveAllChildren(true, false);
    for (ButtonWidget* button : TopButtons())
        delete button;
}

// Collects the top buttons that exist at the moment. Null entries are skipped, so the list is
// empty after RemoveTopButtons and callers can loop over it without checks.
std::vector<ButtonWidget*> FameScreen::TopButtons() const
{
    std::vector<ButtonWidget*> buttons;
    for (int tab : {kAdventureTab, kLevelTab, kStatsTab, kTrophyTab})
        if (mTabButtons[size_t(tab)])
            buttons.push_back(mTabButtons[size_t(tab)]);
    if (mMenuButton)
        buttons.push_back(mMenuButton);
    return buttons;
}

void FameScreen::CreateTopButtons(bool addToManager)
{
    // With gLocalize set, the signs show only if the kFameSigns string carries a nonzero "x1"
    // attribute; a missing one counts as 0 and hides them.
    mShowSigns = !gLocalize || GameStringInt(StringId::kFameSigns, "x1", 0) != 0;
    for (int tab : {kTrophyTab, kAdventureTab, kLevelTab, kStatsTab})
        mTabButtons[size_t(tab)] = MakeTabButton(tab);
    mMenuButton = MakeSmallMenuButton(kMenuButtonId, this);
    OnScreenCreated();
    if (addToManager && mManager)
        for (ButtonWidget* button : TopButtons())
            mManager->AddChild(button);
}

// The tab number doubles as the button id, which lets ButtonDown hand the id straight to SetTab.
// The width comes from the tab picture, the height stays the button's own.
ButtonWidget* FameScreen::MakeTabButton(int tab)
{
    ButtonWidget* button = MakeShadowedLabelButton(FONT_MAINMENU_BUTTON_SMALL, tab, this,
                                                   GameStrings::Get(StringId::kFameTabFirst + tab), 0, kTabShadowAlpha);
    button->Resize(kTabButtonX[size_t(tab)], kTabButtonY, IMAGE_FAME_TAB_FRONT1->mWidth, button->mHeight);
    return button;
}

void FameScreen::RemoveTopButtons()
{
    for (ButtonWidget* button : TopButtons()) {
        if (mManager)
            mManager->RemoveChild(button);
        mApp->SafeDeleteWidget(button);
    }
    // The buttons are still waiting for deletion here. Clearing the pointers keeps TopButtons from
    // returning them again, and so keeps the destructor from deleting them a second time.
    mTabButtons.fill(nullptr);
    mMenuButton = nullptr;
}

void FameScreen::AttachedToManager(WidgetManager* manager)
{
    Widget::AttachedToManager(manager);
    for (ButtonWidget* button : TopButtons())
        manager->AddChild(button);
    // Forced, because the tab asked for is already sCurrentTab and SetTab would otherwise return
    // without building anything.
    SetTab(sCurrentTab, true);
}

void FameScreen::DetachedFromManager(WidgetManager* manager)
{
    Widget::DetachedFromManager(manager);
    for (ButtonWidget* button : TopButtons())
        manager->RemoveChild(button);
    ClearContent();
    ReleaseGroupHook();
}

// Drops the tab's widgets together with the raw pointers to them. Update reads mStatsList whenever
// it is not null, so a pointer left behind would be used after its widget is gone. mStatsLines
// goes too, as it must match the list line for line.
void FameScreen::ClearContent()
{
    RemoveAllChildren(true, false);
    mNextPageButton = nullptr;
    mPrevPageButton = nullptr;
    mStatsList = nullptr;
    mTrophyButtons.fill(nullptr);
    mStatsLines.clear();
}

void FameScreen::SetTab(int tab, bool force)
{
    if (tab == sCurrentTab && !force)
        return;
    // Cleared before BuildTab, so that texts of the old tab do not linger. Callers that use
    // BuildTab directly keep the current texts.
    mStatusText = DualString();
    mDefaultTip = DualString();
    sCurrentTab = tab;
    BuildTab();
}

// Puts the table layout back to its defaults, so no column, header, title or medal column carries
// over from the tab shown before. Only the first column starts out with a position and a header.
void FameScreen::ResetColumns()
{
    mColumnX = {163, 0, 0, 0};
    mColumnLeft = {80, 0, 0, 0};
    mColumnRight = {0, 0, 0, 0};
    mColumnJustify = {-1, 0, 0, 0};
    mRowHeight = 26;
    mTableTitle = DualString();
    mMedalColumn = -1;
    mColumnHeaders = {};
    mColumnHeaders[0] = GameStrings::Get(StringId::kFamePlayerHeader);
}

void FameScreen::BuildTab()
{
    ClearContent();
    ResetColumns();
    // The screen takes the focus first; BuildStatistics then passes it on to its list.
    if (mManager)
        mManager->SetFocus(this);
    ClearCells();
    switch (sCurrentTab) {
    case kTrophyTab: BuildTrophyPage(true); break;
    case kAdventureTab: BuildAdventureTable(); break;
    case kLevelTab: BuildLevelTable(true); break;
    case kRelaxTab: BuildRelaxTable(); break;
    case kStatsTab: BuildStatistics(); break;
    default: break;
    }
    MarkDirty();
}

void FameScreen::Update()
{
    Widget::Update();
    // The buttons are remade as well as the content, since their labels and the signs' visibility
    // are read when they are created.
    if (gRebuildScreens) {
        mTrophyMgr->CheckTrophies(mProfile, -1);
        RemoveTopButtons();
        CreateTopButtons(true);
        BuildTab();
    }
    // Saved on every update, because ClearContent removes the list without storing its position.
    // After a rebuild above, this reads back the value BuildStatistics has just restored.
    if (mStatsList && mStatsList->mScrollbar)
        sStatsScroll = mStatsList->mScrollbar->mValue;
    mSoundMgr->Update();
    if (mShowSigns && mApp->GetDialogCount() == 0)
        UpdateSigns();
    if (StarburstTurning()) {
        ++mStarburstTicks;
        MarkDirty();
    }
}

// Has to cover everything Update does, under the same conditions. With sounds idle for 40 updates
// and the nearest flicker 12 away the result is 12; with a dialog open the signs stand still and
// it is 40.
int FameScreen::GetIdleUpdates()
{
    if (gRebuildScreens || StarburstTurning())
        return 0;
    int idle = mSoundMgr->GetIdleUpdates();
    if (mShowSigns && mApp->GetDialogCount() == 0)
        idle = std::min(idle, LeastIdleUpdates(mSignFlicker.data(), mSignFlicker.size()));
    return idle;
}

void FameScreen::UpdateSigns()
{
    bool changed = false;
    // The |= calls Update on every timer. A short-circuiting || would stop the remaining signs
    // from advancing once one has changed.
    for (FlickerTimer& flicker : mSignFlicker)
        changed |= flicker.Update();
    if (changed)
        MarkDirty();
}

void FameScreen::HandleAppEvent(int type, AppEvent* event)
{
    Widget::HandleAppEvent(type, event);
    if (type == kReleasePicturesEvent)
        mTrophyMgr->ReleasePictures();
}

void FameScreen::DialogButtonActivated(int dialogId, int /*buttonId*/)
{
    if (dialogId == TrophyDialog::kId)
        mApp->KillDialog(TrophyDialog::kId);
}

// Tabs act on the press; the tab shown already stays as it is.
void FameScreen::ButtonDown(int id)
{
    const bool isTab = id == kTrophyTab || id == kAdventureTab || id == kLevelTab || id == kStatsTab;
    if (isTab && id != sCurrentTab)
        SetTab(id, false);
}

// Sorts ids by range and turns them into indices: 103 selects challenge level 3, 1005 opens slot
// 5. The level range is tested first, so more than 100 challenge levels would swallow the page ids
// 200 and 201.
void FameScreen::ButtonActivated(int id)
{
    if (id == kMenuButtonId) {
        mApp->GoToMainMenu();
    } else if (id >= kLevelButtonFirst && id < kLevelButtonFirst + HighScoreMgr::kChallengeLevels) {
        sLevelIndex = id - kLevelButtonFirst;
        // Passing false refills the table without making the level buttons again; one of them is
        // what was just clicked.
        BuildLevelTable(false);
    } else if (id == kNextPageId) {
        SetTrophyPage(sTrophyPage + 1);
    } else if (id == kPrevPageId) {
        SetTrophyPage(sTrophyPage - 1);
    } else if (id >= kTrophyButtonFirst && id < kTrophyButtonFirst + kSlots) {
        OpenTrophyDialog(id - kTrophyButtonFirst);
    }
}

void FameScreen::ButtonHoverEnter(int id)
{
    if (id >= kTrophyButtonFirst && id < kTrophyButtonFirst + kSlots)
        ShowTrophyTip(id, true);
}

void FameScreen::ButtonHoverLeave(int id)
{
    if (id >= kTrophyButtonFirst && id < kTrophyButtonFirst + kSlots)
        ShowTrophyTip(id, false);
}

void FameScreen::KeyChar(uint16_t ch)
{
    if (!IsCheatModeOn())
        return;
    if (ch == 't') {
        // A failed load is only logged; the check and the switch to the trophy tab follow either
        // way.
        if (!mTrophyMgr->LoadTrophies())
            LogText("%s", mTrophyMgr->GetErrorText().ToUtf8().c_str());
        mTrophyMgr->CheckTrophies(mProfile, -1);
        SetTab(kTrophyTab, true);
        MarkDirty();
    } else if (ch == 'r') {
        BuildTab();
    } else if (sCurrentTab == kTrophyTab && ch >= '1' && ch <= '8') {
        // Each digit toggles one bit, so '3' flips 1 << 2 = 4 and a second press undoes it. '9'
        // clears them all and steps sDebugShowMode through 0, 1 and 2.
        sDebugShowBits ^= 1 << (ch - '1');
        MarkDirty();
    } else if (sCurrentTab == kTrophyTab && ch == '9') {
        sDebugShowBits = 0;
        sDebugShowMode = (sDebugShowMode + 1) % 3;
        MarkDirty();
    }
}

void FameScreen::BuildStatistics()
{
    Listbox* listbox = gDialogSkin->MakeListbox(0, this);
    mStatsList = listbox->mList;
    // Dark ink in a white rim on the pale lines: the small font's black rim
    // smeared its dark red letters into the rim.
    Font* font = mInkSmall ? mInkSmall.get() : FONT_SMALL;
    listbox->SetFont(font);
    mStatsList->mItemHeight = font->GetHeight();
    mStatsList->mOwnerDraw = true;
    mStatsList->mHandCursorOnHover = false;
    AddLine(GameStrings::Get(StringId::kStatsTitle), DualString(), 0);
    AddLine(DualString(), DualString(), 0);
    // Without a current player the list shows a blank profile's zeros rather
    // than reading through a missing one.
    RefHandle<TozzleProfile> blank;
    if (!mProfile)
        blank = new TozzleProfile();
    const LocalizerView strings(GameStrings::Instance());
    for (const RefHandle<StatsGroup>& group : ReadStatsGroups(strings, mProfile ? *mProfile : *blank))
        AddGroupLines(*group);
    AddLine(DualString(), DualString(), 0);
    AddLine(GameStrings::Get(StringId::kStatsMoodHeading1), DualString(), 0);
    AddLine(GameStrings::Get(StringId::kStatsMoodHeading2), DualString(), 0);
    AddLine(DualString(), DualString(), 0);
    // The distance from the first customer picture's id is the type index: an id two past
    // IMAGE_CUSTOMER_ALIEN_ID gives type 2.
    for (ResourceId id : gCustomerDisplayOrder)
        AddMoodBlock(static_cast<int>(id - IMAGE_CUSTOMER_ALIEN_ID));
    AddMoodBlock(kAllCustomerTypes);
    listbox->Resize(40, 190, 720, 340);
    // Restored only after the lines are in and the box has its size, since both decide how far the
    // list can scroll.
    if (mStatsList->mScrollbar)
        mStatsList->mScrollbar->SetValue(sStatsScroll);
    AddChild(listbox);
    if (mManager)
        mManager->SetFocus(mStatsList);
}

// The label goes into the list widget, the value and kind into mStatsLines at the same index.
// Adding to one without the other would pair later labels with the wrong values.
void FameScreen::AddLine(const DualString& label, const DualString& valueText, int kind)
{
    mStatsList->AddLine(label, false);
    mStatsLines.push_back({valueText, kind});
}

void FameScreen::AddGroupLines(StatsGroup& group)
{
    if (group.mLines.empty())
        return;
    // Sorts the caller's group in place; lines with equal values may end up in any order.
    std::sort(group.mLines.begin(), group.mLines.end(),
              [](const StatsGroup::Line& a, const StatsGroup::Line& b) { return a.mValue > b.mValue; });
    AddLine(group.mHeading, DualString(), 2);
    for (const StatsGroup::Line& line : group.mLines)
        AddLine(line.mLabel, FormatThousands(line.mValue), 2);
    AddLine(DualString(), DualString(), 0);
}

// Counts twice: the total must be known before the first row, as each row shows its share of it.
// With 3 customers at mood 5 and 1 at mood 4 the total is 4, and the rows run from mood 5 down to
// 0 with counts 3, 1, 0, 0, 0, 0. If none were served, MoodPercentage is called with a total of 0.
void FameScreen::AddMoodBlock(int type)
{
    constexpr int kBestMood = 5;
    // Without a current player every count is a blank profile's 0.
    auto served = [&](int mood) { return mProfile ? mProfile->GetServedByMood(type, mood, true, false) : 0; };
    int total = 0;
    for (int mood = 0; mood <= kBestMood; ++mood)
        total += served(mood);
    AddLine(GameStrings::Get(type >= 0 ? StringId::CustomerName(type) : StringId::kStatsAllCustomers), DualString(), 0);
    for (int mood = kBestMood; mood >= 0; --mood) {
        const int count = served(mood);
        AddLine(GameStrings::Get(StringId::StatsMood(mood)),
                GameStrings::Format(StringId::kStatsMoodRow, FormatThousands(count),
                                    IntToText(MoodPercentage(count, total))),
                0);
    }
    AddLine(GameStrings::Get(StringId::kStatsTotal), FormatThousands(total), 0);
    AddLine(DualString(), DualString(), 0);
}

} // namespace Kova
