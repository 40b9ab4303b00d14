// The manifest reader and the lookups of the resource manager. Loading,
// reloading and releasing are in ResourceLoading.cpp.

#include "KovaAppFramework/resources/ResourceManager.h"

#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/resources/LeadingInt.h"
#include "KovaAppFramework/resources/ResourceHost.h"
#include "OruLib/FileUtil.h"
#include "OruLib/OruException.h"
#include "OruLib/TextUtil.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Kova {

namespace {

// A text shorter than the prefix compares as different, so short and empty paths need no check by
// the caller.
bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// A plain substring test without word limits, so the flags may be separated by anything.
bool ContainsNoCase(const std::string& text, const char* needle)
{
    return FindNoCase(text.c_str(), needle) >= 0;
}

// A comma list of decimal numbers: every item is read as atoi reads it, so
// an empty item gives 0 and a final comma a final 0.
std::vector<int> ParseCommaList(const std::string& text)
{
    std::vector<int> values;
    if (text.empty())
        return values;
    std::string::size_type start = 0;
    for (;;) {
        // "5,,7," is read from positions 0, 2, 3 and 5 and gives 5, 0, 7, 0. An empty text has
        // returned above with no values at all.
        values.push_back(LeadingInt(text.c_str() + start));
        const auto comma = text.find(',', start);
        if (comma == std::string::npos)
            return values;
        start = comma + 1;
    }
}

// A missing attribute means no animation, but an unknown word throws, so a misspelt type stops the
// reading of the manifest.
int ParseAnimType(const std::string& text)
{
    if (text.empty() || CompareNoCase(text.c_str(), "none") == 0)
        return ImageAnim::Anim_None;
    if (CompareNoCase(text.c_str(), "once") == 0)
        return ImageAnim::Anim_Once;
    if (CompareNoCase(text.c_str(), "pingpong") == 0)
        return ImageAnim::Anim_PingPong;
    if (CompareNoCase(text.c_str(), "loop") == 0)
        return ImageAnim::Anim_Loop;
    ThrowOruException("Invalid animation type.");
}

} // namespace

// ReadResourceCommon calls this when a record is defined again. ParseImageRes adds flags with |=
// and changes mLookForAlpha and mDDSurface in one direction only, so without the reset a flag
// removed from the manifest would live on in the record.
void ImageRes::ResetAttributes()
{
    mFlags = 0;
    mLookForAlpha = true;
    mPalettize = false;
    mDDSurface = false;
    mPurgeBits = false;
    mRows = 1;
    mCols = 1;
    mMinAlpha16 = 0;
    mAlphaColor = 0xFFFFFF;
    mAnimInfo.mType = ImageAnim::Anim_None;
}

// The host is kept by reference and must outlive the manager.
ResourceManager::ResourceManager(ResourceHost& host) : mHost(host) {}

// Records release their objects as they go; the group lists only point at them.
ResourceManager::~ResourceManager() = default;

// The path is kept even if the load fails, and a later ReparseResourcesFile with an empty path
// reads that file.
bool ResourceManager::ParseResourcesFile(const std::string& path)
{
    mResourceFile = path;
    return LoadFile(path, false);
}

// Allows records to be defined again for this one read, then puts the former setting back whether
// the read worked or not. A path given here is not stored, so an empty path still means the file
// last given to ParseResourcesFile.
bool ResourceManager::ReparseResourcesFile(const std::string& path)
{
    const bool wasAllowed = mAllowRedefine;
    mAllowRedefine = true;
    const bool ok = LoadFile(path.empty() ? mResourceFile : path, false);
    mAllowRedefine = wasAllowed;
    return ok;
}

// Replaces an existing value. To act on a SetDefaults element it has to be set before the manifest
// is parsed.
void ResourceManager::SetParamSub(const std::string& name, const std::string& value)
{
    mParamSubs[name] = value;
}

void ResourceManager::RemoveParamSub(const std::string& name)
{
    mParamSubs.erase(name);
}

void ResourceManager::ClearParamSubs()
{
    mParamSubs.clear();
}

