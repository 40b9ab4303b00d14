/*
 * Builds the trophy table from a fixed list of groups and from texts and keys in the string table.
 * LoadTrophies feeds each group to AddGroup, which stores its defaults in the mGroup fields and
 * has AddTrophy append the members one by one. All of them share the running mNextStringId, so
 * each trophy's texts depend on how many ids the earlier ones used and groups must be added in
 * table order. Bad data surfaces as an OruException that LoadTrophies turns into an error text.
 * The remaining methods look trophies up and count them.
 */
#include "game/progress/TrophyMgr.h"

#include "game/board/CustomerTypeId.h"
#include "game/items/ItemDatabase.h"
#include "game/resources/StringIds.h"
#include "game/resources/StringTableView.h"
#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "OruLib/OruException.h"
#include "OruLib/TextScanner.h"
#include "OruLib/TextUtil.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Kova {

namespace {

constexpr int kContinue = -1; // the group goes on with the string ids of the one before

// Customer-type index -> picture colour and the string of its one-customer noun
// (the noun for several follows it).
struct TypeLook {
    int mColor;
    int mNoun;
};
// The row number is the index GetCustomerTypeId returns, so rows must keep that order. Index 3 is
// {1, 756}: colour 1, noun 756 for one customer and 757 for several.
constexpr std::array<TypeLook, 21> kTypeLooks = {{
    {0, 776}, {1, 738}, {0, 752}, {1, 756}, {1, 748}, {1, 750}, {1, 768}, {1, 760}, {0, 754}, {2, 736}, {1, 758},
    {1, 764}, {1, 762}, {0, 772}, {1, 770}, {2, 740}, {1, 742}, {1, 744}, {1, 766}, {0, 774}, {1, 746},
}};

// A name's position is its bit number in mFlairs, and the picture code's flair table uses the same
// order. "Ring" at position 2 is bit 4.
constexpr std::array<const char*, kTrophyFlairCount> kFlairNames = {
    "Laurel", "ButterflyWings", "Ring", "Horseshoe", "BirdWings", "BirdWingsWide",
    "BigRibbon", "Ribbon", "BigStar", "Crown", "ThreeStars"};

} // namespace

// One group of the table: its defaults and, member by member, picture and colour.
struct TrophyMgr::Group {
    int mStringId; // kContinue: after the group before
    int mKind;
    // Used for a trophy whose string entry has no "count" key.
    int mCount;
    int mPriority;
    int mMode;
    int mGame;
    // Only this many leading entries of the two arrays are used; the rest stay zero.
    int mSize;
    std::array<int, 8> mPictures;
    std::array<int, 8> mColors;
};

