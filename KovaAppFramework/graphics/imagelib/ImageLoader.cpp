/*
 * Turns an ImageRequest into a decoded image by calling itself on changed copies of the request:
 * under the localised prefix, then under the high-resolution prefix, and then by probing the
 * reader slots and joining an alpha image. Nested requests switch off the folders already applied,
 * which is what ends the recursion. Slots are empty until a Register function fills them, so
 * registration has to come before the first load. A mutex guards the two prefixes, while the slots
 * and switches are atomics, since loads may read them while another thread sets them.
 */
#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"

#include <array>
#include <mutex>

#include "KovaAppFramework/graphics/imagelib/BmpImage.h"
#include "KovaAppFramework/graphics/imagelib/DecodeAhead.h"
#include "KovaAppFramework/graphics/imagelib/DecodedImageStore.h"
#include "KovaAppFramework/graphics/imagelib/GifImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageLimits.h"
#include "KovaAppFramework/graphics/imagelib/JpegImage.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"
#include "KovaAppFramework/graphics/imagelib/TgaImage.h"
#include "KovaAppFramework/platform/FileTable.h"
#include "OruLib/TextUtil.h"

namespace Kova {

std::atomic<bool> gAllowDirUnderscoreAlpha{true};
std::atomic<bool> ImageLoaderPakOnly{true};

namespace {

// The values index both kSlotExtensions and gReaders, so a new format goes before Slot_Count and
// needs its extension at the same position.
enum ReaderSlot { Slot_Jpg, Slot_Png, Slot_Gif, Slot_Jp2, Slot_Tga, Slot_Bmp, Slot_Count };

// The probe order of the extensions.
constexpr const char* kSlotExtensions[Slot_Count] = {".jpg", ".png", ".gif", ".jp2", ".tga", ".bmp"};

// An unregistered slot holds null, and ProbeImageExtension passes over it.
std::array<std::atomic<ImageReader>, Slot_Count> gReaders{};

std::mutex gPrefixMutex;
std::string gLocalizedPrefix;
std::string gHighResPrefix;

// Gives null without an error text, so a slot set to it matches its extension but yields no
// picture.
std::unique_ptr<ImageLib::Image> ReadJp2Image(const std::string&, ImageRequest&)
{
    return nullptr;
}

// An empty prefix stays empty because it means "no folder"; "hd" becomes "hd/".
std::string WithSlash(const std::string& prefix)
{
    if (prefix.empty() || prefix.back() == '/')
        return prefix;
    return prefix + '/';
}

// An empty name stays empty, otherwise a request without an alpha file would seem to name one.
std::string Prefixed(const std::string& prefix, const std::string& name)
{
    return name.empty() ? name : prefix + name;
}

// Step 1: a localised copy of the file, tried before the plain one.
std::unique_ptr<ImageLib::Image> LoadLocalizedCopy(ImageRequest& request)
{
    const std::string prefix = GetLocalizedImagePrefix();
    if (prefix.empty() || !request.mAllowLocalizedFolder)
        return nullptr;
    // Works on a copy, so a failed try leaves the names and flags that the later steps need
    // unchanged.
    ImageRequest copy = request;
    copy.mFileName = Prefixed(prefix, request.mFileName);
    copy.mAlphaFileName = Prefixed(prefix, request.mAlphaFileName);
    // Without this the nested call would add the prefix again without end. The high-resolution
    // folder stays allowed: with prefixes "fr/" and "hd/", images/foo is tried as hd/fr/images/foo
    // before fr/images/foo.
    copy.mAllowLocalizedFolder = false;
    std::unique_ptr<ImageLib::Image> result = LoadImageFile(copy);
    if (result != nullptr) {
        request.mFoundName = copy.mFileName.empty() ? copy.mAlphaFileName : copy.mFileName;
        request.mErrorText = copy.mErrorText;
    }
    return result;
}

// Step 2: a high-resolution copy, drawn at the size of the plain file, which
// must exist. done tells whether the load ends here.
std::unique_ptr<ImageLib::Image> LoadHighResCopy(ImageRequest& request, bool& done)
{
    done = false;
    const std::string prefix = GetHighResImagePrefix();
    if (prefix.empty() || !request.mAllowHighResFolder)
        return nullptr;
    ImageRequest copy = request;
    copy.mFileName = Prefixed(prefix, request.mFileName);
    copy.mAlphaFileName = Prefixed(prefix, request.mAlphaFileName);
    // Both folders are off, so the nested call probes this name directly instead of adding
    // prefixes again.
    copy.mAllowLocalizedFolder = false;
    copy.mAllowHighResFolder = false;
    std::unique_ptr<ImageLib::Image> result = LoadImageFile(copy);
    if (result == nullptr)
        return nullptr;
    // The load ends in this step from here on: if the plain file turns out to be missing, the
    // caller gets null although a copy was decoded.
    done = true;
    ImageRequest plain = request;
    plain.mAllowLocalizedFolder = false;
    plain.mAllowHighResFolder = false;
    // Only the plain file's size is needed. A 2048 x 1024 copy of a 1024 x 512 file keeps all its
    // pixels but gets the logical size 1024 x 512.
    plain.SetSizeOnly();
    std::unique_ptr<ImageLib::Image> size = LoadImageFile(plain);
    if (size == nullptr)
        return nullptr;
    result->SetLogicalSize(size->mWidth, size->mHeight);
    request.mErrorText = plain.mErrorText;
    request.mFoundName = copy.mFileName.empty() ? copy.mAlphaFileName : copy.mFileName;
    return result;
}

// Splits at the last '.' when it lies after the last '/' or '\\'.
void SplitImageName(const std::string& name, std::string& baseName, std::string& extension)
{
    // "images/foo.png" splits into "images/foo" and ".png". In "v1.2/foo" the last dot lies before
    // the slash, so the whole name is the base and the empty extension lets every slot be tried.
    const size_t dot = name.rfind('.');
    const size_t slash = name.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        baseName = name;
        extension.clear();
        return;
    }
    baseName = name.substr(0, dot);
    extension = name.substr(dot);
}

// Once a slot has set result, the remaining probes return at once. With the jpg and png readers
// registered and both foo.jpg and foo.png available, a request for "foo" gets the jpg.
std::unique_ptr<ImageLib::Image> ProbeAll(const std::string& baseName, const std::string& extension,
                                          ImageRequest& request)
{
    std::unique_ptr<ImageLib::Image> result;
    for (int slot = 0; slot < Slot_Count; ++slot)
        ProbeImageExtension(gReaders[slot], result, kSlotExtensions[slot], baseName, extension, request);
    return result;
}

// An underscore companion: loaded without folders or companions of its own.
std::unique_ptr<ImageLib::Image> LoadCompanion(const std::string& name, ImageRequest& request)
{
    ImageRequest companion(name, false);
    companion.mAllowLocalizedFolder = false;
    companion.mAllowHighResFolder = false;
    companion.mSizeOnly = request.mSizeOnly;
    std::unique_ptr<ImageLib::Image> alpha = LoadImageFile(companion);
    // Copied only when set, so a companion without problems does not erase what the colour image
    // reported.
    if (!companion.mErrorText.empty())
        request.mErrorText = companion.mErrorText;
    return alpha;
}

// "images/foo" -> "images/_foo".
std::string DirUnderscoreName(const std::string& baseName)
{
    const size_t slash = baseName.find_last_of("/\\");
    const size_t filePart = slash == std::string::npos ? 0 : slash + 1;
    return baseName.substr(0, filePart) + "_" + baseName.substr(filePart);
}

// Step 6: the explicit alpha image, or an underscore companion.
std::unique_ptr<ImageLib::Image> LoadAlphaImage(const std::string& baseName, ImageRequest& request,
                                                std::string& alphaName)
{
    // An explicit name rules out the underscore companions, even when its file is missing.
    if (!request.mAlphaFileName.empty()) {
        alphaName = request.mAlphaFileName;
        ImageRequest explicitAlpha(alphaName, false);
        explicitAlpha.mAllowLocalizedFolder = false;
        explicitAlpha.mAllowHighResFolder = false;
        std::unique_ptr<ImageLib::Image> alpha = LoadImageFile(explicitAlpha);
        if (alpha == nullptr)
            request.mErrorText = "Alpha image not found: " + alphaName;
        return alpha;
    }
    if (!request.mLookForAlphaImage)
        return nullptr;
    // No extension is added, so a jpg colour image can have a png companion.
    alphaName = baseName + "_";
    std::unique_ptr<ImageLib::Image> alpha = LoadCompanion(alphaName, request);
    if (alpha == nullptr && gAllowDirUnderscoreAlpha) {
        alphaName = DirUnderscoreName(baseName);
        alpha = LoadCompanion(alphaName, request);
    }
    return alpha;
}

// Step 7: the colour image takes the alpha; a failed merge keeps its own.
void JoinAlpha(ImageLib::Image& color, const ImageLib::Image& alpha, const std::string& alphaName,
               ImageRequest& request)
{
    // The default grid of 1 x 1 takes the plain merge; one count above 1, such as 1 x 4, is enough
    // for the grid merge.
    if (request.mAlphaGridCols > 1 || request.mAlphaGridRows > 1) {
        if (!color.MergeAlphaGrid(alpha, request.mAlphaGridCols, request.mAlphaGridRows))
            request.mErrorText = "GridAlphaImage size mismatch between " + request.mFileName + " and " + alphaName;
    } else if (!color.MergeAlpha(alpha)) {
        request.mErrorText = "AlphaImage size mismatch between " + request.mFileName + " and " + alphaName;
    }
}

// Reads path with reader, or copies what the decoded-image store kept of the
// same unchanged disk file. Pak entries and reads that reported a problem
// are never kept.
std::unique_ptr<ImageLib::Image> ReadThroughStore(ImageReader reader, const std::string& path, bool inPak,
                                                  ImageRequest& request)
{
    ImageLib::DiskFileStamp stamp;
    if (inPak || !ImageLib::DecodedImageStore::IsEnabled() || !stamp.Read(path))
        return reader(path, request);
    // The reader's address is part of the key, so after a slot gets another reader, images decoded
    // by the former one are not asked for.
    const auto format = reinterpret_cast<uintptr_t>(reader);
    if (std::unique_ptr<ImageLib::Image> kept = ImageLib::DecodedImageStore::FindCopy(format, stamp))
        return kept;
    // The request may already carry a text from an earlier step, so a new problem shows as a
    // change rather than as a non-empty string.
    const std::string errorBefore = request.mErrorText;
    std::unique_ptr<ImageLib::Image> result = reader(path, request);
    // An image without pixels, as a size-only read gives, is not kept, because a later full load
    // would get it back without a picture.
    if (result != nullptr && result->HasPixels() && request.mErrorText == errorBefore)
        ImageLib::DecodedImageStore::Keep(format, stamp, *result);
    return result;
}

} // namespace

