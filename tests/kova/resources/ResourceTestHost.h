/*
 * Stands in for the application's resource host, so that loading code can run in a test and be
 * checked through public counters and lists. Image requests go through the real decoders and the
 * shared-image registry, while sounds touch no file and leave only records. ResourceTestHost owns
 * the sound manager and the font host and hands out pointers to them, so those pointers last no
 * longer than the host. Its constructor registers the image readers before a picture is asked for,
 * and its destructor purges the process-wide registry so that unreferenced images don't carry over
 * into the next test.
 */
#pragma once
// A resource host for tests: pictures through the shared-image map as the
// application loads them, blank software images for placeholders, a sound
// manager that hands out ids and fails on request, fonts through the same
// shared images, and fatal errors recorded instead of ending the program.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "KovaAppFramework/audio/SoundManager.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/fonts/FontData.h"
#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"
#include "KovaAppFramework/resources/ResourceHost.h"

namespace KovaTest {

// Loads every sound "file" by name alone: ids count up from 1; a path
// containing "missing" fails; mFreeIds = false makes every id taken.
class CountingSoundManager : public Kova::SoundManager {
public:
    bool LoadSound(int id, const std::string& path) override
    {
        // Noted before the failure check, so mLoads holds the refused paths too, while mLive holds
        // just the ids that loaded.
        mLoads.push_back(path);
        if (path.find("missing") != std::string::npos)
            return false;
        mLive.insert(id);
        return true;
    }
    int LoadSound(const std::string& path) override
    {
        // The id is used up even when the load fails: after a "missing" path takes id 1, the
        // caller gets -1 and the next sound gets 2.
        const int id = mNextId++;
        return LoadSound(id, path) ? id : -1;
    }
    void ReleaseSound(int id) override { mLive.erase(id); }
    bool SetBaseVolume(int id, double volume) override
    {
        mVolumes.push_back({id, volume});
        return true;
    }
    bool SetBasePan(int id, int pan) override
    {
        mPans.push_back({id, pan});
        return true;
    }
    // Peeks without reserving: mNextId moves on in the path overload alone, so repeated calls give
    // the same id until then.
    int GetFreeSoundId() override { return mFreeIds ? mNextId : -1; }

    int mNextId = 1;
    bool mFreeIds = true;
    std::vector<std::string> mLoads;
    std::set<int> mLive;
    std::vector<std::pair<int, double>> mVolumes;
    std::vector<std::pair<int, int>> mPans;
};

class FileFontHost : public Kova::FontHost {
public:
    Kova::SharedImageHandle GetSharedImage(const std::string& path, bool& created) override
    {
        return Kova::LoadSharedImage(path, created);
    }
    void ShowFontError(const Kova::DualString& text) override { mErrors.push_back(text.ToNarrow()); }
    std::vector<std::string> mErrors;
};

class ResourceTestHost : public Kova::ResourceHost {
public:
    ResourceTestHost() { Kova::RegisterImageReaders(); }
    ~ResourceTestHost() override
    {
        Kova::ImageRegistry::Get().FlagSharedImagePurge();
        Kova::ImageRegistry::Get().PurgeUnreferencedSharedImages();
    }

    Kova::SharedImageHandle GetSharedImage(Kova::ImageRequest& request, const std::string& variant,
                                           bool& created) override
    {
        // Counts requests, including those that fail or find the image already shared; font images
        // come through FileFontHost and are not counted.
        ++mSharedLoads;
        return Kova::LoadSharedImage(request, variant, created);
    }
    Kova::Image* GetImage(Kova::ImageRequest& request) override
    {
        std::unique_ptr<Kova::ImageLib::Image> decoded = Kova::LoadImageFile(request);
        // A picture that decodes without pixels is treated like one that fails to load: the caller
        // gets null.
        if (!decoded || !decoded->GetBits())
            return nullptr;
        // The host keeps no pointer to the new image, so releasing it is up to the caller.
        auto* image = new Kova::MemoryImage();
        image->SetFromDecodedImage(*decoded, &request);
        return image;
    }
    Kova::Image* CreateNativeImage(int width, int height) override
    {
        auto* image = new Kova::MemoryImage();
        image->Create(width, height);
        return image;
    }
    void PurgeUnusedSharedImages() override
    {
        ++mPurges;
        Kova::ImageRegistry::Get().FlagSharedImagePurge();
        Kova::ImageRegistry::Get().PurgeUnreferencedSharedImages();
    }
    Kova::SoundManager* GetSoundManager() override { return &mSounds; }
    Kova::FontHost* GetFontHost() override { return &mFonts; }
    // Returns to the caller, so the code under test runs on after a fatal error and must cope with
    // that.
    void ShowFatalError(const Kova::DualString& text) override { mFatal.push_back(text.ToUtf8()); }

    CountingSoundManager mSounds;
    FileFontHost mFonts;
    int mSharedLoads = 0;
    int mPurges = 0;
    std::vector<std::string> mFatal;
};

} // namespace KovaTest
