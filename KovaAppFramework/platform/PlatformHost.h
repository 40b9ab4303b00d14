#pragma once
// What the platform needs of the application: its names and window flags,
// somewhere to post input, the screen-mode and redraw calls, and notices
// around the display's creation. The application implements it in
// app/AppHosts.* and installs it for its lifetime, so nothing in platform/
// includes the application; with none installed an inert host answers.

#include <memory>
#include <string>

#include "KovaAppFramework/platform/DisplayHost.h"
#include "KovaAppFramework/platform/Platform.h"
#include "OruLib/DualString.h"

namespace Kova {

class NativeDisplay;

/// The application's side of the platform. Every call has an inert default.
class PlatformHost {
public:
    virtual ~PlatformHost() = default;

    /// The window title.
    virtual DualString GetTitle() const { return {}; }
    /// The company and product names, which name the user-data folder.
    virtual std::string GetCompanyName() const { return {}; }
    virtual std::string GetProductName() const { return {}; }
    /// The application's settings key (empty: no settings).
    virtual std::string GetRegistryKey() const { return {}; }
    /// The 3D choice when no setting makes one.
    virtual bool DefaultIs3D() const { return false; }
    /// True while the display draws in 3D.
    virtual bool Is3D() const { return false; }

    /// The screen mode asked for: windowed rather than full screen.
    virtual bool IsWindowed() const { return true; }
    virtual void SetWindowed(bool /*windowed*/) {}
    /// The screen mode the display is made in now.
    virtual bool IsWindowedActive() const { return true; }
    virtual void SetWindowedActive(bool /*windowed*/) {}
    /// Notes the windowed flag the display is being created with.
    virtual void SetDisplayWindowed(bool /*windowed*/) {}
    /// True when the back buffers are not kept, so an expose repaints everything.
    virtual bool IsRedrawAll() const { return false; }
    virtual void SetRedrawAll(bool /*redrawAll*/) {}
    /// True when the user may resize the window.
    virtual bool IsResizable() const { return false; }
    /// The window's preferred position; x is -1 when there is none.
    virtual PlatformPoint GetPreferredPosition() const { return {-1, -1}; }
    virtual void SetPreferredPosition(PlatformPoint /*position*/) {}
    /// The size the application area is shown at.
    virtual PlatformSize GetViewSize() { return {}; }
    /// Fits the application to a window size the user chose.
    virtual void ApplyWindowSize(int /*width*/, int /*height*/, bool /*force*/) {}
    /// The thread the application's loop runs on.
    virtual int GetMainThreadId() const { return 0; }
    /// True while a Ctrl key is held (a left click then counts as a right click).
    virtual bool IsCtrlDown() const { return false; }

    /// Notes whether the window has the keyboard focus.
    virtual void SetWindowFocused(bool /*focused*/) {}
    /// Notes that a mouse is present, so pointers are tracked for hovering.
    virtual void SetMousePresent() {}
    /// Queues one input or window message (an AppMessageType).
    virtual void PostAppMessage(int /*type*/, int /*param*/, int /*x*/, int /*y*/) {}
    /// True once the application shuts down.
    virtual bool IsShutdown() const { return false; }
    virtual void Shutdown() {}
    /// Switches between windowed and full screen, keeping the 3D choice.
    virtual void SwitchScreenMode(bool /*windowed*/) {}
    virtual void SetScreenMode(bool /*windowed*/, bool /*is3D*/, bool /*force*/) {}
    /// Draws a frame now.
    virtual void Redraw(bool /*forceAll*/) {}
    /// Marks every widget dirty and draws a frame.
    virtual void RedrawEverything() {}
    /// Lets input through again after a pop-up left full screen.
    virtual void UnblockPopupInput() {}

    /// The display's view of the application; null when there is none.
    virtual std::unique_ptr<DisplayHost> CreateDisplayHost() { return nullptr; }
    /// Tells the application which display it has now (null: none).
    virtual void SetDisplay(NativeDisplay* /*display*/) {}
    /// True while the application has a display.
    virtual bool HasDisplay() const { return false; }
    /// True when the display shows the desktop's own resolution.
    virtual bool DisplayUsesDesktopResolution() const { return false; }
    /// Before the display is (re)created: images let go of what it holds.
    virtual void DisplayChanging() {}
    /// The refresh rate of the display just set up (kept for demos).
    virtual void RecordDisplayMode(int /*refreshRate*/) {}
    /// After the display was (re)created: images come back and the widgets
    /// draw onto its screen image.
    virtual void DisplayCreated() {}

    /// Outcomes of the social-network calls.
    virtual void SocialLoginFailed() {}
    virtual void SocialLoggedOut() {}
    virtual void SocialRequestDone(bool /*success*/) {}
};

/// Installs the application's host (null: the inert one again).
void SetPlatformHost(PlatformHost* host);
/// The installed host, or the inert one.
[[nodiscard]] PlatformHost& GetPlatformHost();

} // namespace Kova
