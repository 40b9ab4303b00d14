// The customer-file language: the definition elements, their common pick
// attributes and the directives a customer file may hold.

#include "game/board/CustomerTypeId.h"
#include "game/items/ItemDatabase.h"
#include "game/levels/LevelParser.h"
#include "game/levels/LevelTextUtil.h"
#include "OruLib/OruException.h"
#include "OruLib/TextUtil.h"

#include <cmath>
#include <cstdlib>
#include <unordered_set>

namespace Kova {

namespace {

// The smallest patience a customer can be given: the customer divides it
// into the thresholds of its moods, which must not come out as zero.
constexpr float kMinPatience = 5.0f;

// Prune categories by name; the position is the category.
const char* const kPruneCategories[] = {"Generic", "Breakfast", "BreakSan", "Cereal", "Dessert", "Donut",
                                        "Drink",   "Pasta",     "Pizza",    "Potato", "Salad",   "Soup",
                                        "Sundae",  "Toast",     "Waffle",   "Clown"};

// Takes the name in any case and returns its position in the table: "cereal" gives 3. An unknown
// name throws, so ReadPickAttributes calls this only for a non-empty attribute.
int ParsePruneCategory(const std::string& text)
{
    for (int i = 0; i < int(std::size(kPruneCategories)); ++i)
        if (CompareNoCase(text.c_str(), kPruneCategories[i]) == 0)
            return i;
    ThrowOruException("Unknown Prune Category: %s", text.c_str());
}

// The limits apply to a value read from the element. The fallback is handed back unchecked, so a
// caller must pass one that already keeps them.
float ReadWait(const XMLNode& element, const char* name, float fallback, bool isPatience)
{
    float value = fallback;
    if (!element.FindAttrFloat(name, value))
        return value;
    // NaN compares false with everything and would slip past the patience test below, so
    // non-finite values are refused first.
    if (!std::isfinite(value))
        ThrowOruException("Invalid time value: %s", element.GetAttr(name).c_str());
    // Only "wait" is read as patience: 4.9 throws and 5 passes. A "decwait" may be smaller, zero
    // or negative.
    if (isPatience && value < kMinPatience)
        ThrowOruException("Patience too small: %s", element.GetAttr(name).c_str());
    return value;
}

// Ids are unique within one kind and differ by case, because the map compares them exactly: "Bun"
// and "bun" are two definitions. A duplicate id throws and the first definition stays in the map.
template <class Node>
void AddDefinition(std::map<std::string, RefHandle<Node>>& map, Node* node, const char* kind)
{
    if (!map.emplace(node->mId, node).second)
        ThrowOruException("%s id already exists: %s", kind, node->mId.c_str());
}

// Finds definitions read so far, so an element must stand in the file after the ones it names. The
// message serves as the format string and needs exactly one %s, for the id. The map's handle keeps
// the returned node alive.
template <class Node>
Node* RequireDefinition(const std::map<std::string, RefHandle<Node>>& map, const std::string& id,
                        const char* message)
{
    auto it = map.find(id);
    if (it == map.end())
        ThrowOruException(message, id.c_str());
    return it->second.Get();
}

// Does the tree below `from` reach `target`? Each node is visited once.
bool Reaches(EvalChance* from, const EvalChance* target)
{
    std::unordered_set<const EvalChance*> seen;
    std::vector<EvalChance*> pending{from};
    while (!pending.empty())
    {
        EvalChance* node = pending.back();
        pending.pop_back();
        // The start node is tested too, so a node reaches itself and ReplaceItem refuses to put a
        // parent below itself.
        if (node == target)
            return true;
        if (seen.insert(node).second)
            node->AppendLinks(pending);
    }
    return false;
}

// Replaces, below the node, every child whose id is the token (without
// regard to case) by the new item. Replaced entries are not entered, and a
// node shared by several parents is walked once: walking it again would
// find nothing more to replace.
void ReplaceInTree(EvalChance& root, const std::string& token, EvalItem* replacement)
{
    std::unordered_set<EvalChance*> seen;
    std::vector<EvalChance*> pending{&root};
    while (!pending.empty())
    {
        EvalChance* node = pending.back();
        pending.pop_back();
        if (!seen.insert(node).second)
            continue;
        // Only mChildren is searched; flairs and other links of a node are left alone. Nodes are
        // shared between trees, so a change made here shows in every definition that holds the
        // same node.
        for (EvalEntry& entry : node->mChildren)
        {
            EvalChance* child = entry.mChild.Get();
            // An entry that already holds the replacement is passed over, which also keeps the
            // walk out of the replacement's own tree.
            if (!child || child == replacement)
                continue;
            if (CompareNoCase(child->mId.c_str(), token.c_str()) == 0)
                entry.mChild = replacement;
            else if (!child->mChildren.empty())
                pending.push_back(child);
        }
    }
}

// Recomputes every node's depth below the roots; false when one is too deep.
bool RecomputeDepths(const std::vector<EvalChance*>& roots)
{
    // Post-order without recursion: a node's depth is set once its links have theirs.
    std::unordered_set<EvalChance*> done;
    // The flag tells whether the node's links have been pushed already. For A linking to B, A is
    // popped, put back as expanded beneath B, and finished after B. The graph must hold no cycle:
    // a link back to an unfinished node would be pushed again without end.
    std::vector<std::pair<EvalChance*, bool>> pending;
    for (EvalChance* root : roots)
        pending.emplace_back(root, false);
    while (!pending.empty())
    {
        auto [node, expanded] = pending.back();
        pending.pop_back();
        // A node with several parents can be waiting more than once; the later copies are dropped
        // here.
        if (done.count(node))
            continue;
        std::vector<EvalChance*> links;
        node->AppendLinks(links);
        if (!expanded)
        {
            // Pushed before its links, so that the stack hands them out first.
            pending.emplace_back(node, true);
            for (EvalChance* link : links)
                if (!done.count(link))
                    pending.emplace_back(link, false);
            continue;
        }
        // Counting starts again from 1, so that a depth from before a replacement does not linger
        // when the new tree is shallower.
        node->mDepth = 1;
        for (EvalChance* link : links)
            node->NoteLink(link);
        done.insert(node);
        if (node->mDepth > kMaxEvalDepth)
            return false;
    }
    return true;
}

} // namespace

// Clears what an earlier customer file defined, then handles the elements strictly in file order.
// Switches, carried waits and definitions therefore act on the elements that follow them.
void LevelParser::ReadCustomerDocument()
{
    mIgnoreCustomers = false;
    gItemChoose = false;
    mItems.clear();
    mFlairs.clear();
    mCustomers.clear();
    mCustomerTimes.clear();
    mCustomerImages.clear();
    mPickNums.clear();
    // Waits for customers that come before any "wait" or "decwait" attribute; ReadCustomer
    // overwrites them as it goes.
    mDecWaitCarry = 800.0f;
    mWaitCarry = 3000.0f;
    while (NextElement(true))
    {
        if (mElement.mType != XML_START)
            ThrowExpecting(XML_START);
        const std::string name = mElement.mValue.ToNarrow();
        // True means that the element has been consumed up to its end, so the loop can go straight
        // to the next one.
        if (ReadDefinitionElement(name))
            continue;
        if (name == "IncludeFile")
            CheckedIncludeFile();
        else if (name == "IfDef")
            DoIfDef();
        else if (name == "ItemChoose")
            ReadSwitchElement(gItemChoose);
        else if (name == "IgnoreCustomerXML")
            ReadSwitchElement(mIgnoreCustomers);
        else if (name == "ReplaceItem")
            ReplaceItem();
        else if (name == "Level")
            ReadLevelOverride();
        else
            ThrowOruException("Unexpected element: %s", name.c_str());
    }
}

// Element names must match in case, unlike the pick types. An unknown name returns false with
// mElement untouched, which leaves the caller free to try its directives.
bool LevelParser::ReadDefinitionElement(const std::string& name)
{
    if (name == "Item")
        ReadItem();
    else if (name == "Flair")
        ReadFlair();
    else if (name == "Customer")
        ReadCustomer();
    else if (name == "CustomerTime")
        ReadCustomerTime();
    else if (name == "CustomerImage")
        ReadCustomerImage();
    else if (name == "PickNum")
        ReadPickNum();
    else
        return false;
    return true;
}

// The path is checked before the include acts on it. Both the customer and the game language come
// through here.
void LevelParser::CheckedIncludeFile()
{
    CheckDataFileName(mElement.GetAttr("path"));
    DoIncludeFile();
}

// The value is taken before ExpectEnd, which moves mElement off the start tag.
void LevelParser::ReadSwitchElement(bool& target)
{
    target = mElement.RequireAttrBool("val");
    ExpectEnd(true);
}

// Writes straight into the current level's record. Only the common attributes can be changed from
// a customer file; id, stage, mode and goals are not read here.
void LevelParser::ReadLevelOverride()
{
    if (!mCurLevel)
        ThrowOruException("Level element outside a level");
    ReadCommonLevelAttributes(*mCurLevel);
    ExpectEnd(true);
}

// Moves mElement past the start tag, so callers must have read all their attributes first. The
// text is copied because ExpectEnd reuses mElement.
std::string LevelParser::ReadRequiredText()
{
    RequireElement(XML_TEXT, true);
    std::string text = mElement.mValue.ToNarrow();
    ExpectEnd(true);
    return text;
}

void LevelParser::ReadPickAttributes(EvalChance& node)
{
    // The pick type must be known before the list text is read: ReadChoiceList looks at mMulti and
    // mPickCount to decide whether a lone item becomes the node itself or a child of it.
    ReadPickType(node);
    node.mId = mElement.RequireAttr("id");
    (void)mElement.FindAttr("configid", node.mConfigId);
    (void)mElement.FindAttrInt("minlevel", node.mMinLevel);
    // The deck, too, must be complete before the list is read, since an entry weight of 0 is
    // replaced there by the deck's size.
    const std::string& pickVar = mElement.GetAttr("pickvar");
    if (!pickVar.empty())
        ReadPickVar(node, pickVar);
    const std::string& category = mElement.GetAttr("prunecat");
    if (!category.empty())
        node.mPruneCategory = ParsePruneCategory(category);
}

void LevelParser::ReadPickType(EvalChance& node)
{
    const std::string& type = mElement.GetAttr("type");
    auto is = [&type](const char* name) { return CompareNoCase(type.c_str(), name) == 0; };
    // "picknum" counts only when no type is given: nothing means one pick, a leading digit means a
    // literal number, and other text is the id of a PickNum definition.
    if (type.empty())
    {
        const std::string& pickNum = mElement.GetAttr("picknum");
        if (pickNum.empty())
            node.mPickCount = 1;
        else if (StartsWithDigit(pickNum))
            node.mPickCount = ParseCount(pickNum, "picknum", kMaxCount);
        else
        {
            // The count of 0 goes with the linked node, which is also entered in the depth
            // bookkeeping like any other link.
            node.mPickNumNode = RequireDefinition(mPickNums, pickNum, "Picknum not found: %s");
            node.mPickCount = 0;
            LinkDepth(node, node.mPickNumNode.Get());
        }
    }
    else if (is("pickone"))
        node.mPickCount = 1;
    else if (is("pickmult"))
        node.mMulti = true;
    else if (is("PickOneOrMore"))
        node.mMulti = node.mOneOrMore = true;
    else if (is("list") || is("shufflelist"))
    {
        // Both list types set the same flags and differ only in mShuffle.
        node.mTakeAll = node.mMulti = true;
        node.mShuffle = is("shufflelist");
    }
    else if (is("pickvar"))
        node.mPickCount = -1;
    else
        ThrowOruException("Invalid type: %s", type.c_str());
}

// The k-th number n of the list puts n copies of k into the deck.
void LevelParser::ReadPickVar(EvalChance& node, const std::string& text)
{
    // For example "2,0,1" yields the deck 1, 1, 3.
    size_t start = 0;
    // The condition lets start equal the text's size, so an empty number after a final comma is
    // still read; it counts as 0 and adds nothing.
    for (int k = 1; start <= text.size(); ++k)
    {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string number = text.substr(start, end - start);
        const int count = std::atoi(number.c_str());
        // Both limits are tested before the insertion, so the deck cannot outgrow kMaxDeckSize. A
        // negative number adds no copies.
        if (count > kMaxCount || node.mPickVarDeck.size() + size_t(std::max(count, 0)) > size_t(kMaxDeckSize))
            ThrowOruException("Count too large: %s", number.c_str());
        node.mPickVarDeck.insert(node.mPickVarDeck.end(), size_t(std::max(count, 0)), k);
        start = end + 1;
    }
}

void LevelParser::ReadItem()
{
    RefHandle<EvalItem> item(new EvalItem());
    ReadPickAttributes(*item);
    const std::string& flair = mElement.GetAttr("flair");
    if (!flair.empty())
    {
        item->mFlair = RequireDefinition(mFlairs, flair, "Flair not found: %s");
        LinkDepth(*item, item->mFlair.Get());
    }
    (void)mElement.FindAttrBool("AllowPrune", item->mAllowPrune);
    (void)mElement.FindAttrBool("Secondary", item->mSecondary);
    (void)mElement.FindAttrBool("Prune", item->mPrune);
    (void)mElement.FindAttrBool("AllowRearrange", item->mAllowRearrange);
    (void)mElement.FindAttrBool("AllowGroup", item->mAllowGroup);
    // The item is not yet in mItems while its list is read, so a list cannot name its own item and
    // no cycle can arise here.
    ReadChoiceList(*item, ReadRequiredText(), &LevelParser::MakeItemLeaf);
    // MakeItemLeaf looks for a basic type before it looks in mItems, so a definition with such an
    // id could not be reached from an item list.
    if (GetItemIdByName(item->mId) != ITEM_TYPE_NONE)
        ThrowOruException("Item id already exists as basic type: %s", item->mId.c_str());
    AddDefinition(mItems, item.Get(), "Item");
    // The list keeps file order, whereas the map is sorted by id.
    if (mKeepDefinitionLists)
        mItemList.push_back(item);
}

void LevelParser::ReadFlair()
{
    RefHandle<EvalFlair> flair(new EvalFlair());
    ReadPickAttributes(*flair);
    ReadChoiceList(*flair, ReadRequiredText(), &LevelParser::MakeFlairLeaf);
    AddDefinition(mFlairs, flair.Get(), "Flair");
    if (mKeepDefinitionLists)
        mFlairList.push_back(flair);
}

// Consumes an optional text and the end tag without looking at the attributes, so a skipped
// customer does not change the carried waits. A nested element throws.
void LevelParser::SkipCustomer()
{
    if (NextElement(true) && mElement.mType == XML_TEXT)
        (void)NextElement(true);
    if (mElement.mType != XML_END)
        ThrowOruException("Expecting end element");
}

void LevelParser::ReadCustomer()
{
    if (mIgnoreCustomers)
    {
        SkipCustomer();
        return;
    }
    RefHandle<EvalCustomer> customer(new EvalCustomer());
    ReadPickAttributes(*customer);
    // A missing wait is taken from the customer before: after one with wait 4000, the next ones
    // without the attribute also get 4000.
    mWaitCarry = ReadWait(mElement, "wait", mWaitCarry, true);
    mDecWaitCarry = ReadWait(mElement, "decwait", mDecWaitCarry, false);
    const std::string& image = mElement.GetAttr("image");
    if (!image.empty())
    {
        // A built-in customer type wins over a CustomerImage definition of the same name; the
        // definition is looked up only when no type matches.
        customer->mImageType = GetCustomerTypeId(image);
        if (customer->mImageType == -1)
            customer->mImageNode = RequireDefinition(mCustomerImages, image, "Customer image not found: %s");
    }
    const std::string& time = mElement.GetAttr("time");
    if (!time.empty())
        customer->mTimeNode = RequireDefinition(mCustomerTimes, time, "Customer time not found: %s");
    // Waits, image, time and restrictions must be set before the list is read, because
    // MakeCustomerLeaf copies them from this customer into each order named directly in the list.
    customer->mWait = mWaitCarry;
    customer->mDecWait = mDecWaitCarry;
    (void)mElement.FindAttrInt("SpaceItemNum", customer->mSpaceItemNum);
    (void)mElement.FindAttrInt("SpaceCustomerNum", customer->mSpaceCustomerNum);
    (void)mElement.FindAttrBool("SundaeShakeRestriction", customer->mSundaeShakeRestriction);
    (void)mElement.FindAttrBool("ShakeDrinkRestriction", customer->mShakeDrinkRestriction);
    (void)mElement.FindAttrBool("SideSnackRestriction", customer->mSideSnackRestriction);
    (void)mElement.FindAttrBool("SnackFlairRestriction", customer->mSnackFlairRestriction);
    (void)mElement.FindAttrBool("AllowWeirdOrders", customer->mAllowWeirdOrders);
    (void)mElement.FindAttrBool("SecondaryRequired", customer->mSecondaryRequired);
    LinkDepth(*customer, customer->mImageNode.Get());
    LinkDepth(*customer, customer->mTimeNode.Get());
    if (!NextElement(true))
        ThrowOruException("Expecting end element");
    // The list is optional here, unlike in the other definitions: an element that ends at once
    // still defines a customer.
    if (mElement.mType == XML_TEXT)
    {
        const std::string text = mElement.mValue.ToNarrow();
        ExpectEnd(true);
        ReadChoiceList(*customer, text, &LevelParser::MakeCustomerLeaf);
    }
    else if (mElement.mType != XML_END)
        ThrowOruException("Expecting end element");
    AddDefinition(mCustomers, customer.Get(), "Customer");
}

// In the list the word "time" opens a new set of values and the numbers after it fill the set in
// order; any other first word names an earlier CustomerTime.
void LevelParser::ReadCustomerTime()
{
    RefHandle<EvalCustomerTime> time(new EvalCustomerTime());
    ReadPickAttributes(*time);
    ReadChoiceList(*time, ReadRequiredText(), &LevelParser::MakeTimeLeaf);
    AddDefinition(mCustomerTimes, time.Get(), "CustomerTime");
}

// As with a customer's image attribute, a built-in type is preferred to a definition of the same
// name.
void LevelParser::ReadCustomerImage()
{
    RefHandle<EvalCustomerImage> image(new EvalCustomerImage());
    ReadPickAttributes(*image);
    ReadChoiceList(*image, ReadRequiredText(), &LevelParser::MakeImageLeaf);
    AddDefinition(mCustomerImages, image.Get(), "CustomerImage");
}

void LevelParser::ReadPickNum()
{
    RefHandle<EvalPickNum> pickNum(new EvalPickNum());
    ReadPickAttributes(*pickNum);
    AddDefinition(mPickNums, pickNum.Get(), "PickNum");
    // ReadChoiceList takes an entry's leading number as its weight, so "2 3" means the count 3
    // with weight 2, and a number standing alone throws.
    ReadChoiceList(*pickNum, ReadRequiredText(), &LevelParser::MakePickNumLeaf);
}

void LevelParser::ReplaceItem()
{
    // Both attributes are copied before ReadRequiredText moves mElement on.
    const std::string parentId = mElement.RequireAttr("parent");
    const std::string newId = mElement.RequireAttr("new");
    const std::string text = ReadRequiredText();
    EvalItem* parent = RequireDefinition(mItems, parentId, "Parent item not found: %s");
    EvalItem* replacement = RequireDefinition(mItems, newId, "Parent item not found: %s");
    // A tree that reached itself would send evaluation round for ever.
    if (Reaches(replacement, parent))
        ThrowOruException("Replacement item reaches its parent: %s", newId.c_str());
    // The tokens are worked off one after another on the parent's tree, changing the shared
    // definition in place; customers that already link to it see the new item.
    for (const std::string& token : SplitNameList(text))
        ReplaceInTree(*parent, token, replacement);
    // Every tree that holds the parent may have grown deeper.
    std::vector<EvalChance*> roots;
    // Items and customers are the definitions that can hold an item below them, so they suffice as
    // roots; their other links are reached through AppendLinks.
    for (auto& [id, node] : mItems)
        roots.push_back(node.Get());
    for (auto& [id, node] : mCustomers)
        roots.push_back(node.Get());
    if (!RecomputeDepths(roots))
        ThrowOruException("Definitions nested deeper than %d: %s", kMaxEvalDepth, parentId.c_str());
}

} // namespace Kova
