// Group extraction against a manifest that declares all 953 ids: images as
// "!empty" placeholders, sounds through a counting sound manager, and one
// real font that the other 26 copy with "!ref:".

#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "KovaAppFramework/resources/ResourceManager.h"
#include "game/resources/ResourceIds.h"
#include "tests/game/resources/ResourceSlotsReset.h"
#include "tests/kova/resources/ResourceTestHost.h"
#include "tests/oru/files/TempFolder.h"

namespace {

using namespace Kova;

// Checks how loaded resources get from the resource manager into the global slots that game code
// reads. AllIdsManifest writes a manifest from the id tables, Parse hands it to the manager, and a
// test then loads groups and extracts them, in that order, because extraction only finds what is
// loaded. Leaving one id out of the manifest shows where an extraction stops and what the slots
// hold by then. The slots outlive a test, so the fixture clears them before and after each one.
const char* const kRealFont = "FONT_TITLE_NOOUTLINE";

std::string FontFixture()
{
    return std::string(KOVA_TEST_DIR) + "/kova/fonts/fixtures/dejavu10.txt";
}

// One element per id, group by group; `skip` leaves one id out.
std::string AllIdsManifest(const std::string& skip = "", const std::string& extra = "")
{
    std::string xml = "<ResourceManifest>\n";
    for (const ResourceGroupInfo& group : gResourceGroups)
    {
        // The group and id tables drive the manifest, so it follows them when ids are added or
        // moved.
        xml += std::string("<Resources id=\"") + group.mName + "\">\n";
        for (ResourceId id = group.mFirst; id < group.mFirst + group.mCount; ++id)
        {
            const std::string name = gResourceIdNames[id];
            // The id stays in the game's table but is unknown to the manager, so loading its group
            // still succeeds and only the extraction fails.
            if (name == skip)
                continue;
            switch (gResourceSlots[id].mKind)
            {
            case ResourceKind::Image: xml += "<Image id=\"" + name + "\" path=\"!empty\"/>\n"; break;
            case ResourceKind::Sound: xml += "<Sound id=\"" + name + "\" path=\"snd/" + name + "\"/>\n"; break;
            case ResourceKind::Font:
                // The real font has id 0, so its element comes first in the manifest, ahead of all
                // the references to it.
                xml += "<Font id=\"" + name + "\" path=\"" +
                       (name == kRealFont ? FontFixture() : std::string("!ref:") + kRealFont) + "\"/>\n";
                break;
            }
        }
        xml += "</Resources>\n";
    }
    // `extra` goes in after the last group but inside the root element, so it can add whole groups
    // of its own.
    return xml + extra + "</ResourceManifest>\n";
}

class ResourceExtractTest : public testing::Test {
protected:
    void SetUp() override { KovaTest::ClearAllResourceSlots(); }
    void TearDown() override { KovaTest::ClearAllResourceSlots(); }

    void Parse(const std::string& xml)
    {
        // The manifest is written to the temporary folder because the manager parses a file, not a
        // string.
        ASSERT_TRUE(mManager.ParseResourcesFile(mFolder.Write("resources.xml", xml))) << Error();
    }
    std::string Error() const { return mManager.GetErrorText().ToUtf8(); }

