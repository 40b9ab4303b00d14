// What the application gives the resources: its one resource manager and the
// manifest, shared and own images in the display's format, blank images, the
// purge of unused shared images, string lookups for the widgets, and the
// fatal error of a broken string table.

#include <string>

#include <gtest/gtest.h>

#include "KovaAppFramework/app/AppHosts.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"
#include "KovaAppFramework/native/NativeImage.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/resources/Localizer.h"
#include "KovaAppFramework/resources/ResourceManager.h"
#include "tests/kova/app/TestApp.h"
#include "tests/oru/files/TempFolder.h"

namespace {

using namespace Kova;

// Tests pass the name without an extension, leaving the image loader to find the actual file.
std::string Fixture(const std::string& name)
{
    return std::string(KOVA_TEST_DIR) + "/kova/resources/fixtures/" + name;
}

class ResourcesApp : public KovaTest::TestApp {
public:
    // The readers have to be registered before a test asks for a picture from a file.
    ResourcesApp() { RegisterImageReaders(); }
    // Keeps the message instead of showing a box. The fatal flag is sticky: a later harmless popup
    // does not clear it.
    void Popup(const DualString& text, bool fatal) override
    {
        mPopups.push_back(text.ToUtf8());
        mFatal = mFatal || fatal;
    }
    std::vector<std::string> mPopups;
    bool mFatal = false;
};

TEST(AppResourcesTest, TheApplicationParsesTheManifestIntoItsManager)
{
    ResourcesApp app;
    ASSERT_NE(app.mResourceManager, nullptr);
    Kova::Test::TempFolder folder;
    const std::string good = folder.Write("good.xml", "<ResourceManifest><Resources id=\"g\"><Image id=\"i\" path=\"" +
                                                          Fixture("tiny") + "\"/></Resources></ResourceManifest>");
    EXPECT_TRUE(app.ParseResourceManifest(good));
    ASSERT_TRUE(app.mResourceManager->LoadResources("g"));
    Image* image = app.mResourceManager->GetImage("i").GetImage();
    EXPECT_NE(dynamic_cast<NativeImage*>(image), nullptr);
    EXPECT_EQ(image->mWidth, 2);
    // The manager lets go of its images first, because the purge drops just those shared images
    // that nobody holds.
    app.mResourceManager->DeleteResources("");
    app.PurgeUnusedSharedImages();
    const std::string bad = folder.Write("bad.xml", "<Manifest/>");
    EXPECT_FALSE(app.ParseResourceManifest(bad));
    // The message ends with the file and line in parentheses, so the expected text is built from
    // the path the temporary folder returned.
    EXPECT_EQ(app.GetResourceErrorText().ToUtf8(), "Expecting ResourceManifest tag (" + bad + ":1)");
}

TEST(AppResourcesTest, SharedImagesAreKeyedByNameAndVariant)
{
    ResourcesApp app;
    ImageRequest request(Fixture("tiny"));
    bool created = false;
    SharedImageHandle first = app.GetSharedImage(request, "v", created);
    ASSERT_NE(first.GetImage(), nullptr);
    EXPECT_TRUE(created);
    // Both the name and the variant differ from the first request in case alone. The lookup must
    // find the existing entry, so created turns false and the same image comes back.
    ImageRequest again(Fixture("TINY"));
    SharedImageHandle second = app.GetSharedImage(again, "V", created);
    EXPECT_FALSE(created);
    EXPECT_EQ(second.GetImage(), first.GetImage());
    // The same file under another variant is a separate entry with an image of its own, so
    // changing one variant's pixels leaves the other alone.
    SharedImageHandle other = app.GetSharedImage(request, "w", created);
    EXPECT_TRUE(created);
    EXPECT_NE(other.GetImage(), first.GetImage());
    // A name starting with '!' stands for no file: it yields a new image of width 0, whereas the
    // missing file below yields an empty handle.
    ImageRequest blank("!made");
    SharedImageHandle made = app.GetSharedImage(blank, "", created);
    ASSERT_NE(made.GetImage(), nullptr);
    EXPECT_EQ(made.GetImage()->mWidth, 0);
    ImageRequest missing(Fixture("nothing"));
    EXPECT_TRUE(app.GetSharedImage(missing, "", created).IsEmpty());
    // The handles would otherwise live until the end of the test, and the purge below would have
    // to keep their images.
    for (SharedImageHandle* handle : {&first, &second, &other, &made})
        handle->Release();
    app.PurgeUnusedSharedImages();
}

TEST(AppResourcesTest, PurgeDropsSharedImagesNobodyHolds)
{
    ResourcesApp app;
    ImageRequest request(Fixture("opaque"));
    bool created = false;
    {
        // The inner scope ends the one handle to this image, leaving the shared entry unused when
        // the purge runs. Getting created as true again afterwards proves that the entry was
        // dropped and not reused.
        SharedImageHandle handle = app.GetSharedImage(request, "purge", created);
        ASSERT_TRUE(created);
    }
    app.PurgeUnusedSharedImages();
    SharedImageHandle again = app.GetSharedImage(request, "purge", created);
    EXPECT_TRUE(created);
    again.Release();
    app.PurgeUnusedSharedImages();
}

TEST(AppResourcesTest, OwnAndBlankImagesInTheDisplaysFormat)
{
    ResourcesApp app;
    ImageRequest request(Fixture("tiny"));
    // GetImage returns an image of the caller's own, outside the shared table, so the unique_ptr
    // has to delete it. A failed load returns null, as the end of this test checks.
    std::unique_ptr<Image> loaded(app.GetImage(request));
    ASSERT_NE(dynamic_cast<NativeImage*>(loaded.get()), nullptr);
    EXPECT_TRUE(static_cast<MemoryImage*>(loaded.get())->mHasAlpha);
    std::unique_ptr<Image> blank(app.CreateNativeImage(3, 4));
    EXPECT_EQ(blank->mWidth, 3);
    EXPECT_EQ(blank->mHeight, 4);
    ImageRequest missing(Fixture("nothing"));
    EXPECT_EQ(app.GetImage(missing), nullptr);
}

TEST(AppResourcesTest, StringLookupReadsTheTableByIndex)
{
    Kova::Test::TempFolder folder;
    Localizer table;
    ASSERT_TRUE(
        table.LoadFile(folder.Write("s.xml", "<String id=\"a\">zero</String><String id=\"b\">one</String>"), false));
    // The index is the string's position in the file: "a" is 0 and "b" is 1. Index 2 lies just
    // past the end and -1 before the start, and both give an empty string instead of failing.
    const auto lookup = KovaAppBase::StringLookup(table);
    EXPECT_EQ(lookup(1).ToUtf8(), "one");
    EXPECT_TRUE(lookup(2).IsEmpty());
    EXPECT_TRUE(lookup(-1).IsEmpty());
}

TEST(AppResourcesTest, ABrokenStringTableIsFatal)
{
    ResourcesApp app;
    Kova::Test::TempFolder folder;
    AppResourceHost host(app);
    // Neither group is closed, so the text cannot be parsed. The failure is observed through the
    // host, which passes it to the application as a single popup marked fatal.
    GameStrings::Load(folder.Write("s.xml", "<Group>\n<Group>"), host);
    ASSERT_EQ(app.mPopups.size(), 1u);
    EXPECT_TRUE(app.mFatal);
}

} // namespace
