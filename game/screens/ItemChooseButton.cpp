#include "game/screens/ItemChooseButton.h"

#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "game/app/BuildSwitches.h"
#include "game/app/MyApp.h"
#include "game/items/Item.h"
#include "game/items/SpecialItems.h"
#include "game/levels/ItemChoice.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/InkFont.h"

#include <algorithm>

namespace Kova {

namespace {

/// Slice lines of the checkered frame around the button.
constexpr int kBoxLeft = 37, kBoxRight = 64, kBoxTop = 34, kBoxBottom = 66;
/// How far the frame reaches outside the button.
constexpr int kFrameOutset = 10;
/// The face picture's rounded frame, its rim and its shadow, inside its cell:
/// the sample dish stays this far in from each side of the cell.
constexpr int kFaceRim = 8;
/// Colours of the name and the description.
constexpr uint32_t kNameColor = 0x800000;
constexpr uint32_t kTextColor = 0x494744;
/// Where the texts start and how much they leave on the right.
constexpr int kTextX = 140;
constexpr int kTextTop = 12;
constexpr int kSmallTextTop = 6;
constexpr int kTextMargin = 160;
/// Samples of a treat tray shown for the treat upgrade.
constexpr int kSamplerTreats = 4;
/// Upgrade kinds with a picture of their own.
constexpr int kRobotUpgrade = 1;
constexpr int kTreatUpgrade = 2;
constexpr int kHelperUpgrade = 3;
constexpr int kFirstPowerupUpgrade = 4;
constexpr int kLastPowerupUpgrade = 9;

/// The power-up picture of upgrade kinds 4..9.
Image* PowerupPicture(int kind)
{
    switch (kind) {
    case 4:
        return IMAGE_POWERUP_SPEED;
    case 5:
        return IMAGE_POWERUP_ALLHAPPY;
    case 6:
        return IMAGE_POWERUP_MONEY;
    case 7:
        return IMAGE_POWERUP_COOKIE;
    case 8:
        return IMAGE_POWERUP_CLOSESLOT;
    case 9:
        return IMAGE_POWERUP_HAPPYGAS;
    default:
        return nullptr;
    }
}

/// The dish a record shows on its button; null when it shows a picture instead.
RefHandle<Item> MakeDisplayItem(const ItemChoice& choice)
{
    RefHandle<Item> item;
    if (choice.mSample)
        item = choice.mSample->Clone();
    else if (choice.mMainType != ITEM_TYPE_NONE)
        item = new Item(choice.mMainType);
    else if (choice.mUpgrade == kTreatUpgrade) {
        auto* tray = new SamplerItem(nullptr);
        tray->AddTreats(kSamplerTreats);
        item = tray;
    }
    return item;
}

/// The box of the pixels the item draws, relative to its position.
Rect DrawnBox(Item& item)
{
    constexpr int kReach = 200;
    MemoryImage canvas;
    canvas.Create(2 * kReach, 2 * kReach);
    item.SetXY(float(kReach), float(kReach));
    {
        Graphics g(&canvas);
        item.Draw(g);
    }
    const uint32_t* bits = canvas.GetBits();
    int left = 2 * kReach, top = 2 * kReach, right = -1, bottom = -1;
    for (int y = 0; y < 2 * kReach; ++y)
        for (int x = 0; x < 2 * kReach; ++x)
            if ((bits[size_t(y) * size_t(2 * kReach) + size_t(x)] >> 24) != 0) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    return right < 0 ? Rect() : Rect(left - kReach, top - kReach, right - left, bottom - top);
}

} // namespace

ItemChooseButton::ItemChooseButton(int id, ButtonListener* listener)
    : DialogButton(nullptr, id, listener), mInkMedium(MakeInkFont(FONT_MEDIUM)), mInkSmall(MakeInkFont(FONT_SMALL))
{
    mButtonImage = IMAGE_ITEM_BUTTON;
    if (Image* face = IMAGE_ITEM_BUTTON) {
        mNormalRect = face->GetCellRect(0);
        mOverRect = face->GetCellRect(1);
        mDownRect = face->GetCellRect(2);
        mItemArea = Rect(kFaceRim, kFaceRim, mNormalRect.mWidth - 2 * kFaceRim, mNormalRect.mHeight - 2 * kFaceRim);
    }
    mVisible = false;
    mClip = false; // the checkered frame reaches outside the button
}

ItemChooseButton::~ItemChooseButton() = default;

void ItemChooseButton::SetChoice(const ItemChoice* choice)
{
    mDisplayItem.Reset();
    mChoice = choice;
    if (!choice)
        return;
    mDisplayItem = MakeDisplayItem(*choice);
    if (mDisplayItem) {
        mDisplayItem->InitEffects();
        PlaceDisplayItem();
    }
    if (IsSmallScreen())
        MeasureFontLevel();
}

Font* ItemChooseButton::LevelFont(int level, int& lineSpacing)
{
    lineSpacing = level == 3 ? 24 : level == 2 ? 22 : -1;
    return level == 3 ? FONT_LABEL : level == 2 ? FONT_LABEL_SMALL : FONT_MEDIUM;
}

void ItemChooseButton::MeasureFontLevel()
{
    mFontLevel = 1;
    if (!mChoice)
        return;
    const int width = mWidth - kTextMargin;
    for (int level = 3; level >= 2; --level) {
        int spacing = -1;
        Font* font = LevelFont(level, spacing);
        if (!font)
            continue;
        Graphics measure;
        measure.SetFont(font);
        const int height = measure.MeasureWrappedHeight(width, mChoice->mName, spacing) +
                           measure.MeasureWrappedHeight(width, mChoice->mDescription, spacing);
        if (kSmallTextTop + height < mHeight) {
            mFontLevel = level;
            return;
        }
    }
}

void ItemChooseButton::PlaceDisplayItem()
{
    if (!mDisplayItem || !mChoice)
        return;
    // What the dish draws, not its hit box nor its pictures' clear margins:
    // a group of dishes or a dish on a plate reaches past the box of its
    // main picture, and a cup's picture keeps room above it for steam.
    const Rect drawn = DrawnBox(*mDisplayItem);
    mSampleScale = 1.0f;
    if (drawn.mWidth > 0 && drawn.mHeight > 0)
        mSampleScale = std::min({1.0f, float(mItemArea.mWidth) / float(drawn.mWidth),
                                 float(mItemArea.mHeight) / float(drawn.mHeight)});
    // Centred in the frame, scaled about its centre when it is larger.
    const FPoint centre = SampleCentre();
    mDisplayItem->SetXY(centre.mX - (float(drawn.mX) + float(drawn.mWidth) / 2.0f),
                        centre.mY - (float(drawn.mY) + float(drawn.mHeight) / 2.0f));
}

FPoint ItemChooseButton::SampleCentre() const
{
    const int dx = mChoice ? mChoice->mSampleDX : 0, dy = mChoice ? mChoice->mSampleDY : 0;
    return FPoint(float(mItemArea.mX + dx) + float(mItemArea.mWidth) / 2.0f,
                  float(mItemArea.mY + dy) + float(mItemArea.mHeight) / 2.0f);
}

void ItemChooseButton::StartFade(bool fadeIn)
{
    mFadeIn = fadeIn;
    mFadeTick = 1;
    if (fadeIn)
        SetVisible(true);
}

void ItemChooseButton::Update()
{
    DialogButton::Update();
    if (mDisplayItem)
        mDisplayItem->Update();
    if (mFadeTick > 0 && ++mFadeTick >= mFadeTicks) {
        mFadeTick = 0;
        if (!mFadeIn)
            SetVisible(false);
    }
    if (gRebuildScreens && mDisplayItem)
        PlaceDisplayItem();
    if (gRebuildScreens && IsSmallScreen())
        MeasureFontLevel();
}

int ItemChooseButton::GetIdleUpdates()
{
    // The dish steps with every update but marks nothing: it is seen when
    // the button is drawn for another reason, and the updates a sleeping
    // loop skips run when it wakes, so sleeping changes nothing seen.
    return mFadeTick > 0 || gRebuildScreens ? 0 : DialogButton::GetIdleUpdates();
}

void ItemChooseButton::Resize(int x, int y, int w, int h)
{
    DialogButton::Resize(x, y, w, h);
    PlaceDisplayItem();
}

int ItemChooseButton::FadeAlpha() const
{
    if (mFadeTick <= 0)
        return 255;
    const int alpha = mFadeTick * 255 / mFadeTicks;
    return mFadeIn ? alpha : 255 - alpha;
}

void ItemChooseButton::Draw(Graphics* g)
{
    const int alpha = FadeAlpha();
    if (alpha <= 0)
        return;
    g->PushState();
    if (alpha < 255) {
        g->SetColor(Color(255, 255, 255, alpha));
        g->SetTintImages(true);
    }
    DrawFace(g, alpha);
    g->PopState();
}

void ItemChooseButton::DrawFace(Graphics* g, int alpha)
{
    Image* frame = IsSmallScreen() ? (mHighlight > 0 ? IMAGE_SS_CHECKERBOX1_OVER : IMAGE_SS_CHECKERBOX1)
                                   : (mHighlight > 0 ? IMAGE_CHECKERBOX1_OVER : IMAGE_CHECKERBOX1);
    if (frame)
        g->DrawImageTiledBoxInsets(
            Rect(-kFrameOutset, -kFrameOutset, mWidth + 2 * kFrameOutset, mHeight + 2 * kFrameOutset), frame, kBoxLeft,
            kBoxRight, kBoxTop, kBoxBottom);
    const bool hovered = mHighlight > 0 || (mHighlight == 0 && mHovered);
    if (Image* face = mButtonImage)
        g->DrawImage(face, 0, 0, hovered ? mOverRect : mNormalRect);
    const int shift = mHovered && mPressed ? 2 : 0;
    g->Translate(shift, shift);
    if (mDisplayItem) {
        g->PushState();
        if (mChoice && mChoice->mClipSample)
            g->IntersectClip(mItemArea.mX, mItemArea.mY, mItemArea.mWidth, mItemArea.mHeight);
        if (mSampleScale < 1.0f) {
            const FPoint centre = SampleCentre();
            g->PushScaleAbout(mSampleScale, mSampleScale, centre.mX, centre.mY);
        }
        mDisplayItem->Draw(*g);
        g->PopState();
    }
    DrawUpgradePicture(g);
    DrawTexts(g, alpha);
}

void ItemChooseButton::DrawUpgradePicture(Graphics* g)
{
    const int kind = mChoice ? mChoice->mUpgrade : 0;
    if (kind != kRobotUpgrade && (kind < kHelperUpgrade || kind > kLastPowerupUpgrade))
        return;
    g->PushState();
    g->IntersectClip(mItemArea.mX, mItemArea.mY, mItemArea.mWidth, mItemArea.mHeight);
    const int centreX = mItemArea.mX + mItemArea.mWidth / 2;
    const int centreY = mItemArea.mY + mItemArea.mHeight / 2;
    if (kind >= kFirstPowerupUpgrade) {
        if (Image* picture = PowerupPicture(kind)) {
            const Rect cell = picture->GetCellRect((mUpdateCount / 4) % std::max(1, picture->GetCellCount()));
            g->DrawImage(picture, centreX - cell.mWidth / 2, centreY - cell.mHeight / 2, cell);
        }
    } else if (Image* robot = IMAGE_TOZZLEBOT_DORMANT) {
        const Rect cell = robot->GetCellRect(0);
        const int x = centreX - cell.mWidth / 2;
        int y = centreY - cell.mHeight / 2;
        if (kind == kHelperUpgrade) {
            if (Image* button = IMAGE_TOZZLEBOT_20_BUTTON) {
                const int ticks = mUpdateCount;
                const Rect buttonCell = button->GetCellRect(ticks / 50 - (ticks / 100) * 2);
                g->DrawImage(button, centreX - buttonCell.mWidth / 2, y + cell.mHeight - 5, buttonCell);
            }
            y -= 10;
        }
        g->DrawImage(robot, x, y, cell);
    }
    g->PopState();
}

void ItemChooseButton::DrawTexts(Graphics* g, int alpha)
{
    const int width = mWidth - kTextMargin;
    if (IsSmallScreen()) {
        // One font for both texts, one after the other.
        int spacing = -1;
        Font* font = LevelFont(mFontLevel, spacing);
        if (!mChoice || !font)
            return;
        g->SetFont(font);
        g->SetColor(Color(kNameColor, alpha));
        const int nameHeight = g->DrawStringWrapped(Rect(kTextX, kSmallTextTop, width, 0), mChoice->mName, spacing);
        g->SetColor(Color(kTextColor, alpha));
        g->DrawStringWrapped(Rect(kTextX, kSmallTextTop + nameHeight, width, 0), mChoice->mDescription, spacing);
        return;
    }
    if (!mChoice || !mInkMedium || !mInkSmall)
        return;
    g->SetFont(mInkMedium.get());
    g->SetColor(Color(kNameColor, alpha));
    const int nameHeight = g->DrawStringWrapped(Rect(kTextX, kTextTop, width, 0), mChoice->mName);
    g->SetFont(mInkSmall.get());
    g->SetColor(Color(kTextColor, alpha));
    g->DrawStringWrapped(Rect(kTextX, kTextTop + nameHeight + 6, width, 0), mChoice->mDescription);
}

} // namespace Kova