// Run at the start of each manifest, so defaults of one file do not leak into the next. The
// parameter substitutions are not touched, which lets values set by the program beforehand take
// effect.
void ResourceManager::ResetDefaults()
{
    mDefaultPath.clear();
    mDefaultIdPrefix.clear();
    mDefaultPurgeBits = false;
    mDefaultDelay = false;
    mDefaultReload = false;
    mSaveAttributes = false;
    mDefaultTexGroup = 0;
    mDefaultPalettize = false;
}

// The manifest: one ResourceManifest root holding Resources sections and
// top-level SetDefaults / SetParamSub. Comments and instructions between the
// elements are passed over.
void ResourceManager::ParseManifest()
{
    ResetDefaults();
    // Skips what may stand before the root element. A file that ends without a root is refused
    // here.
    do {
        if (!NextElement(true))
            ThrowExpecting(XML_START);
    } while (IsCommentOrInstruction(mElement.mType));
    if (mElement.mType != XML_START)
        ThrowExpecting(XML_START);
    if (mElement.mValue != "ResourceManifest")
        ThrowOruException("Expecting ResourceManifest tag");
    // ParseSections puts back the element it stops at, so that the ExpectEnd after it can read the
    // end tag of the root.
    ParseSections();
    ExpectEnd(true);
}

// SetDefaults and SetParamSub, which may stand at the top level and inside a
// section; any other element there is an invalid section.
void ResourceManager::ParseSetting()
{
    if (mElement.mValue == "SetDefaults")
        ParseSetDefaults();
    else if (mElement.mValue == "SetParamSub")
        ParseSetParamSub();
    else
        ThrowInvalidSection();
}

void ResourceManager::ThrowInvalidSection()
{
    ThrowOruException("Invalid Section '%s'", mElement.mValue.ToNarrow().c_str());
}

// Runs until an element that is no start tag and puts that one back for the caller. Comments and
// the parser's include and condition directives are taken out first, so only real sections reach
// the name tests.
void ResourceManager::ParseSections()
{
    while (NextElement(true)) {
        if (IsCommentOrInstruction(mElement.mType) || DoIncludeOrIfDef())
            continue;
        if (mElement.mType != XML_START) {
            PutBackElement();
            return;
        }
        if (mElement.mValue == "Resources") {
            mCurResGroup = mElement.RequireAttr("id");
            // A group may be spread over several sections: the same id finds the same list, and
            // later records are added at its end.
            mCurResGroupList = &mResGroupMap[mCurResGroup];
            if (mCurResGroup.empty())
                ThrowOruException("No id specified.");
            ParseResourcesSection();
        } else
            ParseSetting();
    }
}

void ResourceManager::ParseResourcesSection()
{
    for (;;) {
        if (!NextElement(true))
            ThrowOruException("Never got Resources end tag.");
        // Unlike ParseSections this consumes the end tag, which belongs to the section itself.
        if (mElement.mType == XML_END)
            return;
        if (mElement.mType == XML_TEXT)
            ThrowOruException("Element Not Expected '%s'", mElement.mValue.ToNarrow().c_str());
        // Comments and instructions are passed over here; text has already been refused above.
        // Directives are tried only on start tags.
        if (mElement.mType != XML_START || DoIncludeOrIfDef())
            continue;
        if (mElement.mValue == "Image")
            ParseImageRes();
        else if (mElement.mValue == "Sound")
            ParseSoundRes();
        else if (mElement.mValue == "Font")
            ParseFontRes();
        else
            ParseSetting();
    }
}

// The base is the SetDefaults path in force at this point of the file. It serves the path
// attribute and both alpha images.
std::string ResourceManager::ResolvePath(const std::string& path) const
{
    return PathResolve(path, mDefaultPath);
}

