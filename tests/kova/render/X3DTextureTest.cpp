// Texture piece sizes, uploads, refreshes and read-back, and the textured
// geometry built from them, on a recording device.
#include <set>

#include "RenderFixture.h"

namespace Kova::Test {
namespace {

TEST(TextureSize, ReduceTextureWaste)
{
    // A size is cut down when the next power of two would leave much of it empty. For 800, 1024
    // would leave 224 unused, while pieces of 256 cover it as 3 x 256 + 32. For 1000 only 24 would
    // be unused, so 1024 stays.
    struct Case {
        int mIn, mOut;
    } cases[] = {{800, 256}, {600, 512}, {300, 256}, {100, 128}, {640, 512}, {64, 64}, {1, 1}, {1000, 1024}};
    for (const Case& c : cases)
        EXPECT_EQ(ReduceTextureWaste(c.mIn), c.mOut) << c.mIn;
}

struct PieceCase {
    const char* mName;
    int mMaxTexture;
    bool mNonPow2; // the device and the developer switch allow any size
    int mFlags;
    int mWidth, mHeight;
    int mColumns, mRows;
    Rect mSizes; // base piece w, h and corner piece w, h
    int mBytes;
};

// RenderFixture already brings the gtest Test base that TEST_F needs, so only the parameter
// interface is added; TestWithParam would bring that base in a second time.
class TexturePieces : public RenderFixture, public ::testing::WithParamInterface<PieceCase> {};

TEST_P(TexturePieces, SplitTheImage)
{
    const PieceCase& c = GetParam();
    MakeDevice(c.mMaxTexture);
    if (c.mNonPow2) {
        gTexturePow2Required = false;
        gNonPow2Textures = true;
    }
    auto image = MakeImage(c.mWidth, c.mHeight);
    // The flags take part in choosing the piece sizes, so they have to be set before the textures
    // are created.
    image->mFlags = c.mFlags;
    ASSERT_TRUE(mDevice->CreateImageTextures(image.get()));
    X3DTextureData* t = Texture(*image);
    EXPECT_EQ(t->mColumns, c.mColumns);
    EXPECT_EQ(t->mRows, c.mRows);
    EXPECT_EQ(t->mPieceWidth, c.mSizes.mX);
    EXPECT_EQ(t->mPieceHeight, c.mSizes.mY);
    // Pieces are stored row by row, so the last one is the bottom right corner, the only piece
    // that can be a remainder in both directions.
    EXPECT_EQ(t->mPieces.back()->mWidth, c.mSizes.mWidth);
    EXPECT_EQ(t->mPieces.back()->mHeight, c.mSizes.mHeight);
    EXPECT_EQ(t->GetByteCount(), c.mBytes);
    EXPECT_EQ(t->mPieces.size(), size_t(c.mColumns * c.mRows));
}

// In "screen", 800 becomes 3 x 256 + 32 and 600 becomes 512 + 88, with the 88 rounded up to 128.
// The pieces then cover 800 x 640 texels of 4 bytes, 2048000. A device maximum of 0 gives the same
// split as 64, and with any size allowed the remainder keeps its exact width, 100 - 64 = 36.
const PieceCase kPieceCases[] = {
    {"small", 1024, false, 0, 100, 50, 1, 1, {128, 64, 128, 64}, 128 * 64 * 4},
    {"wide", 1024, false, 0, 300, 40, 2, 1, {256, 64, 64, 64}, (256 + 64) * 64 * 4},
    {"screen", 1024, false, 0, 800, 600, 4, 2, {256, 512, 32, 128}, 2048000},
    {"min subdivide", 1024, false, ImageFlag_MinSubdivide, 800, 600, 1, 1, {1024, 1024, 1024, 1024}, 1024 * 1024 * 4},
    {"64 by 64", 1024, false, ImageFlag_Use64By64, 800, 600, 13, 10, {64, 64, 64, 64}, 130 * 64 * 64 * 4},
    {"no device maximum", 0, false, 0, 100, 50, 2, 1, {64, 64, 64, 64}, 2 * 64 * 64 * 4},
    {"maximum 64", 64, false, 0, 100, 50, 2, 1, {64, 64, 64, 64}, 2 * 64 * 64 * 4},
    {"maximum clamped to 1024", 2048, false, 0, 1500, 10, 2, 1, {1024, 16, 512, 16}, 1536 * 16 * 4},
    {"any size", 1024, true, 0, 100, 50, 1, 1, {100, 50, 100, 50}, 100 * 50 * 4},
    {"any size but pow2 asked", 1024, true, ImageFlag_Pow2, 100, 50, 1, 1, {128, 64, 128, 64}, 128 * 64 * 4},
    {"any size over maximum", 64, true, 0, 100, 50, 2, 1, {64, 50, 36, 50}, 100 * 50 * 4},
};
// gtest accepts only letters, digits and underscores in a parameter name, so "64 by 64" turns into
// "64_by_64". The names must still differ after this replacement.
INSTANTIATE_TEST_SUITE_P(Cases, TexturePieces, ::testing::ValuesIn(kPieceCases), [](const auto& info) {
    std::string name = info.param.mName;
    // The cast matters because isalnum is undefined for negative char values.
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

class X3DTextureTest : public RenderFixture {
protected:
    // Quads are held back until the batch is flushed, so a test has to go through here once after
    // drawing before it reads mDevice->mCalls directly.
    std::vector<DrawCall>& Calls()
    {
        mDevice->EndScene();
        return mDevice->mCalls;
    }
    // Valid only after the textures were created, and the pointer only as long as the image keeps
    // them.
    FakePiece* Piece(MemoryImage& image, size_t i) { return static_cast<FakePiece*>(Texture(image)->mPieces[i].Get()); }
};

TEST_F(X3DTextureTest, ScreenSizedImageIsEightQuadsOnEightPieces)
{
    auto image = MakeImage(800, 600);
    mDevice->Blt(image.get(), 0, 0, Rect(0, 0, 800, 600), Color::White, 0, false);
    // The image splits into 4 x 2 pieces. Each piece is a texture of its own, so no two quads can
    // share a call, and a quad drawn alone is a strip of 4 vertices. The set below makes sure no
    // piece is drawn twice.
    ASSERT_EQ(Calls().size(), 8u);
    std::set<X3DTextureDataPiece*> pieces;
    for (const DrawCall& call : mDevice->mCalls) {
        EXPECT_EQ(call.mVertices.size(), 4u);
        pieces.insert(call.mPiece);
    }
    EXPECT_EQ(pieces.size(), 8u);
}

TEST_F(X3DTextureTest, QuadCoversItsPixelsExactlyAndSamplesItsPart)
{
    auto image = MakeImage(100, 50); // one 128 x 64 piece
    mDevice->Blt(image.get(), 10, 20, Rect(4, 8, 32, 16), Color::White, 0, false);
    ASSERT_EQ(Calls().size(), 1u);
    // Vertex 0 is the top left corner and vertex 3 the bottom right: 10 + 32 = 42 and 20 + 16 =
    // 36, without a half pixel offset. Texture coordinates are divided by the piece size, 128 x
    // 64, not by the image's 100 x 50, so the right edge is (4 + 32) / 128.
    const auto& v = mDevice->mCalls[0].mVertices;
    EXPECT_EQ(v[0].mX, 10.0f);
    EXPECT_EQ(v[0].mY, 20.0f);
    EXPECT_EQ(v[3].mX, 42.0f);
    EXPECT_EQ(v[3].mY, 36.0f);
    EXPECT_FLOAT_EQ(v[0].mU, 4.0f / 128);
    EXPECT_FLOAT_EQ(v[0].mV, 8.0f / 64);
    EXPECT_FLOAT_EQ(v[3].mU, 36.0f / 128);
    EXPECT_FLOAT_EQ(v[3].mV, 24.0f / 64);
}

TEST_F(X3DTextureTest, StretchOfZeroWidthSourceSamplesTheTexelBefore)
{
    auto image = MakeImage(16, 16);
    // A source of width 0 at x 5 is widened to the left and samples from 4 to 5.
    mDevice->StretchBltF(image.get(), DRect{0, 0, 10, 10}, Rect(5, 0, 0, 16), Color::White, 0, false);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_FLOAT_EQ(mDevice->mCalls[0].mVertices[0].mU, 4.0f / 16);
    EXPECT_FLOAT_EQ(mDevice->mCalls[0].mVertices[3].mU, 5.0f / 16);
    mDevice->mCalls.clear();
    // At x 0 there is no texel before the source, so the same call draws nothing.
    mDevice->StretchBltF(image.get(), DRect{0, 0, 10, 10}, Rect(0, 0, 0, 16), Color::White, 0, false);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(X3DTextureTest, TransformedQuadIsClippedOnlyWhenACornerIsOutside)
{
    auto image = MakeImage(16, 16);
    // The quad lands on x 10 to 26. The first clip holds all four corners and the strip goes out
    // untouched. The second ends at 20, so the quad is cut into a polygon and drawn as a fan. The
    // third misses it entirely.
    struct Case {
        Rect mClip;
        PrimitiveType mType;
        size_t mVertices;
    } cases[] = {{Rect(0, 0, 100, 100), TriangleStrip, 4},
                 {Rect(0, 0, 20, 100), TriangleFan, 4},
                 {Rect(200, 0, 10, 10), TriangleStrip, 0}};
    for (const Case& c : cases) {
        mDevice->mCalls.clear();
        mDevice->BltTransformed(image.get(), &c.mClip, Color::White, 0, Rect(0, 0, 16, 16),
                                Matrix3::MakeTranslate(10, 10), false, 0, 0, false);
        size_t expected = c.mVertices ? 1 : 0;
        // Checked for the empty case too, before the first call is indexed.
        ASSERT_EQ(Calls().size(), expected);
        if (!expected)
            continue;
        EXPECT_EQ(mDevice->mCalls[0].mType, c.mType);
        EXPECT_EQ(mDevice->mCalls[0].mVertices.size(), c.mVertices);
        float maxX = 0;
        for (const X3DVertex& v : mDevice->mCalls[0].mVertices)
            maxX = std::max(maxX, v.mX);
        // The right edge is the quad's own 26 in the first case and the clip's 20 in the second.
        EXPECT_EQ(maxX, std::min(26.0f, float(c.mClip.mX + c.mClip.mWidth)));
    }
}

TEST_F(X3DTextureTest, TriangleIsCutToEachPieceItsBoxTouches)
{
    MakeDevice(256);
    auto image = MakeImage(512, 512); // 2 x 2 pieces of 256
    // The first triangle reaches 0.4 * 512 = 204.8 texels and stays inside the first 256 piece.
    // The second spans the full width and height, so its box touches all four and it is cut into
    // four parts.
    struct Case {
        float mU[3], mV[3];
        size_t mParts;
    } cases[] = {{{0, 0.4f, 0}, {0, 0, 0.4f}, 1}, {{0, 1, 0.5f}, {0, 0, 1}, 4}};
    for (const Case& c : cases) {
        mDevice->mCalls.clear();
        TriVertex t[1][3];
        for (int k = 0; k < 3; ++k) {
            // Positions equal texel positions, so the triangle is drawn at the image's own scale.
            t[0][k].x = c.mU[k] * 512;
            t[0][k].y = c.mV[k] * 512;
            t[0][k].u = c.mU[k];
            t[0][k].v = c.mV[k];
        }
        mDevice->DrawTrianglesTex(t, 1, nullptr, Color::White, 0, image.get(), 0, 0, false);
        ASSERT_EQ(Calls().size(), c.mParts);
        std::set<X3DTextureDataPiece*> pieces;
        for (const DrawCall& call : mDevice->mCalls) {
            pieces.insert(call.mPiece);
            for (const X3DVertex& v : call.mVertices) {
                // After the cut, coordinates are relative to the piece. Values left relative to
                // the whole image or not cut at the piece's edge could fall outside 0 to 1.
                EXPECT_GE(v.mU, 0.0f);
                EXPECT_LE(v.mU, 1.0f);
            }
        }
        EXPECT_EQ(pieces.size(), c.mParts);
    }
}

TEST_F(X3DTextureTest, EdgeTexelsRepeatPastTheImage)
{
    auto image = MakeImage(33, 33);
    ASSERT_TRUE(mDevice->CreateImageTextures(image.get()));
    FakePiece* p = Piece(*image, 0);
    // 33 pixels need a 64 texel piece, which leaves room for one repeated column and row. Linear
    // filtering at the image's edge reads that neighbour, and without the repeat it would blend in
    // texels that were never written.
    ASSERT_EQ(p->mWidth, 64);
    for (int i = 0; i < 33; ++i) {
        EXPECT_EQ(p->Texel(33, i), p->Texel(32, i));
        EXPECT_EQ(p->Texel(i, 33), p->Texel(i, 32));
        EXPECT_EQ(p->Texel(i, i), Pattern(i, i));
    }
    EXPECT_EQ(p->Texel(33, 33), p->Texel(32, 32));
    EXPECT_EQ(p->Texel(34, 0), 0xDEADBEEFu); // beyond the repeat: not written
}

TEST_F(X3DTextureTest, ChangedPixelsReuseTheDeviceTextures)
{
    auto image = MakeImage(40, 40);
    ASSERT_TRUE(mDevice->CreateImageTextures(image.get()));
    FakePiece* p = Piece(*image, 0);
    image->GetBits()[0] = 0xFF123456;
    // The pixel was written straight into the bits, so the image has to be told; this is what
    // makes the next CreateImageTextures upload again.
    image->MarkBitsChanged();
    ASSERT_TRUE(mDevice->CreateImageTextures(image.get()));
    // The same piece, created once and uploaded twice: new pixels of the same size do not cost a
    // new device texture.
    EXPECT_EQ(Piece(*image, 0), p);
    EXPECT_EQ(p->mCreateCount, 1);
    EXPECT_EQ(p->mUploadCount, 2);
    EXPECT_EQ(p->Texel(0, 0), 0xFF123456u);
    // A flag above the low 16 bits neither rebuilds nor uploads.
    image->mFlags |= ImageFlag_ScreenAlign;
    ASSERT_TRUE(mDevice->CreateImageTextures(image.get()));
    EXPECT_EQ(p->mUploadCount, 2);
    // The stored flags still follow the image, even though nothing was uploaded.
    EXPECT_EQ(Texture(*image)->mImageFlags, int(ImageFlag_ScreenAlign));
}

TEST_F(X3DTextureTest, FailedTextureDrawsNothingAndIsRetried)
{
    auto image = MakeImage(8, 8);
    // The switch is static and shared by all pieces, so it is turned off right after the failing
    // draw, for the retry below as well as for later tests.
    FakePiece::sFailCreate = true;
    mDevice->Blt(image.get(), 0, 0, Rect(0, 0, 8, 8), Color::White, 0, false);
    FakePiece::sFailCreate = false;
    EXPECT_TRUE(Calls().empty());
    // The texture data exists after the failure, but this format marks it as not built, so the
    // next draw tries again.
    EXPECT_EQ(Texture(*image)->mPixelFormat, PixelFormat_None);
    mDevice->Blt(image.get(), 0, 0, Rect(0, 0, 8, 8), Color::White, 0, false);
    EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(X3DTextureTest, ReadBackGivesThePixels)
{
    // With 4 bits a channel only the high half of each byte survives: 0x12, 0x34 and 0x56 come
    // back as 0x10, 0x30 and 0x50. The alpha of 0x80 is not kept in that case and reads as 0xFF.
    struct Case {
        int mFormats;
        int mFlags;
        uint32_t mIn, mOut;
    } cases[] = {
        {PixelFormat_A8R8G8B8, 0, 0x80123456, 0x80123456},
        {PixelFormat_A8R8G8B8 | PixelFormat_A4R4G4B4, ImageFlag_A4R4G4B4, 0x80123456, 0xFF103050},
    };
    for (const Case& c : cases) {
        // Set before the textures are created, as the format is picked from what the device offers
        // and what the image's flags ask for.
        gTextureFormats = c.mFormats;
        auto image = MakeImage(70, 3); // two pieces across
        for (int i = 0; i < 70 * 3; ++i)
            image->GetBits()[i] = c.mIn;
        image->MarkBitsChanged();
        image->mFlags = c.mFlags;
        ASSERT_TRUE(mDevice->CreateImageTextures(image.get()));
        std::vector<uint32_t> bits(70 * 3, 0);
        ASSERT_TRUE(mDevice->RecoverBits(image.get(), bits.data()));
        EXPECT_EQ(bits[0], c.mOut);
        // Index 140 + 69 is the last pixel of the third row. It lies on the second piece, so this
        // also checks that pieces are written back at their own column with the image's row
        // length.
        EXPECT_EQ(bits[69 + 140], c.mOut);
        image->MarkBitsChanged(); // the texture is now older than the pixels
        EXPECT_FALSE(mDevice->RecoverBits(image.get(), bits.data()));
    }
}

TEST_F(X3DTextureTest, RemovedImageUnbindsItsPiece)
{
    auto image = MakeImage(8, 8);
    mDevice->Blt(image.get(), 0, 0, Rect(0, 0, 8, 8), Color::White, 0, false);
    EXPECT_NE(mDevice->mCurTexture, nullptr);
    image.reset(); // the registry asks the interface to drop the texture
    // A pointer left here would refer to a piece that no longer exists, and the next draw would
    // compare against it or flush with it.
    EXPECT_EQ(mDevice->mCurTexture, nullptr);
    EXPECT_EQ(mDevice->mCalls.size(), 1u); // the pending quad was drawn first
    EXPECT_TRUE(mDevice->mImages.empty());
}

// A texture built while the bits had another size than the image must not
// keep its scale factors once the bits are back at the image's size.
TEST_F(X3DTextureTest, ScaledFlagIsClearedWhenTheBitsMatchAgain)
{
    auto image = MakeImage(64, 64);
    image->SetLogicalSize(32, 32);
    ASSERT_TRUE(mDevice->CreateImageTextures(image.get()));
    EXPECT_TRUE(Texture(*image)->mScaled);
    // 64 pixels of bits for 32 of logical size.
    EXPECT_FLOAT_EQ(Texture(*image)->mScaleX, 2.0f);
    image->mBitsWidth = image->mBitsHeight = 0;
    // The new bits are as large as the logical size, so the factor is 1 again and the draw below
    // has to rebuild the texture.
    image->SetBits(std::make_unique<uint32_t[]>(32 * 32 + 1), 32, 32);
    mDevice->Blt(image.get(), 0, 0, Rect(0, 0, 16, 16), Color::White, 0, false);
    EXPECT_FALSE(Texture(*image)->mScaled);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_FLOAT_EQ(mDevice->mCalls[0].mVertices[3].mX, 16.0f);
    // A factor of 2 left over from the first texture would give 32 / 32 = 1 here.
    EXPECT_FLOAT_EQ(mDevice->mCalls[0].mVertices[3].mU, 16.0f / 32);
}

TEST_F(X3DTextureTest, ScaledImageDrawsAtItsLogicalSize)
{
    auto image = MakeImage(64, 64);
    image->SetLogicalSize(32, 32);
    mDevice->Blt(image.get(), 10, 10, Rect(0, 0, 32, 32), Color::White, 0, false);
    ASSERT_EQ(Calls().size(), 1u);
    const auto& v = mDevice->mCalls[0].mVertices;
    EXPECT_FLOAT_EQ(v[3].mX, 42.0f);
    // The quad is 32 pixels wide on screen, 10 + 32 = 42, but samples all 64 texels: 32 * 2 / 64 =
    // 1.
    EXPECT_FLOAT_EQ(v[3].mU, 1.0f);
}

} // namespace
} // namespace Kova::Test
