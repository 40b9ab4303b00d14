#pragma once
// The fixed layout of the level map as plain numbers, shared by the map
// screen and by the picture generator that paints the map's roads, shores
// and scenery around them: the markers' top-left points, the separators'
// points and the rectangles of the buildings and the billboard.

namespace MapLayout {

/// Top-left points (x, y) of the 120 markers, indexed (stage - 1) x 15 + (number in stage - 1).
// Each stage's row runs from its restaurant along the road to the next one;
// every third point past the first three leaves room for a separator.
// clang-format off
inline constexpr int kMarkers[120][2] = {
    // 1: the diner down to the boardwalk
    {481, 123}, {503, 120}, {525, 119}, {558, 120}, {580, 121}, {602, 122}, {636, 128}, {656, 135},
    {674, 143}, {699, 162}, {708, 176}, {714, 190}, {719, 216}, {718, 231}, {716, 246},
    // 2: the boardwalk up to the saloon
    {652, 300}, {633, 299}, {613, 297}, {597, 282}, {600, 268}, {604, 253}, {606, 226}, {606, 212},
    {606, 198}, {588, 188}, {570, 192}, {552, 196}, {515, 204}, {495, 209}, {475, 214},
    // 3: the saloon round to the city
    {400, 160}, {380, 154}, {360, 149}, {324, 138}, {308, 132}, {292, 127}, {260, 129}, {244, 136},
    {227, 143}, {208, 164}, {204, 178}, {200, 193}, {216, 221}, {236, 236}, {255, 250},
    // 4: the city across to the circus
    {360, 262}, {387, 263}, {413, 263}, {459, 262}, {478, 260}, {496, 259}, {524, 268}, {534, 278},
    {543, 288}, {546, 310}, {540, 321}, {533, 332}, {505, 349}, {482, 354}, {460, 360},
    // 5: the circus over to the sports bar
    {330, 320}, {308, 317}, {287, 315}, {252, 302}, {240, 292}, {227, 283}, {197, 276}, {180, 278},
    {162, 281}, {147, 298}, {149, 311}, {151, 324}, {157, 356}, {161, 374}, {165, 392},
    // 6: the sports bar along the shore to the beach hut
    {300, 430}, {322, 433}, {345, 435}, {387, 439}, {408, 440}, {428, 442}, {468, 442}, {488, 442},
    {508, 442}, {548, 438}, {568, 436}, {587, 433}, {631, 435}, {656, 440}, {680, 445},
    // 7: the beach hut back west to the pagoda
    {690, 490}, {674, 497}, {657, 504}, {623, 516}, {606, 520}, {588, 524}, {552, 531}, {533, 534},
    {514, 536}, {476, 538}, {457, 539}, {438, 540}, {403, 537}, {387, 533}, {372, 530},
    // 8: the pagoda up the west coast
    {229, 504}, {211, 495}, {194, 485}, {160, 463}, {146, 452}, {133, 440}, {111, 411}, {103, 397},
    {97, 382}, {91, 350}, {89, 335}, {89, 320}, {90, 284}, {91, 269}, {85, 242},
};
// clang-format on

/// Top-left points of the 32 separators drawn before numbers 4, 7, 10 and 13:
// each midway between the last marker of one group of three and the first of
// the next, so that it reads as the gap between the groups, not as a speck
// stuck to one marker.
// clang-format off
inline constexpr int kSeparators[32][2] = {
    {542, 120}, {620, 126}, {688, 154}, {718, 204}, {606, 290}, {606, 240}, {598, 194}, {534, 201},
    {343, 144}, {277, 129}, {218, 154}, {209, 208}, {437, 264}, {511, 264}, {546, 300}, {520, 342},
    {270, 310}, {213, 280}, {156, 290}, {155, 341}, {367, 438}, {449, 443}, {529, 441}, {610, 435},
    {641, 511}, {571, 528}, {496, 538}, {422, 540}, {178, 475}, {123, 426}, {95, 367}, {90, 303},
};
// clang-format on

/// The building buttons' rectangles (x, y, width, height): the eight restaurants, then the billboard.
// clang-format off
inline constexpr int kBuildingRects[9][4] = {
    {408, 65, 135, 73}, {640, 234, 108, 124}, {378, 146, 129, 99}, {243, 171, 135, 152}, {309, 298, 164, 98},
    {187, 339, 142, 121}, {673, 400, 125, 105}, {240, 451, 124, 122}, {30, 28, 162, 175},
};
// clang-format on

} // namespace MapLayout