// Reads the attributes shared by all kinds and returns the record the caller must fill in. A new
// id stores the given record; a known one updates the old record in place and drops the new one,
// so pointers in the maps and group lists stay valid. The caller may cast the result, since each
// map gets records of one kind.
BaseRes& ResourceManager::ReadResourceCommon(std::unique_ptr<BaseRes> res, TypeMap& map)
{
    const std::string path = mElement.RequireAttr("path");
    if (mSaveAttributes)
        res->mXMLAttributes.insert(mElement.mAttributes.begin(), mElement.mAttributes.end());
    res->mReload = mElement.GetAttrBool("reload", mDefaultReload);
    res->mDelay = mElement.GetAttrBool("delay", mDefaultDelay);
    res->mFromProgram = path == "!program";
    res->mEmptyPath = path == "!empty";
    // A path starting with "!" is a command such as "!sys:" or "!empty", so it must not be joined
    // to the default folder.
    res->mPath = StartsWith(path, "!") ? path : ResolvePath(path);
    res->mResGroup = mCurResGroup;
    // The prefix is put in front as it is, with no separator: "IMG_" and "LOGO" give "IMG_LOGO".
    // Lookups need this full id.
    res->mId = mDefaultIdPrefix + mElement.RequireAttr("id");
    res->mTexGroup = mElement.GetAttrInt("tex", mDefaultTexGroup);
    // If the id is known, emplace changes nothing and the iterator leads to the old record.
    const auto [it, isNew] = map.emplace(res->mId, res.get());
    if (isNew) {
        res->mFailCount = 0;
        if (mCurResGroupList)
            mCurResGroupList->push_back(res.get());
        // From here mAllResources owns the record, while the map and group list keep plain
        // pointers to it. The local pointer is empty after the move, hence the return through
        // back().
        mAllResources.push_back(std::move(res));
        return *mAllResources.back();
    }
    // An id may come twice only while ReparseResourcesFile has the permission switched on. In a
    // first read a repeated id is an error.
    if (!mAllowRedefine || it->second->mType != res->mType)
        ThrowOruException("Resource already defined.");
    // Only the description is renewed. A loaded object stays in the record until ReloadResources
    // or DeleteResources releases it.
    BaseRes& old = *it->second;
    old.mTexGroup = res->mTexGroup;
    old.mResGroup = res->mResGroup;
    old.mPath = res->mPath;
    old.mXMLAttributes = std::move(res->mXMLAttributes);
    old.mFromProgram = res->mFromProgram;
    old.mEmptyPath = res->mEmptyPath;
    old.mReload = res->mReload;
    old.mDelay = res->mDelay;
    old.mFailCount = 0;
    // Puts the kind's own attributes back to their start values before the caller reads them from
    // the element.
    old.ResetAttributes();
    return old;
}

void ResourceManager::ParseImageRes()
{
    auto& res = static_cast<ImageRes&>(ReadResourceCommon(std::make_unique<ImageRes>(), mImageMap));
    // The SetDefaults values go in first and serve as the fallback when the "pal" and "purgebits"
    // attributes are read below.
    res.mPalettize = mDefaultPalettize;
    res.mPurgeBits = mDefaultPurgeBits;
    res.mRows = mElement.GetAttrInt("rows", 1);
    res.mCols = mElement.GetAttrInt("cols", 1);
    const std::string& flags = mElement.GetAttr("flags");
    res.mFlags |= ContainsNoCase(flags, "a8r8g8b8") ? ImageFlag_A8R8G8B8 : 0;
    res.mFlags |= ContainsNoCase(flags, "minsubdivide") ? ImageFlag_MinSubdivide : 0;
    res.mFlags |= ContainsNoCase(flags, "genmipmap") ? ImageFlag_GenMipmap : 0;
    // The three flags above can be combined, but of these only the first match counts:
    // "screenalign noalpha" sets the alignment and still looks for alpha.
    if (ContainsNoCase(flags, "screenalign"))
        res.mFlags |= ImageFlag_ScreenAlign;
    else if (ContainsNoCase(flags, "ddsurface"))
        res.mDDSurface = true;
    else if (ContainsNoCase(flags, "noalpha"))
        res.mLookForAlpha = false;
    res.mPalettize = mElement.GetAttrBool("pal", res.mPalettize);
    res.mPurgeBits = mElement.GetAttrBool("purgebits", res.mPurgeBits);
    res.mAlphaImage = mElement.GetAttr("alphaimage");
    // An empty name stays empty, because RequestFor takes a name that is not empty as a request
    // for alpha.
    if (!res.mAlphaImage.empty())
        res.mAlphaImage = ResolvePath(res.mAlphaImage);
    res.mAlphaGridImage = mElement.GetAttr("alphagrid");
    if (!res.mAlphaGridImage.empty())
        res.mAlphaGridImage = ResolvePath(res.mAlphaGridImage);
    res.mAlphaColor = static_cast<uint32_t>(mElement.GetAttrInt("alphacolor", 0xFFFFFF));
    res.mMinAlpha16 = mElement.GetAttrInt("minalpha16", 0);
    res.mVariant = mElement.GetAttr("variant");
    // Comes after rows and cols have been read, since the number of frames is worked out from
    // them.
    ParseImageAnim(res);
    ExpectEnd(true);
}

