#pragma once
// Shared by the level-file tests: the item database and the combiner's
// prototypes the readers look item names up in, files written by a test,
// and the fixtures beside the tests.

#include "game/items/ItemCombiner.h"
#include "game/items/ItemDatabase.h"
#include "game/levels/LevelParser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace KovaTest {

/// The folder of the level fixtures.
inline std::string LevelFixture(const std::string& name)
{
    return std::string(KOVA_TEST_DIR) + "/game/levels/fixtures/" + name;
}

/// A menu lookup over a small table, as the item-choice catalogue answers.
inline Kova::ChoiceIndexLookup SmallChoiceTable()
{
    static const std::map<std::string, int> table = {{"Fries", 5}, {"Cola", 7}, {"Pie", 9}, {"Big", 300}};
    return [](const std::string& name) {
        auto it = table.find(name);
        return it == table.end() ? -1 : it->second;
    };
}

class LevelFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Kova::InitItemDatabase();
        Kova::gItemCombiner.CreatePrototypes();
        mParser.mChoiceLookup = SmallChoiceTable();
    }
    void TearDown() override
    {
        for (const std::string& path : mWritten)
            std::remove(path.c_str());
        Kova::gItemCombiner.Clear();
        Kova::gItemChoose = false;
    }

    /// Writes the text to a file of the suite's temporary folder; returns its path.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = ::testing::TempDir() + "levels_" + name;
        std::ofstream(path) << text;
        mWritten.push_back(path);
        return path;
    }
    /// The error text a failure in the file at the line gives.
    static std::string At(const std::string& message, const std::string& path, int line = 1)
    {
        return message + " (" + path + ":" + std::to_string(line) + ")";
    }

    Kova::LevelParser mParser;
    std::vector<std::string> mWritten;
};

} // namespace KovaTest
