#pragma once
// The recipe page the menu-item choice opens for a record: how the item is
// made, with one button (confirm) or two (confirm and back).

namespace Kova {

class Dialog;
struct ItemChoice;

/// A new recipe page (dialog 16) for the record, owned by the caller; null
/// when the record has no recipe page.
Dialog* MakeRecipePage(const ItemChoice& choice, bool twoButtons);

} // namespace Kova