// The sizes add up to 120, which is kTrophyCount.
const std::vector<TrophyMgr::Group>& TrophyMgr::Groups()
{
    using G = std::array<int, 8>;
    // Profiles store the earned and shared flags by position: positions and
    // string ids never change order.
    static const std::vector<Group> groups = {
        {778, 19, 0, 0, -1, 0, 8, G{3, 3, 3, 3, 3, 3, 3, 3}, G{2, 2, 2, 1, 1, 1, 0, 0}},
        {794, 18, 0, 0, 0, 0, 1, G{5}, G{2}},
        {kContinue, 20, 0, 0, 0, 0, 6, G{2, 4, 3, 2, 3, 1}, G{2, 1, 1, 0, 0, 0}},
        {kContinue, 21, 0, 100, 0, 0, 1, G{1}, G{0}},
        {810, 8, 0, 0, -1, 0, 8, G{4, 1, 5, 2, 3, 3, 4, 2}, G{1, 0, 1, 0, 0, 1, 0, 1}},
        {826, 8, 0, 0, -1, 0, 8, G{1, 2, 3, 4, 5, 4, 3, 2}, G{2, 1, 1, 0, 0, 1, 1, 0}},
        {842, 8, 0, 0, -1, 0, 8, G{1, 3, 2, 5, 4, 1, 2, 3}, G{1, 1, 0, 0, 0, 0, 0, 0}},
        {858, 9, 0, 0, -1, 0, 8, G{2, 3, 4, 5, 4, 1, 2, 3}, G{2, 2, 2, 1, 1, 1, 0, 0}},
        {890, 9, 0, 0, -1, 0, 8, G{5, 4, 3, 2, 3, 2, 1, 4}, G{2, 2, 2, 1, 1, 1, 0, 0}},
        {922, 9, 0, 0, -1, 0, 8, G{1, 2, 3, 4, 2, 3, 4, 5}, G{2, 2, 2, 1, 1, 1, 0, 0}},
        {954, 3, 0, 10, 0, 0, 8, G{5, 4, 1, 5, 4, 1, 4, 1}, G{2, 2, 2, 1, 1, 1, 0, 0}},
        {970, 4, 0, 20, 0, 0, 8, G{3, 4, 3, 4, 4, 4, 3, 4}, G{2, 2, 1, 1, 1, 0, 0, 0}},
        {986, 1, 1, 30, 1, 0, 8, G{3, 5, 3, 5, 3, 5, 3, 5}, G{1, 1, 1, 1, 1, 1, 1, 1}},
        {1002, 1, 2, 30, 1, 0, 8, G{3, 5, 3, 5, 3, 5, 3, 5}, G{0, 0, 0, 0, 0, 0, 0, 0}},
        {1018, 18, 0, 0, 0, 1, 1, G{5}, G{0}},
        {kContinue, 20, 0, 0, 0, 1, 6, G{2, 4, 3, 2, 3, 1}, G{0, 0, 0, 0, 0, 0}},
        {kContinue, 21, 0, 100, 0, 1, 1, G{1}, G{0}},
        {1034, 3, 0, 10, 0, 1, 8, G{5, 4, 1, 5, 4, 1, 4, 1}, G{1, 1, 1, 1, 0, 0, 0, 0}},
        {1050, 4, 0, 20, 0, 1, 8, G{3, 4, 3, 4, 4, 4, 3, 4}, G{0, 0, 0, 0, 0, 0, 0, 0}},
    };
    return groups;
}

namespace {

// The value of a key as the string table reads integers: atoi's digits, saturating.
int ReadKeyInt(const std::string& text)
{
    // strtol sets errno on overflow but never clears it, so an old ERANGE would be mistaken for
    // one of this call.
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // Where long has 64 bits, 3000000000 parses without ERANGE, so the comparison with INT_MAX is
    // what saturates it.
    if (errno == ERANGE || value > INT_MAX)
        return value < 0 ? INT_MIN : INT_MAX;
    return value < INT_MIN ? INT_MIN : int(value);
}

} // namespace

// mStrings borrows the table that mGameTable owns, which works because mGameTable is declared, and
// so initialised, first.
TrophyMgr::TrophyMgr(KovaAppBase* app, const LevelParser* levelParser)
    : mResources(app ? app->mResourceManager : nullptr), mLevelParser(levelParser),
      mGameTable(std::make_unique<LocalizerView>(GameStrings::Instance())), mStrings(mGameTable.get())
{
}

TrophyMgr::~TrophyMgr()
{
    // Trophies are reference-counted and may be held elsewhere; their pictures are dropped here
    // all the same.
    ReleasePictures();
}

bool TrophyMgr::LoadTrophies()
{
    CreateRelaxBadges();
    mError.clear();
    mTrophyList.clear();
    mLastAdded.Reset();
    try {
        for (const Group& group : Groups())
            AddGroup(group);
    } catch (const OruException& e) {
        // The failing trophy was not yet in the list, so those before it keep their positions.
        mError = e.what();
        return false;
    }
    return true;
}

void TrophyMgr::AddGroup(const Group& group)
{
    // Otherwise the running id carries over: the group at 794 uses one pair, the next starts at
    // 796 and uses six, the one after takes 808, and 810 opens a new run.
    if (group.mStringId != kContinue)
        mNextStringId = group.mStringId;
    mGroupKind = group.mKind;
    mGroupCount = group.mCount;
    // Members are numbered from 0 within their group; ParseTypeKey later replaces that number for
    // its kind.
    mGroupParam = 0;
    mGroupPriority = group.mPriority;
    mGroupMode = group.mMode;
    mGroupGame = group.mGame;
    for (int i = 0; i < group.mSize; ++i)
        AddTrophy(group.mPictures[size_t(i)], group.mColors[size_t(i)], 0);
}

