/*
 * Runs the start-up screen as a chain of phases: a black delay, the configured pictures or logo
 * one after another, then the loading bar. Update advances the counters, and Draw picks the
 * matching phase from mStartDelay and mSplashFrames. When AdvanceSplash finds no further picture
 * it starts the music and leaves mSplashFrames at 0, which selects the loading phase. That phase
 * starts the loading thread if needed, waits until the application has handled its end, counts a
 * short fade and calls LoadingFinished.
 */
#include "game/app/LoadingScreen.h"

#include "game/app/MyApp.h"
#include "game/levels/LevelTextUtil.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/imagelib/DecodeAhead.h"
#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"
#include "KovaAppFramework/render/NativeDisplay.h"
#include "KovaAppFramework/platform/Platform.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/resources/ResourceManager.h"
#include "OruLib/Tween.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace Kova {

namespace {

/// Fade length of a partner picture, in updates.
constexpr int kFadeFrames = 30;
/// Where the bar stands once it has slid in, and its fill.
constexpr int kBarX = 252;
constexpr int kBarY = 444;
constexpr int kFillOffsetX = 16;
constexpr int kFillY = 461;
constexpr int kFillWidth = 275;
constexpr int kTextY = 439;

/// The mouse cursor is shown once per program, when the first delay ends.
bool gCursorShown = false;

int Clamp255(int value)
{
    return std::clamp(value, 0, 255);
}

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

/// The maker's animated logo in place of a picture; the whole name must match.
bool IsLogoName(const std::string& name)
{
    return name.size() == 6 && strcasecmp(name.c_str(), "_kelvo") == 0;
}

} // namespace

LoadingScreen::LoadingScreen(MyApp* app) : mApp(app)
{
    mApp->mAutoStartLoadingThread = false;
    mApp->mYieldToLoader = false;
    mStartDelay = mApp->GetInteger("FSDelay", 150);
    // The delay is kept only in full screen on a display that does not use the desktop resolution.
    if (mApp->mIsWindowed || !mApp->mDisplay || mApp->mDisplay->UsesDesktopResolution())
        mStartDelay = 0;
    AdvanceSplash();
    mDrawPriority = 1;
    mApp->ResetFrameTiming(false);
}

LoadingScreen::~LoadingScreen()
{
    RemoveAllChildren(false, false);
    mPartnerImage.reset();
    mBackgroundCache.reset();
    if (mApp->mResourceManager)
        mApp->mResourceManager->DeleteResources("LoadingScreen");
}

void LoadingScreen::ParsePartnerImage(const std::string& text, std::string& name, int& frames)
{
    // "a.jpg,120" gives a.jpg and 120 updates. Without a comma substr takes the whole text, and
    // the length falls back to 200, as it does for a zero, negative or non-numeric count.
    size_t comma = text.find(',');
    name = text.substr(0, comma);
    frames = comma == std::string::npos ? 0 : std::atoi(text.c_str() + comma + 1);
    if (frames <= 0)
        frames = kDefaultSplashFrames;
    // The logo name skips the file check because it is never opened as a file. A rejected name
    // keeps its length, so LoadNextSplash loads nothing and DrawPartnerImage shows black for that
    // time.
    if (!IsLogoName(name) && !IsSafeDataFileName(name))
        name.clear();
}

