#pragma once
// Machine types of the kitchen's machines. The numbers are stored in layouts
// and in the menu-item catalogue; the lower-case names are the words the
// layout files and the menu-item list use.

#include <cstdint>

namespace Kova {

// A machine's type: 2..30 for machines, 1 for customers, 0 for other stations.
enum MachineType : int32_t {
    MACHINE_None = 0,
    MACHINE_Customer = 1,
    MACHINE_Milkshake = 2,
    MACHINE_HotFudge = 3,
    MACHINE_Toaster = 4,
    MACHINE_Oven = 5,
    MACHINE_Pot = 6,
    MACHINE_Cola = 7,
    MACHINE_Orange = 8,
    MACHINE_LemonLime = 9,
    MACHINE_Coffee = 10,
    MACHINE_OJ = 11,
    MACHINE_Milk = 12,
    MACHINE_Fries = 13,
    MACHINE_OnionRings = 14,
    MACHINE_CurlyFries = 15,
    MACHINE_Flakes = 16,
    MACHINE_FruityOs = 17,
    MACHINE_Oatmeal = 18,
    MACHINE_ChickenSoup = 19,
    MACHINE_PotatoSoup = 20,
    MACHINE_TomatoSoup = 21,
    MACHINE_Vanilla = 22,
    MACHINE_Chocolate = 23,
    MACHINE_Strawberry = 24,
    MACHINE_Ketchup = 25,
    MACHINE_Mustard = 26,
    MACHINE_Ranch = 27,
    MACHINE_Syrup = 28,
    MACHINE_WhipCream = 29,
    MACHINE_Gravy = 30,
};

// The lower-case name of a machine type 2..30 ("milkshake" .. "gravy"); empty otherwise.
const char* MachineTypeName(int32_t type);

} // namespace Kova
