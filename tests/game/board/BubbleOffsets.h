#pragma once
// Where an order bubble's picture stands against its customer's anchor, as
// the board draws it: the tests that look inside bubbles share it.

#include "game/board/OrderLineLayout.h"

inline constexpr int kBubbleDX = Kova::kSpeechBubbleDX;
inline constexpr int kBubbleDY = Kova::kSpeechBubbleDY;
