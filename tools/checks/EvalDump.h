#pragma once
// A short text form of a definition tree, for developers and tests: one line
// per node, its entries indented below it. Named definitions met below the
// root are shown by name only, so shared subtrees print once.

#include <string>

namespace Kova {

class Customer;
class EvalChance;
class Item;

/// The tree below the node. A line reads: kind, "id" (quoted, when set),
/// then what is set of: type=<item or customer type>, parts=<a+b>,
/// pick=<count> (when not 1), picknum=<id>, deck=<n,n,..>, take-all,
/// multi, one-or-more, shuffle, cat=<prune category>, config=<id>,
/// values=<v,v,..>, count=<n>, and the kind's flags that differ from new.
/// An entry line starts with its weight and marks: '+' repeat-same,
/// '*' reseed, '!' required. A topping list or topping follows as "flair:".
std::string DumpEvalTree(const EvalChance& root);

/// One made item: its type name, "name" (quoted, when set), parts=<a+b>
/// for a dish with parts, and "secondary" when set.
std::string DescribeMadeItem(Item& item);

/// A generated customer: a line "type=<n> patience=<t,t,t,t,t>
/// hearts=<n> refill=<n>", then a line per order line, "  order: " or
/// "  second: ", with the item's description and "x<wanted>".
std::string DumpCustomer(const Customer& customer);

} // namespace Kova
