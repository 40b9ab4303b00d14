// The resource numbering is an interface: game code computes ids as the first
// id of a run plus an index. These tests pin the runs, the computed bases and
// the lookups, so a reordered or edited id table fails here.

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/resources/ResourceIds.h"

namespace {

using namespace Kova;

// Compares the generated id tables with expected values written out by hand. The group cases fix
// where each run starts and ends and what it holds, and the base cases fix the ids that other code
// adds an index to. Further tests walk the whole table to check that slots, names and fetch lists
// agree, then try the lookups with ids and names that do not exist. Slots are globals, so the
// tests that write to them put them back to empty, which SlotsStartEmpty relies on when it runs in
// the same process.
struct GroupCase {
    const char* mName;
    ResourceId mFirst;
    ResourceId mLast;
    int mImages;
    int mFonts;
    int mSounds;
    const char* mFirstName;
    const char* mLastName;
};

// In the order of gResourceGroups, since the test pairs the two by index. The runs adjoin without
// gaps: Init ends at 12 and LoadingScreen starts at 13. The three counts of a row add up to the
// length of its run, as 9 + 2 + 2 = 13 for Init. A null name is not checked.
const GroupCase kGroups[] = {
    {"Init", 0, 12, 9, 2, 2, "FONT_TITLE_NOOUTLINE", "SOUND_RIGHTCLICK_COMPLETE"},
    {"LoadingScreen", 13, 16, 3, 0, 1, "IMAGE_LOADING_KELVO_KELVO", "SOUND_KELVO_BOING"},
    {"LoadingThread", 17, 769, 660, 14, 79, "FONT_MEDIUM", nullptr},
    {"Help", 770, 780, 11, 0, 0, nullptr, "IMAGE_HELP_ORDERBUBBLE"},
    {"Mode", 781, 791, 11, 0, 0, nullptr, nullptr},
    {"Fame", 792, 813, 22, 0, 0, nullptr, nullptr},
    {"Story", 814, 820, 7, 0, 0, nullptr, nullptr},
    {"StoryEnd", 821, 831, 11, 0, 0, nullptr, nullptr},
    {"Trophy", 832, 859, 28, 0, 0, nullptr, "IMAGE_TROPHY_THREESTARS"},
    {"Map", 860, 924, 65, 0, 0, "IMAGE_MAP_BACKGROUND_TOP", "IMAGE_MAP_DIALOG"},
    {"LSBack", 925, 930, 6, 0, 0, "IMAGE_LS_BACKGROUND1A", "IMAGE_LS_BACKGROUND3B"},
    {"Touch", 931, 945, 14, 1, 0, "FONT_LABEL_BIG", "IMAGE_SS_RELAXBOTTOM"},
    {"Fonts_eu", 946, 947, 0, 2, 0, "FONT_EU_ARIAL_MEDIUM", "FONT_EU_ARIAL_LARGE"},
    {"Fonts_ru", 948, 949, 0, 2, 0, "FONT_RU_ARIAL_MEDIUM", "FONT_RU_ARIAL_LARGE"},
    {"Fonts_ja", 950, 951, 0, 2, 0, "FONT_JA_ARIAL_MEDIUM", "FONT_JA_ARIAL_LARGE"},
    {"Fonts_ko", 952, 953, 0, 2, 0, "FONT_KO_ARIAL_MEDIUM", "FONT_KO_ARIAL_LARGE"},
    {"Fonts_zh", 954, 955, 0, 2, 0, "FONT_ZH_ARIAL_MEDIUM", "FONT_ZH_ARIAL_LARGE"},
};

TEST(ResourceIdsTest, GroupsRunInTableOrderWithTheirKindCounts)
{
    // Both totals are asserted first, because the loops below index the tables with numbers taken
    // from kGroups.
    ASSERT_EQ(RESOURCE_ID_NONE, 956);
    ASSERT_EQ(RESOURCE_GROUP_COUNT, 17);
    int index = 0;
    for (const GroupCase& expected : kGroups)
    {
        SCOPED_TRACE(expected.mName);
        const ResourceGroupInfo& group = gResourceGroups[index++];
        EXPECT_STREQ(group.mName, expected.mName);
        EXPECT_EQ(group.mFirst, expected.mFirst);
        // The last id is included, hence the -1: Help starts at 770 with 11 ids and ends at 780.
        EXPECT_EQ(group.mFirst + group.mCount - 1, expected.mLast);
        // One counter per resource kind, indexed by the value of the enum.
        int counts[3] = {};
        for (ResourceId id = expected.mFirst; id <= expected.mLast; ++id)
            counts[static_cast<int>(gResourceSlots[id].mKind)]++;
        EXPECT_EQ(counts[static_cast<int>(ResourceKind::Image)], expected.mImages);
        EXPECT_EQ(counts[static_cast<int>(ResourceKind::Font)], expected.mFonts);
        EXPECT_EQ(counts[static_cast<int>(ResourceKind::Sound)], expected.mSounds);
        if (expected.mFirstName)
        {
            EXPECT_STREQ(ResourceIds::NameFromId(expected.mFirst), expected.mFirstName);
        }
        if (expected.mLastName)
        {
            EXPECT_STREQ(ResourceIds::NameFromId(expected.mLast), expected.mLastName);
        }
    }
}

// The three totals add up to 956, the value of RESOURCE_ID_NONE, so no slot is left uncounted.
TEST(ResourceIdsTest, KindTotalsMatchTheTable)
{
    int counts[3] = {};
    for (const ResourceSlot& slot : gResourceSlots)
        counts[static_cast<int>(slot.mKind)]++;
    EXPECT_EQ(counts[static_cast<int>(ResourceKind::Image)], 847);
    EXPECT_EQ(counts[static_cast<int>(ResourceKind::Font)], 27);
    EXPECT_EQ(counts[static_cast<int>(ResourceKind::Sound)], 82);
}

struct BaseCase {
    const char* mName;
    ResourceId mId;
};

// Ids other code computes from: a run's first id plus an index.
const BaseCase kBases[] = {
    {"SOUND_ZAPPY1", 32}, {"SOUND_ZAPPY5", 36},
    {"IMAGE_SPLOOGE_KETCHUP", 249}, {"IMAGE_SPLOOGE_MUSTARD", 250}, {"IMAGE_SPLOOGE_RANCH", 251},
    {"IMAGE_POWERUP_COOKIE", 306}, {"IMAGE_POWERUP_GENERIC", 312},
    {"IMAGE_CUSTOMER_ALIEN", 313}, {"IMAGE_CUSTOMER_ANNOYING2", 334}, {"IMAGE_CUSTOMER_DOGBAG_DOG", 335},
    {"IMAGE_MODE_BRONZESTAR", 360}, {"IMAGE_MODE_SILVERSTAR", 361}, {"IMAGE_MODE_GOLDSTAR", 362},
    {"IMAGE_FOOD_BottomBun", 465}, {"IMAGE_FOOD_Cheese", 468},
    {"IMAGE_MAP_PIP", 862}, {"IMAGE_MAP_PIP_PERFECT_BIG", 867},
    {"IMAGE_MAP_BILLBOARD_VARNO", 885}, {"IMAGE_MAP_DINER_2", 887}, {"IMAGE_MAP_DINER_VARNO", 889},
    {"IMAGE_MAP_BOARDWALK_DINGY", 891}, {"IMAGE_MAP_SALOON_DINGY", 893}, {"IMAGE_MAP_CITY_DINGY", 895},
    {"IMAGE_MAP_CIRCUS_DINGY", 897}, {"IMAGE_MAP_SPORTSBAR_DINGY", 899}, {"IMAGE_MAP_BEACHHUT_DINGY", 901},
    {"IMAGE_MAP_PAGODA_DINGY", 903},
    {"IMAGE_BLANKIMAGE", 7}, {"SOUND_BUTTON_CLICK", 11},
    {"FONT_EU_ARIAL_MEDIUM", 946}, {"FONT_RU_ARIAL_MEDIUM", 948}, {"FONT_JA_ARIAL_MEDIUM", 950},
    {"FONT_KO_ARIAL_MEDIUM", 952}, {"FONT_ZH_ARIAL_MEDIUM", 954}, {"FONT_ZH_ARIAL_LARGE", 955},
};

TEST(ResourceIdsTest, ComputedBasesKeepTheirIds)
{
    for (const BaseCase& base : kBases)
    {
        SCOPED_TRACE(base.mName);
        // Checked in both directions: the id must give the name and the name must give the id, so
        // an entry moved within a run fails here even if the group's counts stay the same.
        EXPECT_STREQ(ResourceIds::NameFromId(base.mId), base.mName);
        EXPECT_EQ(ResourceIds::IdFromName(base.mName), base.mId);
    }
    // The constants are compared as well as the tables, because game code computes with them: 32 +
    // 4 = 36.
    EXPECT_EQ(SOUND_ZAPPY1_ID + 4, SOUND_ZAPPY5_ID);
    EXPECT_EQ(IMAGE_FOOD_BottomBun_ID, 465);
    EXPECT_EQ(IMAGE_CUSTOMER_ALIEN_ID, 313);
    EXPECT_EQ(FONT_LABEL_ID, 19);
}

TEST(ResourceIdsTest, ConstantsSlotsAndNamesAgree)
{
    // One sample of each kind shows that the slot holds the address of the very variable the game
    // code reads, not of a copy.
    EXPECT_EQ(gResourceSlots[IMAGE_FOOD_BottomBun_ID].mImage, &IMAGE_FOOD_BottomBun);
    EXPECT_EQ(gResourceSlots[FONT_LABEL_ID].mFont, &FONT_LABEL);
    EXPECT_EQ(gResourceSlots[SOUND_ZAPPY1_ID].mSound, &SOUND_ZAPPY1);
    for (ResourceId id = 0; id < RESOURCE_ID_NONE; ++id)
    {
        const ResourceSlot& slot = gResourceSlots[id];
        // Each comparison adds 0 or 1, so the sum is 1 only if the slot points at exactly one
        // variable.
        const int set = (slot.mImage != nullptr) + (slot.mFont != nullptr) + (slot.mSound != nullptr);
        EXPECT_EQ(set, 1) << id;
        // Ties the kind to the name. A slot marked as a font whose name starts with "IMAGE_" fails
        // here even if one of its pointers is set.
        const char* prefix = slot.mKind == ResourceKind::Image ? "IMAGE_"
                             : slot.mKind == ResourceKind::Font ? "FONT_" : "SOUND_";
        EXPECT_EQ(std::strncmp(gResourceIdNames[id], prefix, std::strlen(prefix)), 0) << id;
    }
}

TEST(ResourceIdsTest, EveryNameRoundTripsAndNamesDifferIgnoringCase)
{
    std::set<std::string> folded;
    for (ResourceId id = 0; id < RESOURCE_ID_NONE; ++id)
    {
        const char* name = ResourceIds::NameFromId(id);
        EXPECT_EQ(ResourceIds::IdFromName(name), id) << name;
        std::string upper = name;
        // Goes through unsigned char because toupper is undefined for negative values other than
        // EOF.
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        // insert reports false when the name is already there, so two names that differ only in
        // case are caught. Some names are in mixed case, such as IMAGE_FOOD_BottomBun.
        EXPECT_TRUE(folded.insert(upper).second) << name;
    }
}

TEST(ResourceIdsTest, NameFromIdOutsideTheTableIsEmpty)
{
    EXPECT_STREQ(ResourceIds::NameFromId(955), "FONT_ZH_ARIAL_LARGE");
    // Covers the first id past the end, negative ids and both ends of the integer range. The
    // answer is an empty string, not null, so callers can use it as text.
    for (ResourceId id : {956, -1, -956, INT32_MIN, INT32_MAX})
        EXPECT_STREQ(ResourceIds::NameFromId(id), "") << id;
}

TEST(ResourceIdsTest, IdFromNameIsExact)
{
    EXPECT_EQ(ResourceIds::IdFromName("IMAGE_BLANKIMAGE"), 7);
    // Matching is exact in case and length: IMAGE_FOOD_BOTTOMBUN is not the BottomBun entry, and a
    // trailing blank is enough to miss. A miss gives RESOURCE_ID_NONE, as does null.
    for (const char* name : {"image_blankimage", "", "IMAGE_BLANKIMAGE ", "IMAGE_FOOD_BOTTOMBUN", "NOT_AN_ID"})
        EXPECT_EQ(ResourceIds::IdFromName(name), RESOURCE_ID_NONE) << name;
    EXPECT_EQ(ResourceIds::IdFromName(nullptr), RESOURCE_ID_NONE);
}

// Every group's fetch list holds exactly its run, in strcmp order.
TEST(ResourceIdsTest, FetchListsHoldTheRunInByteOrder)
{
    // Shared by all groups, so an id fetched by two of them is caught too.
    std::set<ResourceId> fetched;
    for (const ResourceGroupInfo& group : gResourceGroups)
    {
        SCOPED_TRACE(group.mName);
        for (int index = 0; index < group.mCount; ++index)
        {
            const ResourceId id = group.mFetch[index];
            EXPECT_GE(id, group.mFirst);
            EXPECT_LT(id, group.mFirst + group.mCount);
            EXPECT_TRUE(fetched.insert(id).second);
            if (index > 0)
            {
                // Strictly less, so each list must rise from one name to the next. The first entry
                // has nothing before it and is skipped.
                EXPECT_LT(std::strcmp(gResourceIdNames[group.mFetch[index - 1]], gResourceIdNames[id]), 0);
            }
        }
    }
    // Every id was inserted once and lies within its group's run, so reaching 956 means that no id
    // is missing from the fetch lists.
    EXPECT_EQ(fetched.size(), static_cast<size_t>(RESOURCE_ID_NONE));
}

struct FetchCase {
    // Index into gResourceGroups: 3 is Help, 9 is Map, 11 is Touch and 0 is Init.
    int mGroup;
    // Only the beginning of the group's fetch list; what follows is not compared.
    std::vector<const char*> mFirstFetches;
};

TEST(ResourceIdsTest, FetchOrderDiffersFromIdOrder)
{
    // A name that is the start of another comes first, so PAGE1 precedes PAGE10, and "1" sorts
    // before "2", so PAGE10 precedes PAGE2. Likewise FONT_TITLE comes before FONT_TITLE_NOOUTLINE,
    // although the latter has id 0.
    const FetchCase cases[] = {
        {3, {"IMAGE_HELP_ORDERBUBBLE", "IMAGE_HELP_PAGE1", "IMAGE_HELP_PAGE10", "IMAGE_HELP_PAGE2"}},
        {9, {"IMAGE_MAP_BACKGROUND_BOTTOM", "IMAGE_MAP_BACKGROUND_TOP"}},
        {11, {"FONT_LABEL_BIG", "IMAGE_DIALOG_BUTTON_BIG"}},
        {0, {"FONT_TITLE", "FONT_TITLE_NOOUTLINE", "IMAGE_BLANKIMAGE"}},
    };
    for (const FetchCase& c : cases)
    {
        const ResourceGroupInfo& group = gResourceGroups[c.mGroup];
        SCOPED_TRACE(group.mName);
        for (size_t index = 0; index < c.mFirstFetches.size(); ++index)
            EXPECT_STREQ(gResourceIdNames[group.mFetch[index]], c.mFirstFetches[index]);
    }
}

TEST(ResourceIdsTest, SlotsStartEmpty)
{
    EXPECT_EQ(ResourceIds::GetImageById(IMAGE_BLANKIMAGE_ID), nullptr);
    // An unset sound slot holds 0, whereas an id that is not a sound gives -1 in the next test.
    EXPECT_EQ(ResourceIds::GetSoundById(SOUND_BUTTON_CLICK_ID), 0);
    EXPECT_EQ(ResourceIds::GetFontById(FONT_LABEL_ID), nullptr);
}

// Ids outside the table, or of another kind, never read outside it.
TEST(ResourceIdsTest, ByIdLookupsRejectIdsOutsideTheTableOrOfAnotherKind)
{
    // Neither 0 nor -1, so the value cannot be mistaken for an empty slot or a rejected id.
    int sound = 5;
    SOUND_BUTTON_CLICK = sound;
    for (ResourceId id : {-1, 956, 957, INT32_MIN, INT32_MAX})
    {
        EXPECT_EQ(ResourceIds::GetImageById(id), nullptr) << id;
        EXPECT_EQ(ResourceIds::GetFontById(id), nullptr) << id;
        EXPECT_EQ(ResourceIds::GetSoundById(id), -1) << id;
        // The slot lookup gives a null address here, so callers have to test it before they write
        // through it.
        EXPECT_EQ(ResourceIds::GetImageSlotById(id), nullptr) << id;
    }
    // Both ids are inside the table but of the wrong kind, and get the same answers as ids outside
    // it.
    EXPECT_EQ(ResourceIds::GetImageById(SOUND_BUTTON_CLICK_ID), nullptr);
    EXPECT_EQ(ResourceIds::GetSoundById(IMAGE_BLANKIMAGE_ID), -1);
    EXPECT_EQ(ResourceIds::GetSoundById(SOUND_BUTTON_CLICK_ID), sound);
    EXPECT_EQ(ResourceIds::GetSoundSlotById(SOUND_BUTTON_CLICK_ID), &SOUND_BUTTON_CLICK);
    SOUND_BUTTON_CLICK = 0;
}

TEST(ResourceIdsTest, IdFromPointerRebuildsAfterAnExtractionAndTheHighestIdWins)
{
    // Never dereferenced: the lookup needs only the address as a key.
    auto* fake = reinterpret_cast<Image*>(uintptr_t{0x1000});
    // No map has been built at this point, so even null is not found. After the rebuild below it
    // is.
    EXPECT_EQ(ResourceIds::IdFromPointer(static_cast<Image*>(nullptr)), RESOURCE_ID_NONE);
    IMAGE_MAP_PIP = fake;
    IMAGE_MAP_PIP_BIG = fake;
    // The same number as the fake address, to show that sounds and images are kept apart. The Font
    // lookup with that value further down finds nothing for the same reason.
    SOUND_ZAPPY1 = 0x1000;
    // Set by hand in place of an extraction; the next lookup then rebuilds the map from the slots.
    gIdFromPointerStale = true;
    // Two slots hold the same image, and the later id replaces the earlier one as the map is
    // filled.
    EXPECT_EQ(ResourceIds::IdFromPointer(fake), IMAGE_MAP_PIP_BIG_ID);
    EXPECT_EQ(ResourceIds::IdFromPointer(0x1000), SOUND_ZAPPY1_ID);
    // Every image slot still empty shares the key null, so the highest image id, 945, wins. For
    // fonts it is 955.
    EXPECT_EQ(ResourceIds::IdFromPointer(static_cast<Image*>(nullptr)), IMAGE_SS_RELAXBOTTOM_ID);
    EXPECT_EQ(ResourceIds::IdFromPointer(static_cast<Font*>(nullptr)), FONT_ZH_ARIAL_LARGE_ID);
    EXPECT_EQ(ResourceIds::IdFromPointer(reinterpret_cast<Font*>(uintptr_t{0x1000})), RESOURCE_ID_NONE);
    // Without a new extraction the map keeps what it saw.
    IMAGE_MAP_PIP = nullptr;
    IMAGE_MAP_PIP_BIG = nullptr;
    SOUND_ZAPPY1 = 0;
    // The slots are empty again, but the flag is not set, so the answer still comes from the old
    // map.
    EXPECT_EQ(ResourceIds::IdFromPointer(fake), IMAGE_MAP_PIP_BIG_ID);
    gIdFromPointerStale = true;
    // The rebuild starts afresh and does not add to the old map, so the address that no slot holds
    // any more is gone.
    EXPECT_EQ(ResourceIds::IdFromPointer(fake), RESOURCE_ID_NONE);
}

} // namespace
