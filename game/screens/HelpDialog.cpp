/*
 * Shows the help as a row of pages, either ready-made pictures or pages drawn from mark-up
 * strings, with two arrows to turn them. The scroller holds the current page and the page count
 * for both kinds, but only mark-up pages are drawn through it, by way of DrawPage. CreateControls
 * makes the scroller and arrows and has BuildPages count the pages; a screen rebuild repeats this
 * and must then call Resize, which places the arrows by the close button. Pictures are loaded
 * while drawing and released when the dialog leaves its widget manager.
 */
#include "game/screens/HelpDialog.h"

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/resources/ResourceManager.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "KovaAppFramework/widgets/touch/TouchScrollHelper.h"
#include "OruLib/TextUtil.h"
#include "game/app/BuildSwitches.h"
#include "game/app/GameButtons.h"
#include "game/app/GameQueries.h"
#include "game/app/MyApp.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "game/screens/HelpMarkup.h"
#include "game/screens/InkFont.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace Kova {

namespace {

constexpr int kPageWidth = 500;
constexpr int kPageHeight = 283;
constexpr int kPageTop = 110;
constexpr uint32_t kPageTextColor = 0xAB4D0F;
/// The mark-up page whose pictures move.
constexpr int kAnimatedPage = 3;
// The resource group that is dropped as a whole on detaching.
constexpr const char* kHelpGroup = "Help";

DualString Number(int value)
{
    return DualString(std::to_string(value).c_str());
}

} // namespace

HelpDialog::HelpDialog()
    : SimpleDialog(kId, true, GameStrings::Get(StringId::kHelpTitle), DualString(),
                   GameStrings::Get(StringId::kHelpClose), FooterButton)
{
    // Sets mWidth, which CreateControls needs to centre the page. There are no arrows yet, so the
    // placing part of Resize is skipped.
    Resize(mX, mY, kWidth, kHeight);
    // Must be set before CreateControls, because BuildPages chooses the kind of pages by it.
    mMarkupPages = IsTouchBuild();
    mInkLabel = MakeInkFont(FONT_LABEL);
    CreateControls();
    OnScreenCreated();
}

HelpDialog::~HelpDialog()
{
    DeleteControls();
}

// Takes each control out of the dialog before deleting it, so the child list keeps no dead
// pointer. The members are then nulled, which makes a second call harmless and lets the other
// methods test for them.
void HelpDialog::DeleteControls()
{
    for (Widget* widget : {static_cast<Widget*>(mScroller), static_cast<Widget*>(mPrevButton),
                           static_cast<Widget*>(mNextButton)}) {
        if (!widget)
            continue;
        RemoveChild(widget);
        delete widget;
    }
    mScroller = nullptr;
    mPrevButton = nullptr;
    mNextButton = nullptr;
}

void HelpDialog::CreateControls()
{
    // The page number lives in the scroller, so it must be read before DeleteControls destroys it;
    // on the first build it is 0.
    const int page = GetCurrentPage();
    DeleteControls();
    mPageRect = Rect((mWidth - kPageWidth) / 2, kPageTop, kPageWidth, kPageHeight);
    mScroller = new TouchScrollHelper();
    mScroller->Resize(mPageRect);
    // Kept invisible as a widget; DrawMarkupPages calls its drawing directly.
    mScroller->SetVisible(false);
    // A provisional count just large enough for the kept page: page 4 needs 5. BuildPages sets the
    // real count below.
    mScroller->SetPageCount(std::max(page + 1, 1));
    mScroller->SetPage(page);
    AddChild(mScroller);
    mPrevButton = MakeArrowButton(kPrevId, this, true);
    mNextButton = MakeArrowButton(kNextId, this, false);
    const int arrowWidth = std::max(mPrevButton->mWidth, mNextButton->mWidth);
    for (DialogButton* arrow : {mPrevButton, mNextButton}) {
        arrow->Resize(arrow->mX, arrow->mY, arrowWidth, arrow->mHeight);
        AddChild(arrow);
    }
    BuildPages();
}

