#pragma once
// The values of the command-list language: single tokens and parenthesised
// lists of values, nested to any depth.

#include "OruLib/DualString.h"

#include <memory>
#include <vector>

namespace Kova {

// One value of a command: a token or a list.
class DataElement {
public:
    DataElement() = default;
    virtual ~DataElement() = default;
    // A new deep copy of the same kind.
    virtual DataElement* Duplicate() const = 0;

    bool mIsList = false; // the value is a ListDataElement
};

// A token as written, quotes included.
class SingleDataElement : public DataElement {
public:
    SingleDataElement() = default;
    // A token holding text (its width kept).
    explicit SingleDataElement(const DualString& text) : mString(text) {}
    DataElement* Duplicate() const override;

    DualString mString;
};

// A parenthesised list; owns its elements.
class ListDataElement : public DataElement {
public:
    ListDataElement() { mIsList = true; }
    // A deep copy.
    ListDataElement(const ListDataElement& other);
    // Replaces the elements by deep copies of the other's.
    ListDataElement& operator=(const ListDataElement& other);
    DataElement* Duplicate() const override;

    std::vector<std::unique_ptr<DataElement>> mElements;
};

} // namespace Kova
