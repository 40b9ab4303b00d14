// Scene life cycle, image textures and the batch of X3DInterfaceImpl.
#include "KovaAppFramework/render/X3DInterfaceImpl.h"

#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/render/X3DSharedTexture.h"

namespace Kova {

// Channels are expected in 0 to 255; the masks keep the low byte, so 256 would become 0. Alpha 255
// with 16, 32, 48 packs to 0xFF102030.
uint32_t PackColor(const Color& color)
{
    return uint32_t(color.mAlpha & 0xFF) << 24 | uint32_t(color.mRed & 0xFF) << 16 |
           uint32_t(color.mGreen & 0xFF) << 8 | uint32_t(color.mBlue & 0xFF);
}

X3DInterfaceImpl::X3DInterfaceImpl(X3DHost* host) : X3DInterface(host) {}

X3DInterfaceImpl::~X3DInterfaceImpl()
{
    // The circle image goes first and is taken out of mImages, or the loop below would follow a
    // pointer to an image already freed.
    if (mCircleImage) {
        DropImageTexture(mCircleImage.get());
        mCircleImage.reset();
    }
    // Images outliving the interface must not point at its texture data.
    for (MemoryImage* image : mImages) {
        delete image->mTexture;
        image->mTexture = nullptr;
    }
}

bool X3DInterfaceImpl::Init()
{
    // Reset before InitDevice, because the device may choose its own offset while starting up.
    gPixelOffset = 0.5f;
    gX3DErrorText.clear();
    mSharedTextures = false;
    mResultCode = 0;
    mScreenWidth = mHost->GetDisplayWidth();
    mScreenHeight = mHost->GetDisplayHeight();
    if (!InitDevice())
        return false;
    // Shared pages are optional: if their set-up fails, they stay off and Init still succeeds.
    if (gSharedTexturesEnabled && SharedTextureSetup())
        mSharedTextures = true;
    return true;
}

// Drawing operations call this first, so a scene opens with the first one that draws. Within an
// open scene it returns true and leaves the state alone; false means the caller must draw nothing.
bool X3DInterfaceImpl::BeginScene()
{
    if (mHost->IsMinimized())
        return false;
    if (mInScene)
        return true;
    if (!BeginDeviceScene())
        return false;
    mInScene = true;
    mLinearFilter = false;
    mBlendMode = 0;
    mBatchColorsVary = false;
    mDrawCalls = 0;
    mBatch.clear();
    mBatchType = PointList;
    // Sent to the device without comparing, so that it agrees with the cached values just reset.
    // The cached setters skip equal values and would otherwise leave an old mode in force.
    SetDeviceFilter(false);
    SetDeviceBlendMode(0);
    return true;
}

void X3DInterfaceImpl::EndScene()
{
    if (!mInScene)
        return;
    // Needed although BindTexture flushes too: with no texture bound, that call returns early and
    // untextured geometry would stay in the batch.
    FlushBatch();
    BindTexture(nullptr);
    EndDeviceScene();
    mInScene = false;
    gX3DErrorText.clear();
}

void X3DInterfaceImpl::Cleanup()
{
    // Emptied before EndScene so that waiting geometry is dropped rather than drawn by its flush.
    mBatch.clear();
    EndScene();
    // Outside a scene a piece may still be bound; it is about to be deleted.
    BindTexture(nullptr);
    for (MemoryImage* image : mImages) {
        delete image->mTexture;
        image->mTexture = nullptr;
    }
    mImages.clear();
    ReleaseSharedPages();
    ReleaseDeviceObjects();
}

void X3DInterfaceImpl::KeepRenderTargets()
{
    // Closing the scene sends batched drawing to the device before any texture is read back.
    EndScene();
    for (MemoryImage* image : mImages) {
        // The buffer is sized by mWidth and mHeight while RecoverBits writes by the bits size, so
        // the two must agree.
        if (!(image->mFlags & ImageFlag_RenderTarget) || image->GetBitsWidth() != image->mWidth ||
            image->GetBitsHeight() != image->mHeight)
            continue;
        auto bits = std::make_unique<uint32_t[]>(size_t(image->mWidth) * size_t(image->mHeight) + 1);
        if (!RecoverBits(image, bits.get()))
            continue;
        // The pixels now live in memory, so from here on the image counts as an ordinary one. A
        // target that could not be read keeps its flag.
        image->mFlags &= ~ImageFlag_RenderTarget;
        image->SetBits(std::move(bits), image->mWidth, image->mHeight);
    }
}

X3DTextureData* X3DInterfaceImpl::TextureOf(MemoryImage* image) const
{
    return static_cast<X3DTextureData*>(image->mTexture);
}

// Attaches texture data on first use and refreshes it on later calls. False means no usable pixel
// format, and callers then skip the draw; the data stays attached, so the next call only checks it
// again.
bool X3DInterfaceImpl::CreateImageTextures(MemoryImage* image)
{
    image->mLastUsedFrame = gFrameNumber;
    X3DTextureData* data = TextureOf(image);
    if (data) {
        data->CheckTextures(image, this);
        return data->mPixelFormat != PixelFormat_None;
    }
    bool purge = image->mPurgeBits;
    // A render target is left out because its content comes from drawing and there may be no
    // pixels to load.
    if (!image->HasData() && !(image->mFlags & ImageFlag_RenderTarget)) {
        (void)image->EnsureBitsLoaded(false);
        if (!purge)
            image->Restore();
    }
    if (image->mTextureGroup > 0 && mSharedTextures)
        data = new X3DSharedTextureData();
    else
        data = new X3DTextureData();
    image->mTexture = data;
    // Registration lets Cleanup and the destructor find the image and clear its texture pointer.
    mImages.insert(image);
    data->CheckTextures(image, this);
    // Purging has to wait until CheckTextures has had the pixels available.
    if (purge)
        image->PurgeBits();
    return data->mPixelFormat != PixelFormat_None;
}

void X3DInterfaceImpl::DropImageTexture(MemoryImage* image)
{
    delete image->mTexture;
    image->mTexture = nullptr;
    mImages.erase(image);
}

void X3DInterfaceImpl::RemoveImage(MemoryImage* image)
{
    X3DTextureData* data = TextureOf(image);
    if (!data)
        return;
    // Unbinding first draws the batch that still uses the piece and keeps mCurTexture from
    // pointing at deleted memory.
    for (const X3DPieceHandle& piece : data->mPieces)
        if (piece.Get() == mCurTexture)
            BindTexture(nullptr);
    DropImageTexture(image);
}

// Null means no clipping and spares the callers that work: on an 800 by 600 screen a clip of 0, 0,
// 800, 600 comes back as null.
const Rect* X3DInterfaceImpl::EffectiveClip(const Rect* clip) const
{
    if (clip && clip->mX <= 0 && clip->mY <= 0 && clip->mWidth >= mScreenWidth && clip->mHeight >= mScreenHeight)
        return nullptr;
    return clip;
}

// ---- Batching -------------------------------------------------------------

namespace {

// Types with the same number can share a batch, because AddToBatch can turn strips and fans into
// lists.
int Family(PrimitiveType type)
{
    if (type == LineList || type == LineStrip)
        return 2;
    if (type >= TriangleList && type <= TriangleFan)
        return 4;
    return int(type);
}

} // namespace

// Either adds to the batch or draws at once, as mDrawPrimAccum says. Drawing at once clears
// mBatchColorsVary afterwards, since the flag describes a single device call.
void X3DInterfaceImpl::DrawPrimitive(PrimitiveType type, X3DTextureDataPiece* piece, X3DVertex* vertices, int count,
                                     bool checkColors)
{
    if (mDrawPrimAccum) {
        AddToBatch(type, piece, vertices, count, checkColors);
        return;
    }
    if (checkColors)
        CheckBatchColors(vertices, count);
    BindTexture(piece);
    DrawPrimitives(type, vertices, count);
    mBatchColorsVary = false;
    ++mDrawCalls;
}

void X3DInterfaceImpl::CheckBatchColors(const X3DVertex* vertices, int count)
{
    if (!mVertexColors || mBatchColorsVary)
        return;
    for (int i = 1; i < count; ++i)
        if (vertices[i].mColor != vertices[0].mColor) {
            mBatchColorsVary = true;
            return;
        }
}

void X3DInterfaceImpl::AddToBatch(PrimitiveType type, X3DTextureDataPiece* piece, X3DVertex* vertices, int count,
                                  bool checkColors)
{
    // Tested before adding, so 1000 is no hard limit: a batch of exactly 1000 vertices still takes
    // the next primitive.
    if (!mBatch.empty() && (piece != mCurTexture || mBatch.size() > 1000 || Family(type) != Family(mBatchType)))
        FlushBatch();
    BindTexture(piece);
    if (checkColors)
        CheckBatchColors(vertices, count);
    // A first primitive keeps its own type, so a rectangle that stays alone is drawn as a strip of
    // 4 vertices rather than a list of 6.
    if (mBatch.empty()) {
        mBatchType = type;
        mBatch.insert(mBatch.end(), vertices, vertices + count);
        return;
    }
    // CheckBatchColors looks inside one primitive; this catches two plain primitives of different
    // colours meeting in one batch.
    if (mVertexColors && !mBatchColorsVary && mBatch[0].mColor != vertices[0].mColor)
        mBatchColorsVary = true;
    if (mBatchType == LineStrip || mBatchType == TriangleStrip || mBatchType == TriangleFan) {
        // Lists can be joined end to end but strips cannot, so a second primitive makes the first
        // a list: two 4-vertex strips end up as 12 vertices. The copy is needed because
        // AppendAsList writes to mBatch while reading its source.
        mBatchScratch = mBatch;
        mBatch.clear();
        PrimitiveType old = mBatchType;
        mBatchType = old == LineStrip ? LineList : TriangleList;
        AppendAsList(old, mBatchScratch.data(), int(mBatchScratch.size()));
    }
    AppendAsList(type, vertices, count);
}

void X3DInterfaceImpl::AppendAsList(PrimitiveType type, const X3DVertex* v, int count)
{
    switch (type) {
    case LineStrip:
        // Repeats the inner points: 3 strip vertices become 2 segments, or 4 list vertices.
        for (int i = 0; i + 1 < count; ++i) {
            mBatch.push_back(v[i]);
            mBatch.push_back(v[i + 1]);
        }
        break;
    case TriangleStrip:
        // Corners in strip order, no triangle turned round: culling is off,
        // so the winding draws nothing differently.
        for (int i = 0; i + 2 < count; ++i)
            mBatch.insert(mBatch.end(), {v[i], v[i + 1], v[i + 2]});
        break;
    // Each triangle repeats the first corner: 5 corners give 3 triangles and 9 vertices.
    case TriangleFan:
        for (int i = 0; i + 2 < count; ++i)
            mBatch.insert(mBatch.end(), {v[0], v[i + 1], v[i + 2]});
        break;
    default:
        mBatch.insert(mBatch.end(), v, v + count);
        break;
    }
}

// Draws with the texture, blend mode and filter now set, which is why their setters call this
// before changing anything.
void X3DInterfaceImpl::FlushBatch()
{
    if (mBatch.empty())
        return;
    DrawPrimitives(mBatchType, mBatch.data(), int(mBatch.size()));
    mBatchColorsVary = false;
    ++mDrawCalls;
    mBatch.clear();
}

void X3DInterfaceImpl::BindTexture(X3DTextureDataPiece* piece)
{
    if (piece == mCurTexture)
        return;
    FlushBatch();
    mCurTexture = piece;
    SetDeviceTexture(piece);
}

void X3DInterfaceImpl::SetBlendModeCached(int mode)
{
    if (mode == mBlendMode)
        return;
    FlushBatch();
    mBlendMode = mode;
    SetDeviceBlendMode(mode);
}

// When false, filter requests made through ApplyBlitFilter are ignored and the current filter
// stays.
bool gApplyBlitFilter = true;

void X3DInterfaceImpl::ApplyBlitFilter(bool linear)
{
    if (gApplyBlitFilter)
        SetFilterCached(linear);
}

void X3DInterfaceImpl::SetFilterCached(bool linear)
{
    if (linear == mLinearFilter)
        return;
    FlushBatch();
    mLinearFilter = linear;
    SetDeviceFilter(linear);
}

// ---- Read-back ------------------------------------------------------------

namespace {

uint32_t TexelToArgb(const uint8_t* row, int i, TexturePixelFormat format, const uint32_t* colors)
{
    switch (format) {
    case PixelFormat_A4R4G4B4: {
        uint32_t t = reinterpret_cast<const uint16_t*>(row)[i];
        return 0xFF000000u | ((t << 12) & 0xF00000) | ((t << 8) & 0xF000) | ((t & 0xF) << 4);
    }
    case PixelFormat_R5G6B5: {
        uint32_t t = reinterpret_cast<const uint16_t*>(row)[i];
        // The low bits lost in the texture stay zero, so a white texel 0xFFFF reads back as
        // 0xFFF8FCF8.
        return 0xFF000000u | ((t << 8) & 0xF80000) | ((t << 5) & 0xFC00) | ((t & 0x1F) << 3);
    }
    case PixelFormat_Palette8:
        return colors[row[i]];
    default:
        return reinterpret_cast<const uint32_t*>(row)[i];
    }
}

} // namespace

// Copies piece by piece into one buffer of bits width times bits height. A failed lock returns
// false with earlier pieces already written, so the buffer counts only on true.
bool X3DInterfaceImpl::RecoverBits(MemoryImage* image, uint32_t* bits)
{
    X3DTextureData* data = TextureOf(image);
    if (!data || data->mBitsChangedCount != image->mBitsChangedCount || data->mPieces.empty())
        return false;
    const uint32_t* colors = nullptr;
    if (data->mPixelFormat == PixelFormat_Palette8) {
        colors = data->mPieces[0]->GetPaletteColors(data->mPaletteTexture.Get());
        if (!colors)
            return false;
    }
    int bw = image->GetBitsWidth(), bh = image->GetBitsHeight();
    for (int i = 0; i < data->mRows; ++i)
        for (int j = 0; j < data->mColumns; ++j) {
            // Pieces are stored row by row: with 3 columns, row 1 and column 2 is index 5.
            X3DTextureDataPiece* piece = data->mPieces[size_t(i * data->mColumns + j)].Get();
            int x = j * data->mPieceWidth, y = i * data->mPieceHeight, pitch = 0;
            auto* texels = static_cast<const uint8_t*>(piece->LockForRead(this, &pitch));
            if (!texels)
                return false;
            // Pieces at the right and bottom may reach past the image: at width 300 with 256 wide
            // pieces, the second starts at 256 and gives 44 columns.
            int w = std::min(piece->mWidth, bw - x), h = std::min(piece->mHeight, bh - y);
            for (int r = 0; r < h; ++r)
                for (int c = 0; c < w; ++c)
                    bits[size_t(y + r) * size_t(bw) + size_t(x + c)] = TexelToArgb(texels + size_t(r) * size_t(pitch),
                                                                                   c, data->mPixelFormat, colors);
            piece->UnlockRead(this);
        }
    return true;
}

// ---- Shared pages ---------------------------------------------------------

void X3DInterfaceImpl::SetSharedTextures(bool enable)
{
    if (enable == mSharedTextures)
        return;
    // Grouped images lose their textures while the old setting still holds; their next draw
    // creates data of the kind then in force.
    FreeSharedTextures(-1);
    mSharedTextures = false;
    gSharedTexturesEnabled = enable;
    if (enable && SharedTextureSetup())
        mSharedTextures = true;
}

void X3DInterfaceImpl::FreeSharedTextures(int group)
{
    BindTexture(nullptr);
    // Collected first because DropImageTexture erases from mImages, which must not happen while
    // looping over it.
    std::vector<MemoryImage*> victims;
    for (MemoryImage* image : mImages)
        if (image->mTextureGroup > 0 && (group == -1 || image->mTextureGroup == group))
            victims.push_back(image);
    for (MemoryImage* image : victims) {
        // An image holding no pixels in memory is asked for its bits while its texture still
        // exists.
        if (image->mPurgeBits && !image->mBits && !image->mColorIndices)
            image->GetBits();
        DropImageTexture(image);
    }
    // Pages go after the texture data placed on them; -1 stands for all groups.
    if (group == -1)
        gSharedPages.clear();
    else
        gSharedPages.erase(group);
}

} // namespace Kova
