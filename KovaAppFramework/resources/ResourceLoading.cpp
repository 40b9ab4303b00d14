// Loading, reloading and releasing the resource manager's records.

#include <algorithm>

#include "KovaAppFramework/audio/SoundManager.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/fonts/FontData.h"
#include "KovaAppFramework/graphics/fonts/ImageFont.h"
#include "KovaAppFramework/graphics/fonts/SysFont.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"
#include "KovaAppFramework/resources/ResourceHost.h"
#include "KovaAppFramework/resources/ResourceManager.h"
#include "OruLib/FileUtil.h"
#include "OruLib/TextUtil.h"

namespace Kova {

namespace {

// Size of the placeholder that stands in for an image that failed to reload.
constexpr int kPlaceholderSize = 10;

} // namespace

// Only an id of zero or more is given back to the sound manager, so the special values of mSoundId
// never reach ReleaseSound. The record ends at kNotLoaded, the one value for which LoadIfNeeded
// loads a sound again.
void SoundRes::DeleteResource()
{
    if (mSoundId >= 0 && mSounds)
        mSounds->ReleaseSound(mSoundId);
    mSoundId = kNotLoaded;
}

// The font goes before the picture: MakeFont may have built the font on the image that mImage
// owns, and the font holds only a plain pointer to it.
void FontRes::DeleteResource()
{
    mFont.reset();
    mImage.reset();
}

// Called as the last step of a successful image, sound or font load. A sound with an empty path
// returns before this call.
void ResourceManager::ResourceLoaded(BaseRes& /*res*/) {}

// Sets the cursor that LoadNextResource moves along. An unknown group name gets an empty list in
// the map, so the first step then ends at once without a failure.
void ResourceManager::StartLoadResources(const std::string& group)
{
    mErrorText.Clear();
    mHasFailed = false;
    mCurResGroup = group;
    mCurResGroupList = &mResGroupMap[group];
    mCurResGroupItr = 0;
}

// Loads at most one record per call, so a caller can do other work between steps. True means a
// record was loaded and there may be more. False comes at the end of the group and also after a
// failed load, which is why LoadResources looks at mHasFailed afterwards.
bool ResourceManager::LoadNextResource()
{
    // After a reported failure further calls do nothing until StartLoadResources clears the flag.
    if (mHasFailed || !mCurResGroupList)
        return false;
    while (mCurResGroupItr < mCurResGroupList->size()) {
        // The cursor moves on before the load is tried, so a record that fails is not tried again
        // by the next call.
        BaseRes& res = *(*mCurResGroupList)[mCurResGroupItr++];
        // Records with the path "!program" are filled through the Replace methods, not from a
        // file.
        if (res.mFromProgram)
            continue;
        // LoadIfNeeded returns false both for a failed load and for a record that needed none;
        // this flag tells them apart. With record 0 already loaded, one call steps over it, loads
        // record 1 and leaves the cursor at 2.
        bool alreadyLoaded = false;
        const bool loaded = LoadIfNeeded(res, alreadyLoaded);
        if (!alreadyLoaded)
            return loaded;
    }
    return false;
}

bool ResourceManager::LoadResources(const std::string& group)
{
    mErrorText.Clear();
    mHasFailed = false;
    StartLoadResources(group);
    while (LoadNextResource()) {
    }
    if (mHasFailed)
        return false;
    // The group is marked only after the loop has ended without the failed flag, so IsGroupLoaded
    // stays false after a reported failure. A group without records counts as loaded.
    mLoadedGroups.insert(group);
    return true;
}

// Releases the loaded objects but keeps the records, so the same ids can be loaded again. An empty
// name stands for the records of all groups, and an unknown name releases nothing.
void ResourceManager::DeleteResources(const std::string& group)
{
    if (group.empty()) {
        for (const auto& res : mAllResources)
            res->DeleteResource();
    } else if (const ResList* list = FindGroup(group)) {
        for (BaseRes* res : *list)
            res->DeleteResource();
    }
    mLoadedGroups.erase(group);
}

// Goes through all records and compares each one's own mResGroup, with an empty name matching
// every group. The images stay loaded; only their derived buffers and textures are given up.
void ResourceManager::ReleaseGroupImageTextures(const std::string& group)
{
    for (const auto& res : mAllResources) {
        if (res->mType != ResType_Image || (!group.empty() && res->mResGroup != group))
            continue;
        // The type test above makes the static_cast valid. The dynamic_cast gives null for a
        // record without an image and for an image of another class, and both are passed over.
        if (auto* image = dynamic_cast<MemoryImage*>(static_cast<ImageRes&>(*res).mImage.GetImage()))
            image->FreeDerivedBuffersAndTextures();
    }
}

// Works from the group's list, so an empty name is looked up as a group of that name and does not
// mean all groups, as it does in ReleaseGroupImageTextures.
void ResourceManager::PurgeGroupImages(const std::string& group)
{
    const ResList* list = FindGroup(group);
    // An unknown group gives an empty temporary list, which the range-based for keeps alive for
    // the whole loop.
    for (BaseRes* res : list ? *list : ResList()) {
        if (res->mType != ResType_Image)
            continue;
        if (Image* image = static_cast<ImageRes&>(*res).mImage.GetImage())
            image->Purge();
    }
}

namespace {

// The program test comes first, so a font, sound or image supplied by the program is reported as
// such and not by its kind.
const char* DumpKindLine(const BaseRes& res)
{
    if (res.mFromProgram)
        return "     res is from program\r\n";
    if (res.mType == ResType_Font)
        return "     res is a font\r\n";
    if (res.mType == ResType_Sound)
        return "     res is a sound\r\n";
    return "     res is an image\r\n";
}

} // namespace

void ResourceManager::DumpCurrentGroup(std::string& out) const
{
    // Before a group has been chosen this binds to an empty temporary list, which lives as long as
    // the reference.
    const ResList& list = mCurResGroupList ? *mCurResGroupList : ResList();
    out += FormatText("About to dump %d elements from current res group name %s\r\n", static_cast<int>(list.size()),
                      mCurResGroup.c_str())
               .ToUtf8();
    for (size_t i = 0; i < list.size(); ++i) {
        out += FormatText("%s: %s\r\n", list[i]->mId.c_str(), list[i]->mPath.c_str()).ToUtf8();
        out += DumpKindLine(*list[i]);
        // The cursor points at the next record to try, not at the last one loaded. After records 0
        // and 1 are done it is 2, so the mark stands below the third record. When the group is
        // finished it equals the list size and no mark is written.
        if (i == mCurResGroupItr)
            out += "iterator has reached mCurResGroupItr\r\n";
    }
    out += "Done dumping resources\r\n";
}

// Picks the loader by the record's type. The result is that of the load; when no load was needed
// it is false with alreadyLoaded set.
bool ResourceManager::LoadIfNeeded(BaseRes& res, bool& alreadyLoaded)
{
    alreadyLoaded = false;
    switch (res.mType) {
    case ResType_Font:
        if (!static_cast<FontRes&>(res).mFont)
            return LoadFontResource(static_cast<FontRes&>(res));
        break;
    case ResType_Sound:
        // Only kNotLoaded asks for a load, so a sound marked kEmpty is left as it is.
        if (static_cast<SoundRes&>(res).mSoundId == SoundRes::kNotLoaded)
            return LoadSoundResource(static_cast<SoundRes&>(res), SoundRes::kNotLoaded);
        break;
    default:
        // The test is for a shared image, not for any image. A record holding an unshared one,
        // such as the blank of an "!empty" path, still goes to LoadImageResource, which reads no
        // file for it but applies the record's settings.
        if (!static_cast<ImageRes&>(res).mImage.mShared)
            return LoadImageResource(static_cast<ImageRes&>(res));
        break;
    }
    alreadyLoaded = true;
    return false;
}

// Failures below the report count stay quiet. From it on every failed load
// sets the failed flag and its message, also a repeated one: a group whose
// load failed never reads as loaded on a second try.
bool ResourceManager::FailLoad(BaseRes& res, const DualString& message)
{
    // With a report count of 3, failures 1 and 2 end at the quiet return and the third reaches
    // Fail. The count goes back to 0 when an image or font loads, or when the record is defined
    // again, so it counts failures in a row.
    ++res.mFailCount;
    if (res.mFailCount < mReportAfterFailures)
        return false;
    return Fail(message);
}

// ---- Images ----

bool ResourceManager::LoadImageResource(ImageRes& res)
{
    // Stays true for an image the record already holds; only LoadImageFile replaces it with what
    // the loaded picture says.
    bool hasData = true;
    // An "!empty" path gets a blank image of one pixel instead of a file. CreateNativeImage passes
    // ownership to the caller, and the flag hands it on to the record's handle.
    if (res.mEmptyPath && res.mImage.IsEmpty()) {
        res.mImage.SetUnshared(mHost.CreateNativeImage(1, 1));
        res.mImage.mOwnsUnshared = true;
    }
    MemoryImage* image = nullptr;
    // Three cases: an image is already there, the blank could not be made, or the file has to be
    // read. In the first, an image that is not a MemoryImage gives null here; it skips the
    // settings but still counts as loaded.
    if (!res.mImage.IsEmpty())
        image = dynamic_cast<MemoryImage*>(res.mImage.GetImage());
    else if (res.mEmptyPath)
        return FailLoad(res, FormatText("Failed to load image: %s", res.mPath.c_str()));
    else if (!(image = LoadImageFile(res, hasData)))
        return false;
    if (image)
        ApplyImageSettings(res, *image, hasData);
    res.mFailCount = 0;
    ResourceLoaded(res);
    return true;
}

// Turns a record into the request its load will use. LoadImageFile and PlanImageRequests both go
// through here, so a planned request has the same contents as the later one. The variant is not
// part of it and goes to GetSharedImage separately.
ImageRequest ResourceManager::RequestFor(const ImageRes& res)
{
    ImageRequest request(res.mPath, res.mLookForAlpha);
    request.mAlphaColor = res.mAlphaColor;
    request.mDelayLoad = res.mDelay;
    // A separate alpha image wins over an alpha grid when both are given. Only the grid needs the
    // record's columns and rows.
    if (!res.mAlphaImage.empty())
        request.mAlphaFileName = res.mAlphaImage;
    else if (!res.mAlphaGridImage.empty()) {
        request.mAlphaFileName = res.mAlphaGridImage;
        request.mAlphaGridCols = res.mCols;
        request.mAlphaGridRows = res.mRows;
    }
    return request;
}

// Lists the picture files that loading these groups would ask for, without loading any. Requests
// follow the order of the groups and their records, and two records with the same path give two
// requests.
std::vector<ImageRequest> ResourceManager::PlanImageRequests(const std::vector<std::string>& groups) const
{
    std::vector<ImageRequest> requests;
    for (const std::string& group : groups) {
        const ResList* list = FindGroup(group);
        for (const BaseRes* res : list ? *list : ResList()) {
            // These records ask for no file: the program supplies them, their path is empty by
            // intent, or they are loaded already.
            if (res->mFromProgram || res->mEmptyPath || res->IsLoaded())
                continue;
            if (res->mType == ResType_Image)
                requests.push_back(RequestFor(static_cast<const ImageRes&>(*res)));
            else if (res->mType == ResType_Font)
                PlanFontPictures(static_cast<const FontRes&>(*res), requests);
        }
    }
    return requests;
}

// The picture a font is built from, or those its descriptor's layers name,
// as the font's loader will ask for them. The descriptor is read without a
// host, which loads nothing; the commands that need a loaded picture then
// fail, but the layers named before them are known.
void ResourceManager::PlanFontPictures(const FontRes& res, std::vector<ImageRequest>& requests)
{
    // Matches MakeFont, where a named picture is what the font is built from, so the descriptor's
    // layers are not looked at.
    if (!res.mImagePath.empty()) {
        requests.emplace_back(res.mImagePath, true);
        return;
    }
    // System fonts have no picture, and a path starting with "!" is a command such as "!ref:", not
    // a file. Of the rest only ".txt" descriptors are read here.
    if (res.mSysFont || res.mPath.rfind('!', 0) == 0 || ToLowerText(PathExtension(res.mPath)) != ".txt")
        return;
    FontData data;
    if (!data.Load(nullptr, res.mPath))
        return;
    std::vector<std::string> named; // layers often share one picture
    for (const FontLayer& layer : data.mFontLayerList) {
        // Keeps the first mention of each name, so layers naming a, b, a give the requests a, b.
        if (!layer.mImageFileName.empty() && std::find(named.begin(), named.end(), layer.mImageFileName) == named.end())
            named.push_back(layer.mImageFileName);
    }
    for (const std::string& name : named)
        requests.emplace_back(PathResolve(name, PathFolder(data.mSourceFile, false)), true);
}

namespace {

// A host for a manager that only reads a manifest: it loads nothing.
class PlanningHost : public ResourceHost {
public:
    SharedImageHandle GetSharedImage(ImageRequest&, const std::string&, bool&) override { return {}; }
    Image* GetImage(ImageRequest&) override { return nullptr; }
    Image* CreateNativeImage(int, int) override { return nullptr; }
    void PurgeUnusedSharedImages() override {}
    // ParseSoundRes asks for this while the manifest is read, so the planner's sound records are
    // created with a null manager.
    SoundManager* GetSoundManager() override { return nullptr; }
    FontHost* GetFontHost() override { return nullptr; }
    void ShowFatalError(const DualString&) override {}
};

} // namespace

// Reads the manifest into a temporary manager and plans from its records, so no existing manager
// is touched. A manifest that cannot be read gives an empty list.
std::vector<ImageRequest> ResourceManager::PlanImageRequests(const std::string& manifest,
                                                             const std::vector<std::string>& groups,
                                                             const XMLAttrMap& paramSubs)
{
    // Declared before the planner, which keeps a reference to it, so it is destroyed after the
    // planner.
    PlanningHost host;
    ResourceManager planner(host);
    // Must come before the parse, because SetDefaults elements are substituted as they are read.
    planner.mParamSubs = paramSubs;
    if (!planner.ParseResourcesFile(manifest))
        return {};
    return planner.PlanImageRequests(groups);
}

// Reads the record's file through the application's shared images; null
// (with the failure recorded) when it cannot be read.
MemoryImage* ResourceManager::LoadImageFile(ImageRes& res, bool& hasData)
{
    ImageRequest request = RequestFor(res);
    bool created = false;
    SharedImageHandle handle = mHost.GetSharedImage(request, res.mVariant, created);
    auto* image = dynamic_cast<MemoryImage*>(handle.GetImage());
    // The test is on the handle and not on the cast pointer, so an image of another class is not
    // reported as a missing file.
    if (!handle.GetImage()) {
        FailLoad(res, FormatText("Failed to load image: %s", res.mPath.c_str()));
        return nullptr;
    }
    // An error text counts only when an alpha file was asked for; without one, a picture that
    // loaded is accepted whatever the text says.
    if (!request.mAlphaFileName.empty() && !request.mErrorText.empty()) {
        // The picture loaded but its alpha did not: drop the half-made image.
        handle.Release();
        FailLoad(res, FormatText("Failed to load image: %s\r\n\r\nReason: %s", res.mPath.c_str(),
                                 request.mErrorText.c_str()));
        return nullptr;
    }
    if (image) {
        // Tells whether the picture's data is there now. ApplyImageSettings converts to a palette
        // or purges the bits only if it is.
        hasData = image->HasData();
        image->ScanTransparency();
    }
    // The record takes the handle only after both checks, so a failed load leaves it empty and the
    // next try reads the file again.
    res.mImage = handle;
    return image;
}

// Writes the record's settings onto the image itself. Records with the same file and variant share
// one image, so the settings of the record loaded last are the ones that stand. The order matters:
// the palette step needs the bits that the purge at the end gives up.
void ResourceManager::ApplyImageSettings(ImageRes& res, MemoryImage& image, bool hasData) const
{
    image.mPurgeBits = res.mPurgeBits;
    if (res.mTexGroup > 0)
        image.SetTextureGroup(res.mTexGroup);
    bool displaySurface = false;
    // Only an image without alpha becomes a display surface, so it is scanned before mHasAlpha is
    // read. Its bits are then purged even if the record did not ask for that.
    if (res.mDDSurface) {
        image.ScanTransparency();
        if (!image.mHasAlpha) {
            displaySurface = true;
            image.mPurgeBits = true;
        }
    }
    if (res.mPalettize) {
        // Conversion needs data in memory and does not apply to a display surface. Otherwise only
        // the wish is noted in mWantPalette.
        if (!displaySurface && hasData)
            (void)image.ConvertToPalette();
        else
            image.mWantPalette = true;
    }
    image.mFlags = res.mFlags;
    if (res.mAnimInfo.mType != ImageAnim::Anim_None)
        image.mAnim = std::make_unique<ImageAnim>(res.mAnimInfo);
    image.mNumRows = res.mRows;
    image.mNumCols = res.mCols;
    // An image marked for purging that has no data yet takes neither branch and just keeps its
    // mark. The minimum alpha is set only on images that keep their bits.
    if (image.mPurgeBits && hasData)
        image.PurgeBits();
    else if (!image.mPurgeBits)
        image.mMinAlpha16 = res.mMinAlpha16;
}

// ---- Sounds ----

bool ResourceManager::LoadSoundResource(SoundRes& res, int soundId)
{
    // No sound is loaded and no manager is needed. The kEmpty mark keeps LoadIfNeeded from coming
    // back to this record.
    if (res.mEmptyPath) {
        res.mSoundId = SoundRes::kEmpty;
        return true;
    }
    SoundManager* sounds = mHost.GetSoundManager();
    int result = -1;
    // An id of zero or more loads into that very slot, which ReloadResources uses to keep ids
    // stable. Otherwise the manager chooses the slot.
    if (sounds && soundId >= 0)
        result = sounds->LoadSound(soundId, res.mPath) ? soundId : -1;
    else if (sounds)
        result = sounds->LoadSound(res.mPath);
    if (result < 0) {
        // If an id is still free, the file must be the cause; if none is, the ids have run out.
        // Sound failures go straight to Fail, so the first one is reported, without the count that
        // FailLoad keeps.
        if (!sounds || sounds->GetFreeSoundId() >= 0)
            return Fail(FormatText("Failed to load sound: %s", res.mPath.c_str()));
        return Fail("Out of free sound ids");
    }
    // A negative volume means the manifest gave none. A result of zero or more is possible only
    // with a manager, so the pointer is not null here.
    if (res.mVolume >= 0)
        sounds->SetBaseVolume(result, res.mVolume);
    if (res.mPan != 0)
        sounds->SetBasePan(result, res.mPan);
    // Kept so that DeleteResource gives the id back to the manager that issued it.
    res.mSounds = sounds;
    res.mSoundId = result;
    ResourceLoaded(res);
    return true;
}

// ---- Fonts ----

bool ResourceManager::LoadFontResource(FontRes& res)
{
    // The font is built in a local and moved into the record only when complete, so a failed load
    // leaves mFont empty. Both helpers have already counted the failure when they give up.
    std::unique_ptr<Font> font = MakeFont(res);
    if (!font || !SetUpImageFont(res, *font))
        return false;
    if (res.mTexGroup > 0)
        font->SetTextureGroup(res.mTexGroup);
    res.mFont = std::move(font);
    res.mFailCount = 0;
    ResourceLoaded(res);
    return true;
}

// The cases are tried in a fixed order: system font, font on a single picture, copy of another
// font, descriptor file. A record with both an image and a "!ref:" path is therefore built from
// its image.
std::unique_ptr<Font> ResourceManager::MakeFont(FontRes& res)
{
    if (res.mSysFont) {
        auto font = std::make_unique<SysFont>(res.mPath.c_str(), res.mSize, res.mBold, res.mItalic, res.mUnderline);
        // One offset other than zero is enough: "0,2" draws a shadow, "0,0" does not.
        font->mDrawShadow = res.mShadowX != 0 || res.mShadowY != 0;
        font->mShadowOffsetX = res.mShadowX;
        font->mShadowOffsetY = res.mShadowY;
        font->mShadowColor = Color(res.mShadowColor);
        font->mOutline = res.mOutline;
        font->mOutlineColor = Color(res.mOutlineColor);
        return font;
    }
    if (!res.mImagePath.empty()) {
        ImageRequest request(res.mImagePath, true);
        auto* image = dynamic_cast<MemoryImage*>(mHost.GetImage(request));
        if (!image) {
            FailLoad(res, FormatText("Failed to load image: %s", res.mImagePath.c_str()));
            return nullptr;
        }
        // The record owns the picture and the font only points at it, so mImage must outlive the
        // font.
        res.mImage.reset(image);
        return std::make_unique<ImageFont>(image, res.mPath);
    }
    if (res.mPath.compare(0, 5, "!ref:") == 0)
        return MakeRefFont(res);
    // Nothing is checked here; SetUpImageFont finds out whether the descriptor could be read.
    return std::make_unique<ImageFont>(mHost.GetFontHost(), res.mPath);
}

// A copy of another font resource, which must already be loaded.
std::unique_ptr<Font> ResourceManager::MakeRefFont(FontRes& res)
{
    // What follows the five characters of "!ref:" is the full id, and no default prefix is added.
    // An unknown id and a font that is not loaded yet fail alike, as the source is not loaded on
    // demand.
    const std::string id = res.mPath.substr(5);
    const auto found = mFontMap.find(id);
    auto* source = found == mFontMap.end() ? nullptr : static_cast<FontRes*>(found->second);
    if (source && source->mFont)
        return source->mFont->Duplicate();
    FailLoad(res, DualString("Ref font not found: " + id));
    return nullptr;
}

bool ResourceManager::SetUpImageFont(FontRes& res, Font& font)
{
    // A "!ref:" copy of an image font is one too: it takes its own record's
    // scale, tags and purge setting.
    auto* imageFont = dynamic_cast<ImageFont*>(&font);
    // Other fonts, such as system fonts, need none of this; their record's scale and tags have no
    // effect.
    if (!imageFont)
        return true;
    if (!imageFont->mFontData || !imageFont->mFontData->mInitialized) {
        res.mImage.reset();
        return FailLoad(res, FormatText("Failed to load font: %s", res.mPath.c_str()));
    }
    const bool scaled = res.mScale != 1.0f;
    if (scaled)
        imageFont->SetScale(res.mScale);
    bool tagged = false;
    const char* const separators = ", \r\n\t";
    // With "bold, big" the first tag runs from 0 to 4 and gives "bold", the next starts at 6 and
    // runs to the end, giving "big". Searching on from npos then finds nothing and ends the loop.
    // Runs of separators give no empty tags.
    for (size_t start = res.mTags.find_first_not_of(separators); start != std::string::npos;) {
        const size_t end = res.mTags.find_first_of(separators, start);
        imageFont->AddTag(res.mTags.substr(start, end == std::string::npos ? std::string::npos : end - start));
        tagged = true;
        start = res.mTags.find_first_not_of(separators, end);
    }
    // Prepare runs once, after the scale and all tags are in place, and is left out when neither
    // changed.
    if (scaled || tagged)
        imageFont->Prepare();
    if (res.mPurgeBits)
        imageFont->EnablePurgeBits();
    else
        imageFont->DisablePurgeBits();
    return true;
}

// ---- Reload ----

bool ResourceManager::ReloadResources(bool all)
{
    if (!ReparseResourcesFile(""))
        return false;
    // Images and fonts are only released in the first pass and loaded after it, so that the shared
    // images they held can be dropped in between.
    std::vector<ImageRes*> images;
    std::vector<FontRes*> fonts;
    std::string failures;
    for (const auto& res : mAllResources) {
        if (!res->mReload && !all)
            continue;
        if (res->mType == ResType_Image && static_cast<ImageRes&>(*res).IsLoaded()) {
            res->DeleteResource();
            images.push_back(static_cast<ImageRes*>(res.get()));
        } else if (res->mType == ResType_Font && res->IsLoaded()) {
            res->DeleteResource();
            fonts.push_back(static_cast<FontRes*>(res.get()));
        } else if (res->mType == ResType_Sound && res->IsLoaded()) {
            auto& sound = static_cast<SoundRes&>(*res);
            // Taken before DeleteResource overwrites it. Loading into the same slot keeps ids that
            // the program has stored pointing at this sound.
            const int id = sound.mSoundId;
            sound.DeleteResource();
            if (!LoadSoundResource(sound, id)) {
                sound.mSoundId = SoundRes::kEmpty;
                failures += sound.mId + "\r\n";
            }
        }
    }
    // Must run between release and reload: a shared image still kept would be handed out again
    // instead of the file being read.
    mHost.PurgeUnusedSharedImages();
    ReloadImages(images, failures);
    ReloadFonts(fonts, failures);
    // One message names all the failed ids, one to a line.
    if (!failures.empty())
        Fail(DualString("Failed to load resources:\r\n\r\n" + failures));
    return true;
}

void ResourceManager::ReloadImages(const std::vector<ImageRes*>& images, std::string& failures)
{
    for (ImageRes* res : images) {
        if (LoadImageResource(*res))
            continue;
        failures += res->mId + "\r\n";
        // A grid keeps its cell layout with one pixel per cell: 4 columns and 2 rows give a 4 by 2
        // image. Anything else gets a 10 by 10 square.
        const bool grid = res->mCols > 1 || res->mRows > 1;
        Image* placeholder = mHost.CreateNativeImage(grid ? res->mCols : kPlaceholderSize,
                                                     grid ? res->mRows : kPlaceholderSize);
        if (placeholder && grid) {
            placeholder->mNumCols = res->mCols;
            placeholder->mNumRows = res->mRows;
        }
        res->mImage.SetUnshared(placeholder);
        res->mImage.mOwnsUnshared = true;
    }
}

// Fonts come in the order in which they were defined, and that matters: all of them were released
// first, so a "!ref:" font whose source is reloaded too can be copied only if the source stands
// earlier.
void ResourceManager::ReloadFonts(const std::vector<FontRes*>& fonts, std::string& failures)
{
    for (FontRes* res : fonts) {
        if (LoadFontResource(*res))
            continue;
        failures += res->mId + "\r\n";
        res->mFont = std::make_unique<SysFont>("Arial", 10);
    }
}

} // namespace Kova
