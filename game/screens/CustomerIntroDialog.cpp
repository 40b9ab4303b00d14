#include "game/screens/CustomerIntroDialog.h"

#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "game/app/BuildSwitches.h"
#include "game/app/DrawUtils.h"
#include "game/app/GameQueries.h"
#include "game/app/MyApp.h"
#include "game/board/Customer.h"
#include "game/board/CustomerAnim.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "game/screens/BeginLevelCharWidget.h"
#include "game/screens/InkFont.h"

#include <algorithm>
#include <array>

namespace Kova {

namespace {

/// Colours of the name and labels, and of the running texts.
constexpr uint32_t kLabelColor = 0x800000;
constexpr uint32_t kTextColor = 0x494744;
/// Slice lines of the checkered background.
constexpr int kBoxLeft = 37, kBoxRight = 64, kBoxTop = 34, kBoxBottom = 66;
/// Where the text column starts and how much it leaves on the right: the
/// portrait's frame ends at x 235, and the texts keep a gap of 12 from it
/// (written right against it, the outlined letters touched the frame).
constexpr int kColumnX = 247;
constexpr int kColumnMargin = 267;
/// Line spacing of the running texts; the gap from the description to the
/// likes line, and how far the likes text starts above that line's baseline.
/// The small-screen layout writes everything in the label font, spaced wider.
constexpr int kTextSpacing = IsSmallScreen() ? 22 : 14;
constexpr int kLikesGap = IsSmallScreen() ? 32 : 26;
constexpr int kLikesRise = IsSmallScreen() ? 24 : 13;
/// The dialog is widened until it is less than this high.
constexpr int kMaxHeight = 540;
/// What the dialog adds to its content's height.
constexpr int kFrameHeight = 100;
/// The id of the first customer picture and of the dog's overlay.
constexpr ResourceId kFirstCustomerPicture = 313;
constexpr int kDogOverlayPicture = 335;

/// The note and the picture cell of a customer type.
struct TypeLook {
    int mNote;
    int mCell;
};

TypeLook LookOfType(int type)
{
    switch (type) {
    case 0:
        return {StringId::kIntroNoteAverage, 3};
    case 1:
    case 7:
    case 10:
    case 15:
    case 17:
        return {StringId::kIntroNoteQuickTip, 0};
    case 2:
        return {StringId::kIntroNoteHurry, 0};
    case 8:
        return {StringId::kIntroNoteShort, 0};
    case 9:
    case 14:
        return {StringId::kIntroNoteCalm, 0};
    case CUSTOMER_NINJA:
        return {StringId::kIntroNoteAverage, 10};
    case CUSTOMER_DOGBAG:
        return {StringId::kIntroNoteDogBag, 0};
    default:
        return {StringId::kIntroNoteAverage, 0};
    }
}

} // namespace

CustomerIntroDialog::CustomerIntroDialog(int type)
    : SimpleDialog(kId, true, GameStrings::Get(StringId::kIntroTitle), DualString(),
                   GameStrings::Get(StringId::kIntroFooter), 3),
      mInkSmall(MakeInkFont(FONT_SMALL)), mInkMedium(MakeInkFont(FONT_MEDIUM))
{
    if (type >= 0)
        SetCustomerType(type);
}

CustomerIntroDialog::~CustomerIntroDialog() = default;

void CustomerIntroDialog::SetCustomerType(int type)
{
    mAnim.reset();
    mPictureShiftX = 0;
    const int t = std::clamp(type, 0, kLastType);
    mShownType = mType = t;
    mName = GameStrings::Get(StringId::CustomerName(t));
    mDescription = GameStrings::Get(StringId::CustomerDescription(t));
    mLikes = GameStrings::Get(StringId::CustomerLikes(t));
    const TypeLook look = LookOfType(t);
    mNote = GameStrings::Get(look.mNote);
    mPicture = t == CUSTOMER_ANNOYING ? IMAGE_CUSTOMER_ANNOYING_INTRO
                                      : ResourceIds::GetImageById(kFirstCustomerPicture + t);
    if (t == CUSTOMER_DOGBAG) {
        mPictureShiftX = 23;
        mAnim = std::make_unique<CustomerAnim>(kDogOverlayPicture);
    }
    mCellRect = mPicture ? mPicture->GetCellRect(std::min(look.mCell, mPicture->GetCellCount() - 1)) : Rect();
    FitSize();
}

void CustomerIntroDialog::FitSize()
{
    const std::array<int, 4> extras = {480, 580, 700, 800};
    for (int extra : extras) {
        const int width = std::clamp(mCellRect.mWidth + extra, 0, 780);
        Resize(mX, mY, width, 0);
        Graphics measure;
        Draw(&measure);
        Resize(mX, mY, width, mContentHeight + kFrameHeight);
        if (mHeight < kMaxHeight)
            return;
    }
}

void CustomerIntroDialog::ShowCharacter(BeginLevelCharWidget* box)
{
    mCharWidget = box;
    if (box)
        SetCustomerType(box->mType);
}

bool CustomerIntroDialog::ShowsNewMark() const
{
    return mCharWidget && mCharWidget->mIsNew;
}

void CustomerIntroDialog::Draw(Graphics* g)
{
    mContentHeight = DrawContent(g, 0, 0, mWidth, mHeight);
}

int CustomerIntroDialog::DrawContent(Graphics* g, int x, int y, int width, int height)
{
    g->PushState();
    g->Translate(x, y);
    if (Image* back = IMAGE_CHECKERBOX1)
        g->DrawImageTiledBoxInsets(Rect(0, 0, width, height), back, kBoxLeft, kBoxRight, kBoxTop, kBoxBottom);
    DrawPictureWindow(g);
    const int bottom = DrawTextColumn(g, width);
    g->PopState();
    return std::max(height, bottom);
}

void CustomerIntroDialog::DrawPictureWindow(Graphics* g)
{
    g->SetColor(Color(0xBBBBBB));
    g->FillRect(35, 30, 188, 157);
    if (mPicture) {
        g->PushState();
        g->IntersectClip(41, 30, 170, 157);
        const int px = (188 - mCellRect.mWidth) / 2 + 32 + (ShowsNewMark() ? mPictureShiftX : 0);
        const int py = std::max(189 - mCellRect.mHeight, 34);
        g->DrawImage(mPicture, px, py, mCellRect);
        if (mAnim)
            mAnim->Draw(*g, px, py);
        g->PopState();
    }
    if (Image* mark = IMAGE_LS_NEW_BIG; mark && ShowsNewMark())
        g->DrawImage(mark, 34, 187 - mark->GetHeight());
    if (Image* frame = IMAGE_DIALOG_INNER_WINDOW)
        g->DrawImageTiledBox(Rect(26, 21, 209, 177), frame);
}

int CustomerIntroDialog::DrawTextColumn(Graphics* g, int width)
{
    const int column = width - kColumnMargin;
    Font* small = IsSmallScreen() ? FONT_LABEL : mInkSmall.get();
    Font* medium = IsSmallScreen() ? FONT_LABEL : mInkMedium.get();
    if (!FONT_LABEL || !small || !medium)
        return 0;
    g->SetFont(FONT_LABEL);
    g->SetColor(Color(kLabelColor));
    DrawStringCentered(*g, mName, kColumnX + column / 2, 40);

    g->SetFont(small);
    g->SetColor(Color(kTextColor));
    const int described = g->DrawStringWrapped(Rect(kColumnX, 50, column, 0), mDescription, kTextSpacing);
    const int v = described + 50 + kLikesGap;

    const DualString& likesLabel = GameStrings::Get(StringId::kIntroLikesLabel);
    g->SetFont(medium);
    g->SetColor(Color(kLabelColor));
    g->DrawString(likesLabel, kColumnX, v);
    const int likesX = kColumnX + medium->StringWidth(likesLabel) + 7;
    g->SetFont(small);
    g->SetColor(Color(kTextColor));
    const int likes = g->DrawStringWrapped(Rect(likesX, v - kLikesRise, kColumnX + column - likesX, 0), mLikes, kTextSpacing);

    const DualString& noteLabel = GameStrings::Get(StringId::kIntroNoteLabel);
    g->SetFont(medium);
    g->SetColor(Color(kLabelColor));
    g->DrawString(noteLabel, kColumnX, v + likes + 10);
    // The note wraps like the likes: on one line a long one ran out of the box.
    const int noteX = kColumnX + 9 + medium->StringWidth(noteLabel);
    g->SetFont(small);
    g->SetColor(Color(kTextColor));
    const int note = g->DrawStringWrapped(Rect(noteX, v + likes - 2 - (IsSmallScreen() ? 1 : 0), kColumnX + column - noteX, 0), mNote, kTextSpacing);
    return v + likes + 50 + std::max(0, note - kTextSpacing);
}

void CustomerIntroDialog::Update()
{
    SimpleDialog::Update();
    if (!gRebuildScreens)
        return;
    SetCustomerType(mType);
    Recentre();
    MarkDirty();
}

void CustomerIntroDialog::Recentre()
{
    Move(400 - mWidth / 2, mY);
}

void CustomerIntroDialog::KeyChar(uint16_t ch)
{
    if (!IsCheatModeOn()) {
        SimpleDialog::KeyChar(ch);
        return;
    }
    if (ch >= '1' && ch <= '9')
        SetCustomerType(ch - '1');
    else if (ch == '0')
        SetCustomerType(9);
    else if (ch == 'r')
        SetCustomerType(mShownType);
    else if (ch == 'm')
        SetCustomerType(std::max(mShownType - 1, 0));
    else if (ch == 'n')
        SetCustomerType(std::min(mShownType + 1, 21));
    else {
        SimpleDialog::KeyChar(ch);
        return;
    }
    Recentre();
    MarkDirty();
}

} // namespace Kova