void ResourceManager::ParseImageAnim(ImageRes& res) const
{
    // A damaged file must not ask for millions of frames or a cycle longer
    // than an int: frames and delays are kept within bounds that no real
    // animation reaches.
    static constexpr int kMaxFrames = 1024;
    // 1024 delays of 1000000 add up to 1024000000, which is below 2147483647, the largest 32-bit
    // int.
    static constexpr int kMaxDelay = 1000000;
    const auto delay = [this](const char* name, int fallback) {
        // Values outside the range are moved to its nearer end: -5 becomes 0 and 2000000 becomes
        // 1000000.
        return std::clamp(mElement.GetAttrInt(name, fallback), 0, kMaxDelay);
    };
    ImageAnim anim;
    anim.mType = ParseAnimType(mElement.GetAttr("anim"));
    if (anim.mType != ImageAnim::Anim_None) {
        anim.mFrameDelay = delay("framedelay", 1);
        const int beginDelay = delay("begindelay", 0);
        const int endDelay = delay("enddelay", 0);
        anim.mPerFrameDelay = ParseCommaList(mElement.GetAttr("perframedelay"));
        anim.mFrameMap = ParseCommaList(mElement.GetAttr("framemap"));
        // Both lists are cut to 1024 entries and each value is brought into 0 to 1000000, so
        // negative frame numbers do not get through.
        for (std::vector<int>* list : {&anim.mPerFrameDelay, &anim.mFrameMap}) {
            if (list->size() > kMaxFrames)
                list->resize(kMaxFrames);
            for (int& value : *list)
                value = std::clamp(value, 0, kMaxDelay);
        }
        // The longer side of the grid gives the number of frames: 1 row of 8 columns makes 8, and
        // 3 rows of 4 columns make 4. The clamp turns zero or negative sizes into one frame.
        anim.Compute(std::clamp(std::max(res.mRows, res.mCols), 1, kMaxFrames), beginDelay, endDelay);
    }
    // Assigned also when there is no animation, so a record defined again loses its earlier one.
    res.mAnimInfo = std::move(anim);
}

// When the id is already known, the record made here is thrown away and the old one keeps its
// manager and sound id.
void ResourceManager::ParseSoundRes()
{
    auto& res = static_cast<SoundRes&>(
        ReadResourceCommon(std::make_unique<SoundRes>(mHost.GetSoundManager()), mSoundMap));
    // The default of -1 marks a missing volume; LoadSoundResource sets only volumes of zero or
    // more, and likewise only a pan other than 0.
    res.mVolume = mElement.GetAttrFloat("volume", -1.0f);
    res.mPan = mElement.GetAttrInt("pan", 0);
    ExpectEnd(true);
}

