/*
 * Packs the images of a texture group into fixed-size cells of shared pages, so that draws of
 * different images can use one device texture. CreatePieces takes cells from a page's free list,
 * UploadFromImage fills them, GetTexture and GetTextureF turn image positions into page
 * coordinates, and ReleasePieces hands the cells back. A null mPage marks an image that has
 * ordinary textures instead, and the lookups then go to the base class.
 */
#include "KovaAppFramework/render/X3DSharedTexture.h"

#include <algorithm>

#include "KovaAppFramework/render/X3DInterfaceImpl.h"

namespace Kova {

int gSharedCellWidth = 32;
int gSharedCellHeight = 32;
int gSharedCellsAcross = 32;
int gSharedCellsDown = 32;
int gSharedPageWidth = 1024;
int gSharedPageHeight = 1024;
int gSharedTileWidth = 30;
int gSharedTileHeight = 30;
int gSharedPageCells = 1024;
float gSharedTileU = 30.0f / 1024.0f;
float gSharedTileV = 30.0f / 1024.0f;
bool gSharedTexturesEnabled = true;
std::multimap<int, RefHandle<X3DSharedTexture>> gSharedPages;

// Derives the page layout from the cell size and tells whether the device's texture limits can
// hold a 1024 x 1024 page. Pages, cells and lookups all read these globals, so they must not
// change while pages exist.
bool SharedTextureSetup()
{
    gSharedCellWidth = gSharedCellHeight = 32;
    gSharedCellsAcross = gSharedCellsDown = 32;
    gSharedPageWidth = gSharedCellWidth * gSharedCellsAcross;
    gSharedPageHeight = gSharedCellHeight * gSharedCellsDown;
    // A tile is two pixels smaller than its cell, which leaves one pixel of frame on each side.
    gSharedTileWidth = gSharedCellWidth - 2;
    gSharedTileHeight = gSharedCellHeight - 2;
    gSharedPageCells = gSharedCellsAcross * gSharedCellsDown;
    gSharedTileU = float(gSharedTileWidth) / float(gSharedPageWidth);
    gSharedTileV = float(gSharedTileHeight) / float(gSharedPageHeight);
    return gMaxTextureWidth >= 1024 && gMaxTextureHeight >= 1024;
}

void ReleaseSharedPages()
{
    gSharedPages.clear();
}

int GetSharedTextureBytes()
{
    // Pages count whole, however few cells are taken: one page is 1024 * 1024 * 4 = 4194304 bytes.
    return int(gSharedPages.size()) * gSharedPageWidth * gSharedPageHeight * 4;
}

// ---- Cells ----------------------------------------------------------------

// Rows 1..h of the cell hold the image rows, each framed by a copy of its
// first and last pixel; rows 0 and h + 1 repeat their neighbours.
void X3DSharedTexturePiece::UploadFromImage(X3DInterfaceImpl* iface, MemoryImage* image, int x, int y, int width,
                                            int height, TexturePixelFormat)
{
    // The pieces are cut from the bits, so the bits size bounds them and
    // gives the row stride (it differs from the logical size when resized).
    int bw = image->GetBitsWidth(), bh = image->GetBitsHeight();
    // Tiles at the right and bottom edges may be partial: for bits 40 wide, the tile at x = 30 has
    // w = 10.
    int w = std::min(width, bw - x), h = std::min(height, bh - y);
    if (w <= 0 || h <= 0)
        return;
    int pitch = 0;
    Rect cell(mCellX, mCellY, gSharedCellWidth, gSharedCellHeight);
    auto* out = static_cast<uint8_t*>(mPage->mTexture->LockForWrite(iface, &pitch, cell, 0));
    if (!out)
        return;
    bool indexed = image->mColorTable && image->mColorIndices;
    const uint32_t* bits = indexed ? nullptr : image->GetBits();
    for (int r = 0; r < h; ++r) {
        auto* row = reinterpret_cast<uint32_t*>(out + size_t(r + 1) * size_t(pitch));
        size_t src = size_t(y + r) * size_t(bw) + size_t(x);
        for (int c = 0; c < w; ++c)
            row[c + 1] = indexed ? image->mColorTable[image->mColorIndices[src + size_t(c)]] : bits[src + size_t(c)];
        // The frame gives linear filtering a matching neighbour at the tile's edge; without it,
        // pixels of the next cell would bleed in.
        row[0] = row[1];
        row[w + 1] = row[w];
    }
    size_t rowBytes = size_t(gSharedCellWidth) * 4;
    // Copied after the side pixels are set, so the frame's corners are filled too.
    std::copy_n(out + size_t(pitch), rowBytes, out);
    std::copy_n(out + size_t(h) * size_t(pitch), rowBytes, out + size_t(h + 1) * size_t(pitch));
    mPage->mTexture->UnlockWrite(iface, cell, 0);
}

// ---- Texture data on pages ------------------------------------------------

X3DSharedTexture* X3DSharedTextureData::FindOrMakePage(X3DInterfaceImpl* iface, int group, int cells)
{
    // All cells of an image must come from one page, because its lookups return that single page's
    // texture. A page with too few free cells is passed over, even if other pages could supply the
    // rest.
    auto range = gSharedPages.equal_range(group);
    for (auto it = range.first; it != range.second; ++it)
        if (int(it->second->mFreeCells.size()) >= cells)
            return it->second.Get();
    // The page joins gSharedPages only once its texture exists, so after a failure the local
    // handle drops it on return.
    RefHandle<X3DSharedTexture> page(new X3DSharedTexture());
    page->mTexture = iface->CreateTexturePiece();
    page->mTexture->mWidth = gSharedPageWidth;
    page->mTexture->mHeight = gSharedPageHeight;
    // A page without a device texture has no cells; its images fall back.
    if (!page->mTexture->CreateTexture(iface, gSharedPageWidth, gSharedPageHeight, PixelFormat_A8R8G8B8, nullptr,
                                       false))
        return nullptr;
    for (int r = 0; r < gSharedCellsDown; ++r)
        for (int c = 0; c < gSharedCellsAcross; ++c) {
            auto* cell = new X3DSharedTexturePiece();
            cell->mPage = page.Get();
            cell->mCellX = c * gSharedCellWidth;
            cell->mCellY = r * gSharedCellHeight;
            // The origin skips the frame pixel: a cell in column 1 starts at (32 + 1) / 1024.
            cell->mU0 = float(cell->mCellX + 1) / float(gSharedPageWidth);
            cell->mV0 = float(cell->mCellY + 1) / float(gSharedPageHeight);
            cell->mWidth = gSharedTileWidth;
            cell->mHeight = gSharedTileHeight;
            page->mFreeCells.emplace_back(cell);
        }
    gSharedPages.emplace(group, page);
    return page.Get();
}

void X3DSharedTextureData::CreatePieces(X3DInterfaceImpl* iface, MemoryImage* image)
{
    // The grid covers the bits, as the drawing code addresses texels of the
    // bits (the logical size differs for resized images).
    int W = image->GetBitsWidth(), H = image->GetBitsHeight();
    // Rounds up so a partial tile still gets a cell: width 40 gives (40 + 29) / 30 = 2 columns.
    mColumns = (W + gSharedTileWidth - 1) / gSharedTileWidth;
    mRows = (H + gSharedTileHeight - 1) / gSharedTileHeight;
    mPage = nullptr;
    int n = mColumns * mRows;
    // An image needing more than three quarters of a page, 768 of 1024 cells, gets its own
    // textures.
    X3DSharedTexture* page = n > gSharedPageCells * 3 / 4 ? nullptr : FindOrMakePage(iface, image->mTextureGroup, n);
    if (!page) {
        X3DTextureData::CreatePieces(iface, image);
        return;
    }
    mPage = page;
    mPieceWidth = gSharedTileWidth;
    mPieceHeight = gSharedTileHeight;
    // Extents are in tiles, not pixels: width 40 gives 40 / 30, about 1.33.
    mMaxTotalU = float(W) / float(gSharedTileWidth);
    mMaxTotalV = float(H) / float(gSharedTileHeight);
    mPieces.clear();
    for (int i = 0; i < n; ++i) {
        // The piece list takes its handle before the pop drops the free list's, so the cell stays
        // alive in between.
        mPieces.emplace_back(page->mFreeCells.front().Get());
        page->mFreeCells.pop_front();
    }
    // The memory belongs to the page, which GetSharedTextureBytes counts.
    mTexMemSize = 0;
}

// The release has to happen here, as a base destructor can no longer reach this class's override
// and the cells would not return to their page.
X3DSharedTextureData::~X3DSharedTextureData()
{
    ReleasePieces();
}

void X3DSharedTextureData::ReleasePieces()
{
    if (mPage) {
        // Cells go back on the free list before the base class releases the pieces, so a handle
        // still holds each one. Clearing mPage then keeps a second call from returning them twice.
        for (const X3DPieceHandle& piece : mPieces)
            mPage->mFreeCells.emplace_back(static_cast<X3DSharedTexturePiece*>(piece.Get()));
        mPage = nullptr;
    }
    X3DTextureData::ReleasePieces();
}

X3DTextureDataPiece* X3DSharedTextureData::GetTexture(int x, int y, int* width, int* height, X3DTexBounds* bounds)
{
    if (!mPage)
        return X3DTextureData::GetTexture(x, y, width, height, bounds);
    int tw = gSharedTileWidth, th = gSharedTileHeight;
    auto* cell = static_cast<X3DSharedTexturePiece*>(mPieces[size_t((y / th) * mColumns + x / tw)].Get());
    int lx = x % tw, ly = y % th;
    // The run is cut at the tile's edge: x = 40 with width 50 gives lx = 10, r = 30 and a width of
    // 20, and the caller has to ask again for the rest.
    int r = std::min(tw, lx + *width), b = std::min(th, ly + *height);
    *width = r - lx;
    *height = b - ly;
    float pw = float(gSharedPageWidth), ph = float(gSharedPageHeight);
    *bounds = {float(lx + cell->mCellX + 1) / pw, float(ly + cell->mCellY + 1) / ph, float(r + cell->mCellX + 1) / pw,
               float(b + cell->mCellY + 1) / ph};
    return mPage->mTexture.Get();
}

X3DTextureDataPiece* X3DSharedTextureData::GetTextureF(int column, int row, X3DVertex* vertices, int count,
                                                       X3DTexBounds* bounds)
{
    if (!mPage)
        return X3DTextureData::GetTextureF(column, row, vertices, count, bounds);
    auto* cell = static_cast<X3DSharedTexturePiece*>(mPieces[size_t(row * mColumns + column)].Get());
    *bounds = {cell->mU0, cell->mV0, cell->mU0 + gSharedTileU, cell->mV0 + gSharedTileV};
    for (int i = 0; i < count; ++i) {
        // Incoming coordinates count tiles and are rewritten in place: u = 1.5 in column 1 is the
        // tile's middle, 15 pixels past the cell's mU0.
        vertices[i].mU = (vertices[i].mU - float(column)) * gSharedTileU + cell->mU0;
        vertices[i].mV = (vertices[i].mV - float(row)) * gSharedTileV + cell->mV0;
    }
    return mPage->mTexture.Get();
}

} // namespace Kova
