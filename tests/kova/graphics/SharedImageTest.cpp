/*
 * Checks who owns an image reached through a handle and when it is destroyed. A handle refers to a
 * counted shared record, to an unshared image that it deletes only when flagged as owner, or to
 * both, and then the unshared one wins. Dropping the last reference only raises the registry's
 * purge flag; the record and its image go in a later purge call. The registry is one object for
 * the whole process, so its flag carries over between tests.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "GraphicsTestUtil.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/RefCountWrap.h"
#include "KovaAppFramework/graphics/SharedImage.h"

using namespace Kova;

namespace {

// Counts its own destructions.
class CountedImage : public Image {
public:
    explicit CountedImage(int* deaths) : mDeaths(deaths) {}
    ~CountedImage() override { ++*mDeaths; }
    // Borrowed: the destructor writes through it, so the int must outlive the image.
    int* mDeaths;
};

TEST(SharedImageTest, CopyPointsAtTheOwnedImageWithoutOwningIt)
{
    int deaths = 0;
    auto* handle = new SharedImageHandle();
    handle->SetUnshared(new CountedImage(&deaths));
    handle->mOwnsUnshared = true;
    {
        SharedImageHandle copy(*handle);
        EXPECT_EQ(copy.GetImage(), handle->GetImage());
        // Were both handles owners, the image would be deleted twice.
        EXPECT_FALSE(copy.mOwnsUnshared);
    }
    EXPECT_EQ(deaths, 0);
    delete handle;
    EXPECT_EQ(deaths, 1);
}

TEST(SharedImageTest, SelfAssignmentReleasesThenSharesAgain)
{
    ImageRegistry& registry = ImageRegistry::Get();
    // Cleared first, so that a true value below can only come from the assignment.
    registry.mPurgeSharedImages = false;
    SharedImage record;
    SharedImageHandle handle(&record);
    EXPECT_EQ(record.mRefCount, 1);
    SharedImageHandle& alias = handle;
    handle = alias;
    EXPECT_EQ(record.mRefCount, 1);
    // The flag shows that the count went from 1 through 0 and back to 1.
    EXPECT_TRUE(registry.mPurgeSharedImages);
    // Released by hand because dropping the last reference raises the flag again; it can be
    // cleared for good only after this.
    handle.Release();
    registry.mPurgeSharedImages = false;
}

TEST(SharedImageTest, UnsharedWinsAndEmptiness)
{
    Image shared, unshared;
    SharedImage record;
    record.mImage = &shared;
    SharedImageHandle handle(&record);
    EXPECT_EQ(handle.GetImage(), &shared);
    EXPECT_FALSE(handle.IsEmpty());
    SharedImageHandle copy(handle);
    copy.mUnshared = &unshared;
    EXPECT_EQ(copy.GetImage(), &unshared);
    EXPECT_EQ(copy.GetSharedOnly(), &shared);
    // Setting mUnshared does not give up the shared reference, so both handles still count.
    EXPECT_EQ(record.mRefCount, 2);
    SharedImageHandle empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.GetImage(), nullptr);
    copy.mUnshared = nullptr;
}

// The loading thread and the main thread copy and drop handles at once.
TEST(SharedImageTest, CountsStayExactAcrossThreads)
{
    SharedImage record;
    SharedImageHandle root(&record);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&root] {
            // Each round adds references through copy and other and drops them again, while root
            // keeps one throughout. A lost update in any thread would leave a final count other
            // than 1.
            for (int i = 0; i < 20000; ++i) {
                SharedImageHandle copy(root);
                SharedImageHandle other;
                other = copy;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(record.mRefCount, 1);
}

TEST(SharedImageTest, RegistryPurgesUnreferencedEntries)
{
    ImageRegistry& registry = ImageRegistry::Get();
    int deaths = 0;
    bool created = false;
    {
        SharedImageHandle handle = registry.FindOrAddSharedImage("pics/Logo.png", "", created);
        EXPECT_TRUE(created);
        handle.mShared->mImage = new CountedImage(&deaths);
        // Names match regardless of case, so this finds the first record, while a different
        // variant below makes a new one.
        SharedImageHandle again = registry.FindOrAddSharedImage("PICS/LOGO.PNG", "", created);
        EXPECT_FALSE(created);
        EXPECT_EQ(again.GetImage(), handle.GetImage());
        SharedImageHandle variant = registry.FindOrAddSharedImage("pics/Logo.png", "b", created);
        EXPECT_TRUE(created);
        // Handles still refer to both records, so this purge must spare them.
        registry.PurgeUnreferencedSharedImages();
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_TRUE(registry.mPurgeSharedImages);
    registry.PurgeUnreferencedSharedImages();
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(registry.mSharedImageMap.empty());
}

TEST(RefCountWrapTest, SetReplacesAndReleases)
{
    int deaths = 0;
    RefCountWrap<Image>* holder = nullptr;
    auto* first = new CountedImage(&deaths);
    RefCountWrap<Image>::Set(&holder, first, true);
    RefCountWrap<Image>* kept = holder;
    RefCountWrap<Image>::Set(&holder, first, true);
    // Setting the same object again keeps the wrapper; a second one would count separately and
    // delete the object twice.
    EXPECT_EQ(holder, kept);
    CountedImage second(&deaths);
    // Replacing drops the last reference to first, which is owned and dies. second lives on the
    // stack, so it is passed as not owned and clearing the holder must not delete it.
    RefCountWrap<Image>::Set(&holder, &second, false);
    EXPECT_EQ(deaths, 1);
    RefCountWrap<Image>::Set(&holder, nullptr, false);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(deaths, 1);
}

} // namespace