void ResourceManager::ParseFontRes()
{
    auto& res = static_cast<FontRes&>(ReadResourceCommon(std::make_unique<FontRes>(), mFontMap));
    // Taken as written: unlike the path attribute it is not joined to the default folder.
    res.mImagePath = mElement.GetAttr("image");
    // Cut rather than refused, as a fixed buffer of this size would hold it.
    res.mTags = mElement.GetAttr("tags").substr(0, kMaxTagsLength);
    res.mScale = mElement.GetAttrFloat("scale", 1.0f);
    res.mPurgeBits = mElement.GetAttrBool("purgebits", mDefaultPurgeBits);
    // Works because ReadResourceCommon leaves "!" paths unresolved. The flag has to remember the
    // kind, as the next step cuts the prefix off: "!sys:Arial" becomes "Arial".
    res.mSysFont = StartsWith(res.mPath, "!sys:");
    if (res.mSysFont) {
        res.mPath = res.mPath.substr(5);
        ParseSysFontAttributes(res);
    }
    ExpectEnd(true);
}

// The styles act by presence: bold="false" is still bold.
void ResourceManager::ParseSysFontAttributes(FontRes& res) const
{
    res.mSize = mElement.GetAttrInt("size", 0);
    // A missing size reads as 0, so it is refused together with zero and negative sizes.
    if (res.mSize <= 0)
        ThrowOruException("SysFont needs point size");
    res.mBold = mElement.HasAttribute("bold");
    res.mItalic = mElement.HasAttribute("italic");
    res.mUnderline = mElement.HasAttribute("underline");
    res.mOutline = mElement.GetAttrInt("outline", 0);
    res.mOutlineColor = static_cast<uint32_t>(mElement.GetAttrInt("outlinecolor", 0));
    res.mShadowColor = static_cast<uint32_t>(mElement.GetAttrInt("shadowcolor", 0));
    const std::string& shadow = mElement.GetAttr("shadow");
    int x = 0;
    int y = 0;
    // Both numbers must be there: "2,3" sets the offsets 2 and 3, while "2" alone reads one value
    // and leaves the record's offsets as they are.
    if (!shadow.empty() && std::sscanf(shadow.c_str(), "%d,%d", &x, &y) == 2) {
        res.mShadowX = x;
        res.mShadowY = y;
    }
}

// Changes the defaults for all records that follow, also in later sections, since nothing restores
// them at the end of a section. An attribute that is absent keeps its current default, so several
// elements add up.
void ResourceManager::ParseSetDefaults()
{
    // Done before any attribute is read, so that the target, path and prefix can themselves come
    // from parameters.
    mElement.SubstituteAttrParams(mParamSubs);
    std::string value;
    // An element for another target changes nothing, but its end tag must still be read to keep
    // the parser in step. Without a target attribute the element applies to all targets.
    if (mElement.FindAttr("target", value) && CompareNoCase(value.c_str(), mTarget.c_str()) != 0) {
        ExpectEnd(true);
        return;
    }
    // The folder is stored with a final "/": "images" and "images\" both become "images/". An
    // empty value clears the default.
    if (mElement.FindAttr("path", value)) {
        if (!value.empty() && value.back() == '\\')
            value.back() = '/';
        else if (!value.empty() && value.back() != '/')
            value += '/';
        mDefaultPath = value;
    }
    if (mElement.FindAttr("idprefix", value)) {
        // One final slash of either kind is dropped, so "UI/" gives the prefix "UI".
        if (!value.empty() && (value.back() == '/' || value.back() == '\\'))
            value.pop_back();
        mDefaultIdPrefix = value;
    }
    mDefaultTexGroup = mElement.GetAttrInt("tex", mDefaultTexGroup);
    mDefaultReload = mElement.GetAttrBool("reload", mDefaultReload);
    mDefaultDelay = mElement.GetAttrBool("delay", mDefaultDelay);
    mDefaultPurgeBits = mElement.GetAttrBool("purgebits", mDefaultPurgeBits);
    mSaveAttributes = mElement.GetAttrBool("saveattr", mSaveAttributes);
    ExpectEnd(true);
}

