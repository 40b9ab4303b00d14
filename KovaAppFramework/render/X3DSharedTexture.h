#pragma once
// Shared texture pages: images of one texture group are cut into 30 x 30
// tiles copied into 32 x 32 cells (one border texel each side) of
// 1024 x 1024 pages, so that drawing them binds one texture.

#include <list>
#include <map>

#include "KovaAppFramework/render/X3DTextureData.h"

namespace Kova {

// Page geometry, set by SharedTextureSetup.
extern int gSharedCellWidth;
extern int gSharedCellHeight;
extern int gSharedCellsAcross;
extern int gSharedCellsDown;
extern int gSharedPageWidth;
extern int gSharedPageHeight;
extern int gSharedTileWidth;
extern int gSharedTileHeight;
extern int gSharedPageCells;
extern float gSharedTileU;
extern float gSharedTileV;
// Shared pages may be used (the game turns this off at start).
extern bool gSharedTexturesEnabled;

class X3DSharedTexturePiece;

// One page: its device texture and its free cells.
class X3DSharedTexture : public RefCount {
public:
    X3DPieceHandle mTexture;
    std::list<RefHandle<X3DSharedTexturePiece>> mFreeCells;
};

// Pages by texture group, in insertion order within a group.
extern std::multimap<int, RefHandle<X3DSharedTexture>> gSharedPages;

// One cell of a page; it has no device texture of its own.
class X3DSharedTexturePiece : public X3DTextureDataPiece {
public:
    X3DSharedTexture* mPage = nullptr; // not owned
    int mCellX = 0;                    // cell's top-left texel on the page
    int mCellY = 0;
    float mU0 = 0; // first texel inside the border
    float mV0 = 0;

    [[nodiscard]] bool CreateTexture(X3DInterfaceImpl*, int, int, TexturePixelFormat, X3DTextureDataPiece*,
                                     bool) override
    {
        return true;
    }
    void UploadFromImage(X3DInterfaceImpl* iface, MemoryImage* image, int x, int y, int width, int height,
                         TexturePixelFormat format) override;
};

// Texture data of an image on a shared page (ordinary pieces when it does not fit).
class X3DSharedTextureData : public X3DTextureData {
public:
    X3DSharedTexture* mPage = nullptr; // not owned; null without a page

    // Gives the cells back to the page (pages outlive their images' textures).
    ~X3DSharedTextureData() override;
    void ReleasePieces() override;
    void CreatePieces(X3DInterfaceImpl* iface, MemoryImage* image) override;
    int GetSupportedFormats() const override { return PixelFormat_A8R8G8B8; }
    X3DTextureDataPiece* GetTexture(int x, int y, int* width, int* height, X3DTexBounds* bounds) override;
    X3DTextureDataPiece* GetTextureF(int column, int row, X3DVertex* vertices, int count,
                                     X3DTexBounds* bounds) override;

private:
    X3DSharedTexture* FindOrMakePage(X3DInterfaceImpl* iface, int group, int cells);
};

// Sets the page geometry; true when the device takes 1024 x 1024 textures.
[[nodiscard]] bool SharedTextureSetup();
// Empties gSharedPages.
void ReleaseSharedPages();
// Device memory of all pages.
int GetSharedTextureBytes();

} // namespace Kova
