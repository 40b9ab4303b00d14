// Feeds arbitrary bytes as a profile's list of menu choices (the list is read
// from the player's file) to the owned-menu rebuild, the offer for a level
// and the machine filter. Offers must hold at most three valid records.
#include "FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include "game/app/TozzleProfile.h"
#include "game/items/ItemCombiner.h"
#include "game/items/ItemDatabase.h"
#include "game/levels/ItemChoiceMgr.h"
#include "tests/fuzz/FuzzFile.h"

namespace {

// The snack packs decide availability through what their samples hold.
const char kDefinitions[] = R"(
<Item id="Snack_FunMeal">Snack SnackTray ChickenNugget SnackToy</Item>
<Item id="Snack_VeggiePack">Snack SnackTray Carrot Celery</Item>
<Item id="Snack_SuperFunMeal">Snack SnackTray ChickenNugget SnackToy SmallFries</Item>
<Item id="Snack_VeggieFunMeal">Snack SnackTray Carrot Celery SnackToy SmallFries</Item>
)";

Kova::ItemChoiceMgr& Catalogue()
{
    static Kova::ItemChoiceMgr* mgr = [] {
        Kova::InitItemDatabase();
        Kova::gItemCombiner.CreatePrototypes();
        static Kova::Fuzz::MemoryPath file;
        auto* built = new Kova::ItemChoiceMgr();
        built->SetDefinedSampleMaker(Kova::DefinitionFileSamples(
            file.Set(reinterpret_cast<const uint8_t*>(kDefinitions), sizeof(kDefinitions) - 1)));
        built->BuildItemChoices(nullptr);
        return built;
    }();
    return *mgr;
}

void CheckOffer(const std::vector<Kova::ItemChoice>& offer, const Kova::ItemChoiceMgr& mgr)
{
    if (offer.size() > 3)
        abort();
    for (const Kova::ItemChoice& choice : offer)
        if (choice.mId <= 0 || choice.mId >= mgr.GetChoiceCount())
            abort();
}

} // namespace

KOVA_FUZZ_TARGET(choices)
{
    if (size < 6 || size > 4096)
        return 0;
    Kova::ItemChoiceMgr& mgr = Catalogue();
    const int level = int(data[0]) - 8;
    std::set<int> machines;
    for (int bit = 0; bit < 32; ++bit)
        if (data[1 + bit / 8] & (1u << (bit % 8)))
            machines.insert(bit);
    Kova::TozzleProfile profile;
    profile.mLevelChoices.assign(data + 5, data + size);
    std::vector<Kova::ItemChoice> offer;
    mgr.GetChoicesForLevel(profile, offer, level);
    CheckOffer(offer, mgr);
    mgr.FilterChoicesByMachines(profile, machines);
    if (profile.mReplayChoices.size() > profile.mLevelChoices.size())
        abort();
    mgr.GetChoicesForLevel(profile, offer, level + 3);
    CheckOffer(offer, mgr);
    for (int id : {0, 117, 255, int(data[5])})
        if (mgr.IsChoiceChosen(id, profile, 1000) && (id <= 0 || id >= mgr.GetChoiceCount()))
            abort();
    return 0;
}
