#pragma once
// Listener of an edit field: Enter, and filters for keys, characters and text.

#include <cstdint>

#include "OruLib/DualString.h"

namespace Kova {

/// Receives an edit field's Enter and may refuse its keys, characters and edits.
class EditListener {
public:
    virtual ~EditListener() = default;
    /// Enter was pressed in the field.
    virtual void EditTextEntered(int /*id*/, DualString& /*text*/) {}
    /// False swallows a key press entirely.
    virtual bool FilterKey(int /*id*/, int /*keyCode*/) { return true; }
    /// False swallows a typed character.
    virtual bool FilterChar(int /*id*/, uint16_t /*ch*/) { return true; }
    /// False stops a non-letter key from editing.
    virtual bool FilterEditKey(int /*id*/, int /*keyCode*/) { return true; }
    /// False keeps one character (typed or pasted) out of the text.
    virtual bool FilterInsertChar(int /*id*/, uint16_t /*ch*/) { return true; }
    /// False undoes the whole edit that produced the text.
    virtual bool FilterText(int /*id*/, DualString& /*text*/) { return true; }
};

} // namespace Kova