// Every attribute except "_force" is a parameter name with its value. They act on SetDefaults
// elements that come later in the file.
void ResourceManager::ParseSetParamSub()
{
    const bool force = mElement.GetAttrBool("_force", false);
    for (const auto& [name, value] : mElement.mAttributes) {
        if (CompareNoCase(name.c_str(), "_force") == 0)
            continue;
        // Without "_force" a value that is already set stays, so what the program passed to
        // SetParamSub wins over the manifest. With it the manifest wins.
        if (force)
            mParamSubs[name] = value;
        else
            mParamSubs.emplace(name, value);
    }
    ExpectEnd(true);
}

// ---- Lookups ----

BaseRes* ResourceManager::FindRes(const TypeMap& map, const std::string& id) const
{
    const auto found = map.find(id);
    return found == map.end() ? nullptr : found->second;
}

// An unknown id gives null and therefore false, so the setting excuses only declared program
// records that have not been supplied yet.
bool ResourceManager::MayBeMissing(const BaseRes* res) const
{
    return res && res->mFromProgram && mAllowMissingProgramRes;
}

// Fail comes first because the exception is built from the error text it leaves. As this never
// returns, the callers need no return after it.
void ResourceManager::ThrowNotFound(const char* kind, const std::string& id)
{
    Fail(FormatText("%s resource not found: %s", kind, id.c_str()));
    throw ResourceManagerException(mErrorText);
}

// Looks up without loading. An unknown id throws, and so does a record that is not loaded, except
// for a program record when missing ones are allowed, which gives an empty handle.
SharedImageHandle ResourceManager::GetImageThrow(const std::string& id)
{
    auto* res = static_cast<ImageRes*>(FindRes(mImageMap, id));
    if (res && res->IsLoaded())
        return res->mImage;
    if (MayBeMissing(res))
        return {};
    ThrowNotFound("Image", id);
}

// Follows the same rules as GetImageThrow, with kNotLoaded as the answer for a permitted missing
// record.
int ResourceManager::GetSoundThrow(const std::string& id)
{
    auto* res = static_cast<SoundRes*>(FindRes(mSoundMap, id));
    if (res && res->IsLoaded())
        return res->mSoundId;
    if (MayBeMissing(res))
        return SoundRes::kNotLoaded;
    ThrowNotFound("Sound", id);
}

// The pointer still belongs to the record and dangles once the font is deleted, replaced or
// reloaded.
Font* ResourceManager::GetFontThrow(const std::string& id)
{
    auto* res = static_cast<FontRes*>(FindRes(mFontMap, id));
    if (res && res->IsLoaded())
        return res->mFont.get();
    if (MayBeMissing(res))
        return nullptr;
    ThrowNotFound("Font", id);
}

// Neither loads nor throws. An unknown id and a record without an image both give an empty handle,
// so the caller cannot tell them apart.
SharedImageHandle ResourceManager::GetImage(const std::string& id) const
{
    auto* res = static_cast<ImageRes*>(FindRes(mImageMap, id));
    return res ? res->mImage : SharedImageHandle();
}

int ResourceManager::GetSound(const std::string& id) const
{
    auto* res = static_cast<SoundRes*>(FindRes(mSoundMap, id));
    return res ? res->mSoundId : SoundRes::kNotLoaded;
}

// Gives null for an unknown id and for a font that is not loaded; the record keeps ownership.
Font* ResourceManager::GetFont(const std::string& id) const
{
    auto* res = static_cast<FontRes*>(FindRes(mFontMap, id));
    return res ? res->mFont.get() : nullptr;
}

// Loads the image on first use, outside the group loading, so neither the cursor nor the loaded
// mark of its group changes. A program record is never loaded here; the result is whatever it
// holds.
SharedImageHandle ResourceManager::LoadImageRef(const std::string& id)
{
    auto* res = static_cast<ImageRes*>(FindRes(mImageMap, id));
    if (!res)
        return {};
    if (!res->IsLoaded() && !res->mFromProgram && !LoadImageResource(*res))
        return {};
    return res->mImage;
}

