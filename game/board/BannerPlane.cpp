/*
 * Runs the banner stunt as a chain of particles, each adding its successor to the manager as it
 * ends and passing the text on. An outgoing TBExit ends by adding a TBPlane, and the plane ends by
 * adding a returning TBExit, which tells the tutorial that the show is over. Both successors start
 * at age -20, and Update does nothing until the age reaches 0, which leaves a short pause between
 * the acts. The tip meter is looked up through the board on each update, and without one the
 * robot's flights are skipped while the chain still runs to its end.
 */
#include "game/board/BannerPlane.h"

#include "game/board/Board.h"
#include "game/board/KitchenStations.h"
#include "game/board/ParticleMgr.h"
#include "game/board/TutorialMgr2.h"
#include "game/items/SpecialItems.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/audio/SoundManager.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "OruLib/TextUtil.h"
#include "OruLib/Tween.h"

#include <algorithm>

namespace Kova {

namespace {

// A missing image counts as 0 wide. With no wave image, no tile falls inside a wave and the banner
// is drawn without gaps.
int WidthOf(Image* image) { return image ? image->GetWidth() : 0; }

// Where the waves of the left end start, relative to the banner's left edge.
constexpr float kWaveStartLeft = -20.0f;

} // namespace

// Cel 0 is held below x 24 and above 623, cel 5 from 74 to 573. The two 50-pixel stretches between
// them step through the cels, so the head turns gradually on both sides.
int PilotHeadCel(int planeX)
{
    if (planeX + 26 < 50)
        return 0;
    if (planeX <= 73)
        return TweenInt(planeX - 24, 0, 5, 50);
    if (planeX <= 573)
        return 5;
    if (planeX <= 623)
        return TweenInt(planeX - 574, 5, 0, 50);
    return 0;
}

// --- TBPlane ---

TBPlane::TBPlane(Board* board, const std::string& text) : Particle(PARTICLE_NONE), mBoard(board)
{
    mText = text;
    Font* font = FONT_MEDIUM;
    // DrawBanner adds 64 to this length, so the middle part ends up 32 pixels wider than the text:
    // a text 300 wide gives 268 here and a middle of 332.
    mBannerLength = (font ? font->StringWidth(DualString(text.c_str())) : 0) - 32;
    mWaveImage = IMAGE_TBP_BANNER_WAVE;
    mWaveWidth = WidthOf(mWaveImage);
    mLifetime = 0;
}

TBPlane::~TBPlane() { ReleaseEngine(); }

// Clearing the pointer makes a second call harmless: Update calls this at the end of the flight
// and the destructor calls it again.
void TBPlane::ReleaseEngine()
{
    if (mEngineSound)
        mEngineSound->Release();
    mEngineSound = nullptr;
}

void TBPlane::SetPaused(bool paused)
{
    if (!mEngineSound)
        return;
    if (paused)
        mEngineSound->Stop(false);
    else
        mEngineSound->Play(true, false);
}

bool TBPlane::Update(ParticleMgr& manager)
{
    if (++mAge < 0)
        return true;
    // The flag limits this to one attempt, at the first update of age 0 or more, even when no
    // sound instance could be had.
    if (!mEngineStarted) {
        mEngineStarted = true;
        if (!mEngineSound && gKovaApp && gKovaApp->mSoundManager)
            mEngineSound = gKovaApp->mSoundManager->GetSoundInstance(SOUND_AIRPLANE);
        if (mEngineSound)
            mEngineSound->Play(true, false);
    }
    MoveWaves(0, kWaveStartLeft, 40.0f, 2.5f);
    // The limit lies exactly one wave width past the start, so a wave here is dropped before a
    // second one is due, and the right end carries at most one at a time.
    MoveWaves(1, static_cast<float>(mBannerLength - mWaveWidth + 100), static_cast<float>(mBannerLength + 100), 2.4f);
    // Follows the banner's far end, and the flight ends by this value, not by mLifetime. Under 50
    // the engine fades with it, so 25 gives half volume; at 0 or less the plane is done.
    const int tail = mBannerLength + mPlaneX + 241;
    mPlaneX -= 2;
    if (tail >= 50)
        return true;
    if (mEngineSound)
        mEngineSound->SetVolume(static_cast<double>(tail) / 50.0);
    if (tail > 0)
        return true;
    ReleaseEngine();
    RefHandle<TBExit> back(new TBExit(mBoard, mText, false));
    back->mAge = -20;
    manager.AddParticle(back.Get());
    return false;
}

// Waves enter at the front and all move at the same speed, so positions grow from front to back
// and the oldest wave is last. A new one enters once the newest has moved more than a wave's width
// from the start.
void TBPlane::MoveWaves(int list, float start, float limit, float speed)
{
    std::deque<float>& waves = mWaves[list];
    if (waves.empty() || waves.front() - start > static_cast<float>(mWaveWidth)) {
        RandomNext(); // drawn and discarded, as the play has always done
        waves.push_front(start);
    }
    for (float& position : waves)
        position += speed;
    // Because the list is sorted, everything from the first wave past the limit onwards can go at
    // once.
    const auto beyond = std::find_if(waves.begin(), waves.end(), [limit](float p) { return p > limit; });
    waves.erase(beyond, waves.end());
}

void TBPlane::Draw(Graphics& g)
{
    g.PushState();
    DrawBanner(g, mPlaneX, mPlaneY);
    DrawPlane(g, mPlaneX, mPlaneY);
    g.PopState();
}

// The banner: middle tiles with gaps where the waves pass, the waves, both
// ends (lifted by the wave that passes them), the rope and the text.
void TBPlane::DrawBanner(Graphics& g, int px, int py)
{
    Image* left = IMAGE_TBP_BANNER_LEFT;
    Image* mid = IMAGE_TBP_BANNER_MID;
    Image* right = IMAGE_TBP_BANNER_RIGHT;
    if (!left || !mid || !right)
        return;
    const int bx = px + 111, y = py + 13;
    const int midX = bx + left->GetWidth();
    const int end = midX + mBannerLength + 64;
    const Rect savedClip = g.mClip;
    g.IntersectClip(px + 139, -10000, end + right->GetWidth() - (px + 139), 20000);
    // Wave positions count from the banner's left edge, so bx turns them into screen positions.
    // Only a tile's left edge is tested, and a tile is either left out whole or drawn.
    auto inWave = [this, bx](int x) {
        for (const auto& list : mWaves)
            for (float p : list)
                if (x >= static_cast<int>(bx + p) && x < static_cast<int>(bx + p) + mWaveWidth)
                    return true;
        return false;
    };
    // At least 1, or an image of no width would keep the loop below from advancing.
    const int tile = std::max(1, mid->GetWidth());
    for (int x = midX; x < end; x += tile) {
        if (inWave(x))
            continue;
        // The last tile is cut to end where the right end begins.
        g.DrawImage(mid, x, y, Rect(0, 0, std::min(tile, end - x), mid->GetHeight()));
    }
    for (const auto& list : mWaves)
        for (float p : list)
            if (mWaveImage)
                g.DrawImage(mWaveImage, static_cast<int>(bx + p), py + 10);
    const int half = mWaveWidth / 2;
    // Each end is lifted by the wave passing it and drawn around that wave;
    // once the wave is half through, the end's own wave piece shows.
    const float firstLeft = mWaves[0].empty() ? kWaveStartLeft : mWaves[0].back();
    const int travelledLeft = static_cast<int>(firstLeft - kWaveStartLeft);
    // The lift goes from 0 to 3 pixels up at half a wave's width of travel and back to 0 after the
    // second half.
    const int bumpLeft = TweenInt2(travelledLeft, 0, -3, 0, half, half);
    DrawEndAroundWave(g, left, bx, y + bumpLeft, mWaves[0].empty() ? nullptr : &firstLeft, bx);
    if (IMAGE_TBP_BANNER_WAVE_LEFT && travelledLeft > half)
        g.DrawImage(IMAGE_TBP_BANNER_WAVE_LEFT, bx + 28, y + bumpLeft);
    const float startRight = static_cast<float>(mBannerLength - mWaveWidth + 100);
    const float lastRight = mWaves[1].empty() ? startRight : mWaves[1].back();
    const int travelled = static_cast<int>(lastRight - startRight);
    const int bumpRight = TweenInt2(travelled, 0, -3, 0, half, half);
    DrawEndAroundWave(g, right, end, y + bumpRight, mWaves[1].empty() ? nullptr : &lastRight, bx);
    if (IMAGE_TBP_BANNER_WAVE_RIGHT && travelled > half)
        g.DrawImage(IMAGE_TBP_BANNER_WAVE_RIGHT, end + 7, y + bumpRight);
    g.SetClip(savedClip);
    // The rope: the part of the left end left of the clip.
    g.IntersectClip(bx, -10000, px + 139 - bx, 20000);
    // Drawn at y without the lift, so the rope stays level while the end beside it rises.
    g.DrawImage(left, bx, y);
    g.SetClip(savedClip);
    if (Font* font = FONT_MEDIUM) {
        g.SetFont(font);
        g.SetColor(Color(0, 0, 0));
        g.DrawString(DualString(mText.c_str()), px + 171, py + font->GetAscent() + 15);
    }
}

void TBPlane::DrawEndAroundWave(Graphics& g, Image* end, int x, int y, const float* wave, int bx)
{
    const int waveX = wave ? static_cast<int>(bx + *wave) : 0;
    if (!wave || waveX >= x + end->GetWidth() || waveX + mWaveWidth <= x) {
        g.DrawImage(end, x, y);
        return;
    }
    // Left of the wave, then right of it.
    const Rect savedClip = g.mClip;
    // IntersectClip can only narrow the clip, so the saved one has to be restored before the other
    // side is set.
    g.IntersectClip(x, -10000, waveX - x, 20000);
    g.DrawImage(end, x, y);
    g.SetClip(savedClip);
    g.IntersectClip(waveX + mWaveWidth, -10000, x + end->GetWidth() - (waveX + mWaveWidth), 20000);
    g.DrawImage(end, x, y);
    g.SetClip(savedClip);
}

void TBPlane::DrawPlane(Graphics& g, int px, int py)
{
    if (IMAGE_TBP_PLANE)
        g.DrawImage(IMAGE_TBP_PLANE, px, py);
    // Each of the three propeller cels lasts five updates: age 12 shows cel 2, and age 15 is back
    // at cel 0.
    if (IMAGE_TBP_PROP)
        g.DrawImageCell(IMAGE_TBP_PROP, px, py - 2, (mAge / 5) % 3);
    if (IMAGE_TBP_HEAD)
        g.DrawImageCell(IMAGE_TBP_HEAD, px + 26, py - 12, PilotHeadCel(px));
}

// --- TBExit ---

TBExit::TBExit(Board* board, const std::string& text, bool outgoing)
    : Particle(PARTICLE_NONE), mBoard(board), mOutgoing(outgoing), mRobot(new RobotItem())
{
    mText = text;
    mLifetime = 20;
    TipMeter* meter = board ? board->mTipMeter.Get() : nullptr;
    if (!meter)
        return;
    // Cleared only once a meter is found. While it stays true no flight path is set, and Update
    // goes straight to Arrive at age 0.
    mNoMeter = false;
    const FPoint home = meter->GetRobotHome();
    if (outgoing) {
        mFromX = home.mX;
        mToX = 850;
        mLifetime = 30;
    } else {
        mFromX = -50;
        mToX = home.mX;
        mLifetime = 10;
    }
    mFromY = mToY = home.mY;
    static_cast<RobotItem*>(mRobot.Get())->SetAngle(0);
    mRobot->SetXY(mFromX, mFromY);
}

TBExit::~TBExit() = default;

bool TBExit::Update(ParticleMgr& manager)
{
    if (++mAge < 0)
        return true;
    TipMeter* meter = mNoMeter || !mBoard ? nullptr : mBoard->mTipMeter.Get();
    if (mOutgoing && meter && !meter->IsRobotReady()) {
        if (meter->GetFill() < 1.0f) {
            PlayGameSound(SOUND_TOZZLEBOT_BEEP);
            meter->FillUp(true);
        }
        // Holding the age at 0 makes the next update count to 1, so the take-off step below is not
        // missed once the robot is ready. Draw also shows nothing at age 0, so the flying robot
        // does not appear early.
        mAge = 0;
        return true;
    }
    if (mAge >= mLifetime || mNoMeter) {
        Arrive(manager);
        return false;
    }
    if (mAge == 1) {
        PlayGameSound(SOUND_TOZZLEBOT_FLY_CD3);
        if (mOutgoing && meter)
            meter->SetRobotShown(false);
    }
    // Linear flight: leaving from x 400 for 850 over 30 updates, the robot is at 625 at age 15.
    // The end point itself is not set here, as Arrive takes over at that age.
    const float f = static_cast<float>(mAge) / static_cast<float>(mLifetime);
    mRobot->SetXY(mFromX + (mToX - mFromX) * f, mFromY + (mToY - mFromY) * f);
    return true;
}

void TBExit::Arrive(ParticleMgr& manager)
{
    if (mOutgoing) {
        RefHandle<TBPlane> plane(new TBPlane(mBoard, mText));
        plane->mAge = -20;
        manager.AddParticle(plane.Get());
        return;
    }
    TipMeter* meter = mBoard ? mBoard->mTipMeter.Get() : nullptr;
    if (meter) {
        meter->SetRobotShown(true);
        // The two counts are equal when, for example, StartStations filled the meter at the
        // level's start with the whole queue noted; the robot is then not recalled.
        if (mBoard->mCustomersLeftNoted != mBoard->mCustomerCount && meter->GetFill() >= 1.0f)
            meter->RecallRobot();
    }
    // Told even without a meter, so a tutorial waiting for the robot's return still hears of it.
    if (TutorialMgr2* tutorial = GetTutorialMgr())
        tutorial->OnRobotExit();
}

void TBExit::Draw(Graphics& g)
{
    if (mAge >= 1)
        mRobot->Draw(g);
}

} // namespace Kova