bool LoadingScreen::LoadNextSplash()
{
    mPartnerImage.reset();
    // Stays 0 unless another entry is found, which is how running out of pictures leads Update and
    // Draw into the loading phase.
    mSplashFrames = 0;
    mSplashCount = 0;
    mIsLogo = false;
    // Raised before the key is built, so the first key is PartnerImage1. The numbers must be
    // consecutive, since the first missing one ends the series.
    ++mSplashIndex;
    char key[32];
    std::snprintf(key, sizeof(key), "PartnerImage%d", mSplashIndex);
    std::string text = mApp->GetNarrowString(key, "");
    if (text.empty())
        return false;
    std::string name;
    ParsePartnerImage(text, name, mSplashFrames);
    if (IsLogoName(name)) {
        mIsLogo = true;
    } else if (!name.empty()) {
        // The picture may be a loose file next to the pak.
        ImageLoaderPakOnly = false;
        ImageRequest request("properties/" + name, true);
        mPartnerImage.reset(mApp->GetImage(request));
        // The flag lives outside this class, so it goes back to pak-only straight after this one
        // load.
        ImageLoaderPakOnly = true;
    }
    MarkDirty();
    mApp->ResetFrameTiming(false);
    return true;
}

bool LoadingScreen::AdvanceSplash()
{
    if (LoadNextSplash())
        return true;
    // The constructor also comes through here, so with no picture configured the music starts at
    // once, even if the start delay is still to run.
    if (mApp->mLoadingMusic)
        mApp->PlayLoadingMusic();
    else
        mApp->PlayNextSong();
    return false;
}

bool LoadingScreen::LoadingThreadDone() const
{
    // The end of loading as the main loop handled it, not the thread's own
    // flag: a demo replays that moment at the recorded update, so the
    // hand-over happens at the same update in the recording and the playback.
    return mApp->mLoadingThreadStarted && mApp->mLoaded;
}

void LoadingScreen::Update()
{
    Widget::Update();
    if (!mDecodeWidened) {
        // The first picture is on screen: the pictures still to decode may
        // take every spare core now.
        mDecodeWidened = true;
        DecodeAhead::Widen(DecodeAhead::DefaultThreads());
    }
    // The first picture is already loaded by now, but its own count stands still until the delay
    // is over, so none of its fade is lost.
    if (mStartDelay > 0) {
        --mStartDelay;
        return;
    }
    if (!gCursorShown) {
        gCursorShown = true;
        mApp->mPlatform->ShowCursor(true);
    }
    if (mSplashFrames > 0) {
        ++mSplashCount;
        if (mIsLogo)
            UpdateLogo();
        else
            UpdatePartnerImage();
        // The order of the tests matters: the picture must have run its length, then AdvanceSplash
        // must find no successor, and only then does a finished load hand over directly, without
        // showing the bar. If loading is not finished, the next update enters the loading phase.
        if (mSplashCount >= mSplashFrames && !AdvanceSplash() && LoadingThreadDone())
            mApp->LoadingFinished();
        return;
    }
    UpdateLoading();
}

void LoadingScreen::UpdateLoading()
{
    ++mLoadCount;
    // By this update DrawLoading has completed its fade-in and the slide of the bar. A thread that
    // is already running is left alone.
    if (mLoadCount == kThreadStartUpdate && !mApp->mLoadingThreadStarted) {
        mApp->mYieldToLoader = true;
        mApp->StartLoadingThread();
    }
    // The update that sees the end of loading sets the count to 1, and the hand-over follows at
    // 11. DrawLoading has faded the bar out by 10, so the final redraw shows only the background.
    // The count keeps rising afterwards, so this hand-over is not repeated.
    if (mDoneCount > 0) {
        ++mDoneCount;
        if (mDoneCount == kHandOverUpdates + 1) {
            mApp->Redraw(false);
            mApp->LoadingFinished();
        }
    } else if (LoadingThreadDone()) {
        mDoneCount = 1;
    }
    MarkDirty();
}

void LoadingScreen::UpdateLogo()
{
    if (mSplashCount == 1)
        mApp->mYieldToLoader = false;
    MarkDirty();
    if (mSplashCount == 10 || mSplashCount == 40)
        mApp->PlaySample(SOUND_RIGHTCLICK_COMPLETE);
    // At this update DrawLogo has the person fully dropped and starts the bounce and the tilt, so
    // the sound marks the landing.
    if (mSplashCount == 60)
        mApp->PlaySample(SOUND_KELVO_BOING);
}

