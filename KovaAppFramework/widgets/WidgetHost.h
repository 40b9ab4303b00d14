#pragma once
// What the widgets need of the application: the cursor, sounds, the dialog
// list, key and touch interception, draw hooks, the on-screen keyboard and
// clipboard, frame timing and the screen size. The application installs its
// host for its lifetime, so the widget code never sees the application class.
// Without one, every operation does nothing and answers "no".

#include <list>
#include <string>

#include "OruLib/DualString.h"

namespace Kova {

class Dialog;
class DialogListener;
class Graphics;
class Widget;
class WidgetManager;
struct AppEvent;

class WidgetHost {
public:
    virtual ~WidgetHost() = default;

    // --- Screen and input state ---
    /// The application's logical size.
    [[nodiscard]] virtual int GetWidth() const { return 0; }
    [[nodiscard]] virtual int GetHeight() const { return 0; }
    /// True while the application has the input focus.
    [[nodiscard]] virtual bool HasFocus() const { return false; }
    /// True while drawing goes through the 3D interface.
    [[nodiscard]] virtual bool Is3D() const { return false; }
    /// The modifier keys as the application last saw them.
    [[nodiscard]] virtual bool IsShiftDown() const { return false; }
    [[nodiscard]] virtual bool IsCtrlDown() const { return false; }
    /// True when the developer keys are on.
    [[nodiscard]] virtual bool DebugKeysEnabled() const { return false; }
    /// The application's widget manager; null without an application.
    [[nodiscard]] virtual WidgetManager* GetWidgetManager() { return nullptr; }

    // --- Feedback ---
    /// Selects a built-in cursor (CursorNumber).
    virtual void SetCursor(int /*number*/) {}
    /// Plays a sound sample by id.
    virtual void PlaySample(int /*id*/) {}
    /// Shows or hides the on-screen keyboard with the text being edited;
    /// the platform may fill in keyboardData (the requesting field's own word).
    virtual void ShowKeyboard(bool /*show*/, const DualString& /*text*/, int* /*keyboardData*/) {}
    virtual void SetClipboardText(const DualString& /*text*/) {}
    [[nodiscard]] virtual DualString GetClipboardText() { return {}; }

    // --- The application's first look at input, and its events ---
    /// True when the application took the key (the widgets then ignore it).
    virtual bool InterceptKey(int /*keyCode*/, int /*character*/, bool /*isDown*/) { return false; }
    /// True when the application took the touch.
    virtual bool InterceptTouch(int /*type*/, int /*index*/, int /*x*/, int /*y*/) { return false; }
    /// Sends an application-wide event to every widget.
    virtual void HandleAppEvent(int /*code*/, AppEvent* /*event*/) {}
    /// Queues a widget for deletion once no running loop level can be inside it;
    /// false when nothing took it (no application): the caller still owns it.
    virtual bool SafeDeleteWidget(Widget* /*widget*/) { return false; }

    // --- Drawing and timing ---
    /// Called around the drawing of the top-level widgets.
    virtual void BeginDrawHook(Graphics* /*g*/) {}
    virtual void EndDrawHook(Graphics* /*g*/) {}
    /// Restarts frame timing after slow work; relax lets updates catch up gently.
    virtual void ResetFrameTiming(bool /*relax*/) {}
    /// How far behind (ms) a relaxed restart may let the updates fall.
    virtual void SetRelaxBacklog(int /*milliseconds*/) {}
    /// Runs one step of the main loop inside a modal loop; false when the loop must end.
    virtual bool StepMainLoop() { return false; }

    // --- Settings values (names under the application's settings key) ---
    [[nodiscard]] virtual bool ReadRegistryText(const std::string& /*name*/, DualString& /*text*/) { return false; }
    virtual void WriteRegistryText(const std::string& /*name*/, const DualString& /*text*/) {}

    // --- Dialogs ---
    /// The listener a new dialog reports to until its owner sets another.
    [[nodiscard]] virtual DialogListener* GetDialogListener() { return nullptr; }
    /// Open dialogs, the newest at the back.
    [[nodiscard]] virtual const std::list<Dialog*>& GetDialogList();
    [[nodiscard]] virtual Dialog* GetDialog(int /*id*/) { return nullptr; }
    [[nodiscard]] virtual int GetDialogCount() { return 0; }
    /// Makes a dialog without showing it.
    virtual Dialog* NewDialog(int id, bool modal, const DualString& title, const DualString& lines,
                              const DualString& footer, int buttonMode);
    /// Makes and shows a dialog.
    virtual Dialog* DoDialog(int id, bool modal, const DualString& title, const DualString& lines,
                             const DualString& footer, int buttonMode);
    /// Shows a dialog under the given id, or its own.
    virtual void AddDialog(int /*id*/, Dialog* /*dialog*/) {}
    virtual void AddDialog(Dialog* /*dialog*/) {}
    /// Closes a dialog; the widget is taken off the screen and deleted as asked.
    virtual bool KillDialog(int /*id*/, bool /*removeWidget*/, bool /*deleteWidget*/) { return false; }
    virtual bool KillDialog(int /*id*/) { return false; }
};

/// Installs the application's host (not owned); null removes it.
void SetWidgetHost(WidgetHost* host);
/// The installed host, or an inert one when no application is running.
[[nodiscard]] WidgetHost& GetWidgetHost();

} // namespace Kova
