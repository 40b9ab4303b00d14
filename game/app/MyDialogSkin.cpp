/*
 * Gives the game's dialogs their look, through a skin that dresses the controls and a per-dialog
 * instance that paints the decorations. InitDialog attaches a MyDialogSkinInst to the dialog, sets
 * its margins and widens it to fit its title. From then on the instance follows the dialog's sizes
 * to place the sparkles, and draws frame, sparkles and robots in BeforeDraw. The Make methods
 * mostly let DialogSkin build a control and then adjust it, while MakeScrollbar assembles its own
 * when the pictures are there. The skin takes its pictures and fonts from the resource globals, so
 * ApplyLanguageFonts creates it only after the groups are loaded.
 */
#include "game/app/MyDialogSkin.h"

#include "game/app/BuildSwitches.h"
#include "game/app/MyApp.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/InkFont.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "KovaAppFramework/widgets/controls/EditWidget.h"
#include "KovaAppFramework/widgets/controls/ListWidget.h"
#include "KovaAppFramework/widgets/controls/Listbox.h"
#include "KovaAppFramework/widgets/controls/ScrollbuttonWidget.h"
#include "KovaAppFramework/widgets/controls/SimpleCheckbox.h"
#include "KovaAppFramework/widgets/dialogs/SimpleDialog.h"
#include "KovaAppFramework/widgets/controls/SimpleLabel.h"
#include "KovaAppFramework/widgets/controls/SimpleScrollbar.h"
#include "OruLib/TextUtil.h"

#include <cstdlib>