int ResourceManager::LoadSound(const std::string& id)
{
    auto* res = static_cast<SoundRes*>(FindRes(mSoundMap, id));
    if (!res)
        return SoundRes::kNotLoaded;
    // Passing kNotLoaded as the slot leaves the choice of the id to the sound manager.
    if (!res->IsLoaded() && !res->mFromProgram && !LoadSoundResource(*res, SoundRes::kNotLoaded))
        return SoundRes::kNotLoaded;
    return res->mSoundId;
}

Font* ResourceManager::LoadFont(const std::string& id)
{
    auto* res = static_cast<FontRes*>(FindRes(mFontMap, id));
    if (!res)
        return nullptr;
    // A font that copies another with "!ref:" fails here unless its source is loaded already.
    if (!res->IsLoaded() && !res->mFromProgram && !LoadFontResource(*res))
        return nullptr;
    return res->mFont.get();
}

// On success the record owns the image, and null just empties it. With an unknown id the result is
// false and the image has not been taken over, so it stays with the caller.
bool ResourceManager::ReplaceImage(const std::string& id, Image* image)
{
    auto* res = static_cast<ImageRes*>(FindRes(mImageMap, id));
    if (!res)
        return false;
    res->DeleteResource();
    if (image) {
        res->mImage.SetUnshared(image);
        res->mImage.mOwnsUnshared = true;
    }
    return true;
}

// The record takes over the id: a later DeleteResource releases it like one loaded from a file.
bool ResourceManager::ReplaceSound(const std::string& id, int soundId)
{
    auto* res = static_cast<SoundRes*>(FindRes(mSoundMap, id));
    if (!res)
        return false;
    res->DeleteResource();
    res->mSoundId = soundId;
    return true;
}

bool ResourceManager::ReplaceFont(const std::string& id, Font* font)
{
    auto* res = static_cast<FontRes*>(FindRes(mFontMap, id));
    if (!res)
        return false;
    // Runs before the new font is taken, so the caller must not pass the font the record already
    // holds: it would be destroyed here.
    res->DeleteResource();
    res->mFont.reset(font);
    return true;
}

// The map is filled only for records read while "saveattr" was on. It holds the attributes as
// written, so its id lacks the default prefix. An unknown id gives a shared empty map, which keeps
// the returned reference valid.
const std::map<std::string, std::string>& ResourceManager::GetImageAttributes(const std::string& id) const
{
    static const std::map<std::string, std::string> kNone;
    const BaseRes* res = FindRes(mImageMap, id);
    return res ? res->mXMLAttributes : kNone;
}

// Only LoadResources sets this mark. Stepping through a group with LoadNextResource or loading
// single ids does not.
bool ResourceManager::IsGroupLoaded(const std::string& group) const
{
    return mLoadedGroups.count(group) > 0;
}

// An empty group counts the whole map, program records included; a named group leaves them out.
// With five images in one group, two of them from the program, the answers are 5 and 3.
int ResourceManager::CountOfType(const TypeMap& map, const std::string& group) const
{
    if (group.empty())
        return static_cast<int>(map.size());
    return static_cast<int>(std::count_if(map.begin(), map.end(), [&group](const auto& entry) {
        return entry.second->mResGroup == group && !entry.second->mFromProgram;
    }));
}

int ResourceManager::CountGroupImages(const std::string& group) const
{
    return CountOfType(mImageMap, group);
}

int ResourceManager::CountGroupSounds(const std::string& group) const
{
    return CountOfType(mSoundMap, group);
}

int ResourceManager::CountGroupFonts(const std::string& group) const
{
    return CountOfType(mFontMap, group);
}

int ResourceManager::CountGroupResources(const std::string& group) const
{
    return CountGroupImages(group) + CountGroupSounds(group) + CountGroupFonts(group);
}

// Uses find and not the index operator, so asking for an unknown group does not create it. Callers
// have to handle the null.
const ResourceManager::ResList* ResourceManager::FindGroup(const std::string& group) const
{
    const auto found = mResGroupMap.find(group);
    return found == mResGroupMap.end() ? nullptr : &found->second;
}

} // namespace Kova
