// The data set the build made, read as the game reads it: the pak opened as
// the game opens it, the generated manifest parsed, every group loaded
// through the resource manager and every id of the 17 fetch lists extracted.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KovaAppFramework/audio/OggDecoder.h"
#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/platform/FileTable.h"
#include "KovaAppFramework/platform/FileTablePak.h"
#include "KovaAppFramework/resources/ResourceManager.h"
#include "OruLib/PFile.h"
#include "game/resources/ResourceIds.h"
#include "tests/game/resources/ResourceSlotsReset.h"
#include "tests/kova/resources/ResourceTestHost.h"
#include "tests/oru/files/TempFolder.h"

namespace {

using namespace Kova;

// Decodes each sound from the pak, as the game's sound manager would.
class DecodingSoundManager : public KovaTest::CountingSoundManager {
public:
    // Opens the sound by its path, reads it whole and decodes it. Only a sound with at least one
    // frame reaches the counting base class, so the number of live sounds at the end of the test
    // is also the number that decoded.
    bool LoadSound(int id, const std::string& path) override
    {
        std::unique_ptr<PFILE> file(PFileOpen(path, "rb"));
        if (!file)
            return false;
        // A negative size is raised to 0 before the cast, which would otherwise turn it into an
        // enormous length.
        std::vector<uint8_t> bytes(size_t(std::max(file->GetSize(), 0)));
        PcmSound sound;
        std::string error;
        // The element size is 1, so Read's result counts bytes and a short read shows as a smaller
        // number. The order matters: decoding runs only on a full buffer, and the frame count is
        // looked at only after decoding has filled the sound.
        if (file->Read(bytes.data(), 1, int(bytes.size())) != int(bytes.size()) ||
            !DecodeOgg(bytes.data(), bytes.size(), sound, error) || sound.FrameCount() == 0)
            return false;
        return CountingSoundManager::LoadSound(id, path);
    }
    using CountingSoundManager::LoadSound;
};

class PakHost : public KovaTest::ResourceTestHost {
public:
    // Hands the resource manager the decoding sound manager in place of the one the base host
    // would give.
    SoundManager* GetSoundManager() override { return &mDecoding; }
    DecodingSoundManager mDecoding;
};

class GameDataPakTest : public testing::Test {
protected:
    // The slots, the file table and the pak interface are globals shared by the whole test
    // program, so the test insists on a clean start before it opens the pak.
    void SetUp() override
    {
        KovaTest::ClearAllResourceSlots();
        ASSERT_EQ(gFileTable, nullptr);
        ASSERT_TRUE(OpenPak(PELMORRA_PAK, 0)) << PELMORRA_PAK << " is missing or damaged: the build makes it";
    }
    // Undoes SetUp from the users down to the pak: first the slots, which point at resources, then
    // the manager, then the interface and the table. Both globals end as null, which the next test
    // asserts for gFileTable.
    void TearDown() override
    {
        KovaTest::ClearAllResourceSlots();
        mManager.reset();
        delete gPakInterface;
        gPakInterface = nullptr;
        delete gFileTable;
        gFileTable = nullptr;
    }
    std::string Error() const { return mManager->GetErrorText().ToUtf8(); }

