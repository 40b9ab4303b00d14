// The list text of a definition element: entries separated by commas, each
// an optional weight followed by tokens that the element's leaf maker turns
// into the entry's node.

#include "game/board/CustomerTypeId.h"
#include "game/items/ItemCombiner.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemTypeSet.h"
#include "game/items/ItemTypeUtils.h"
#include "game/levels/LevelParser.h"
#include "game/levels/LevelTextUtil.h"
#include "OruLib/OruException.h"
#include "OruLib/TextUtil.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace Kova {

namespace {

// The id of the topping lists the reader makes when an entry names several toppings.
const char* const kToppingListId = "@@@INTERNAL@@@";

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The entries of a list text, each cut into its tokens: all tokens in one
// vector (a list is read for every definition, so one allocation beats one
// per entry), and where each entry's tokens end. Any run of white space
// separates tokens, and white space before a comma or at the end of the text
// is only a separator. A comma at the very end closes the list; any other
// entry without a token is an error.
struct ListEntries
{
    std::vector<std::string> mTokens;
    std::vector<size_t> mEnds; // mTokens index one past each entry's last token
};

// Room for every token and entry of a list text, so that the split
// allocates once: a token ends at a separator or at the end of the text.
// (Tabs and line breaks are not counted: such a text may allocate again.)
void ReserveEntries(const std::string& text, ListEntries& list)
{
    const size_t commas = size_t(std::count(text.begin(), text.end(), ','));
    const size_t spaces = size_t(std::count(text.begin(), text.end(), ' '));
    list.mTokens.reserve(commas + spaces + 1);
    list.mEnds.reserve(commas + 1);
}

ListEntries SplitEntries(const std::string& text)
{
    ListEntries list;
    ReserveEntries(text, list);
    size_t entryStart = 0;
    const char* tokenStart = nullptr;
    auto endToken = [&](const char* at) {
        if (tokenStart)
            list.mTokens.emplace_back(tokenStart, at);
        tokenStart = nullptr;
    };
    const char* const end = text.data() + text.size();
    for (const char* p = text.data(); p != end; ++p)
    {
        const char c = *p;
        if (c == ',')
        {
            endToken(p);
            if (list.mTokens.size() == entryStart)
                ThrowOruException("Empty entry in list");
            list.mEnds.push_back(list.mTokens.size());
            entryStart = list.mTokens.size();
        }
        else if (IsSpace(c))
            endToken(p);
        else if (!tokenStart)
            tokenStart = p;
    }
    endToken(end);
    if (list.mTokens.size() > entryStart)
        list.mEnds.push_back(list.mTokens.size()); // not after an empty text or a comma at the end
    return list;
}

// Takes a trailing '+' and then a trailing '*' off the token.
void StripMarks(std::string& token, bool& plus, bool& times)
{
    plus = !token.empty() && token.back() == '+';
    if (plus)
        token.pop_back();
    times = !token.empty() && token.back() == '*';
    if (times)
        token.pop_back();
    if (token.empty())
        ThrowOruException(times ? "Found isolated times sign" : "Found isolated plus sign");
}

// An entry child that a leaf maker made from an item type, rather than a
// named definition: parts may be added to it.
bool TakesParts(const EvalItem& item, const EvalChance& owner)
{
    return item.mItemType != ITEM_TYPE_NONE && (&item == &owner || item.mId.empty());
}

} // namespace

void LevelParser::ReadChoiceList(EvalChance& node, const std::string& text, LeafMaker maker)
{
    LeafMarks marks;
    marks.mSingleEntry = text.find(',') == std::string::npos && !node.mMulti && node.mPickCount == 1;
    int64_t weightSum = node.mWeightSum;
    ListEntries list = SplitEntries(text);
    node.mChildren.reserve(node.mChildren.size() + list.mEnds.size());
    size_t first = 0;
    for (const size_t entryEnd : list.mEnds)
    {
        int weight = 1;
        bool repeatSame = false, reseed = false, requiredLeaf = false;
        int leafTokens = 0;
        RefHandle<EvalChance> current;
        const size_t entryStart = std::exchange(first, entryEnd);
        for (size_t i = 0; i < entryEnd - entryStart; ++i)
        {
            std::string& token = list.mTokens[entryStart + i];
            bool times = false;
            StripMarks(token, marks.mPlus, times);
            if (!current && i == 0 && StartsWithDigit(token))
            {
                weight = ParseCount(token, nullptr, kMaxCount);
                repeatSame = marks.mPlus || times;
                reseed = times;
                if (weight == 0)
                    weight = int(node.mPickVarDeck.size());
                continue;
            }
            (this->*maker)(node, current, token, marks);
            requiredLeaf = ++leafTokens == 1 && marks.mPlus;
        }
        if (!current)
            ThrowOruException("Weight without item");
        if (current.Get() == &node)
            continue;
        weightSum += weight;
        if (weightSum > INT_MAX)
            ThrowOruException("Count too large: %lld", static_cast<long long>(weightSum));
        node.AddChild(current.Get(), weight, repeatSame, reseed, requiredLeaf && leafTokens == 1);
        node.mWeightSum = int(weightSum);
        LinkDepth(node, current.Get());
    }
}

