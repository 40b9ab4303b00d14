// The trophy case of the hall-of-fame screen: eight trophies a page with
// page arrows, the hover texts and the trophy dialog of an earned trophy.

#include "game/screens/FameScreen.h"

#include "game/app/DrawUtils.h"
#include "game/app/GameButtons.h"
#include "game/app/GameQueries.h"
#include "game/app/MyApp.h"
#include "game/app/TozzleProfile.h"
#include "game/progress/TrophyMgr.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "game/screens/TrophyDialog.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/controls/ButtonWidget.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "OruLib/TextUtil.h"

namespace Kova {

namespace {

/// The trophy frames: the first one's corner and the width of the case. The
/// two rows end just inside the panel's foot.
constexpr int kCaseLeft = 34;
// The upper row's top; the lower row's follows from the frame's height in SlotPosition.
constexpr int kCaseTop = 219;
constexpr int kCaseWidth = 732;
constexpr int kPerRow = 4;
/// The page arrows' y and their default gap. An arrow draws rows 2 to 39 of
/// its 40, so it stands clear of the tabs' foot above and of the frames'
/// top below, with a pixel to spare on each side.
constexpr int kArrowY = 178;
// Used when the page label's string gives no "space" value of its own.
constexpr int kDefaultArrowGap = 90;
/// The frame's border, which the starburst stays inside.
constexpr int kFrameBorder = 12;
/// Bottoms of a composed picture and of a cut-out in the frame.
constexpr int kPictureBottom = 115;
constexpr int kCutoutBottom = FameScreen::kCutoutBottom;
/// The text of an unearned trophy.
constexpr uint32_t kUnearnedColor = 0x900000;
// Line spacing of the wrapped text, used for measuring and for drawing alike; the two must agree
// or the box would not fit.
constexpr int kUnearnedSpacing = 14;
constexpr int kUnearnedInset = 16;
constexpr int kUnearnedTop = 109;
constexpr int kUnearnedTallHeight = 56;
constexpr int kUnearnedTallBottom = 158;
/// Turn of the starburst per update, in radians.
constexpr double kStarburstStep = 0.002;
constexpr uint32_t kPageLabelColor = 0x494744;

} // namespace

// Spreads the width left over by four frames evenly over the three gaps. For a frame 174 wide the
// gaps are (732 - 696) / 3 = 12 and the step 186, so slot 5, the second of the lower row, starts
// at x 220. The rows overlap by 4.
Point FameScreen::SlotPosition(int slot)
{
    Image* frame = IMAGE_FAME_TROPHY_BORDER_COMPLETE;
    const int w = frame->mWidth;
    const int step = w + (kCaseWidth - kPerRow * w) / 3;
    return Point(kCaseLeft + (slot % kPerRow) * step, kCaseTop + (slot / kPerRow) * (frame->mHeight - 4));
}

// Fetches the trophies of the current page and resets the status line. It runs for the first build
// and for every page turn, but only the first makes the buttons, which then serve all pages.
void FameScreen::BuildTrophyPage(bool createButtons)
{
    // With eight slots, slot 3 of page 2 is trophy 19. Slots may hold null, which the tip, dialog
    // and drawing code each test for.
    for (int i = 0; i < kSlots; ++i)
        mTrophies[size_t(i)] = mTrophyMgr->GetTrophy(sTrophyPage * kSlots + i, false);
    // Without a player no trophy counts as earned, whatever the last check left.
    const int earned = mProfile ? mTrophyMgr->CountEarned() : 0;
    // Kept apart from mStatusText, so that ShowTrophyTip can bring it back when the pointer leaves
    // a trophy.
    mDefaultTip = GameStrings::Format(StringId::kFameTrophyStatus, IntToText(earned),
                                      IntToText(mTrophyMgr->GetTrophyCount()));
    mStatusText = mDefaultTip;
    if (!createButtons)
        return;
    CreateTrophyButtons();
    CreatePageArrows();
}

// Lays an invisible button over each frame to catch the pointer. Both buttons and frames get their
// place from SlotPosition, so they cannot drift apart.
void FameScreen::CreateTrophyButtons()
{
    Image* frame = IMAGE_FAME_TROPHY_BORDER_COMPLETE;
    for (int slot = 0; slot < kSlots; ++slot) {
        auto* button = new ButtonWidget(kTrophyButtonFirst + slot, this);
        // DrawTrophy paints the slot; the button itself only takes input.
        button->mNoDraw = true;
        const Point at = SlotPosition(slot);
        button->Resize(at.mX, at.mY, frame->mWidth, frame->mHeight);
        mTrophyButtons[size_t(slot)] = button;
        AddChild(button);
    }
}

// Gives both arrows the wider one's width and sets them evenly about x 400. With a gap of 90 and a
// width of 40 they start at 315 and 445.
void FameScreen::CreatePageArrows()
{
    mPrevPageButton = MakeArrowButton(kPrevPageId, this, true);
    mNextPageButton = MakeArrowButton(kNextPageId, this, false);
    const int width = std::max(mPrevPageButton->mWidth, mNextPageButton->mWidth);
    const int gap = GameStringInt(StringId::kFamePageLabel, "space", kDefaultArrowGap);
    mPrevPageButton->Resize(400 - gap / 2 - width, kArrowY, width, mPrevPageButton->mHeight);
    mNextPageButton->Resize(400 + gap / 2, kArrowY, width, mNextPageButton->mHeight);
    AddChild(mPrevPageButton);
    AddChild(mNextPageButton);
}

// Wraps the page in both directions, then refills the slots. With 5 pages, 5 becomes 0, -1 becomes
// 4 and -5 becomes 0. The page count must not be 0, since it is the divisor.
void FameScreen::SetTrophyPage(int page)
{
    const int pages = mTrophyMgr->GetPageCount();
    if (page < 0) {
        // In C++ the remainder of a negative number is not positive, so the page is negated first
        // and the rest counted back from the end.
        const int rest = -page % pages;
        page = rest > 0 ? pages - rest : 0;
    } else {
        page %= pages;
    }
    sTrophyPage = page;
    BuildTrophyPage(false);
    MarkDirty();
}

// All three conditions must hold: 3D drawing, the trophy tab in front and the application in
// focus.
bool FameScreen::StarburstTurning() const
{
    return mApp->Is3D() && sCurrentTab == kTrophyTab && mApp->mHasFocus;
}

// Decides whether a slot is treated as earned by the tip, the dialog and the drawing. Mode 1 shows
// everything, mode 2 ignores the real state, and a set bit forces its slot in any mode: 8 forces
// slot 3. The bits go by slot, so they apply on every page.
bool FameScreen::IsShownEarned(const TrophyInfo& trophy, int slot) const
{
    const bool earned = mProfile && trophy.mEarned;
    return sDebugShowMode == 1 || (sDebugShowMode != 2 && earned) || (sDebugShowBits & (1 << slot)) != 0;
}

void FameScreen::ShowTrophyTip(int buttonId, bool show)
{
    const int slot = buttonId - kTrophyButtonFirst;
    // An id outside the trophy buttons is handled like leaving one, which also keeps the array
    // index in range.
    if (!show || slot < 0 || slot >= kSlots) {
        mStatusText = mDefaultTip;
        MarkDirty();
        return;
    }
    const TrophyInfo* trophy = mTrophies[size_t(slot)].Get();
    if (!trophy)
        return;
    DualString text = trophy->mProgress;
    // An earned trophy shows its description, an unearned one its progress text.
    if (IsShownEarned(*trophy, slot)) {
        text = trophy->mDescription;
        if (!trophy->mProgressCount.IsEmpty()) {
            // The count goes inside the sentence: before its closing ".".
            const int last = text.Length() - 1;
            const bool endsWithStop = last >= 0 && text.CharAt(last) == '.';
            // "Done." with a count of " 5/9" becomes "Done 5/9."; without a closing stop the count
            // is just added at the end.
            if (endsWithStop)
                text.Erase(last, 1);
            text += trophy->mProgressCount;
            if (endsWithStop)
                text += ".";
        }
    }
    // With nothing to say, the line already shown stays.
    if (text.IsEmpty())
        return;
    mStatusText = text;
    MarkDirty();
}

// Opens the dialog only for a trophy that is shown as earned. The slot is not range-checked here,
// so the caller must pass one below kSlots.
void FameScreen::OpenTrophyDialog(int slot)
{
    const TrophyInfo* trophy = mTrophies[size_t(slot)].Get();
    if (!trophy || !IsShownEarned(*trophy, slot))
        return;
    // Without a player the dialog is opened for game 0.
    const int game = mProfile ? mProfile->mCurGame : 0;
    auto* dialog = new TrophyDialog(game, 0, mTrophyMgr, -1, trophy->mIndex);
    dialog->mDialogListener = this;
    dialog->Resize((mWidth - dialog->mWidth) / 2, (mHeight - dialog->mHeight) / 2, dialog->mWidth, dialog->mHeight);
    mApp->AddDialog(dialog);
}

// Centres the label between the arrows by the width of a sample instead of the real number. Pages
// 1 to 9 all measure as "2" and later ones as "12", so the label does not jitter while paging.
// Both arrows must exist and the label font must be set.
int FameScreen::GetPageLabelX(Graphics* g) const
{
    const int page = sTrophyPage + 1;
    const DualString pages = IntToText(mTrophyMgr->GetPageCount());
    const DualString sample = GameStrings::Format(StringId::kFamePageLabel, page < 10 ? "2" : "12", pages);
    return (mPrevPageButton->mX + mPrevPageButton->mWidth + mNextPageButton->mX - g->StringWidth(sample)) / 2;
}

void FameScreen::DrawTrophyPage(Graphics* g)
{
    // Without the arrows there is nothing to place the label by; the trophies are still drawn.
    if (mPrevPageButton && mNextPageButton) {
        g->SetFont(mInkLabel ? mInkLabel.get() : FONT_LABEL);
        g->SetColor(Color(kPageLabelColor));
        const DualString label = GameStrings::Format(StringId::kFamePageLabel, IntToText(sTrophyPage + 1),
                                                     IntToText(mTrophyMgr->GetPageCount()));
        g->DrawString(label, GetPageLabelX(g), mPrevPageButton->mY + mPrevPageButton->mHeight - 12);
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        const Point at = SlotPosition(slot);
        DrawTrophy(g, mTrophies[size_t(slot)].Get(), at.mX, at.mY, slot);
    }
}

// Draws one slot from back to front: frame, starburst, picture, then the description if the trophy
// is unearned.
void FameScreen::DrawTrophy(Graphics* g, TrophyInfo* trophy, int x, int y, int slot)
{
    if (!trophy)
        return;
    const bool earned = IsShownEarned(*trophy, slot);
    // Must come before mPicture is tested below, as this call is what provides the picture.
    if (earned)
        mTrophyMgr->EnsurePicture(*trophy);
    Image* frame = IMAGE_FAME_TROPHY_BORDER_COMPLETE;
    const int w = frame->mWidth;
    const int h = frame->mHeight;
    g->DrawImage(frame, x, y);
    if (earned) {
        // The clip is narrowed for the starburst alone and put back afterwards, or the picture
        // would be cut at the border too.
        const Rect saved = g->mClip;
        const Rect inside(x + kFrameBorder, y + kFrameBorder, w - 2 * kFrameBorder, h - 2 * kFrameBorder);
        g->IntersectClip(inside);
        Image* burst = IMAGE_FAME_TROPHY_STARBURST;
        const int bx = inside.mX + (inside.mWidth - burst->mWidth) / 2;
        const int by = inside.mY + (inside.mHeight - burst->mHeight) / 2;
        // Only a hardware image gets the turned starburst; after 1000 ticks it stands at 2
        // radians. Otherwise it is drawn unturned.
        if (g->mDestImage->IsHardwareImage())
            g->DrawImageRotated(burst, bx, by, mStarburstTicks * kStarburstStep);
        else
            g->DrawImage(burst, bx, by);
        g->mClip = saved;
    }
    // An earned trophy whose picture is missing falls back to the cut-out, like an unearned one,
    // but without the text.
    if (earned && trophy->mPicture) {
        Image* picture = trophy->mPicture.get();
        // Placed by mPictureHeight and not by the image's own height, so that this height ends at
        // kPictureBottom.
        g->DrawImage(picture, x + w / 2 - picture->mWidth / 2, y + kPictureBottom - trophy->mPictureHeight);
    } else if (Image* cutout = ResourceIds::GetImageById(IMAGE_FAME_TROPHY1_CUTOUT_ID - 1 + trophy->mPictureNum)) {
        g->DrawImage(cutout, x + w / 2 - cutout->mWidth / 2, y + kCutoutBottom - cutout->mHeight);
    }
    if (earned)
        return;
    g->SetFont(mInkTiny ? mInkTiny.get() : FONT_TINY);
    g->SetColor(Color(kUnearnedColor));
    // Measured with the font set just above; the box is relative to the frame, so x and y are
    // added.
    const Rect box = UnearnedTextBox(*g, trophy->mDescription, w);
    DrawWordWrapped(g, Rect(x + box.mX, y + box.mY, box.mWidth, 0), trophy->mDescription, kUnearnedSpacing, 0);
}

// Short text starts at 109. From a height of 56 on, the bottom is held at 158 instead and the text
// grows upwards: 56 starts at 102 and 70 at 88. The caller must set the font on measure first.
Rect FameScreen::UnearnedTextBox(Graphics& measure, const DualString& text, int caseWidth)
{
    const int width = caseWidth - 2 * kUnearnedInset;
    const int height = measure.MeasureWrappedHeight(width, text, kUnearnedSpacing);
    const int top = height >= kUnearnedTallHeight ? kUnearnedTallBottom - height : kUnearnedTop;
    return Rect(kUnearnedInset, top, width, height);
}

} // namespace Kova
