#pragma once
// Shared by the game tests: pictures made by the test, pictures put into the
// resource globals for the length of a test, and coordinates loaded from a
// text written by the test.

#include "game/app/GameGlobals.h"
#include "game/items/CoordParser.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemTypeUtils.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace KovaTest {

/// A w x h picture filled with one 0xAARRGGBB colour.
inline std::unique_ptr<Kova::MemoryImage> MakeSolidImage(int w, int h, uint32_t argb)
{
    auto image = std::make_unique<Kova::MemoryImage>();
    auto bits = std::make_unique<uint32_t[]>(size_t(w) * size_t(h) + 1);
    std::fill_n(bits.get(), size_t(w) * size_t(h), argb);
    image->SetBits(std::move(bits), w, h);
    return image;
}

/// An ellipse filling a w x h picture in one 0xAARRGGBB colour, with a
/// darker rim, transparent around it.
inline std::unique_ptr<Kova::MemoryImage> MakeBlobImage(int w, int h, uint32_t fill)
{
    auto image = MakeSolidImage(w, h, 0);
    uint32_t* bits = image->GetBits();
    const float cx = (w - 1) / 2.0f, cy = (h - 1) / 2.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float dx = (x - cx) / (w / 2.0f), dy = (y - cy) / (h / 2.0f);
            const float d = dx * dx + dy * dy;
            if (d <= 1.0f)
                bits[y * w + x] = d > 0.6f ? (fill & 0xFF7F7F7Fu) : fill;
        }
    return image;
}

/// Puts pictures into resource image globals and puts the old ones back at
/// the end of the scope; owns the pictures it was given.
class ResourcePictures
{
public:
    ResourcePictures() = default;
    ResourcePictures(const ResourcePictures&) = delete;
    ResourcePictures& operator=(const ResourcePictures&) = delete;
    ~ResourcePictures()
    {
        for (auto it = mSaved.rbegin(); it != mSaved.rend(); ++it)
            *Kova::ResourceIds::GetImageSlotById(it->first) = it->second;
    }

    /// The picture becomes the global of the id; returns it.
    Kova::MemoryImage* Set(Kova::ResourceId id, std::unique_ptr<Kova::MemoryImage> image)
    {
        Kova::Image** slot = Kova::ResourceIds::GetImageSlotById(id);
        EXPECT_NE(slot, nullptr) << id;
        if (!slot)
            return nullptr;
        mSaved.emplace_back(id, *slot);
        *slot = image.get();
        mOwned.push_back(std::move(image));
        return mOwned.back().get();
    }

    /// One picture of the table: an ellipse of the size and colour.
    struct Blob
    {
        Kova::ResourceId mId;
        int mW, mH;
        uint32_t mColour;
    };
    /// Each row's ellipse becomes the global of its id.
    void SetBlobs(std::initializer_list<Blob> blobs)
    {
        for (const Blob& b : blobs)
            Set(b.mId, MakeBlobImage(b.mW, b.mH, b.mColour));
    }

private:
    std::vector<std::pair<Kova::ResourceId, Kova::Image*>> mSaved;
    std::vector<std::unique_ptr<Kova::MemoryImage>> mOwned;
};

/// Loads coordinates written as text and makes them the game's records for
/// the length of the scope.
class ScopedCoords
{
public:
    explicit ScopedCoords(const std::string& xml)
    {
        Kova::InitItemDatabase();
        const std::string path = ::testing::TempDir() + "coords_" + std::to_string(++Counter()) + ".xml";
        std::ofstream(path) << xml;
        mLoaded = mParser.LoadFile(path, false);
        EXPECT_TRUE(mLoaded) << mParser.GetErrorText().ToNarrow();
        std::remove(path.c_str());
        mSaved = Kova::gItemCoords;
        Kova::gItemCoords = mParser.GetItems().data();
        Kova::SetItemDisplayTypeSource(&mParser);
    }
    ~ScopedCoords()
    {
        Kova::gItemCoords = mSaved;
        Kova::SetItemDisplayTypeSource(nullptr);
    }
    ScopedCoords(const ScopedCoords&) = delete;
    ScopedCoords& operator=(const ScopedCoords&) = delete;

    Kova::CoordParser mParser;

private:
    static int& Counter()
    {
        static int counter = 0;
        return counter;
    }
    bool mLoaded = false;
    const Kova::ItemCoords* mSaved = nullptr;
};

} // namespace KovaTest