// Counts the pages anew and passes the count to the scroller. In mark-up mode each string whose id
// begins with "Page" opens a new group, and the strings up to the next such id belong to it;
// picture mode has a fixed count.
void HelpDialog::BuildPages()
{
    mPageSets.clear();
    mSubPages.clear();
    int count = kPicturePages;
    if (mMarkupPages) {
        int group = -1;
        for (int id = StringId::kHelpMarkupFirst; id <= StringId::kHelpMarkupLast; ++id)
            if (StartsWithNoCase(GameStrings::GetId(id).c_str(), "Page")) {
                ++group;
                mPageSets.push_back(group);
                mSubPages.push_back(0);
            }
        count = int(mPageSets.size());
    }
    if (mScroller)
        mScroller->SetPageCount(count);
}

void HelpDialog::TurnPage(int delta)
{
    if (mScroller)
        mScroller->ScrollPages(delta);
    MarkDirty();
}

int HelpDialog::GetPageCount() const
{
    return mScroller ? mScroller->mPageCount : 0;
}

int HelpDialog::GetCurrentPage() const
{
    return mScroller ? mScroller->ResolvedPage() : 0;
}

// Pages count from 0 inside and from 1 on screen: page 0 of 6 passes 1 and 6 to the label.
DualString HelpDialog::GetPageText() const
{
    return GameStrings::Format(StringId::kHelpPageLabel, Number(GetCurrentPage() + 1), Number(GetPageCount()));
}

void HelpDialog::ButtonActivated(int id)
{
    SimpleDialog::ButtonActivated(id);
    if (id == kNextId)
        TurnPage(1);
    else if (id == kPrevId)
        TurnPage(-1);
}

// In cheat mode, n or N switches between picture and mark-up pages. The two kinds can differ in
// number, so the pages are counted again.
void HelpDialog::KeyChar(uint16_t ch)
{
    if (!IsCheatModeOn() || std::tolower(ch) != 'n')
        return;
    mMarkupPages = !mMarkupPages;
    BuildPages();
    MarkDirty();
}

void HelpDialog::DetachedFromManager(WidgetManager* manager)
{
    SimpleDialog::DetachedFromManager(manager);
    // Without the application or its resource manager there is nothing to release the pictures
    // through.
    if (!gKovaApp || !gKovaApp->mResourceManager)
        return;
    gKovaApp->mResourceManager->DeleteResources(kHelpGroup);
    // The pictures are gone: their globals must not point at them any more.
    for (ResourceId id = IMAGE_HELP_PAGE1_ID; id <= IMAGE_HELP_ORDERBUBBLE_ID; ++id)
        if (Image** slot = ResourceIds::GetImageSlotById(id))
            *slot = nullptr;
}

void HelpDialog::Update()
{
    SimpleDialog::Update();
    ++mUpdateCount;
    // The new arrows have no place yet, so Resize is called with the unchanged bounds just to lay
    // them out.
    if (gRebuildScreens) {
        CreateControls();
        Resize(mX, mY, mWidth, mHeight);
        MarkDirty();
    }
    if (mMarkupPages && GetCurrentPage() == kAnimatedPage)
        MarkDirty();
}

// Returns 0, meaning no sleep, while a rebuild is due or the animated page is showing, as that
// page is redrawn at every update.
int HelpDialog::GetIdleUpdates()
{
    // The update counter only drives the mark-up pages' pictures; the updates
    // slept through still run, late, so it counts on all the same.
    if (gRebuildScreens || (mMarkupPages && GetCurrentPage() == kAnimatedPage))
        return 0;
    return SimpleDialog::GetIdleUpdates();
}