namespace Kova {

namespace {

const Color kBodyTextColor(0x49, 0x47, 0x44);
const Color kListLineColor(0xA0, 0x00, 0x00);
// A title wider than this (with the insets and room for the robots) does not fit the screen.
constexpr int kWidestTitle = 800;

// Cells 0 (normal) and 1 (pressed) of the arrow picture, in a click area
// grown around the picture.
void DressArrowButton(ButtonWidget* button, Image* image, int offsetY)
{
    button->mButtonImage = image;
    button->mNormalRect = image->GetCellRect(0);
    button->mOverRect = Rect();
    button->mDownRect = image->GetCellRect(1);
    // These offsets undo the growth done by ArrowArea, so the picture stays where it was while the
    // click area extends around it. offsetY must therefore equal the grownUp given for the same
    // button: 8 for the up arrow, 4 for the down arrow.
    button->mImageOffsetX = 8;
    button->mImageOffsetY = offsetY;
    button->mHandCursor = true;
}

// The arrow's area: the picture's cell at (x, y), grown 8 px to the left,
// grownUp px upward, 16 px wider and 12 px higher.
Rect ArrowArea(Image* image, int x, int y, int grownUp)
{
    // Of the 12 px of extra height, grownUp lies above the picture and the rest below: 8 and 4 for
    // the up arrow, 4 and 8 for the down arrow.
    return Rect(x - 8, y - grownUp, image->GetCellWidth() + 16, image->GetCellHeight() + 12);
}

} // namespace

// A plain dialog starts with sparkles off. For the others the 5 only means on, as PlaceSparkles
// tests for more than zero and places two. The dialog's present size is recorded, so only a
// different size counts as a change in Resize.
MyDialogSkinInst::MyDialogSkinInst(SimpleDialog* dialog)
    : mDialog(dialog), mSparklesEnabled(dialog->mId == kPlainDialogId ? 0 : 5), mLastWidth(dialog->mWidth),
      mLastHeight(dialog->mHeight)
{
}

void MyDialogSkinInst::Resize(int x, int y, int width, int height)
{
    // A mere move leaves the sparkles alone. Placing comes first, because PlaceSparkles sets only
    // the height and picture cell of each sparkle and the next call gives it its x.
    if (width != mLastWidth || height != mLastHeight) {
        mLastWidth = width;
        mLastHeight = height;
        PlaceSparkles();
        KeepSparklesInTheMargins(width);
    }
    DialogSkinInst::Resize(x, y, width, height);
}

void MyDialogSkinInst::PlaceSparkles()
{
    if (mSparklesEnabled <= 0)
        return;
    mSparkles.clear();
    // The size the last Resize reported: the dialog may not have taken it yet.
    const int width = mLastWidth;
    const int height = mLastHeight;
    // Too small a dialog leaves mSparklesEnabled set, so a later, larger size tries again. The
    // test also keeps the range above zero for the remainder below.
    if (width - 160 <= 0 || height - 180 <= 0)
        return;
    // For a height of 380 the range is 200, so the sparkles' centres lie 100 to 299 px down, clear
    // of the top and bottom.
    const uint32_t range = static_cast<uint32_t>(height - 180);
    for (int i = 0; i < 2; ++i) {
        DialogSparkle sparkle;
        sparkle.mY = 100 + static_cast<int>(RandomNext() % range);
        sparkle.mCell = static_cast<int>(RandomNext() % 6);
        mSparkles.push_back(sparkle);
    }
    // Placed once: later sizes move the sparkles sideways only, so they do not jump up and down as
    // the dialog is laid out.
    mSparklesEnabled = 0;
    mSparklesInMargins = true;
}

// A dialog lays out its text and buttons for its real size, which often comes
// after the size the sparkles were placed at: the margins follow every size,
// where the body text, the buttons and the pictures never reach.
void MyDialogSkinInst::KeepSparklesInTheMargins(int width)
{
    // Sparkles put in by AddSparkle keep the places they were given.
    if (!mSparklesInMargins)
        return;
    // The first sparkle goes to the left margin and the second to the right, each centred
    // kSparkleInset from its edge.
    for (size_t i = 0; i < mSparkles.size(); ++i)
        mSparkles[i].mX = i % 2 == 0 ? kSparkleInset : width - kSparkleInset;
}

// A sparkle placed by hand ends the automatic placing and the following of the margins. Sparkles
// already there stay, and x and y are the centre of the new one.
void MyDialogSkinInst::AddSparkle(int x, int y, int cell)
{
    mSparklesEnabled = 0;
    mSparklesInMargins = false;
    mSparkles.push_back(DialogSparkle{x, y, cell});
}

bool MyDialogSkinInst::SparkleOverlaps(int x, int y) const
{
    Image* sparkle = IMAGE_DIALOG_SPARKLE;
    if (!sparkle)
        return false;
    const int w = sparkle->GetCellWidth();
    const int h = sparkle->GetCellHeight();
    // Two sparkles of the same size overlap when their centres are closer than one cell in both
    // directions: with cells 30 px wide, 29 px apart overlaps and 30 px only touches.
    for (const DialogSparkle& s : mSparkles)
        if (std::abs(s.mX - x) < w && std::abs(s.mY - y) < h)
            return true;
    return false;
}

void MyDialogSkinInst::BeforeDraw(Graphics* g)
{
    // InitDialog turns mDrawFrame off and the frame is painted here instead, first, so that the
    // sparkles and robots lie on top of it.
    mDialog->DrawFrame(g);
    if (Image* sparkle = IMAGE_DIALOG_SPARKLE) {
        const int w = sparkle->GetCellWidth();
        const int h = sparkle->GetCellHeight();
        for (const DialogSparkle& s : mSparkles)
            g->DrawImageCell(sparkle, s.mX - w / 2, s.mY - h / 2, s.mCell);
    }
    if (!mDialog->mTitle.IsEmpty() && mDialog->mId != kPlainDialogId)
        DrawRobots(g);
}

void MyDialogSkinInst::DrawRobots(Graphics* g)
{
    Image* left = IMAGE_DIALOG_ROBO_LEFT;
    Image* right = IMAGE_DIALOG_ROBO_RIGHT;
    if (!left || !right || !mDialog->mTitleFont)
        return;
    // The robots stand 15 px either side of a centred title. In a dialog 600 px wide with a title
    // of 200 px, x is 200, the left robot ends at 185 and the right one begins at 415.
    const int titleWidth = mDialog->mTitleFont->StringWidth(mDialog->mTitle);
    const int x = (mDialog->mWidth - titleWidth) / 2;
    g->DrawImage(left, x - 15 - left->GetWidth(), 40);
    g->DrawImage(right, x + titleWidth + 15, 40);
}

MyDialogSkin::MyDialogSkin()
{
    // The second argument tells whether the skin owns what it is given: false for the shared
    // resource globals, true for the ink font made below for this skin alone.
    mDialogBackImage.Set(IMAGE_DIALOG_BACK, false);
    mButtonImage.Set(UseBigDialogButtons() ? IMAGE_DIALOG_BUTTON_BIG : IMAGE_DIALOG_BUTTON, false);
    mSliderTrackImage.Set(IMAGE_SLIDER_BAR, false);
    mSliderThumbImage.Set(IMAGE_SLIDER, false);
    mCheckboxImage.Set(IMAGE_CHECKBOX, false);
    mListboxImage.Set(IMAGE_DIALOG_INNER_WINDOW, false);
    // A dialog's body is dark text on the light dialog (the lessons' tips
    // among them): the small font with a white rim and no shadow reads there,
    // where its black rim smudged the letters.
    if (IsSmallScreen())
        mBodyFont.Set(FONT_LABEL, false);
    else
        mBodyFont.Set(MakeInkFont(FONT_SMALL).release(), true);
    mControlFont.Set(FONT_LABEL, false);
    // The skin owns this font and hands plain pointers to it to labels and checkboxes, so it must
    // outlive the controls that use it.
    mLabelFont = MakeInkFont(FONT_LABEL);
    mTitleFont.Set(FONT_TITLE, false);
    mClickSoundId = SOUND_BUTTON_CLICK;
}

MyDialogSkin::~MyDialogSkin() = default;

DialogButton* MyDialogSkin::MakeButton(int id, ButtonListener* listener, const DualString& label, Font* font)
{
    // Only a localized game replaces a missing font: the normal button picture gets the small
    // label font, while the big one leaves the choice to DialogSkin, as does a game that is not
    // localized.
    if (!font && gLocalize)
        font = mButtonImage.Get() == IMAGE_DIALOG_BUTTON_BIG ? nullptr : FONT_LABEL_SMALL;
    DialogButton* button = DialogSkin::MakeButton(id, listener, label, font);
    button->SetColor(0, Color::White);
    button->SetColor(1, Color::White);
    button->SetColor(6, Color(0xA0, 0xA0, 0xA0));
    // A pressed button shifts 2 px straight down, with no sideways movement.
    button->mPressOffsetX = 0;
    button->mPressOffsetY = 2;
    button->mTextOffsetY = -3;
    button->mOverAlphaFadeInSpeed = 0.2;
    button->mOverAlphaFadeOutSpeed = 0.2;
    return button;
}

SimpleCheckbox* MyDialogSkin::MakeCheckbox(const DualString& label, int id, CheckboxListener* listener)
{
    SimpleCheckbox* checkbox = DialogSkin::MakeCheckbox(label, id, listener);
    checkbox->mLabelColor = kBodyTextColor;
    if (mLabelFont)
        checkbox->SetFont(mLabelFont.get());
    return checkbox;
}

EditWidget* MyDialogSkin::MakeEditWidget(int id, EditListener* listener)
{
    EditWidget* edit = DialogSkin::MakeEditWidget(id, listener);
    edit->mBorderImage = IMAGE_EDITBORDER;
    Insets& insets = edit->mTextInsets;
    // The border takes 2 px more on every side. The height grows by 4 to make up for top and
    // bottom, while the width stays, leaving the text 4 px less across.
    insets = Insets{insets.mLeft + 2, insets.mTop + 2, insets.mRight + 2, insets.mBottom + 2};
    edit->Resize(edit->mX, edit->mY, edit->mWidth, edit->mHeight + 4);
    return edit;
}

SimpleLabel* MyDialogSkin::MakeLabel(const DualString& text, Font* font)
{
    // A font from the caller wins over the skin's ink font, but the text colour is the skin's in
    // either case.
    SimpleLabel* label = DialogSkin::MakeLabel(text, font ? font : mLabelFont.get());
    label->mColor = kBodyTextColor;
    return label;
}

Listbox* MyDialogSkin::MakeListbox(int id, ListListener* listener)
{
    Listbox* listbox = DialogSkin::MakeListbox(id, listener);
    // The frame picture's border: the list sits 9, 10, 11 and 12 px inside it.
    listbox->mListInsets = Rect(9, 10, -11, -12);
    listbox->mScrollbarInsets = Rect(-11, 10, 0, -12);
    // The inner-window picture is filled: it is the list's background, not a frame over it.
    listbox->mFrameOnTop = false;
    return listbox;
}

ListWidget* MyDialogSkin::MakeListWidget(int id, ListListener* listener)
{
    ListWidget* list = DialogSkin::MakeListWidget(id, listener);
    list->SetColor(2, kListLineColor);
    list->SetColor(3, Color(0, 0, 0));
    list->SetColor(4, kListLineColor);
    list->SetColor(5, Color::White);
    list->SetColor(6, Color::White);
    return list;
}

ScrollbarWidget* MyDialogSkin::MakeScrollbar(int id, ScrollListener* listener)
{
    Image* thumb = IMAGE_SCROLLBAR_THUMB;
    Image* track = IMAGE_SCROLLBAR_BAR;
    Image* up = IMAGE_SCROLLBAR_UPARROW;
    Image* down = IMAGE_SCROLLBAR_DOWNARROW;
    // The custom scrollbar needs all four pictures; if one is missing, DialogSkin's own scrollbar
    // is used.
    if (!thumb || !track || !up || !down)
        return DialogSkin::MakeScrollbar(id, listener);
    auto* scrollbar = new SimpleScrollbar(id, listener);
    const int width = thumb->GetWidth();
    // Centres the track under the thumb, whose width is the scrollbar's. With a thumb of 21 px and
    // a track of 12, left is 4 and the right inset 21 - 4 - 12 = 5, so the odd pixel goes to the
    // right.
    const int left = (width - track->GetWidth()) / 2;
    scrollbar->mThumbImage = thumb;
    scrollbar->mTrackImage = track;
    scrollbar->mTrackInsets = Rect(left, 0, width - left - track->GetWidth(), 0);
    // The thumb may shrink to two thirds of its picture's height: 30 px gives 20. Multiplying
    // before dividing keeps the whole-number division from giving zero.
    scrollbar->mMinThumbSize = thumb->GetHeight() * 2 / 3;
    scrollbar->mTrackMargins = Rect(0, 22, 0, 22);
    DressArrowButton(scrollbar->mUpButton.get(), up, 8);
    DressArrowButton(scrollbar->mDownButton.get(), down, 4);
    // The 8 added to left cancels the 8 that ArrowArea takes off, so both click areas begin at the
    // track's left edge.
    scrollbar->mUpButtonRect = ArrowArea(up, left + 8, 10, 8);
    scrollbar->mDownButtonRect = ArrowArea(down, left + 8, -16, 4);
    scrollbar->Resize(0, 0, width, 0);
    return scrollbar;
}

void MyDialogSkin::InitDialog(SimpleDialog* dialog)
{
    // The instance must exist before FitDialog, which looks it up to remember a changed title
    // font. It also records the size from before any widening, so that the widening counts as a
    // new size.
    dialog->mSkinInst = new MyDialogSkinInst(dialog);
    dialog->mContentInsets = Insets{48, 48, 48, 36};
    dialog->mSpaceAfterTitle = 0;
    dialog->mDrawFrame = false;
    dialog->mButtonMinWidth = 200;
    dialog->mButtonLabelPadding = 50;
    dialog->SetColor(0, Color::White);
    dialog->SetColor(1, kBodyTextColor);
    FitDialog(dialog);
}

// Widens the dialog to hold its title and never narrows it; the height is kept. The title is
// measured as it stands at the call.
void MyDialogSkin::FitDialog(SimpleDialog* dialog)
{
    auto needed = [dialog] {
        const int title = dialog->mTitleFont ? dialog->mTitleFont->StringWidth(dialog->mTitle) : 0;
        // The extra 80 px leave room for the robots. A title of 500 px with side insets of 48
        // needs 676 px.
        return title + dialog->mContentInsets.mLeft + dialog->mContentInsets.mRight + 80;
    };
    auto* inst = dynamic_cast<MyDialogSkinInst*>(dialog->mSkinInst.Get());
    int width = needed();
    // With insets of 48, titles over 624 px pass the limit and change to the other font.
    // mBigTitleFont lets this happen once per dialog. The width is then measured anew, and a title
    // still too wide gets the width it needs, even beyond the limit.
    if (width > kWidestTitle && FONT_MAINMENU_BUTTON && inst && !inst->mBigTitleFont) {
        // The layer colour is the shared font's: every later user of it sees it too.
        FONT_MAINMENU_BUTTON->SetLayerColor("Outline", Color(0x38, 0x38, 0x38));
        dialog->SetTitleFont(FONT_MAINMENU_BUTTON);
        inst->mBigTitleFont = true;
        width = needed();
    }
    if (dialog->mWidth < width)
        dialog->Resize(dialog->mX, dialog->mY, width, dialog->mHeight);
}

} // namespace Kova