void LoadingScreen::UpdatePartnerImage()
{
    // Between the fades the picture stands still, so nothing is redrawn and a loader still at work
    // may be given the time. With 200 updates this covers 36 to 169; a length of 66 or less has no
    // such stretch.
    if (mSplashCount >= 36 && mSplashCount < mSplashFrames - kFadeFrames) {
        if (!LoadingThreadDone())
            mApp->mYieldToLoader = true;
        return;
    }
    mApp->mYieldToLoader = false;
    MarkDirty();
}

void LoadingScreen::Draw(Graphics* g)
{
    if (mStartDelay > 0) {
        g->SetColor(Color(0, 0, 0));
        g->FillRect(0, 0, mWidth, mHeight);
    } else if (mSplashFrames > 0) {
        if (mIsLogo)
            DrawLogo(g);
        else
            DrawPartnerImage(g);
    } else {
        DrawLoading(g);
    }
}

void LoadingScreen::DrawPartnerImage(Graphics* g)
{
    if (!mPartnerImage) {
        g->SetColor(Color(0, 0, 0));
        g->FillRect(0, 0, mWidth, mHeight);
        return;
    }
    int alpha = 255;
    if (mSplashCount < kFadeFrames)
        alpha = Clamp255(mSplashCount * 255 / kFadeFrames);
    else if (mSplashCount > mSplashFrames - kFadeFrames)
        alpha = Clamp255((mSplashFrames - mSplashCount) * 255 / kFadeFrames);
    if (alpha > 0)
        g->DrawImage(mPartnerImage.get(), 0, 0);
    // The picture is drawn opaque and the fade is a black veil over it: update 15 gives alpha 127,
    // so a veil of 128.
    if (alpha != 255) {
        g->SetColor(Color(0, 0, 0, 255 - alpha));
        g->FillRect(0, 0, mWidth, mHeight);
    }
}

void LoadingScreen::DrawLogo(Graphics* g)
{
    int c = mSplashCount;
    int f = mSplashFrames;
    int grey = c < 30 ? c * 255 / 30 : 255;
    // The background darkens over the last 20 updates: with a length of 200 the grey is 242 at
    // update 180 and 0 at 199.
    if (c >= f - 20)
        grey = std::max(0, (f - c - 1) * 255 / 20);
    grey = Clamp255(grey);
    g->SetColor(Color(grey, grey, grey));
    g->FillRect(0, 0, mWidth, mHeight);

    Image* kelvo = IMAGE_LOADING_KELVO_KELVO;
    Image* games = IMAGE_LOADING_KELVO_GAMES;
    Image* person = IMAGE_LOADING_KELVO_PERSON;
    if (!kelvo || !games || !person)
        return;
    // Each value is the progress of one image's entrance, clamped so that the image waits at its
    // start and rests at its end. At update 40, m is 10/15, so the second image is two thirds of
    // the way from the right edge to x 394.
    float h = Clamp01(c / 15.0f);
    float m = Clamp01((c - 30) / 15.0f);
    float t = Clamp01((c - 50) / 10.0f);
    int u = TweenInt2(c - 60, 0, 25, 0, 8, 8);
    int v = TweenInt2(c - 60, 0, -20, 0, 10, 10);
    int alpha = 255;
    if (c >= f - 20) {
        // The images fade in half the time of the background: alpha is 255 at f - 20 and 0 at f -
        // 10, after which only the fill is drawn.
        alpha = (f - c - 10) * 255 / 10;
        if (alpha <= 0)
            return;
        alpha = Clamp255(alpha);
    }
    g->PushState();
    if (alpha < 255) {
        g->SetTintImages(true);
        g->SetColor(Color(255, 255, 255, alpha));
    }
    int kw = kelvo->GetWidth();
    int kh = kelvo->GetHeight();
    int ph = person->GetHeight();
    g->DrawImage(kelvo, static_cast<int>(h * 144 + (1 - h) * -kw), 186);
    int gx = static_cast<int>(m * 394 + (1 - m) * mWidth);
    int gy = 186 + kh - 5;
    if (v != 0)
        g->DrawImageRotated(games, gx, gy, v);
    else
        g->DrawImage(games, gx, gy);
    int py = static_cast<int>(u + (1 - t) * -ph + t * (186 + kh - ph - 6));
    g->DrawImage(person, kw + 144 - 10, py);
    g->PopState();
}