    KovaTest::ResourceTestHost mHost;
    Kova::Test::TempFolder mFolder;
    // Declared last, so it is built after the host it refers to and destroyed before it.
    ResourceManager mManager{mHost};
};

TEST_F(ResourceExtractTest, EveryGroupLoadsAndExtracts)
{
    Parse(AllIdsManifest());
    // All groups are loaded before the first is extracted, so no extraction here depends on the
    // order of the groups.
    for (const ResourceGroupInfo& group : gResourceGroups)
        ASSERT_TRUE(mManager.LoadResources(group.mName)) << group.mName << ": " << Error();
    for (const ResourceGroupInfo& group : gResourceGroups)
        EXPECT_TRUE(ResourceIds::ExtractGroup(mManager, group.mName)) << group.mName;
    for (ResourceId id = 0; id < RESOURCE_ID_NONE; ++id)
    {
        const ResourceSlot& slot = gResourceSlots[id];
        const std::string name = gResourceIdNames[id];
        // A slot of another kind has a null mImage and passes. For the rest, the variable must
        // hold the very object the manager returns for that name.
        EXPECT_TRUE(!slot.mImage || *slot.mImage == mManager.GetImage(name).GetImage()) << name;
        EXPECT_TRUE(!slot.mFont || *slot.mFont == mManager.GetFont(name)) << name;
        EXPECT_TRUE(!slot.mSound || *slot.mSound == mManager.GetSound(name)) << name;
    }
    EXPECT_NE(IMAGE_FOOD_BottomBun, nullptr);
    EXPECT_NE(FONT_LABEL, nullptr);
    // The five buzz sounds are consecutive ids, each with its own sound.
    std::set<int> zappy;
    for (int i = 0; i < 5; ++i)
        zappy.insert(ResourceIds::GetSoundById(SOUND_ZAPPY1_ID + i));
    // A set drops duplicates, so five entries mean five different sounds. If every id led to the
    // first sound, the size would be 1.
    EXPECT_EQ(zappy.size(), 5u);
    EXPECT_EQ(ResourceIds::GetSoundById(SOUND_ZAPPY1_ID + 4), SOUND_ZAPPY5);
    // Extracting again stores the same objects.
    Image* map = IMAGE_MAP_DIALOG;
    EXPECT_TRUE(ResourceIds::ExtractMap(mManager));
    EXPECT_EQ(IMAGE_MAP_DIALOG, map);
}

TEST_F(ResourceExtractTest, UnknownOrMiscasedGroupNamesExtractNothing)
{
    Parse(AllIdsManifest());
    // With Init loaded, a lookup that ignored case or trailing blanks would succeed and fill
    // IMAGE_BLANKIMAGE, which the last line would notice.
    ASSERT_TRUE(mManager.LoadResources("Init"));
    for (const char* name : {"init", "INIT", "", "Maps", "Init "})
    {
        // Cleared by hand for every name: a rejected name must not mark the pointer map for a
        // rebuild, as no slot has changed.
        gIdFromPointerStale = false;
        EXPECT_FALSE(ResourceIds::ExtractGroup(mManager, name)) << name;
        EXPECT_FALSE(gIdFromPointerStale) << name;
    }
    EXPECT_FALSE(ResourceIds::ExtractGroup(mManager, nullptr));
    EXPECT_EQ(IMAGE_BLANKIMAGE, nullptr);
}

TEST_F(ResourceExtractTest, AnUnloadedGroupFailsAtItsFirstIdInByteOrder)
{
    Parse(AllIdsManifest());
    EXPECT_FALSE(ResourceIds::ExtractMap(mManager));
    // BACKGROUND_TOP has the lowest id of the group, yet BACKGROUND_BOTTOM is named, because ids
    // are fetched in the byte order of their names.
    EXPECT_EQ(Error(), "Image resource not found: IMAGE_MAP_BACKGROUND_BOTTOM");
    for (ResourceId id = IMAGE_MAP_BACKGROUND_TOP_ID; id <= IMAGE_MAP_DIALOG_ID; ++id)
        EXPECT_EQ(ResourceIds::GetImageById(id), nullptr) << id;
    // The flag is set even though the extraction failed at its first id, unlike for an unknown
    // group name.
    EXPECT_TRUE(gIdFromPointerStale);
}

// Ids before the missing one in fetch order are set, the rest keep their values.
TEST_F(ResourceExtractTest, AMissingIdStopsTheExtractionThere)
{
    Parse(AllIdsManifest("IMAGE_HELP_PAGE2"));
    ASSERT_TRUE(mManager.LoadResources("Help"));
    EXPECT_FALSE(ResourceIds::ExtractGroup(mManager, "Help"));
    EXPECT_EQ(Error(), "Image resource not found: IMAGE_HELP_PAGE2");
    // Names are fetched as ORDERBUBBLE, PAGE1, PAGE10, PAGE2, PAGE3 and so on. PAGE10 is therefore
    // already set when PAGE2 fails, and PAGE3 is not.
    EXPECT_NE(ResourceIds::GetImageById(ResourceIds::IdFromName("IMAGE_HELP_ORDERBUBBLE")), nullptr);
    EXPECT_NE(ResourceIds::GetImageById(ResourceIds::IdFromName("IMAGE_HELP_PAGE1")), nullptr);
    EXPECT_NE(ResourceIds::GetImageById(ResourceIds::IdFromName("IMAGE_HELP_PAGE10")), nullptr);
    EXPECT_EQ(ResourceIds::GetImageById(ResourceIds::IdFromName("IMAGE_HELP_PAGE3")), nullptr);
}

TEST_F(ResourceExtractTest, TouchFetchesItsFontBeforeItsImages)
{
    Parse(AllIdsManifest("FONT_LABEL_BIG"));
    ASSERT_TRUE(mManager.LoadResources("Touch"));
    EXPECT_FALSE(ResourceIds::ExtractTouch(mManager));
    EXPECT_EQ(Error(), "Font resource not found: FONT_LABEL_BIG");
    // "FONT_" sorts before "IMAGE_", so the missing font ends the extraction before any image is
    // stored.
    EXPECT_EQ(IMAGE_DIALOG_BUTTON_BIG, nullptr);
}

TEST_F(ResourceExtractTest, LoadImageByIdLoadsOnDemand)
{
    Parse(AllIdsManifest("IMAGE_TROPHY_BADGE1"));
    // No group has been loaded here, so the call itself must load the image and store it in its
    // slot.
    Image* alien = ResourceIds::LoadImageById(mManager, IMAGE_STORYEND_CREDIT_ALIENS_ID);
    EXPECT_NE(alien, nullptr);
    EXPECT_EQ(ResourceIds::GetImageById(IMAGE_STORYEND_CREDIT_ALIENS_ID), alien);
    // Filled with another image on purpose: the null below then proves that a failed load clears
    // the slot and does not just leave it empty.
    IMAGE_TROPHY_BADGE1 = alien;
    EXPECT_EQ(ResourceIds::LoadImageById(mManager, IMAGE_TROPHY_BADGE1_ID), nullptr);
    EXPECT_EQ(IMAGE_TROPHY_BADGE1, nullptr);
    // An id past the table and an id of a sound both give null.
    EXPECT_EQ(ResourceIds::LoadImageById(mManager, RESOURCE_ID_NONE), nullptr);
    EXPECT_EQ(ResourceIds::LoadImageById(mManager, SOUND_ZAPPY1_ID), nullptr);
}

TEST_F(ResourceExtractTest, ReplaceImageByIdStoresTheImage)
{
    Parse(AllIdsManifest());
    auto* made = new MemoryImage();
    ResourceIds::ReplaceImageById(mManager, IMAGE_BLANKIMAGE_ID, made);
    EXPECT_EQ(IMAGE_BLANKIMAGE, made);
    // The manager must know the new image too, or a later extraction would put the old one back in
    // the slot.
    EXPECT_EQ(mManager.GetImage("IMAGE_BLANKIMAGE").GetImage(), made);
    // An id outside the table has no slot and no name, so the call has to return without storing
    // anything.
    ResourceIds::ReplaceImageById(mManager, -5, made);
}

TEST_F(ResourceExtractTest, ReloadAllRepointsOnlyTheSelection)
{
    // A resource that is marked for reloading but has no id in the table, so ReloadAll meets a
    // name it cannot match to a slot.
    const std::string extra = "<Resources id=\"Extra\"><Image id=\"IMAGE_NOT_IN_TABLE\" path=\"!empty\" reload=\"true\"/>"
                              "</Resources>\n";
    Parse(AllIdsManifest("", extra));
    ASSERT_TRUE(mManager.LoadResources("Init"));
    ASSERT_TRUE(ResourceIds::ExtractInit(mManager));
    Image* blank = IMAGE_BLANKIMAGE;
    const int click = SOUND_BUTTON_CLICK;
    // With false, the slots of Init must keep the same image and sound, and the unmatched name
    // must not count as an error.
    ResourceIds::ReloadAll(mManager, false);
    EXPECT_FALSE(mManager.HadError()) << Error();
    EXPECT_EQ(IMAGE_BLANKIMAGE, blank);
    EXPECT_EQ(SOUND_BUTTON_CLICK, click);
    ResourceIds::ReloadAll(mManager, true);
    // Compared with what the manager returns now, not with `blank`, since a reload may replace the
    // object.
    EXPECT_EQ(IMAGE_BLANKIMAGE, mManager.GetImage("IMAGE_BLANKIMAGE").GetImage());
    EXPECT_EQ(SOUND_BUTTON_CLICK, mManager.GetSound("SOUND_BUTTON_CLICK"));
    EXPECT_EQ(FONT_TITLE, mManager.GetFont("FONT_TITLE"));
    EXPECT_NE(FONT_TITLE, nullptr);
    // Unloaded resources of the selection are re-pointed too.
    EXPECT_EQ(IMAGE_MAP_DIALOG, nullptr);
    // The slot of a sound that is not loaded becomes -1, where an image slot becomes null.
    EXPECT_EQ(SOUND_ZAPPY1, -1);
}

// The loading thread loads and extracts while the main thread waits for it;
// the join orders its writes before the reads (the sanitizer build checks it).
TEST_F(ResourceExtractTest, LoadingAndExtractingOnASecondThread)
{
    Parse(AllIdsManifest());
    // LoadingThread has 14 fonts that refer to the real one, which belongs to Init, so Init is
    // loaded first.
    ASSERT_TRUE(mManager.LoadResources("Init"));
    bool extracted = false;
    int units = 0;
    std::thread loader([&] {
        for (const char* group : {"LoadingThread", "Map"})
        {
            mManager.StartLoadResources(group);
            // Each call that returns true counts as one resource. The loop ends in the same way
            // when the group is done and when a load fails, so the error has to be checked after
            // it.
            while (mManager.LoadNextResource())
                ++units;
            extracted = !mManager.HadError() && ResourceIds::ExtractGroup(mManager, group);
            // Stops at the first failure, as otherwise the result of Map would overwrite that of
            // LoadingThread.
            if (!extracted)
                return;
        }
    });
    loader.join();
    EXPECT_TRUE(extracted) << Error();
    // One unit for every resource: 753 in LoadingThread and 65 in Map make 818.
    EXPECT_EQ(units, mManager.CountGroupResources("LoadingThread") + mManager.CountGroupResources("Map"));
    EXPECT_NE(IMAGE_FOOD_BottomBun, nullptr);
    EXPECT_NE(IMAGE_MAP_DIALOG, nullptr);
}

} // namespace
