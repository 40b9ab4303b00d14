// Shared texture pages on a recording device.
#include "KovaAppFramework/render/X3DSharedTexture.h"
#include "RenderFixture.h"

namespace Kova::Test {
namespace {

class SharedPagesTest : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        mDevice->SetSharedTextures(true);
        // The device can refuse shared textures, as one limited to 512 does in the last test, so
        // the request alone proves nothing.
        ASSERT_TRUE(mDevice->mSharedTextures);
    }
    void TearDown() override
    {
        // The pages and the switch are global and outlive the device of one test. Left as they
        // are, they would change the page counts and free cells the next test sees.
        ReleaseSharedPages();
        gSharedTexturesEnabled = true;
        RenderFixture::TearDown();
    }
    // The group is set before the textures are created, since that is when an image is placed on a
    // page. The check is an EXPECT because ASSERT can only be used in functions returning void.
    std::unique_ptr<MemoryImage> GroupImage(int w, int h, int group)
    {
        auto image = MakeImage(w, h);
        image->SetTextureGroup(group);
        EXPECT_TRUE(mDevice->CreateImageTextures(image.get()));
        return image;
    }
    // The cast also holds for an image that was too big for a page: its data has the same type,
    // with a null mPage. It must not be used once the group was freed, when mTexture is null.
    X3DSharedTextureData* Shared(MemoryImage& image) { return static_cast<X3DSharedTextureData*>(image.mTexture); }
    FakePiece* PageTexture(MemoryImage& image) { return static_cast<FakePiece*>(Shared(image)->mPage->mTexture.Get()); }
    // Texel (x, y) of the image's cell at (column, row), border included.
    uint32_t CellTexel(MemoryImage& image, int column, int row, int x, int y)
    {
        auto* cell = static_cast<X3DSharedTexturePiece*>(
            Shared(image)->mPieces[size_t(row * Shared(image)->mColumns + column)].Get());
        return PageTexture(image)->Texel(cell->mCellX + x, cell->mCellY + y);
    }
};

TEST_F(SharedPagesTest, ImagesOfAGroupShareAPage)
{
    auto a = GroupImage(60, 60, 3);
    X3DSharedTexture* page = Shared(*a)->mPage;
    ASSERT_NE(page, nullptr);
    // 60 pixels take two cells of 30 each way, so the image uses 2 x 2 = 4 of the page's 32 x 32 =
    // 1024 cells.
    EXPECT_EQ(page->mFreeCells.size(), 1020u);
    auto b = GroupImage(60, 60, 3);
    EXPECT_EQ(Shared(*b)->mPage, page);
    EXPECT_EQ(page->mFreeCells.size(), 1016u);
    auto* firstOfB = static_cast<X3DSharedTexturePiece*>(Shared(*b)->mPieces[0].Get());
    // Cells are handed out in page order. The first image holds cells 0 to 3, so this one starts
    // at the fifth, 4 * 32 = 128 texels in.
    EXPECT_EQ(firstOfB->mCellX, 4 * 32);
    auto c = GroupImage(60, 60, 4);
    EXPECT_NE(Shared(*c)->mPage, page);
    EXPECT_EQ(gSharedPages.size(), 2u);
    // A page is 1024 x 1024 texels of 4 bytes, 4194304 bytes, and each of the two groups has one.
    EXPECT_EQ(GetSharedTextureBytes(), 2 * 4194304);
    EXPECT_EQ(a->GetMemoryUsage() - 60 * 60 * 4, 0); // pages are counted apart from images
}

TEST_F(SharedPagesTest, DrawsOfOneGroupStayInOneBatch)
{
    auto a = GroupImage(20, 20, 3), b = GroupImage(25, 10, 3);
    mDevice->Blt(a.get(), 0, 0, Rect(0, 0, 20, 20), Color::White, 0, false);
    mDevice->Blt(b.get(), 30, 0, Rect(0, 0, 25, 10), Color::White, 0, false);
    mDevice->EndScene();
    // Both images fit in one cell each and their cells lie on the same device texture, so the
    // second quad needs no texture change: 2 x 6 vertices in a single call.
    ASSERT_EQ(mDevice->mCalls.size(), 1u);
    EXPECT_EQ(mDevice->mCalls[0].mVertices.size(), 12u);
    // The second image's first cell is the page's second: u starts one border texel in.
    EXPECT_FLOAT_EQ(mDevice->mCalls[0].mVertices[6].mU, 33.0f / 1024);
}

TEST_F(SharedPagesTest, CellsHoldTheirTileFramedByItsEdgePixels)
{
    auto image = GroupImage(31, 1, 3);
    ASSERT_EQ(Shared(*image)->mPieces.size(), 2u);
    EXPECT_EQ(CellTexel(*image, 0, 0, 1, 1), Pattern(0, 0));
    EXPECT_EQ(CellTexel(*image, 0, 0, 0, 1), Pattern(0, 0));
    EXPECT_EQ(CellTexel(*image, 0, 0, 30, 1), Pattern(29, 0));
    // The border repeats this tile's own last pixel, 29, not pixel 30, which belongs to the next
    // cell.
    EXPECT_EQ(CellTexel(*image, 0, 0, 31, 1), Pattern(29, 0));
    EXPECT_EQ(CellTexel(*image, 1, 0, 1, 1), Pattern(30, 0)); // one pixel column...
    EXPECT_EQ(CellTexel(*image, 1, 0, 0, 1), Pattern(30, 0)); // ...and its borders
    EXPECT_EQ(CellTexel(*image, 1, 0, 2, 1), Pattern(30, 0));
    EXPECT_EQ(CellTexel(*image, 1, 0, 1, 0), Pattern(30, 0));
    EXPECT_EQ(CellTexel(*image, 1, 0, 1, 2), Pattern(30, 0));
}