void LoadingScreen::DrawBackground(Graphics* g)
{
    if (IMAGE_MM_BACKGROUND)
        g->DrawImage(IMAGE_MM_BACKGROUND, 0, 0);
    g->SetColor(Color(0, 0, 0, 128));
    g->FillRect(0, 0, mWidth, mHeight);
}

void LoadingScreen::DrawLoading(Graphics* g)
{
    int n = mLoadCount;
    // Software drawing repaints the veiled background from one picture made once.
    if (g->mDestImage && !g->mDestImage->IsHardwareImage()) {
        // The cache keeps the background as it was at the first such draw; a later change of the
        // image does not reach it.
        if (!mBackgroundCache) {
            mBackgroundCache = std::make_unique<MemoryImage>();
            mBackgroundCache->Create(800, 600);
            Graphics cache(mBackgroundCache.get());
            DrawBackground(&cache);
        }
        g->DrawImage(mBackgroundCache.get(), 0, 0);
    } else
        DrawBackground(g);
    // The opening updates only lift a black veil: n = 10 still leaves a veil of 128.
    if (n < 20) {
        g->SetColor(Color(0, 0, 0, Clamp255(255 - n * 255 / 20)));
        g->FillRect(0, 0, mWidth, mHeight);
        return;
    }
    Image* bar = IMAGE_LOADING_LOADINGBAR;
    Image* fill = IMAGE_LOADING_LOADINGBAR_FILL;
    Font* font = FONT_TITLE;
    if (!bar || !font)
        return;
    const DualString& text = GameStrings::Get(StringId::kLoading);
    int tw = font->StringWidth(text);
    int textEnd = (bar->GetWidth() - tw) / 2 + kBarX;
    int barX = kBarX;
    int textX = textEnd;
    // The bar comes in from the right edge and the text from the left, both arriving at n = 40.
    if (n < 40) {
        barX = TweenInt(n - 20, mWidth, kBarX, 20);
        textX = TweenInt(n - 20, -tw, textEnd, 20);
    }
    int alpha = 255;
    if (mDoneCount > 0) {
        // Runs from 230 at a count of 1 down to 0 at 10.
        alpha = 255 - mDoneCount * 255 / kHandOverUpdates;
        if (alpha <= 0)
            return;
    }
    g->PushState();
    if (alpha < 255) {
        g->SetTintImages(true);
        g->SetColor(Color(255, 255, 255, alpha));
    }
    g->DrawImage(bar, barX, kBarY);
    double progress = std::clamp(mApp->GetLoadingProgress(), 0.0, 1.0);
    int fillWidth = static_cast<int>(progress * kFillWidth);
    if (fill && fillWidth > 0 && fill->GetWidth() > 0) {
        g->PushState();
        // The fill image is tiled and the clip cuts the last tile: progress 0.5 gives 137 pixels.
        // The inner state is popped before the text is drawn so that the text is not clipped too.
        // The width test above keeps the loop from running forever on a zero-width image.
        g->IntersectClip(barX + kFillOffsetX, kFillY, fillWidth, fill->GetHeight());
        for (int x = 0; x < fillWidth; x += fill->GetWidth())
            g->DrawImage(fill, barX + kFillOffsetX + x, kFillY);
        g->PopState();
    }
    g->SetFont(font);
    g->SetColor(Color(255, 255, 255, alpha));
    g->DrawString(text, textX, kTextY);
    g->PopState();
}

} // namespace Kova
