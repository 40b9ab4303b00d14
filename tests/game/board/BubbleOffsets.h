#pragma once
// Where an order bubble's picture stands against its customer's anchor, as
// the board draws it: the tests that look inside bubbles share it.

inline constexpr int kBubbleDX = -81;
inline constexpr int kBubbleDY = -45;
