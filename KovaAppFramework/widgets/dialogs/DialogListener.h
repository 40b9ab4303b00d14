#pragma once
// Listener of dialog buttons; the application is every dialog's default one.

namespace Kova {

/// Dialog button ids shared by dialogs and their listeners.
enum DialogButtonId : int {
    DialogButtonYes = 1000, ///< yes, ok or the footer button
    DialogButtonNo = 1001,  ///< no / cancel
    DialogButtonThird = 1002
};

/// Receives the presses and activations of a dialog's buttons.
class DialogListener {
public:
    virtual ~DialogListener() = default;
    /// A dialog button was pressed.
    virtual void DialogButtonDown(int /*dialogId*/, int /*buttonId*/) {}
    /// A dialog button was activated; the dialog's result is already set.
    virtual void DialogButtonActivated(int /*dialogId*/, int /*buttonId*/) {}
};

} // namespace Kova