TrophyInfo* TrophyMgr::AddTrophy(int picture, int defaultColor, int kind)
{
    if (kind == 0)
        kind = mGroupKind;
    const int s = mNextStringId;
    // Each trophy takes a pair of ids, the title at s and the description at s + 1. The keys for
    // its settings are read from the title's id.
    mNextStringId += 2;
    RefHandle<TrophyInfo> trophy(new TrophyInfo());
    // Taken before the trophy is appended, so the count equals its position in the list.
    trophy->mBit = trophy->mIndex = GetTrophyCount();
    trophy->mStringId = s;
    trophy->mPictureNum = picture;
    trophy->mKind = kind;
    trophy->mParam = mGroupParam++;
    trophy->mCount = GetInt(s, "count", mGroupCount);
    trophy->mModeFilter = mGroupMode;
    trophy->mPriority = mGroupPriority;
    trophy->mGame = std::clamp(mGroupGame, 0, 1);

    const DualString title = GetText(s), description = GetText(s + 1);
    // Texts are used as they stand only if neither has a placeholder; one "%s" sends both through
    // Format.
    if (title.Find("%s", 0) < 0 && description.Find("%s", 0) < 0) {
        trophy->mTitle = title;
        trophy->mDescription = description;
    } else {
        trophy->mTitle = Format(s, FormatCountText(s, trophy->mCount));
        trophy->mDescription = Format(s + 1, FormatCountText(s + 1, trophy->mCount));
    }
    if (kind == TrophyCondition_ItemsServed)
        ParseItemRangeKeys(*trophy, s);
    if (kind == TrophyCondition_ServedType)
        ParseTypeKey(*trophy, s);

    // The key counts colours from 1, so "2" gives colour 1. It comes after ParseTypeKey so that it
    // can override the customer type's colour; values outside 1 to 3 are ignored.
    const int color = GetInt(s, "color", -1);
    if (color >= 1 && color <= 3)
        trophy->mColor = color - 1;
    const int body = GetInt(s, "trophy", -1);
    if (body >= 1 && body <= 7)
        trophy->mPictureNum = body;
    ParseFlairs(*trophy, s);
    // Neither the key nor a customer type can give 3, so 3 means no colour was chosen and the
    // group's default applies.
    if (trophy->mColor == 3)
        trophy->mColor = defaultColor;

    // Appended last, so an exception from the parsing above leaves no half-filled trophy in the
    // list.
    mTrophyList.push_back(trophy);
    mLastAdded = trophy;
    return trophy.Get();
}

DualString TrophyMgr::FormatCountText(int stringId, int count) const
{
    // Only a "comma" key that reads as 0 gives plain digits. Title and description pass their own
    // ids, so each can decide separately.
    return GetInt(stringId, "comma", 1) == 0 ? IntToText(count) : FormatThousands(count);
}

void TrophyMgr::ParseItemRangeKeys(TrophyInfo& trophy, int stringId)
{
    // This kind occupies four ids instead of two, which fits the 32 ids between the eight-trophy
    // groups at 858, 890 and 922.
    mNextStringId += 2;
    trophy.mFirst = ParseItemKey(stringId, "first", true);
    trophy.mLast = ParseItemKey(stringId, "last", false);
    trophy.mFirst2 = ParseItemKey(stringId, "first2", false);
    trophy.mLast2 = ParseItemKey(stringId, "last2", false);
}

// An absent optional key yields ITEM_TYPE_NONE, while a name that is present but unknown is an
// error even for an optional key.
int TrophyMgr::ParseItemKey(int stringId, const char* key, bool required) const
{
    const std::string name = GetParam(stringId, key);
    if (name.empty()) {
        if (required)
            ThrowDataError(stringId, "Missing first type");
        return ITEM_TYPE_NONE;
    }
    const int type = GetItemIdByName(name);
    if (type == ITEM_TYPE_NONE)
        ThrowDataError(stringId, "Invalid Type: " + name);
    return type;
}