void ProbeImageExtension(ImageReader reader, std::unique_ptr<ImageLib::Image>& result, const std::string& extension,
                         const std::string& baseName, const std::string& givenExtension, ImageRequest& request)
{
    if (result != nullptr || reader == nullptr)
        return;
    if (!givenExtension.empty() && CompareNoCase(givenExtension.c_str(), extension.c_str()) != 0)
        return;
    // The path takes the slot's spelling: "foo.PNG" matches ".png" without regard to case and is
    // looked up as "foo.png".
    const std::string path = baseName + extension;
    const KovaFileTable* table = gFileTable;
    const KovaFileTableInfo* entry = table != nullptr ? table->FindEntry(path) : nullptr;
    // With ImageLoaderPakOnly off, an unlisted name goes on with a null entry and is read as a
    // disk file.
    if (table != nullptr && entry == nullptr && ImageLoaderPakOnly)
        return;
    if (entry != nullptr && request.mSizeOnly) {
        // The table's recorded width and height answer the request without opening the file.
        result = std::make_unique<ImageLib::Image>(nullptr, entry->mWidth, entry->mHeight, false);
    } else {
        result = ReadThroughStore(reader, path, entry != nullptr, request);
        // A listed file that cannot be read becomes an invisible image of its
        // recorded size, so the game keeps running.
        if (result == nullptr && entry != nullptr && ImageLib::IsImageSizeAllowed(entry->mWidth, entry->mHeight)) {
            // The recorded size passes the same caps as a file header, since it decides how much
            // is allocated here.
            result = std::make_unique<ImageLib::Image>(entry->mWidth, entry->mHeight, true);
            result->FillColorTable(0);
        }
    }
    if (result != nullptr)
        result->mFileName = path;
}

