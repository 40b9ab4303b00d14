/*
 * Turns a customer name into its type number, which is its position in a fixed list, so reordering
 * the names renumbers the types.
 */
#include "game/board/CustomerTypeId.h"

#include "OruLib/TextUtil.h"

#include <array>

namespace Kova {

namespace {

// Index = customer type.
constexpr std::array<const char*, 21> kCustomerTypeNames = {
    "Alien",       "BizChick",       "BizDude",   "Clown", "Cowboy", "Cowgirl", "Hippy",
    "MomAndKid",   "Punk",           "Standard",  "SchoolGirls", "SoftballPlayer", "SportsFan", "Sumo",
    "Surfer",      "OldChap",        "Mimic",     "Skater", "Annoying", "Ninja", "DogBag"};

} // namespace

int GetCustomerTypeId(const std::string& name)
{
    for (size_t i = 0; i < kCustomerTypeNames.size(); ++i)
        if (CompareNoCase(name.c_str(), kCustomerTypeNames[i]) == 0)
            return int(i);
    // GetCustomerSequenceStrings answers this value with its still lists.
    return -1;
}

} // namespace Kova