// An image whose bits are larger than its logical size: every cell holds the
// bits at its own place, read with the bits' row length.
TEST_F(SharedPagesTest, ResizedImageCellsComeFromTheRightBits)
{
    auto image = MakeImage(64, 40);
    image->SetLogicalSize(32, 20);
    image->SetTextureGroup(3);
    ASSERT_TRUE(mDevice->CreateImageTextures(image.get()));
    X3DSharedTextureData* data = Shared(*image);
    ASSERT_NE(data->mPage, nullptr);
    // The cells are counted from the 64 x 40 bits: 64 / 30 rounds up to 3 and 40 / 30 to 2. The
    // logical 32 x 20 would give only 2 x 1.
    EXPECT_EQ(data->mColumns, 3);
    EXPECT_EQ(data->mRows, 2);
    // The inner bounds stop at the end of the bits, as the last column holds only 64 - 60 = 4
    // pixels and the last row 40 - 30 = 10. Steps of 5 and 7 sample each cell without reading
    // every pixel.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            for (int y = 0; y < 30 && row * 30 + y < 40; y += 7)
                for (int x = 0; x < 30 && column * 30 + x < 64; x += 5)
                    ASSERT_EQ(CellTexel(*image, column, row, x + 1, y + 1), Pattern(column * 30 + x, row * 30 + y))
                        << column << "," << row << " " << x << "," << y;
    mDevice->Blt(image.get(), 0, 0, Rect(0, 0, 32, 20), Color::White, 0, false);
    mDevice->EndScene();
    float right = 0;
    for (const DrawCall& call : mDevice->mCalls)
        for (const X3DVertex& v : call.mVertices)
            right = std::max(right, v.mX);
    EXPECT_FLOAT_EQ(right, 32.0f);
}

TEST_F(SharedPagesTest, OnlyImagesOfAtMostThreeQuartersOfAPageGoOnPages)
{
    // 900 x 900 needs 30 x 30 = 900 cells, more than three quarters of 1024, which is 768. 800 x
    // 600 needs 27 x 20 = 540 and fits.
    struct Case {
        int mW, mH;
        bool mOnPage;
    } cases[] = {{900, 900, false}, {800, 600, true}, {30, 30, true}};
    for (const Case& c : cases) {
        auto image = GroupImage(c.mW, c.mH, 7);
        EXPECT_EQ(Shared(*image)->mPage != nullptr, c.mOnPage) << c.mW;
        // An image on a page reports no bytes of its own; they are counted once, with the page.
        EXPECT_EQ(image->mTexture->GetByteCount() == 0, c.mOnPage);
        // Empties the group so that the next size starts without a page left over from this one.
        mDevice->FreeSharedTextures(7);
    }
}

TEST_F(SharedPagesTest, ReleasedCellsGoToTheEndOfTheFreeList)
{
    auto a = GroupImage(30, 30, 3);
    X3DSharedTexture* page = Shared(*a)->mPage;
    X3DTextureDataPiece* cell = Shared(*a)->mPieces[0].Get();
    a.reset();
    // The page outlives its last image with all cells free again, which is why it can still be
    // read here and its bytes still count below.
    EXPECT_EQ(page->mFreeCells.size(), 1024u);
    EXPECT_EQ(page->mFreeCells.back().Get(), cell);
    EXPECT_EQ(GetSharedTextureBytes(), 4194304);
}

TEST_F(SharedPagesTest, FreeingAGroupDropsItsTexturesAndPages)
{
    auto a = GroupImage(30, 30, 3), b = GroupImage(30, 30, 4);
    mDevice->FreeSharedTextures(3);
    EXPECT_EQ(a->mTexture, nullptr);
    EXPECT_NE(b->mTexture, nullptr);
    EXPECT_EQ(gSharedPages.size(), 1u);
    // Switching the feature off frees what is left in every group, here the page of group 4.
    mDevice->SetSharedTextures(false);
    EXPECT_EQ(b->mTexture, nullptr);
    EXPECT_TRUE(gSharedPages.empty());
}

TEST_F(SharedPagesTest, NoPagesWhenSwitchedOffOrTheDeviceIsTooSmall)
{
    mDevice->SetSharedTextures(false);
    auto a = GroupImage(30, 30, 3);
    EXPECT_TRUE(gSharedPages.empty());
    // The image lets go of its texture before the device that made it is replaced.
    a.reset();
    MakeDevice(512);
    // The switch is on again before Init, so the refusal below comes from the 512 maximum, which a
    // 1024 page exceeds.
    gSharedTexturesEnabled = true;
    ASSERT_TRUE(mDevice->Init());
    EXPECT_FALSE(mDevice->mSharedTextures);
    auto b = GroupImage(30, 30, 3);
    EXPECT_TRUE(gSharedPages.empty());
}

} // namespace
} // namespace Kova::Test