std::unique_ptr<ImageLib::Image> LoadImageFile(ImageRequest& request)
{
    bool found = false;
    std::unique_ptr<ImageLib::Image> ahead = DecodeAhead::Take(request, found);
    // found is separate from the pointer because null is a valid outcome: a request that already
    // failed ahead of time is not tried again.
    return found ? std::move(ahead) : LoadImageFileNow(request);
}

std::unique_ptr<ImageLib::Image> LoadImageFileNow(ImageRequest& request)
{
    if (std::unique_ptr<ImageLib::Image> localized = LoadLocalizedCopy(request))
        return localized;
    bool done = false;
    std::unique_ptr<ImageLib::Image> highRes = LoadHighResCopy(request, done);
    if (done)
        return highRes;
    // Loads that used a prefixed copy have returned by now, so a name left from an earlier use of
    // the request must go.
    request.mFoundName.clear();
    std::string baseName;
    std::string extension;
    SplitImageName(request.mFileName, baseName, extension);
    std::unique_ptr<ImageLib::Image> color = ProbeAll(baseName, extension, request);
    // Without a colour image even a size-only request goes on, so a picture that exists only as an
    // alpha companion still reports its size.
    if (request.mSizeOnly && color != nullptr)
        return color;
    std::string alphaName;
    std::unique_ptr<ImageLib::Image> alpha = LoadAlphaImage(baseName, request, alphaName);
    if (color != nullptr && alpha != nullptr) {
        JoinAlpha(*color, *alpha, alphaName, request);
        return color;
    }
    // An alpha file alone becomes a picture in mAlphaColor; a size-only request needs no such
    // conversion.
    if (alpha != nullptr && !request.mSizeOnly)
        (void)alpha->MakeAlphaOnly(request.mAlphaColor);
    return alpha != nullptr ? std::move(alpha) : std::move(color);
}