void LevelParser::MakeItemLeaf(EvalChance& owner, RefHandle<EvalChance>& current, const std::string& token,
                               const LeafMarks& marks)
{
    const ItemType type = GetItemIdByName(token);
    if (current)
    {
        auto& item = static_cast<EvalItem&>(*current);
        if (type != ITEM_TYPE_NONE && TakesParts(item, owner))
            AddItemPart(item, type, token);
        else
            AddTopping(owner, current, token, marks);
        return;
    }
    if (type != ITEM_TYPE_NONE)
    {
        if (marks.mSingleEntry)
        {
            static_cast<EvalItem&>(owner).mItemType = type;
            current = &owner;
            return;
        }
        auto* item = new EvalItem();
        item->mItemType = type;
        current = item;
        return;
    }
    auto it = mItems.find(token);
    if (it == mItems.end())
        ThrowOruException("Unknown item type: %s", token.c_str());
    current = it->second.Get();
}

void LevelParser::AddItemPart(EvalItem& item, ItemType part, const std::string& token)
{
    const ItemTypeSet* parts = gItemCombiner.FindTypeSet(item.mItemType);
    if (!parts || parts->IndexOf(part) < 0)
        ThrowOruException("Invalid item combo: %s", token.c_str());
    item.mPartTypes.push_back(part);
}

// The topping goes on the entry's item; a named definition is first wrapped
// in an item of its own so that the definition itself stays as it is.
void LevelParser::AddTopping(EvalChance& owner, RefHandle<EvalChance>& current, const std::string& token,
                             const LeafMarks& marks)
{
    RefHandle<EvalFlair> topping;
    const ItemType type = GetToppingType(token);
    if (type != ITEM_TYPE_NONE)
    {
        topping = new EvalFlair();
        topping->mItemType = type;
    }
    else if (auto it = mFlairs.find(token); it != mFlairs.end())
        topping = it->second;
    else
        ThrowOruException("Invalid item combo: %s", token.c_str());
    RefHandle<EvalItem> item(static_cast<EvalItem*>(current.Get()));
    if (current.Get() != &owner && !current->mId.empty())
    {
        item = new EvalItem();
        item->AddChild(current.Get(), 1, false, false, false);
        item->mWeightSum = 1;
        LinkDepth(*item, current.Get());
    }
    RefHandle<EvalFlair> flair = item->mFlair;
    const bool isList = flair && flair->mId == kToppingListId && FindFlairDef(flair->mId, false) != flair.Get();
    if (!flair)
        item->mFlairRequired = marks.mPlus;
    else if (!isList)
    {
        RefHandle<EvalFlair> list(new EvalFlair());
        list->mId = kToppingListId;
        list->mTakeAll = list->mMulti = true;
        list->AddChild(flair.Get(), 1, false, false, item->mFlairRequired);
        list->mWeightSum = 1;
        LinkDepth(*list, flair.Get());
        flair = list;
    }
    if (flair)
    {
        flair->AddChild(topping.Get(), 1, false, false, marks.mPlus);
        flair->mWeightSum += 1;
        LinkDepth(*flair, topping.Get());
        item->mFlair = flair;
    }
    else
        item->mFlair = topping;
    if (marks.mPlus)
        item->mFlairRequired = true;
    LinkDepth(*item, item->mFlair.Get());
    current = item.Get();
}

