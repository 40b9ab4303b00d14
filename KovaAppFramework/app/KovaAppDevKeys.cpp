// Developer keys (switched on with Ctrl+Alt+D), the status overlay in the
// lower right corner and the image-memory list. None of it changes the game.

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/app/Profiler.h"
#include "KovaAppFramework/app/StatusOverlay.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/platform/KeyCode.h"
#include "KovaAppFramework/platform/Platform.h"
#include "KovaAppFramework/render/NativeDisplay.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "OruLib/TextUtil.h"
#include "OruLib/Trace.h"

namespace Kova {

namespace {
// Turns debug keys into changes of profiling, 3D settings, stepping and the overlay, and writes
// the image-memory list. HandleDebugKey reads the held modifiers and hands two of the keys to
// helpers that choose an action from them. The application holds the overlay's visibility and
// mode, while a StatusOverlay created on first use holds its timers, counters and images.
// RefreshStatusOverlay renders text into image slots 0 and 1, and DrawStatusOverlay only places
// those images, so a new value appears only after a refresh.
constexpr int kOverlayModes = 4;
constexpr int kOverlayMargin = 10;
constexpr int kClockGap = 5;
constexpr int kMegabyte = 1048576;

/// Bytes as whole megabytes and hundredths, "%d . %02d".
DualString Megabytes(int64_t bytes)
{
    // Multiplying before dividing keeps the hundredths: 1572864 bytes give 150, printed as "1 .
    // 50". Anything below a hundredth is cut off, not rounded.
    int64_t hundredths = bytes * 100 / kMegabyte;
    return FormatText("%d . %02d", int(hundredths / 100), int(hundredths % 100));
}

/// One image of the memory list: its path, size and byte count.
struct ImageMemory {
    std::string mPath;
    int mWidth;
    int mHeight;
    // Serves as the sort key; the printed count is worked out again in WriteImageLines.
    int64_t mBytes;
};

void WriteImageLines(FILE* file, std::vector<ImageMemory>& images, int listedBytesPerPixel)
{
    // Puts the largest images first, reordering the caller's vector in place.
    std::sort(images.begin(), images.end(),
              [](const ImageMemory& a, const ImageMemory& b) { return a.mBytes > b.mBytes; });
    for (const ImageMemory& image : images) {
        // Uses the caller's factor instead of mBytes: a 100 by 50 image without a colour table
        // adds 20000 bytes to the totals but is listed with 15000.
        int listed = image.mWidth * image.mHeight * listedBytesPerPixel;
        std::fprintf(file, "%s\t%s\t\tdim=(%d %d)\n", image.mPath.c_str(), FormatThousandsNarrow(listed).c_str(),
                     image.mWidth, image.mHeight);
    }
}
} // namespace

// A false result does not mean that nothing happened: R, F2 and F3 act and still return false,
// while F8, F9 and F11 return true whatever the modifiers.
bool KovaAppBase::HandleDebugKey(int key)
{
    const WidgetManager& wm = *mWidgetManager;
    bool shift = wm.mKeyDown[KEY_SHIFT];
    bool ctrl = wm.mKeyDown[KEY_CONTROL];
    bool alt = wm.mKeyDown[KEY_MENU];
    switch (key) {
    case 'R':
        if (alt)
            ClearKeyState();
        return false;
    case KEY_F1 + 1:
        // The first press starts a measurement and the next one ends it and shows the report.
        if (Profiler::IsActive()) {
            Profiler::Finish();
            MsgBox(Profiler::GetReport(), "Perf Results", 0);
        } else {
            Profiler::Reset(false);
        }
        ResetFrameTiming(false);
        return false;
    case KEY_F1 + 2:
        TraceClose();
        mWidgetManager->MarkTreeDirty();
        // Shift or Ctrl shows the overlay even if it was hidden; without them the key toggles it.
        // Shift also steps the mode, with 3 wrapping to 0, and Ctrl flips which memory figure mode
        // 2 shows.
        SetShowOverlay(shift || ctrl || !mShowOverlay, shift ? (mOverlayMode + 1) % kOverlayModes : mOverlayMode,
                       ctrl ? !mOverlayMemorySinceNow : mOverlayMemorySinceNow);
        return false;
    case KEY_F1 + 7:
        HandleDebug3DKey(shift, ctrl, alt);
        return true;
    case KEY_F1 + 8:
        HandleDebugStepKey(shift, ctrl, alt);
        return true;
    case KEY_F1 + 10:
        if (ctrl && shift) [[maybe_unused]]
            bool written = DumpPaletteMemory();
        return true;
    default:
        return false;
    }
}

void KovaAppBase::HandleDebug3DKey(bool shift, bool ctrl, bool alt)
{
    // Plain and Ctrl+F8 drive platform hooks that do nothing on this platform.
    if (alt) {
        HandleDebugInterfaceKey(shift, ctrl);
    } else if (shift && !ctrl) {
        Toggle3D();
    }
}

void KovaAppBase::Toggle3D()
{
    // Without OpenGL in the video driver a 3D set-up could only fail.
    if (!mDisplay || !mDisplay->Is3DSupported())
        return;
    // Taken before the switch, because the branch, the Set3D argument and the message all depend
    // on the old state.
    bool is3D = Is3D();
    if (is3D)
        mDisplay->mAlways3D = false;
    else
        mDisplay->MarkAlways3D();
    Set3D(!is3D, true);
    if (mStepMode != 0)
        Redraw(false);
    MsgBox(FormatText("3D-Mode: %s", is3D ? "OFF" : "ON"), "Mode Switch", 0);
}

void KovaAppBase::HandleDebugInterfaceKey(bool shift, bool ctrl)
{
    X3DInterfaceImpl* iface = mDisplay ? mDisplay->Get3DInterface() : nullptr;
    // The combination is tested before the single modifiers, which would otherwise catch it. It
    // also comes before the null test because it changes a global and works without a 3D
    // interface.
    if (ctrl && shift) {
        gNonPow2Textures = !gNonPow2Textures;
        MsgBox(FormatText("NonPow2: %s", gNonPow2Textures ? "on" : "off"), "Message", 0);
        FreeAllDerivedImageData();
    } else if (!iface) {
        return;
    } else if (ctrl) {
        iface->mPreventLag = !iface->mPreventLag;
        MsgBox(FormatText("Prevent Lag: %s", iface->mPreventLag ? "on" : "off"), "Prevent Lag", 0);
    } else if (shift) {
        // The message reads the field back after the setter, so it reports the state the interface
        // ended up in.
        iface->SetSharedTextures(!iface->mSharedTextures);
        MsgBox(FormatText("SharedTextures: %s", iface->mSharedTextures ? "on" : "off"), "SharedTextures", 0);
    } else {
        iface->mDrawPrimAccum = !iface->mDrawPrimAccum;
        MsgBox(FormatText("DrawPrimAccum: %s", iface->mDrawPrimAccum ? "on" : "off"), "DrawPrimAccum", 0);
    }
}

int KovaAppBase::GetOverlayDrawCount()
{
    X3DInterfaceImpl* iface = mDisplay ? mDisplay->Get3DInterface() : nullptr;
    // Without a 3D interface the count is 0, so overlay mode 3 shows "P: 0".
    return iface ? iface->mDrawCalls : 0;
}

void KovaAppBase::HandleDebugStepKey(bool shift, bool ctrl, bool alt)
{
    bool plain = !shift && !ctrl && !alt;
    // In a demo, Shift or a plain press controls playback; Ctrl or Alt alone still reaches the
    // branches below.
    if (mPlayingDemo && (mShiftDown || plain)) {
        if (!mShiftDown && mPaused) {
            // A plain press while paused advances one update: at update 500 the target becomes
            // 501. If the demo is running, the same press only pauses it.
            mFastForwardToUpdateNum = mUpdateCount + 1;
            mFastForwardStep = true;
        } else {
            mPaused = mShiftDown ? !mPaused : true;
            ResetFrameTiming(false);
        }
    } else if (ctrl) {
        // Any speed other than a quarter goes to a quarter first. The exact comparison works
        // because 0.25 has an exact binary form.
        mUpdateMultiplier = mUpdateMultiplier == 0.25 ? 1.0 : 0.25;
    } else if (shift) {
        mStepMode = 0;
        ResetFrameTiming(false);
    } else if (alt) {
        Redraw(true);
    } else {
        mStepMode = 1;
    }
}

StatusOverlay& KovaAppBase::Overlay()
{
    if (!mStatusOverlay)
        mStatusOverlay = std::make_unique<StatusOverlay>();
    return *mStatusOverlay;
}

void KovaAppBase::SetShowOverlay(bool on, int mode, bool memorySinceNow)
{
    mShowOverlay = on;
    // A mode outside 0 to 3 falls back to 0.
    mOverlayMode = mode >= 0 && mode < kOverlayModes ? mode : 0;
    mOverlayMemorySinceNow = memorySinceNow;
    if (on)
        Overlay().Restart(mPlatform->GetTicks());
}

Font* KovaAppBase::SetOverlayFont(const Font& font)
{
    return Overlay().SetFont(font);
}

Font* KovaAppBase::GetOverlayFont()
{
    return Overlay().GetFont(*mPlatform);
}

Image* KovaAppBase::GetOverlayImage(int index)
{
    // Does not create the overlay, unlike Overlay(), so callers must expect null before its first
    // use as well as for other indexes.
    return mStatusOverlay && (index == 0 || index == 1) ? mStatusOverlay->GetImage(index) : nullptr;
}

void KovaAppBase::RefreshStatusOverlay()
{
    // A demo keeps the refresh going with the overlay hidden, since the clock is updated at the
    // end of this method.
    if ((!mShowOverlay && !mPlayingDemo) || !GetOverlayFont())
        return;
    StatusOverlay& overlay = Overlay();
    uint32_t now = mPlatform->GetTicks();
    // The unsigned difference survives a wrap of the tick counter: from 4294967000 to 704 is still
    // 1000 ms.
    bool secondPassed = now - overlay.mTimerStart >= 1000 || overlay.mFirstMeasurement;
    if (mShowOverlay && mOverlayMode == 0) {
        ++overlay.mFrames;
        if (secondPassed) {
            uint32_t elapsed = now - overlay.mTimerStart;
            // Rounds to the nearest whole rate: 60 frames in 1005 ms give 59.7, shown as 60. The
            // first measurement has no full interval behind it and shows 0, and the zero test
            // prevents a division by zero.
            overlay.mRate = overlay.mFirstMeasurement || elapsed == 0 ? 0
                                                                      : int(overlay.mFrames * 1000.0 / elapsed + 0.5);
            overlay.mTimerStart = now;
            overlay.mFrames = 0;
            overlay.mFirstMeasurement = false;
            overlay.DrawText(0, FormatText("FPS: %d", overlay.mRate));
        }
    } else if (mShowOverlay && mOverlayMode == 1) {
        PlatformPoint mouse = mPlatform->GetMousePosition();
        overlay.DrawText(0, FormatText("%d,%d", mouse.mX, mouse.mY));
    } else if (mShowOverlay && mOverlayMode == 2 && secondPassed) {
        overlay.mTimerStart = now;
        overlay.mFirstMeasurement = false;
        ImageRegistry& images = ImageRegistry::Get();
        overlay.DrawText(1, Megabytes(images.mTrackedMemory));
        int64_t first = mOverlayMemorySinceNow ? images.GetMemoryUsedBetween(mUpdateCount, INT_MAX)
                                               : images.GetHost().GetPlatformMemoryLimit();
        overlay.DrawText(0, Megabytes(first));
    } else if (mShowOverlay && mOverlayMode == 3) {
        overlay.DrawText(0, FormatText("P: %d", GetOverlayDrawCount()));
    }
    // Runs last, so during a demo a due clock replaces the memory text that mode 2 puts in slot 1.
    RefreshDemoClock(overlay, now);
}

void KovaAppBase::RefreshDemoClock(StatusOverlay& overlay, uint32_t now)
{
    // The interval follows the playback speed: at a multiplier of 0.25 the clock is redrawn every
    // 4000 ms, the real time one demo second takes.
    if (!mPlayingDemo || (now - overlay.mLastClockRefresh) < 1000 / mUpdateMultiplier)
        return;
    overlay.mLastClockRefresh = now;
    // Widened to 64 bits before multiplying, and held at 0 once the demo passes its length. With
    // 9000 updates left at 10 ms each, 90 seconds remain, shown as 00:01:30.
    int64_t seconds = int64_t(std::max(mDemoLength - mUpdateCount, 0)) * mFrameTime / 1000;
    overlay.DrawText(1, FormatText("%02d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60)));
}

void KovaAppBase::DrawStatusOverlay(Graphics& g)
{
    Image* first = GetOverlayImage(0);
    if (!first)
        return;
    mPlatform->BeginOverlayDraw();
    Image* surface = g.mDestImage;
    int right = surface->mWidth - kOverlayMargin;
    // Slot 0 sits in the corner and anchors slot 1 above it. On a surface 600 high, an image 20
    // high starts at 570, and a clock 20 high starts at 545.
    int firstTop = surface->mHeight - kOverlayMargin - first->mHeight;
    g.DrawImage(first, right - first->mWidth, firstTop);
    Image* second = GetOverlayImage(1);
    // Slot 1 can still hold an image from an earlier mode or demo, so its existence alone is not
    // enough to draw it.
    if (!second || (!mPlayingDemo && !(mShowOverlay && mOverlayMode == 2)))
        return;
    int gap = mPlayingDemo ? kClockGap : 0;
    g.DrawImage(second, right - second->mWidth, firstTop - gap - second->mHeight);
}

bool KovaAppBase::DumpPaletteMemory()
{
    std::vector<ImageMemory> palettised;
    std::vector<ImageMemory> direct;
    int64_t palBytes = 0;
    int64_t directBytes = 0;
    {
        ImageRegistry& registry = ImageRegistry::Get();
        // Held only while the set is walked. Paths and sizes are copied, so the slower file
        // writing needs no lock.
        std::lock_guard<std::recursive_mutex> lock(registry.mMutex);
        for (MemoryImage* image : registry.mMemoryImageSet) {
            bool hasTable = image->mColorTable != nullptr;
            int64_t bytes = int64_t(image->mWidth) * image->mHeight * (hasTable ? 1 : 4);
            (hasTable ? palBytes : directBytes) += bytes;
            (hasTable ? palettised : direct).push_back({image->mFilePath, image->mWidth, image->mHeight, bytes});
        }
    }
    FILE* file = std::fopen("_pal.txt", "w");
    if (!file)
        return false;
    const std::string rule(58, '-');
    std::fprintf(file, "Pal Mem: %s\n", FormatThousandsNarrow(int32_t(palBytes)).c_str());
    std::fprintf(file, "Not Pal Mem: %s\n", FormatThousandsNarrow(int32_t(directBytes)).c_str());
    std::fprintf(file, "Total Mem: %s\n\n", FormatThousandsNarrow(int32_t(palBytes + directBytes)).c_str());
    std::fprintf(file, "%s\n\n", rule.c_str());
    WriteImageLines(file, direct, 3);
    std::fprintf(file, "%s\n", rule.c_str());
    std::fprintf(file, "--------------------Already palletted---------------------\n");
    std::fprintf(file, "%s\n\n", rule.c_str());
    WriteImageLines(file, palettised, 1);
    // Closing flushes buffered output, so a write that fails only at this point still makes the
    // result false.
    return std::fclose(file) == 0;
}

} // namespace Kova
