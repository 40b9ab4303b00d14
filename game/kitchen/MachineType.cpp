/*
 * Maps a machine type to its lower-case name by table index, giving an empty string for numbers
 * outside 2 to 30.
 */
#include "game/kitchen/MachineType.h"

namespace Kova {

const char* MachineTypeName(int32_t type)
{
    // The order must follow the enum: type 7 reads entry 5, "cola".
    static const char* const names[] = {
        "milkshake",   "hotfudge",    "toaster",    "oven",     "pot",       "cola",      "orange",
        "lemonlime",   "coffee",      "oj",         "milk",     "fries",     "onionrings", "curlyfries",
        "flakes",      "fruityos",    "oatmeal",    "chickensoup", "potatosoup", "tomatosoup", "vanilla",
        "chocolate",   "strawberry",  "ketchup",    "mustard",  "ranch",     "syrup",     "whipcream",
        "gravy"};
    if (type < MACHINE_Milkshake || type > MACHINE_Gravy)
        return "";
    return names[type - MACHINE_Milkshake];
}

} // namespace Kova
