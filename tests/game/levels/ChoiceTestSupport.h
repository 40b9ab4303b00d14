#pragma once
// What the menu-item catalogue tests share: a catalogue built once per suite
// from the real string table and the real item definitions, the item
// database and the combiner's prototypes set up for the samples, and a
// profile holding a given list of choices.

#include "game/app/TozzleProfile.h"
#include "game/items/ItemCombiner.h"
#include "game/items/ItemDatabase.h"
#include "game/levels/ItemChoiceMgr.h"
#include "KovaAppFramework/resources/GameStrings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KovaTest {

inline std::string ChoiceDataPath(const std::string& relative)
{
    return std::string(KOVA_TEST_DIR) + "/../data/" + relative;
}

class ChoiceCatalogueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(Kova::GameStrings::TryLoad(ChoiceDataPath("properties/strings.xml")));
        Kova::InitItemDatabase();
        Kova::gItemCombiner.CreatePrototypes();
        sMgr = std::make_unique<Kova::ItemChoiceMgr>();
        sMgr->SetDefinedSampleMaker(Kova::DefinitionFileSamples(ChoiceDataPath("levels/ComplexItems.xml")));
        sMgr->BuildItemChoices(nullptr);
    }
    static void TearDownTestSuite()
    {
        sMgr.reset();
        Kova::gItemCombiner.Clear();
    }

    static Kova::ItemChoiceMgr& Mgr() { return *sMgr; }

    /// A profile whose saved choice list is the bytes given.
    static std::unique_ptr<Kova::TozzleProfile> ProfileWith(const std::vector<uint8_t>& choices)
    {
        auto profile = std::make_unique<Kova::TozzleProfile>();
        profile->mLevelChoices = choices;
        return profile;
    }

    /// The ids of an offer, in order.
    static std::vector<int> Ids(const std::vector<Kova::ItemChoice>& offer)
    {
        std::vector<int> ids;
        for (const Kova::ItemChoice& choice : offer)
            ids.push_back(choice.mId);
        return ids;
    }

    static inline std::unique_ptr<Kova::ItemChoiceMgr> sMgr;
};

} // namespace KovaTest
