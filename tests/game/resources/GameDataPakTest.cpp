// The data set the build made, read as the game reads it: the pak opened as
// the game opens it, the generated manifest parsed, every group loaded
// through the resource manager and every id of the 17 fetch lists extracted.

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

namespace {

using namespace Kova;

// Decodes each sound from the pak, as the game's sound manager would.
class DecodingSoundManager : public KovaTest::CountingSoundManager {
public:
    bool LoadSound(int id, const std::string& path) override
    {
        std::unique_ptr<PFILE> file(PFileOpen(path, "rb"));
        if (!file)
            return false;
        std::vector<uint8_t> bytes(size_t(std::max(file->GetSize(), 0)));
        PcmSound sound;
        std::string error;
        if (file->Read(bytes.data(), 1, int(bytes.size())) != int(bytes.size()) ||
            !DecodeOgg(bytes.data(), bytes.size(), sound, error) || sound.FrameCount() == 0)
            return false;
        return CountingSoundManager::LoadSound(id, path);
    }
    using CountingSoundManager::LoadSound;
};

class PakHost : public KovaTest::ResourceTestHost {
public:
    SoundManager* GetSoundManager() override { return &mDecoding; }
    DecodingSoundManager mDecoding;
};

class GameDataPakTest : public testing::Test {
protected:
    void SetUp() override
    {
        KovaTest::ClearAllResourceSlots();
        ASSERT_EQ(gFileTable, nullptr);
        ASSERT_TRUE(OpenPak(PELMORRA_PAK, 0)) << PELMORRA_PAK << " is missing or damaged: the build makes it";
    }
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
    std::unique_ptr<ResourceManager> mManager = std::make_unique<ResourceManager>(mHost);
};

TEST_F(GameDataPakTest, EveryGroupLoadsFromThePakAndEveryIdResolves)
{
    ASSERT_TRUE(mManager->ParseResourcesFile("properties/resources.xml")) << Error();
    int groups = 0;
    for (const ResourceGroupInfo& group : gResourceGroups) {
        ASSERT_TRUE(mManager->LoadResources(group.mName)) << group.mName << ": " << Error();
        EXPECT_TRUE(ResourceIds::ExtractGroup(*mManager, group.mName)) << group.mName << ": " << Error();
        ++groups;
    }
    EXPECT_EQ(groups, 17);
    for (ResourceId id = 0; id < RESOURCE_ID_NONE; ++id) {
        const ResourceSlot& slot = gResourceSlots[id];
        const std::string name = gResourceIdNames[id];
        if (slot.mImage) {
            ASSERT_NE(*slot.mImage, nullptr) << name;
            EXPECT_GT((*slot.mImage)->GetWidth(), 1) << name << " is a placeholder, not a picture";
        }
        EXPECT_TRUE(!slot.mFont || *slot.mFont != nullptr) << name;
        EXPECT_TRUE(!slot.mSound || *slot.mSound > 0) << name;
    }
    EXPECT_EQ(mHost.mDecoding.mLive.size(), 82u);
}

} // namespace
