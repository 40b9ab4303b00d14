// Feeds arbitrary bytes to the help pages' mark-up readers: coordinates
// ("+b", "+" and plain numbers) and indent lists, the attribute texts that
// come from the string table.
#include "FuzzTarget.h"
#include "game/screens/HelpMarkup.h"

#include <string>

KOVA_FUZZ_TARGET(helpmarkup)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    long sum = Kova::ReadCoordinate(text, 10, int(size), 42);
    sum += Kova::ReadCoordinate(text, 0, -2147483647, -5);
    sum += Kova::ParseMarkupInt(text.c_str());
    for (int indent : Kova::ReadIndentList(text))
        sum += indent;
    return sum == 42 ? 0 : 0;
}