void HelpDialog::Resize(int x, int y, int w, int h)
{
    // The base goes first, because the close button's y is read below.
    SimpleDialog::Resize(x, y, w, h);
    if (!mYesButton || !mPrevButton || !mNextButton)
        return;
    // The dialog's own buttons stand beside it in the widget manager: their
    // places are absolute, the arrows' relative to the dialog.
    DialogButton& close = *mYesButton;
    close.Resize(x + (w - kCloseWidth) / 2, close.mY, kCloseWidth, close.mHeight);
    const int squeeze = GameStrings::GetInt(StringId::kHelpPageLabel, "squeeze", 0);
    // The arrows' bottom meets the close button's top. With the dialog at y 100, the button at 500
    // and arrows 40 high, this gives 360, which is 460 on the screen.
    const int arrowY = close.mY - mPrevButton->mHeight - y;
    // A positive squeeze moves both arrows towards the middle by the same amount, which narrows
    // the room for the label.
    mPrevButton->Move(close.mX + squeeze - x - mPrevButton->mWidth, arrowY);
    mNextButton->Move(close.mX + close.mWidth - squeeze - x, arrowY);
}

void HelpDialog::Draw(Graphics* g)
{
    SimpleDialog::Draw(g);
    if (FONT_LABEL && mPrevButton && mNextButton) {
        Font* font = mInkLabel ? mInkLabel.get() : FONT_LABEL;
        g->SetFont(font);
        g->SetColor(Color(kPageTextColor));
        const DualString text = GetPageText();
        const int left = mPrevButton->mX + mPrevButton->mWidth;
        const int gap = mNextButton->mX - left;
        // Centred in the gap between the arrows, with its width taken from the same font that
        // draws it.
        g->DrawString(text, left + (gap - font->StringWidth(text)) / 2,
                      mPrevButton->mY + mPrevButton->mHeight - 12);
    }
    if (mMarkupPages)
        DrawMarkupPages(g);
    else
        DrawPicturePage(g);
}

// The border reaches 9 beyond the page on the left and top and 12 on the right and bottom, hence
// the 21.
void HelpDialog::DrawFrame(Graphics* g, const Rect& rect)
{
    if (IMAGE_DIALOG_INNER_WINDOW)
        g->DrawImageTiledBox(Rect(rect.mX - 9, rect.mY - 9, rect.mWidth + 21, rect.mHeight + 21),
                             IMAGE_DIALOG_INNER_WINDOW);
}

// Loads the current page's picture on demand; the ids are consecutive, so page 2 takes the third.
// If it cannot be loaded, neither frame nor picture is drawn.
void HelpDialog::DrawPicturePage(Graphics* g)
{
    if (!gKovaApp || !gKovaApp->mResourceManager)
        return;
    Image* picture =
        ResourceIds::LoadImageById(*gKovaApp->mResourceManager, IMAGE_HELP_PAGE1_ID + ResourceId(GetCurrentPage()));
    if (!picture)
        return;
    const Rect rect((mWidth - picture->GetWidth()) / 2, kPageTop, picture->GetWidth(), picture->GetHeight());
    DrawFrame(g, rect);
    g->DrawImage(picture, rect.mX, rect.mY);
}

void HelpDialog::DrawMarkupPages(Graphics* g)
{
    if (!mScroller)
        return;
    const Rect rect(mScroller->mX, mScroller->mY, mScroller->mWidth, mScroller->mHeight);
    DrawFrame(g, rect);
    // The page is cleared to white before the scroller draws its pages over it.
    g->SetColor(Color(0xFFFFFFu));
    g->FillRect(rect);
    mScroller->DrawPages(g, this);
}

// Draws one mark-up page for the scroller. A page outside the list, or a group without a start
// string, is left blank.
void HelpDialog::DrawPage(Graphics* g, int /*pageSet*/, int page)
{
    if (page < 0 || page >= int(mPageSets.size()))
        return;
    const int group = mPageSets[size_t(page)];
    const int startId = MarkupGroupStartId(group);
    if (startId < 0)
        return;
    // The group's picture goes down first, so the entries are drawn over it; mUpdateCount is
    // passed on to them as the clock for moving pictures.
    DrawMarkupGroupPicture(*g, group, mPageRect.mHeight);
    (void)DrawMarkupEntries(*g, startId, mPageRect.mWidth, mUpdateCount);
}

} // namespace Kova
