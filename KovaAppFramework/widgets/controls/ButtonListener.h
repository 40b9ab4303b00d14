#pragma once
// Listener of button events, mixed into screens, dialogs and the application.

namespace Kova {

/// Receives a button's events by its numeric id; every operation has an empty default.
class ButtonListener {
public:
    virtual ~ButtonListener() = default;
    /// Default target of the two-argument form.
    virtual void ButtonDown(int /*id*/) {}
    /// The button was pressed (and on every auto-repeat).
    virtual void ButtonDown(int id, int /*clickCount*/) { ButtonDown(id); }
    /// The press was released over the button.
    virtual void ButtonActivated(int /*id*/) {}
    /// Every update while the button is held with the pointer over it.
    virtual void ButtonHeld(int /*id*/) {}
    virtual void ButtonHoverEnter(int /*id*/) {}
    virtual void ButtonHoverLeave(int /*id*/) {}
    virtual void ButtonHoverMove(int /*id*/, int /*x*/, int /*y*/) {}
};

} // namespace Kova
