#pragma once
// Shared by the trophy tests and the trophy fuzz target: a small string
// table held in memory, with texts and keys for the trophy entries and the
// progress texts, and a way to change single keys; and what the tests reach
// inside the trophy manager.

#include "game/items/ItemDatabase.h"
#include "game/progress/TrophyMgr.h"
#include "game/resources/StringTableView.h"
#include "OruLib/TextUtil.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace KovaTest {

/// An in-memory string table of the game's size; entries without text are empty.
class TrophyStrings : public Kova::StringTableView
{
public:
    static constexpr int kCount = 1066;

    /// Empty entries only: the trophy entries carry no keys.
    TrophyStrings() : mTexts(kCount), mParams(kCount) {}

    /// Texts for every trophy and progress entry, with the keys a table
    /// needs to build: a type on each customer trophy, a first item on each
    /// item trophy.
    static TrophyStrings Complete()
    {
        TrophyStrings t;
        t.SetProgressTexts();
        for (int s = 778; s <= 1064; s += 2)
            t.SetTrophy(s, "Trophy " + std::to_string(s), "About " + std::to_string(s));
        static const char* const types[24] = {
            "Standard", "BizChick", "BizDude", "MomAndKid", "OldChap", "Surfer", "Skater", "All",
            "SchoolGirls", "Mimic", "Cowboy", "Cowgirl", "DogBag", "Punk", "Hippy", "All",
            "Annoying", "Clown", "Alien", "SportsFan", "SoftballPlayer", "Sumo", "Ninja", "All"};
        for (int i = 0; i < 24; ++i)
            t.Set(810 + 2 * i, "type", types[i]);
        for (int s = 858; s <= 950; s += 4) {
            t.Set(s, "first", "Bacon");
            t.SetText(s + 2, "slice");
            t.SetText(s + 3, "slices");
        }
        return t;
    }

    void SetText(int index, const std::string& text) { mTexts.at(size_t(index)) = text; }
    void SetTrophy(int s, const std::string& title, const std::string& description)
    {
        SetText(s, title);
        SetText(s + 1, description);
    }
    /// Sets a key; an empty value removes it.
    void Set(int index, const std::string& key, const std::string& value)
    {
        if (value.empty())
            mParams.at(size_t(index)).erase(key);
        else
            mParams.at(size_t(index))[key] = value;
    }

    int GetCount() const override { return kCount; }
    Kova::DualString Get(int index) const override
    {
        return InRange(index) ? Kova::DualString(mTexts[size_t(index)].c_str()) : Kova::DualString();
    }
    std::string GetId(int index) const override { return "T" + std::to_string(index); }
    std::string GetParam(int index, const char* name) const override
    {
        if (!InRange(index))
            return std::string();
        for (const auto& [key, value] : mParams[size_t(index)])
            if (Kova::CompareNoCase(key.c_str(), name) == 0)
                return value;
        return std::string();
    }

private:
    bool InRange(int index) const { return index >= 0 && index < kCount; }
    void SetProgressTexts()
    {
        const std::map<int, std::string> texts = {
            {604, "Earn money in Relax"}, {610, "none"}, {611, "Bronze"}, {612, "Silver"}, {613, "Gold"},
            {616, "best %s1"}, {617, "relax %s1"}, {721, "%s1 missing"}, {722, "%s1 of 15"},
            {723, "%s1 happy %s2"}, {724, "%s1"}, {725, "%s1 %s2 served"}, {726, "%s1"},
            {727, "%s1 %s2 starred"}, {728, "%s1 %s2 served"}, {729, "%s1"}, {730, "best %s1"},
            {731, "expert best %s1"}, {732, "customer"}, {733, "customers"}, {734, "level"}, {735, "levels"}};
        for (const auto& [index, text] : texts)
            SetText(index, text);
        for (int s = 736; s <= 777; ++s)
            SetText(s, "noun" + std::to_string(s));
    }

    std::vector<std::string> mTexts;
    std::vector<std::map<std::string, std::string>> mParams;
};

} // namespace KovaTest

namespace Kova {

/// What the trophy tests reach inside the manager.
struct TrophyMgrTestAccess
{
    /// Reads the texts and keys from this table instead of the game's string
    /// table (null: the game's again); the table must outlive its use.
    static void SetStringTable(TrophyMgr& mgr, const StringTableView* table)
    {
        mgr.mStrings = table ? table : mgr.mGameTable.get();
    }
    /// Cached recolourings held now.
    static int CountTintedImages(const TrophyMgr& mgr)
    {
        int count = 0;
        for (const auto& cache : mgr.mTintCache)
            count += int(std::count_if(cache.begin(), cache.end(), [](const auto& image) { return bool(image); }));
        return count;
    }
};

} // namespace Kova