void TrophyMgr::ParseTypeKey(TrophyInfo& trophy, int stringId)
{
    const std::string name = GetParam(stringId, "type");
    if (name.empty())
        ThrowDataError(stringId, "Missing Type");
    // "All" leaves the colour alone, so the "color" key or the group's default decides it.
    if (CompareNoCase(name.c_str(), "All") == 0) {
        trophy.mParam = -1000;
        trophy.mTypeName = GetText(StringId::kCustomerOne);
        trophy.mTypeNamePlural = GetText(StringId::kCustomerSeveral);
        return;
    }
    const int type = GetCustomerTypeId(name);
    // Guards the table index below as well as rejecting unknown names.
    if (type < 0 || type >= int(kTypeLooks.size()))
        ThrowDataError(stringId, "Invalid Customer Type");
    const TypeLook& look = kTypeLooks[size_t(type)];
    // Replaces the member number: type 3 is stored as 316.
    trophy.mParam = 313 + type;
    trophy.mColor = look.mColor;
    trophy.mTypeName = GetText(look.mNoun);
    trophy.mTypeNamePlural = GetText(look.mNoun + 1);
}

void TrophyMgr::ParseFlairs(TrophyInfo& trophy, int stringId) const
{
    const std::string text = GetParam(stringId, "flair");
    TextScanner scanner(text);
    // An empty token ends the loop, so a missing key adds no flairs.
    for (std::string token = scanner.ReadToken(",", true); !token.empty(); token = scanner.ReadToken(",", true)) {
        const auto* found = std::find_if(kFlairNames.begin(), kFlairNames.end(),
                                         [&](const char* name) { return CompareNoCase(token.c_str(), name) == 0; });
        if (found == kFlairNames.end())
            ThrowDataError(stringId, "Unknown flair: " + token);
        // "Ring,Crown" sets bits 2 and 9, which is 4 + 512 = 516.
        trophy.mFlairs |= 1 << (found - kFlairNames.begin());
    }
}

void TrophyMgr::ThrowDataError(int stringId, const std::string& message) const
{
    // Names the string entry at fault; LoadTrophies catches this and keeps the text for
    // GetErrorText.
    throw OruException(DualString(("TrophyMgr: " + mStrings->GetId(stringId) + " - " + message).c_str()));
}

int TrophyMgr::GetInt(int stringId, const char* key, int defaultValue) const
{
    const std::string text = mStrings->GetParam(stringId, key);
    // The default stands in only for a missing or empty value; text without leading digits reads
    // as 0.
    return text.empty() ? defaultValue : ReadKeyInt(text);
}

std::string TrophyMgr::GetParam(int stringId, const char* key) const
{
    return mStrings->GetParam(stringId, key);
}

DualString TrophyMgr::GetText(int stringId) const
{
    return mStrings->Get(stringId);
}

DualString TrophyMgr::Format(int stringId, const DualString& arg1, const DualString& arg2) const
{
    return Localizer::Format(mStrings->Get(stringId), arg1, arg2);
}

TrophyInfo* TrophyMgr::GetTrophy(int position, bool makePicture)
{
    if (position < 0 || position >= GetTrophyCount())
        return nullptr;
    // The list keeps ownership; callers get a borrowed pointer.
    TrophyInfo* trophy = mTrophyList[size_t(position)].Get();
    // Composed on first demand, then kept until ReleasePictures.
    if (makePicture)
        EnsurePicture(*trophy);
    return trophy;
}

int TrophyMgr::CountEarned() const
{
    return int(std::count_if(mTrophyList.begin(), mTrophyList.end(),
                             [](const RefHandle<TrophyInfo>& t) { return t->mEarned; }));
}

bool TrophyMgr::AreAllEarned() const
{
    // An empty table (before the first load) must not pass for a complete case.
    return !mTrophyList.empty() && CountEarned() == GetTrophyCount();
}

int TrophyMgr::GetPageCount() const
{
    // Rounds up: 8 trophies fill 1 page, 9 need 2, and 120 give 119 / 8 + 1 = 15.
    return mTrophyList.empty() ? 1 : (GetTrophyCount() - 1) / 8 + 1;
}

} // namespace Kova
