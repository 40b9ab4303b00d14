// Drives the image loader over a colour file and a companion file served from
// memory through the pak hook. The first bytes choose the formats (so the
// loader's dispatch by extension picks the reader), the request options and
// where the two files split; an optional pak table lists the colour file with
// a recorded size.
#include "FuzzTarget.h"
#include <map>
#include <string>

#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"
#include "KovaAppFramework/platform/FileTable.h"
#include "OruLib/MemFile.h"
#include "OruLib/PFile.h"

namespace {

// Serves named byte blocks; everything else does not exist.
class MemoryPak : public PakInterface {
public:
    std::map<std::string, std::string> mFiles;

    PFILE* Open(const std::string& path, const char*, bool) override
    {
        const auto found = mFiles.find(path);
        if (found == mFiles.end())
            return nullptr;
        return new Kova::MemFile(found->second.data(), int(found->second.size()));
    }
    int GetFileTime(const std::string& path) override { return mFiles.count(path) != 0 ? 1 : 0; }
    bool FindInPak(const std::string&, std::string&, int&, int&) override { return false; }
};

constexpr const char* kExtensions[] = {".jpg", ".png", ".gif", ".tga", ".bmp", ".jp2"};

enum FuzzFlags {
    Flag_SizeOnly = 1,
    Flag_LookForAlpha = 2,
    Flag_ExplicitAlpha = 4,
    Flag_Grid = 8,
    Flag_DirUnderscore = 16,
    Flag_PakTable = 32,
    Flag_GivenExtension = 64,
};

} // namespace

KOVA_FUZZ_TARGET(imageload)
{
    static const bool registered = (Kova::RegisterAllImageReaders(), true);
    (void)registered;
    if (size < 7)
        return 0;
    const std::string colorExt = kExtensions[data[0] % 6];
    const std::string alphaExt = kExtensions[data[1] % 6];
    const int flags = data[2];
    const size_t split = std::min<size_t>(size - 7, size_t(data[3]) | size_t(data[4]) << 8);
    const std::string body(reinterpret_cast<const char*>(data + 7), size - 7);

    MemoryPak pak;
    pak.mFiles["img/pic" + colorExt] = body.substr(0, split);
    const std::string alphaName = (flags & Flag_ExplicitAlpha) != 0 ? "img/mask"
        : (flags & Flag_DirUnderscore) != 0                      ? "img/_pic"
                                                                 : "img/pic_";
    pak.mFiles[alphaName + alphaExt] = body.substr(split);

    Kova::KovaFileTable table;
    if ((flags & Flag_PakTable) != 0) {
        Kova::KovaFileTableInfo info;
        info.mWidth = data[5];
        info.mHeight = data[6];
        table.SetEntry("img/pic" + colorExt, info);
        table.SetEntry(alphaName + alphaExt, info);
    }
    Kova::gFileTable = (flags & Flag_PakTable) != 0 ? &table : nullptr;
    Kova::gPakInterface = &pak;
    Kova::gAllowDirUnderscoreAlpha = (flags & Flag_DirUnderscore) != 0;

    Kova::ImageRequest request((flags & Flag_GivenExtension) != 0 ? "img/pic" + colorExt : "img/pic",
                               (flags & Flag_LookForAlpha) != 0);
    if ((flags & Flag_ExplicitAlpha) != 0)
        request.mAlphaFileName = alphaName;
    if ((flags & Flag_Grid) != 0)
        request.mAlphaGridCols = 2;
    request.mSizeOnly = (flags & Flag_SizeOnly) != 0;
    (void)Kova::LoadImageFile(request);

    Kova::gPakInterface = nullptr;
    Kova::gFileTable = nullptr;
    return 0;
}
