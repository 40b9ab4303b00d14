// The play area drawn each frame: the cached room with its live strip of
// clouds, the stations and the customers in three passes, the effects, the
// HUD of the level's mode, the menu button, the tutorial's bubble, the held
// item, the red warning border and the overlays; and the cursor.

#include "game/board/Board.h"

#include "game/app/BuildSwitches.h"
#include "game/app/DrawUtils.h"
#include "game/app/GameGlobals.h"
#include "game/app/MyApp.h"
#include "game/app/NumberFormats.h"
#include "game/app/TozzleProfile.h"
#include "game/board/BoardHost.h"
#include "game/board/Customer.h"
#include "game/board/CustomerAnim.h"
#include "game/board/FloatingText.h"
#include "game/board/ParticleMgr.h"
#include "game/board/Station.h"
#include "game/board/TutorialMgr2.h"
#include "game/screens/InkFont.h"
#include "game/items/Item.h"
#include "game/levels/LevelSettings.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Transform.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/controls/ButtonWidget.h"
#include "OruLib/TextUtil.h"

#include <cmath>
#include <numbers>

namespace Kova {

namespace {

constexpr int kCloudStripHeight = 80;
constexpr int kHeldCursor = 11;
constexpr uint32_t kHudColor = 0x454442;
// The words on the plaque itself ("Goal", "Level", "Round") sit on the
// mode's colour, red, blue or green: white letters in a dark rim read on
// every one of them, where the dark grey of the numbers in their pale wells
// would not.
constexpr uint32_t kHudLabelColor = 0xFFFFFF;

enum RoomSlot
{
    ROOM_PICTURE = 0,
    ROOM_CLOUD1 = 1,
    ROOM_CLOUD2 = 2,
};

void DrawRight(Graphics& g, const DualString& text, int rightX, int y) { DrawStringRightAligned(g, text, rightX, y); }

// The plaque's words: the language's small font, or in Latin scripts the
// tiny font, whose dark rim carries white letters on any plaque colour.
Font* LabelFont()
{
    Font* language = gLanguageFont.load();
    return language == FONT_NANO && FONT_TINY ? FONT_TINY : language;
}

// Draws a HUD label in a font when the font exists.
enum class Align
{
    Left,
    Centre,
    Right,
};

void DrawLabel(Graphics& g, Font* font, int index, int x, int y, Align align)
{
    if (!font)
        return;
    g.SetFont(font);
    g.SetColor(Color(kHudLabelColor));
    if (align == Align::Centre)
        DrawStringCentered(g, GameStrings::Get(index), x, y);
    else if (align == Align::Right)
        DrawRight(g, GameStrings::Get(index), x, y);
    else
        g.DrawString(GameStrings::Get(index), x, y);
}

DualString Number(int value) { return FormatText("%d", value); }

} // namespace

// --- The cached background ---

void Board::BuildBackground()
{
    gShadowColor = Color(mSettings->mShadowColor);
    LoadRoomImage(gRoomImages[ROOM_PICTURE], mSettings->mRoomImage);
    LoadRoomImage(gRoomImages[ROOM_CLOUD1], mSettings->mCloudImage1);
    LoadRoomImage(gRoomImages[ROOM_CLOUD2], mSettings->mCloudImage2);
    Graphics g(mBackground.get());
    if (g.BeginRenderToImage(true)) {
        // The first texture piece is bound already: draw it, then each further one.
        do
            DrawBackground(g, false);
        while (g.NextRenderPiece());
    } else {
        DrawBackground(g, false);
    }
    if (mApp)
        mApp->ResetFrameTiming(false);
}

void Board::DrawBackground(Graphics& g, bool skipBlinking)
{
    if (Image* room = gRoomImages[ROOM_PICTURE]) {
        g.DrawImage(room, 0, 0);
    } else {
        g.SetColor(Color(0, 0, 0));
        g.FillRect(0, 0, 800, 600);
    }
    if (mSettings->mSpecialDraw != 0)
        DrawSpecialLayers(g);
    if (gHasIceCreamTank) {
        Graphics tank(g);
        tank.Translate(gIceCreamTankX, gIceCreamTankY);
        if (IMAGE_ICECREAM_TANK_SHADOW)
            DrawShadowImage(tank, IMAGE_ICECREAM_TANK_SHADOW, 758, 52, 0);
        if (IMAGE_ICECREAM_TANK)
            tank.DrawImage(IMAGE_ICECREAM_TANK, 674, 0);
    }
    for (const auto& target : mTargets)
        if (!skipBlinking || !target->mBlinkAtLevelStart)
            target->DrawBack(g);
}

void Board::DrawSpecialLayers(Graphics& g)
{
    Image* cloud1 = gRoomImages[ROOM_CLOUD1];
    Image* cloud2 = gRoomImages[ROOM_CLOUD2];
    if (mSettings->mSpecialDraw == 1) {
        DrawCloudStrip(g, cloud1, 0.1f, 720);
        DrawCloudStrip(g, cloud2, 0.15f, 50);
    } else if (mSettings->mSpecialDraw == 2 && cloud1 && cloud2) {
        // A window: its cloud drifts behind the frame.
        const int frameX = mWidth - cloud1->GetWidth();
        {
            Graphics window(g);
            window.IntersectClip(frameX, 0, cloud1->GetWidth(), cloud1->GetHeight());
            DrawBobbingCloud(window, cloud2, 0.06f, 720, 15);
            DrawBobbingCloud(window, cloud2, 0.08f, 50, 30);
        }
        g.DrawImage(cloud1, frameX, 0);
    }
}

bool Board::AreCloudsMoving() const
{
    const TozzleProfile* profile = GetProfile();
    return !IsLowDetailBuild() && !(profile && profile->mStillBackground);
}

float Board::GetCloudClock() const { return AreCloudsMoving() ? static_cast<float>(gLevelTick) : 0.0f; }

void Board::DrawBobbingCloud(Graphics& g, Image* image, float speed, float offset, float y)
{
    if (!image)
        return;
    const float d = std::fmod(offset + speed * GetCloudClock(), static_cast<float>(image->GetWidth() + 800));
    g.DrawImageFloat(image, 800.0f - d, std::sin(0.2f * d) * 0.5f + y);
}

void Board::DrawCloudStrip(Graphics& g, Image* image, float speed, float offset)
{
    if (!image)
        return;
    const float x = 800.0f - std::fmod(offset + speed * GetCloudClock(), static_cast<float>(image->GetWidth() + 800));
    // Software drawing keeps whole pixels: a fractional cloud would be resampled every frame.
    if (g.mHardware)
        g.DrawImageFloat(image, x, 0.0f);
    else
        g.DrawImage(image, static_cast<int>(x), 0);
}

// --- The frame ---

void Board::Draw(Graphics* g)
{
    DrawFrameBackground(*g);
    DrawStationsAndCustomers(*g);
    DrawEffects(*g);
    DrawHud(*g);
    DrawMenuButton(*g);
    mTutorial->Draw(*g);
    if (mHeld && !IsMouseOverMenuButton())
        mHeld->Draw(*g);
    DrawRedBorder(*g);
    DrawOverlays(*g);
}

void Board::DrawFrameBackground(Graphics& g)
{
    Image* cloud1 = gRoomImages[ROOM_CLOUD1];
    if (gNewMachine && IsLevelStartBlinkOn()) {
        DrawBackground(g, true);
    } else if (cloud1 && AreCloudsMoving()) {
        const int h = mSettings->mSpecialDraw == 2 ? cloud1->GetHeight() : kCloudStripHeight;
        {
            Graphics top(g);
            top.IntersectClip(0, 0, mWidth, h);
            DrawBackground(top, false);
        }
        Graphics rest(g);
        rest.IntersectClip(0, h, mWidth, mHeight - h);
        if (mBackground)
            rest.DrawImage(mBackground.get(), 0, 0);
    } else if (mBackground) {
        g.DrawImage(mBackground.get(), 0, 0);
    }
}

void Board::DrawStationsAndCustomers(Graphics& g)
{
    mFlyingStations.clear();
    for (const auto& target : mTargets) {
        if (target->mMachineType == 1)
            break;
        target->DrawStation(g);
        if (target->HasFlyingItems())
            mFlyingStations.push_back(target.Get());
    }
    // Every bubble over every body, every meter over every bubble.
    for (CustomerSlot& slot : mSlots)
        slot.Draw(g);
    for (CustomerSlot& slot : mSlots)
        slot.DrawCustomerBubble(g);
    for (CustomerSlot& slot : mSlots)
        slot.DrawCustomerMeter(g);
    for (Station* station : mFlyingStations)
        station->DrawFlyingItems(g);
}

void Board::DrawEffects(Graphics& g)
{
    mParticles->Draw(g);
    mFloatingTexts->Draw(g);
}

void Board::DrawMenuButton(Graphics& g)
{
    auto* button = dynamic_cast<ButtonWidget*>(mMenuButton);
    if (!button || !button->mVisible)
        return;
    // The button draws only here, under the tutorial bubble and the held item.
    button->mNoDraw = false;
    DrawWidgetTranslated(g, *button);
    button->mNoDraw = true;
}

bool Board::IsMouseOverMenuButton() const
{
    if (!mMenuButton || !mMenuButton->mVisible)
        return false;
    const Widget& b = *mMenuButton;
    return mMouseX >= b.mX && mMouseX < b.mX + b.mWidth && mMouseY >= b.mY && mMouseY < b.mY + b.mHeight;
}

int Board::GetRedBorderAlpha() const
{
    if (mFlashTimer < 1 || mFlashTimer > 59 || HasOpenDialog())
        return -1;
    const double phase = mFlashTimer * 2.0 * std::numbers::pi / 30.0 - std::numbers::pi;
    return static_cast<int>((std::cos(phase) + 1.0) * 0.5 * 255.0);
}

void Board::DrawRedBorder(Graphics& g)
{
    const int alpha = GetRedBorderAlpha();
    if (alpha < 0)
        return;
    g.SetColor(Color(255, 0, 0, alpha));
    for (int i = 0; i < 10; ++i)
        g.DrawRect(i, i, mWidth - 1 - 2 * i, mHeight - 1 - 2 * i);
}

void Board::DrawOverlays(Graphics& g)
{
    if ((mPaused || !IsAppActive()) && !HasOpenDialog()) {
        g.SetColor(Color(0, 0, 0, 128));
        g.FillRect(0, 0, mWidth, mHeight);
        if (IMAGE_PAUSED)
            g.DrawImage(IMAGE_PAUSED, (mWidth - IMAGE_PAUSED->GetWidth()) / 2, 180);
        return;
    }
    if (mGoalZoomTimer <= 0 || !IMAGE_GOAL)
        return;
    const int t = mGoalZoomTimer;
    const float scale = t < 20 ? t / 20.0f : t <= 80 ? 1.0f : (100 - t) / 20.0f;
    Transform2D transform;
    transform.Scale(scale, scale);
    g.DrawImageTransformFloat(IMAGE_GOAL, transform, 400.0f, 200.0f);
}

// --- The HUD ---

void Board::DrawHud(Graphics& g)
{
    switch (GetLevelMode()) {
    case LEVEL_MODE_CHALLENGE:
        DrawChallengeHud(g);
        break;
    case LEVEL_MODE_RELAX:
        DrawRelaxHud(g);
        break;
    default:
        DrawAdventureHud(g);
        break;
    }
}

bool Board::DrawHudFrame(Graphics& g, Image* left, Image* right)
{
    if (left)
        g.DrawImage(left, 0, 0);
    if (right)
        g.DrawImage(right, mWidth - right->GetWidth(), 0);
    Font* numbers = HudNumberFont();
    if (!numbers)
        return false;
    g.SetFont(numbers);
    g.SetColor(Color(kHudColor));
    return true;
}

Font* Board::HudNumberFont()
{
    // Dark digits in the font's own black rim close up their holes ("0", "6",
    // "8"): a white rim keeps them open on the pale wells.
    if (FONT_SMALL != mHudInkSource) {
        mHudInk = MakeInkFont(FONT_SMALL);
        mHudInkSource = FONT_SMALL;
    }
    return mHudInk ? mHudInk.get() : FONT_SMALL;
}

void Board::DrawAdventureHud(Graphics& g)
{
    if (!DrawHudFrame(g, IMAGE_INTERFACE_NORMAL_LEFT, IMAGE_INTERFACE_NORMAL_RIGHT))
        return; // no font: the texts wait for it
    DrawRight(g, FormatMoney(mShownMoney, false), 75, 17);
    DrawRight(g, Number(GuestsStillToCome()), 124, 17);
    DrawRight(g, Number(mSettings->mLevelIndex + mLevelNumberOffset + 1), 727, 17);
    DrawGoalBar(g);
    DrawLabel(g, LabelFont(), StringId::kHudGoal, GameStrings::GetInt(StringId::kHudGoal, "rx", 0), 36, Align::Right);
    DrawLabel(g, LabelFont(), StringId::kHudLevel, 674, 17, Align::Centre);
    DrawLabel(g, LabelFont(), StringId::kHudGuests, 132, 17, Align::Left);
    DrawLabel(g, FONT_MEDIUM, StringId::kHudMoneyIcon, 21, 17, Align::Centre);
}

int Board::GetGoalBarWidth(int barWidth) const
{
    if (mShownMoney >= mGoalMoney)
        return barWidth;
    if (mShownMoney <= 0 || mGoalMoney <= 0)
        return 0;
    // 64-bit: a large goal times the bar's width overflows 32 bits.
    return static_cast<int>(static_cast<int64_t>(mShownMoney) * barWidth / mGoalMoney);
}

void Board::DrawGoalBar(Graphics& g)
{
    Image* bar = IMAGE_INTERFACE_PROGRESS_BAR;
    const int barWidth = bar ? bar->GetWidth() : 0;
    const int fill = GetGoalBarWidth(barWidth);
    if (bar && fill > 0)
        g.DrawImage(bar, 31, 26, Rect(0, 0, fill, bar->GetHeight()));
    const bool reached = mShownMoney >= mGoalMoney;
    if (reached && mGoalZoomTimer > 0 && (mGoalZoomTimer / 20) % 2 == 1)
        return; // blinks while the goal picture zooms
    const DualString text = reached ? GameStrings::Get(StringId::kHudGoalReached) : FormatMoney(mGoalMoney, true);
    Font* font = HudNumberFont();
    g.SetFont(font);
    g.SetColor(Color(kHudColor));
    g.DrawString(text, 31 + (barWidth - font->StringWidth(text)) / 2, 38);
}

void Board::DrawChallengeHud(Graphics& g)
{
    if (!DrawHudFrame(g, IMAGE_INTERFACE_CHALLENGE_LEFT, IMAGE_INTERFACE_CHALLENGE_RIGHT))
        return; // no font: the texts wait for it
    DrawRight(g, FormatMoney(mShownMoney, false), 78, 17);
    DrawRight(g, FormatText("%d:%02d", mRoundTimer / 6000, (mRoundTimer / 100) % 60), 70, 38);
    DrawRight(g, Number(mRound + 1), 732, 17);
    DrawLabel(g, LabelFont(), StringId::kHudRound, 682, 18, Align::Centre);
    DrawLabel(g, FONT_MEDIUM, StringId::kHudMoneyIcon, 9, 17, Align::Centre);
}

void Board::DrawRelaxHud(Graphics& g)
{
    if (!DrawHudFrame(g, IMAGE_INTERFACE_RELAX_LEFT, IMAGE_INTERFACE_RELAX_RIGHT))
        return; // no font: the texts wait for it
    DrawRight(g, FormatMoney(mShownMoney, false), 68, 17);
    DrawRight(g, FormatThousands(20 - mRoundServed), 48, 38);
    DrawRight(g, FormatThousands(mRound + 1), 727, 17);
    DrawLabel(g, FONT_MEDIUM, StringId::kHudRelaxIcon, 20, 16, Align::Right);
    DrawLabel(g, LabelFont(), StringId::kHudRound, 650, 18, Align::Centre);
    // The count left in the round reads as a bare number without its word.
    DrawLabel(g, LabelFont(), StringId::kHudGuests, 56, 38, Align::Left);
}

// --- The cursor ---

int Board::ChooseCursor() const
{
    if (!IsAppActive() || mPaused || HasOpenDialog() || !mRunning)
        return CURSOR_POINTER;
    if (mHeld)
        return kHeldCursor;
    return mHoverClickable ? CURSOR_HAND : CURSOR_POINTER;
}

void Board::UpdateCursor()
{
    if (!mHovered)
        return;
    const int cursor = ChooseCursor();
    if (cursor != CURSOR_POINTER && mApp)
        mApp->SetCursor(cursor);
    else if (cursor == CURSOR_POINTER && mHost)
        mHost->ResetBoardCursor();
}

} // namespace Kova