    PakHost mHost;
    // Held by pointer so that TearDown can destroy it while the pak is still open. Declared after
    // mHost, which its constructor takes.
    std::unique_ptr<ResourceManager> mManager = std::make_unique<ResourceManager>(mHost);
};

TEST_F(GameDataPakTest, EveryGroupLoadsFromThePakAndEveryIdResolves)
{
    ASSERT_TRUE(mManager->ParseResourcesFile("properties/resources.xml")) << Error();
    int groups = 0;
    for (const ResourceGroupInfo& group : gResourceGroups) {
        // A group has to be loaded before it is extracted, since extraction looks up resources
        // that are already there. A failed load ends the test; a failed extraction is recorded and
        // the loop goes on.
        ASSERT_TRUE(mManager->LoadResources(group.mName)) << group.mName << ": " << Error();
        EXPECT_TRUE(ResourceIds::ExtractGroup(*mManager, group.mName)) << group.mName << ": " << Error();
        ++groups;
    }
    EXPECT_EQ(groups, 17);
    for (ResourceId id = 0; id < RESOURCE_ID_NONE; ++id) {
        const ResourceSlot& slot = gResourceSlots[id];
        const std::string name = gResourceIdNames[id];
        // Each slot points at one variable of its own kind and is null for the other two, so the
        // checks for the other kinds pass without looking at anything.
        if (slot.mImage) {
            ASSERT_NE(*slot.mImage, nullptr) << name;
            EXPECT_GT((*slot.mImage)->GetWidth(), 1) << name << " is a placeholder, not a picture";
        }
        EXPECT_TRUE(!slot.mFont || *slot.mFont != nullptr) << name;
        EXPECT_TRUE(!slot.mSound || *slot.mSound > 0) << name;
    }
    // Two sounds in Init, one in LoadingScreen and 79 in LoadingThread.
    EXPECT_EQ(mHost.mDecoding.mLive.size(), 82u);
}

// The game insists on the check block its packer writes: one changed byte of
// its own pak is refused, naming what is damaged, and so is the pak without
// its block, which the framework alone would open.
TEST(GameDataPakDamage, OneChangedByteOrNoCheckBlockIsRefusedWithTheReason)
{
    ASSERT_EQ(gFileTable, nullptr);
    KovaFileTable table;
    // Reads the table on its own, without opening the pak, to learn where the entry's bytes lie.
    ASSERT_TRUE(LoadFileTable(table, PELMORRA_PAK, 0));
    const KovaFileTableInfo* params = table.FindEntry("properties/params.xml");
    ASSERT_NE(params, nullptr);
    ASSERT_GT(params->mUnpackedSize, 0) << "a compressed entry, whose own checksum tells it apart";
    const std::string pak = Kova::Test::ReadDiskFile(PELMORRA_PAK);
    int32_t blockSize = 0;
    // The size of the check block is stored in the four bytes that begin eight bytes before the
    // end of the pak. They are copied out because that address need not be aligned for an int32_t.
    std::memcpy(&blockSize, pak.data() + pak.size() - 8, 4);
    std::string changed = pak;
    // The entry's data begins at the table size plus its offset. Adding half its stored size hits
    // the middle of the compressed bytes, and the XOR flips a single bit there, so the pak's
    // length and table stay as they were.
    changed[size_t(table.mTableSize + params->mDataOffset + params->mStoredSize / 2)] ^= 0x20;
    Kova::Test::TempFolder folder;
    struct Case {
        const char* what;
        std::string bytes;
        std::string reason;
    };
    // The second case cuts off exactly the check block, so the length its message names is the
    // pak's size less the block's.
    const Case cases[] = {
        {"one changed byte", changed, "its entry properties/params.xml is damaged"},
        {"no check block", pak.substr(0, pak.size() - size_t(blockSize)),
         "it does not end with the check block that pakpack writes (" + std::to_string(pak.size() - blockSize) +
             " bytes): it is damaged, cut short or packed by another tool"},
    };
    for (const Case& c : cases) {
        const std::string path = folder.Write("Pelmorra2.pak", c.bytes);
        EXPECT_FALSE(OpenPak(path, 0, PakCheckBlock::Required)) << c.what;
        EXPECT_EQ(GetPakProblem(), path + ": " + c.reason) << c.what;
        // A refusal must leave both globals null. This test has no fixture to clean up after it,
        // so anything left open would reach the next one.
        EXPECT_EQ(gFileTable, nullptr) << c.what;
        EXPECT_EQ(gPakInterface, nullptr) << c.what;
    }
}

} // namespace
