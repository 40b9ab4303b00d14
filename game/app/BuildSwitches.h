#pragma once
// Build switches: the places where a variant of the game (touch devices,
// small screens, low-detail hardware) would behave differently ask these.
// This game is the desktop build, and every switch answers false.

namespace Kova {

// Big dialog buttons and larger layouts.
constexpr bool UseBigDialogButtons() { return false; }
// A back key that leaves for the main menu.
constexpr bool BackKeyGoesToMenu() { return false; }
// The two buttons of a simple dialog swap places.
constexpr bool SwapsDialogButtons() { return false; }
// Static board background and simple customer drawing.
constexpr bool IsLowDetailBuild() { return false; }
// Touch layouts, gestures and the touch resource group.
constexpr bool IsTouchBuild() { return false; }
// Losing focus only pauses instead of opening the options dialog.
constexpr bool PausesOnFocusLoss() { return false; }
// The language font's fallback glyphs come from the medium font.
constexpr bool UseMediumLanguageFont() { return false; }
// The small-screen layouts: bigger hit targets, scaled items, other HUD.
constexpr bool IsSmallScreen() { return false; }

} // namespace Kova