void LevelParser::MakeFlairLeaf(EvalChance& owner, RefHandle<EvalChance>& current, const std::string& token,
                                const LeafMarks& /*marks*/)
{
    if (current)
        ThrowOruException("Invalid flair combo: %s", token.c_str());
    ItemType type = GetItemIdByName(token);
    if (type == ITEM_TYPE_NONE && CompareNoCase(token.c_str(), "noflair") == 0)
        type = ITEM_TYPE_NO_FLAIR;
    if (type == ITEM_TYPE_NONE)
    {
        auto it = mFlairs.find(token);
        if (it == mFlairs.end())
            ThrowOruException("Unknown flair type: %s", token.c_str());
        current = it->second.Get();
        return;
    }
    RefHandle<EvalFlair> flair(new EvalFlair());
    flair->mItemType = type;
    if (owner.mItemChoose)
        flair->mConfigId = owner.mConfigId.empty() ? owner.mId : owner.mConfigId;
    current = flair.Get();
}

void LevelParser::MakeCustomerLeaf(EvalChance& owner, RefHandle<EvalChance>& current, const std::string& token,
                                   const LeafMarks& /*marks*/)
{
    if (current)
        ThrowOruException("No multi customer items allowed.");
    if (auto it = mCustomers.find(token); it != mCustomers.end())
    {
        current = it->second.Get();
        return;
    }
    auto item = mItems.find(token);
    if (item == mItems.end())
        ThrowOruException("Id not found: %s", token.c_str());
    // An order named straight in the list is a customer like the enclosing one.
    const auto& from = static_cast<const EvalCustomer&>(owner);
    RefHandle<EvalCustomer> customer(new EvalCustomer());
    customer->mOrderNode = item->second;
    customer->mWait = from.mWait;
    customer->mDecWait = from.mDecWait;
    customer->mImageType = from.mImageType;
    customer->mImageNode = from.mImageNode;
    customer->mTimeNode = from.mTimeNode;
    customer->mSundaeShakeRestriction = from.mSundaeShakeRestriction;
    customer->mShakeDrinkRestriction = from.mShakeDrinkRestriction;
    customer->mSideSnackRestriction = from.mSideSnackRestriction;
    customer->mSnackFlairRestriction = from.mSnackFlairRestriction;
    customer->mAllowWeirdOrders = from.mAllowWeirdOrders;
    customer->mSecondaryRequired = from.mSecondaryRequired;
    std::vector<EvalChance*> links;
    customer->AppendLinks(links);
    for (EvalChance* link : links)
        LinkDepth(*customer, link);
    current = customer.Get();
}

void LevelParser::MakeTimeLeaf(EvalChance& /*owner*/, RefHandle<EvalChance>& current, const std::string& token,
                               const LeafMarks& /*marks*/)
{
    if (!current)
    {
        if (token == "time")
        {
            current = new EvalCustomerTime();
            return;
        }
        auto it = mCustomerTimes.find(token);
        if (it == mCustomerTimes.end())
            ThrowOruException("Time not found: %s", token.c_str());
        current = it->second.Get();
        return;
    }
    auto& time = static_cast<EvalCustomerTime&>(*current);
    if (time.mValueCount >= EvalCustomerTime::kMaxValues)
        ThrowOruException("Too many parameters for customer time.");
    const float value = ParseFloatValue(token, nullptr, true, 0.0f);
    if (!std::isfinite(value))
        ThrowOruException("Invalid time value: %s", token.c_str());
    // The first value is the patience, which the customer divides.
    if (time.mValueCount == 0 && value < 5.0f)
        ThrowOruException("Patience too small: %s", token.c_str());
    time.mValues[size_t(time.mValueCount++)] = value;
}

void LevelParser::MakeImageLeaf(EvalChance& /*owner*/, RefHandle<EvalChance>& current, const std::string& token,
                                const LeafMarks& /*marks*/)
{
    if (current)
        ThrowOruException("You probably missed a comma in your image list.");
    const int type = GetCustomerTypeId(token);
    if (type >= 0)
    {
        auto* image = new EvalCustomerImage();
        image->mImageType = type;
        current = image;
        return;
    }
    auto it = mCustomerImages.find(token);
    if (it == mCustomerImages.end())
        ThrowOruException("Customer image not found: %s", token.c_str());
    current = it->second.Get();
}

void LevelParser::MakePickNumLeaf(EvalChance& /*owner*/, RefHandle<EvalChance>& current, const std::string& token,
                                  const LeafMarks& /*marks*/)
{
    if (current)
        ThrowOruException("You probably missed a comma in your picknum list.");
    auto* pickNum = new EvalPickNum();
    current = pickNum; // held before the count can fail
    pickNum->mCount = ParseCount(token, "PickNum parsing", kMaxCount);
}

} // namespace Kova
