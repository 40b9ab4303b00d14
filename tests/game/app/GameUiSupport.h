#pragma once
// Shared by the game's widget tests: a font host that loads font pictures as
// the application does, fonts put into the resource font globals for the
// length of a test, and a dialog skin made current for the length of a test.

#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/fonts/FontData.h"
#include "KovaAppFramework/graphics/fonts/ImageFont.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"
#include "KovaAppFramework/widgets/skin/DialogSkin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace KovaTest {

/// The committed test font: DejaVu Sans 10 px with "Outline" and "Shadow" layers.
inline std::string TestFontPath()
{
    return std::string(KOVA_TEST_DIR) + "/kova/fonts/fixtures/dejavu10.txt";
}

/// Loads font pictures as the application does and frees them at the end.
class TestFontHost : public Kova::FontHost
{
public:
    TestFontHost() { Kova::RegisterImageReaders(); }
    ~TestFontHost() override { Kova::ImageRegistry::Get().PurgeUnreferencedSharedImages(); }
    Kova::SharedImageHandle GetSharedImage(const std::string& path, bool& created) override
    {
        return Kova::LoadSharedImage(path, created);
    }
    void ShowFontError(const Kova::DualString& text) override { ADD_FAILURE() << text.ToNarrow(); }
};

/// Puts fonts into resource font globals and puts the old ones back at the
/// end of the scope; owns the fonts it loads. Declare after a TestFontHost.
class ResourceFonts
{
public:
    ResourceFonts() = default;
    ResourceFonts(const ResourceFonts&) = delete;
    ResourceFonts& operator=(const ResourceFonts&) = delete;
    ~ResourceFonts()
    {
        for (auto it = mSaved.rbegin(); it != mSaved.rend(); ++it)
            *Kova::ResourceIds::GetFontSlotById(it->first) = it->second;
    }

    /// A font loaded from path (the test font by default) becomes the global of the id; returns it.
    Kova::Font* Set(Kova::FontHost& host, Kova::ResourceId id, const std::string& path = TestFontPath())
    {
        Kova::Font** slot = Kova::ResourceIds::GetFontSlotById(id);
        EXPECT_NE(slot, nullptr) << id;
        if (!slot)
            return nullptr;
        auto font = std::make_unique<Kova::ImageFont>(&host, path);
        mSaved.emplace_back(id, *slot);
        *slot = font.get();
        mOwned.push_back(std::move(font));
        return mOwned.back().get();
    }

private:
    std::vector<std::pair<Kova::ResourceId, Kova::Font*>> mSaved;
    std::vector<std::unique_ptr<Kova::Font>> mOwned;
};

/// Makes a skin current and puts the previous one back at the end of the scope.
class ScopedSkin
{
public:
    explicit ScopedSkin(Kova::DialogSkin* skin) : mSaved(Kova::gDialogSkin) { Kova::gDialogSkin = skin; }
    ~ScopedSkin() { Kova::gDialogSkin = mSaved; }
    ScopedSkin(const ScopedSkin&) = delete;
    ScopedSkin& operator=(const ScopedSkin&) = delete;

private:
    Kova::RefHandle<Kova::DialogSkin> mSaved;
};

} // namespace KovaTest
