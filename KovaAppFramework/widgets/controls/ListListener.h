#pragma once
// Listener of a list widget's clicks, hover, selection and owner-drawn lines.

#include "OruLib/DualString.h"

namespace Kova {

class Graphics;

/// Receives a list's events by its id; every operation has an empty default.
class ListListener {
public:
    virtual ~ListListener() = default;
    /// A line was clicked (the manager's click count) or tapped (1, or 2 for a double tap).
    virtual void LineClicked(int /*id*/, int /*line*/, int /*clickCount*/) {}
    /// The list left the widget manager.
    virtual void PopupClosed(int /*id*/) {}
    /// Draws one line of an owner-drawn list.
    virtual void DrawCustomLine(Graphics* /*g*/, int /*id*/, int /*line*/, int /*y*/, DualString& /*text*/, int /*x*/,
                                int /*textY*/)
    {
    }
    virtual void HoverLineChanged(int /*id*/, int /*oldLine*/, int /*newLine*/) {}
    virtual void SelectionChanged(int /*id*/) {}
};

} // namespace Kova
