#pragma once
// Listener of dialog buttons; the application is every dialog's default one.

namespace Kova {

/// Dialog button ids shared by dialogs and their listeners.
enum DialogButtonId : int {
    DIALOG_BUTTON_YES = 1000,  ///< yes / ok
    DIALOG_BUTTON_NO = 1001,   ///< no / cancel
    DIALOG_BUTTON_THIRD = 1002
};

/// Receives the presses and activations of a dialog's buttons.
class DialogListener {
public:
    virtual ~DialogListener() = default;
    virtual void DialogButtonDown(int /*dialogId*/, int /*buttonId*/) {}
    virtual void DialogButtonActivated(int /*dialogId*/, int /*buttonId*/) {}
};

} // namespace Kova
