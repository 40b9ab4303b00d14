#pragma once

// The inventory of every read of the game's string table: which entries the
// game reads, what for, which attributes they carry and how many %s arguments
// their texts take. tools/stringcheck checks the real strings file against it;
// an entry no row names is spare. A new reader adds its row here and its name
// in StringIds.h.

#include <cstdint>
#include <span>

namespace Kova {

// Flags of a read.
enum StringReadFlags : uint32_t
{
    kStringMayBeEmpty = 1u << 0,   // an empty text is allowed (a list end)
    kStringMustBeEmpty = 1u << 1,  // the text must stay empty
    kStringOneWord = 1u << 2,      // one word of letters, no blanks
    kStringNamedId = 1u << 3,      // the id is a name: no blanks or commas, unique ignoring case
    kStringFormatted = 1u << 4,    // read through Format: "%" must start "%s" or "%%"
};

// One row: the entries first, first + step, ... up to last.
struct StringRead
{
    const char* mName;        // the name in StringIds.h, or of the range
    int mFirst;
    int mLast;
    int mStep;
    const char* mRole;        // what the game shows it as
    // Attributes, blank-separated "name:kind"; a trailing "?" marks an optional
    // one. Kinds: int, coord (n, +n or +bn), indents (comma list of ints),
    // text, customer (type name or All), item (item-database name), items
    // (names separated by commas and blanks), flairs, req (hint requirement),
    // stat (item name or @cups, @frypacks, @bowls), story (picture name).
    const char* mAttributes;
    int mMinArgs;             // %s arguments the text must use
    int mMaxArgs;             // %s arguments the caller passes
    uint32_t mFlags;
};

// Every row, grouped by screen.
std::span<const StringRead> GetStringReads();

} // namespace Kova