void SetLocalizedImagePrefix(const std::string& prefix)
{
    std::lock_guard lock(gPrefixMutex);
    gLocalizedPrefix = WithSlash(prefix);
}

std::string GetLocalizedImagePrefix()
{
    std::lock_guard lock(gPrefixMutex);
    return gLocalizedPrefix;
}

void SetHighResImagePrefix(const std::string& prefix)
{
    std::lock_guard lock(gPrefixMutex);
    gHighResPrefix = WithSlash(prefix);
}

std::string GetHighResImagePrefix()
{
    std::lock_guard lock(gPrefixMutex);
    return gHighResPrefix;
}

void RegisterJpegImageReader()
{
    // ReadJpegImage is overloaded; the cast names the form that takes a path.
    gReaders[Slot_Jpg] = static_cast<ImageReader>(&ReadJpegImage);
}
void RegisterGifImageReader()
{
    gReaders[Slot_Gif] = static_cast<ImageReader>(&ReadGifImage);
}
void RegisterPngImageReader()
{
    gReaders[Slot_Png] = static_cast<ImageReader>(&ReadPngImage);
}
void RegisterTgaImageReader()
{
    gReaders[Slot_Tga] = static_cast<ImageReader>(&ReadTgaImage);
}
void RegisterBmpImageReader()
{
    gReaders[Slot_Bmp] = static_cast<ImageReader>(&ReadBmpImage);
}
void RegisterJp2ImageReader()
{
    gReaders[Slot_Jp2] = &ReadJp2Image;
}
// Has to run after RegisterImageReaders, which would put the JPEG reader back into the slot.
void ReplaceJpegReaderWithJp2()
{
    gReaders[Slot_Jpg] = &ReadJp2Image;
}

void RegisterImageReaders()
{
    RegisterJpegImageReader();
    RegisterGifImageReader();
    RegisterPngImageReader();
}

void RegisterAllImageReaders()
{
    RegisterImageReaders();
    RegisterJp2ImageReader();
    RegisterTgaImageReader();
    RegisterBmpImageReader();
}

void InitImageLibrary() {}

void ShutdownImageLibrary() {}

} // namespace Kova
