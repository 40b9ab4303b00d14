#pragma once

#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"
#include "KovaAppFramework/resources/ResourceRecords.h"
#include "OruLib/xml/OruParser.h"

#include <exception>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Kova {

class MemoryImage;
class ResourceHost;

// Thrown by the throwing lookups; carries the manager's error text.
class ResourceManagerException : public std::exception {
public:
    explicit ResourceManagerException(const DualString& message) : mMessage(message), mNarrow(message.ToNarrow()) {}
    const char* what() const noexcept override { return mNarrow.c_str(); }

    DualString mMessage;

private:
    std::string mNarrow;
};

// Reads the resource manifest into one record per image, sound and font,
// grouped by named groups, loads them a group (or one) at a time and hands
// the loaded objects out by id. Loading goes through the application's
// ResourceHost. The manager is not locked: one thread drives it at a time
// (the loading thread during start-up, the main thread otherwise).
class ResourceManager : public OruParser {
public:
    using ResList = std::vector<BaseRes*>;

    explicit ResourceManager(ResourceHost& host);
    ~ResourceManager() override;

    // Parses the manifest at path and remembers the path for a reload.
    [[nodiscard]] bool ParseResourcesFile(const std::string& path);
    // Parses again (an empty path: the remembered one) with redefinition
    // allowed: existing records change in place and keep their objects.
    [[nodiscard]] bool ReparseResourcesFile(const std::string& path);
    // The failed flag and error text of the last parse or load.
    bool HadError() const { return mHasFailed; }
    DualString GetErrorText() const { return mErrorText; }

    // $(name) substitutions applied to SetDefaults attributes.
    void SetParamSub(const std::string& name, const std::string& value);
    void RemoveParamSub(const std::string& name);
    void ClearParamSubs();
    const XMLAttrMap& GetParamSubs() const { return mParamSubs; }

    // The loaded object of an id. A missing or unloaded one records
    // "<Kind> resource not found: <id>" and throws ResourceManagerException,
    // unless missing program-made objects are allowed (empty handle, -1, null).
    virtual SharedImageHandle GetImageThrow(const std::string& id);
    virtual int GetSoundThrow(const std::string& id);
    virtual Font* GetFontThrow(const std::string& id);
    // The loaded object of an id without loading: empty handle, the stored
    // sound id (-1 for an undeclared id) or null.
    SharedImageHandle GetImage(const std::string& id) const;
    int GetSound(const std::string& id) const;
    Font* GetFont(const std::string& id) const;
    // The object of an id, loaded first when needed (never a program-made
    // one); empty handle, -1 or null when undeclared or the load failed.
    SharedImageHandle LoadImageRef(const std::string& id);
    int LoadSound(const std::string& id);
    Font* LoadFont(const std::string& id);

    // Replaces the object of a declared id with one made by the program,
    // which the record then owns; null (or -1) just empties the record.
    // False for an undeclared id.
    bool ReplaceImage(const std::string& id, Image* image = nullptr);
    bool ReplaceSound(const std::string& id, int soundId = SoundRes::kNotLoaded);
    bool ReplaceFont(const std::string& id, Font* font = nullptr);
    // Lets the throwing lookups return nothing for unmade program objects.
    void SetAllowMissingProgramImages(bool allow) { mAllowMissingProgramRes = allow; }
    // The attributes kept for an image (saveattr); empty for an undeclared id.
    const std::map<std::string, std::string>& GetImageAttributes(const std::string& id) const;

    // Whether a complete LoadResources marked the group (case ignored).
    bool IsGroupLoaded(const std::string& group) const;
    // Records of the group (name compared exactly) that are not program-made;
    // an empty name counts every record of the kind.
    int CountGroupResources(const std::string& group) const;
    int CountGroupImages(const std::string& group) const;
    int CountGroupSounds(const std::string& group) const;
    int CountGroupFonts(const std::string& group) const;
    // The group's records in manifest order, or null.
    const ResList* FindGroup(const std::string& group) const;
    // Every record in manifest order.
    const std::vector<std::unique_ptr<BaseRes>>& GetAllResources() const { return mAllResources; }

    // Clears the error and puts the incremental loader on the group's first record.
    virtual void StartLoadResources(const std::string& group);
    // Loads the next record that needs it, one file per call: true after a
    // load, false at the end of the group, on a failure or when none was started.
    virtual bool LoadNextResource();
    // Loads the whole group; true (and the group marked loaded) when nothing failed.
    virtual bool LoadResources(const std::string& group);
    // Releases the objects of the group (of every record for an empty name).
    virtual void DeleteResources(const std::string& group);
    // Re-reads the manifest and reloads the records marked for reload (all
    // with `all`); false only when the manifest fails to parse again.
    [[nodiscard]] bool ReloadResources(bool all);
    // Frees the derived buffers and textures of the loaded images whose group
    // is exactly this name (of every loaded image for an empty name).
    void ReleaseGroupImageTextures(const std::string& group);
    // Purges every loaded image of the group.
    void PurgeGroupImages(const std::string& group);
    // Appends a report of the current group's records and where the loader stands.
    void DumpCurrentGroup(std::string& out) const;

    // The image requests that loading the groups would make, in load order
    // (image records and the pictures of image fonts; loaded records skipped).
    std::vector<ImageRequest> PlanImageRequests(const std::vector<std::string>& groups) const;
    // The same read from the manifest at path, with these $(name)
    // substitutions, by a manager of its own that loads nothing, so any
    // thread may ask; empty when it does not parse.
    static std::vector<ImageRequest>
    PlanImageRequests(const std::string& manifest, const std::vector<std::string>& groups, const XMLAttrMap& paramSubs);
    // The request that loads an image record.
    static ImageRequest RequestFor(const ImageRes& res);

    // Single-record loaders.
    virtual bool LoadImageResource(ImageRes& res);
    virtual bool LoadSoundResource(SoundRes& res, int soundId);
    virtual bool LoadFontResource(FontRes& res);
    // Loads the record when its object is missing; alreadyLoaded tells the rest.
    bool LoadIfNeeded(BaseRes& res, bool& alreadyLoaded);
    // Called after every successful load; does nothing here.
    virtual void ResourceLoaded(BaseRes& res);

    // Longest `tags` value of a font; longer ones are cut.
    static constexpr size_t kMaxTagsLength = 1023;

protected:
    using TypeMap = std::map<std::string, BaseRes*>;

    // The parser's document is the manifest.
    void ParseDocument() override { ParseManifest(); }
    // Reads the ResourceManifest root, its sections and settings.
    void ParseManifest();

    // The manifest's elements; a derived manager may read more of them.
    // Reads what every kind shares into the record and files it under its id;
    // a redefinition during a reparse returns the existing record instead.
    virtual BaseRes& ReadResourceCommon(std::unique_ptr<BaseRes> res, TypeMap& map);
    virtual void ParseSoundRes();
    virtual void ParseImageRes();
    virtual void ParseFontRes();
    virtual void ParseSetDefaults();
    virtual void ParseSetParamSub();
    // Throws "Invalid Section '<name>'" for the element at hand.
    [[noreturn]] virtual void ThrowInvalidSection();
    virtual void ParseResourcesSection();

private:
    void ResetDefaults();
    void ParseSetting();
    void ParseSections();
    void ParseImageAnim(ImageRes& res) const;
    void ParseSysFontAttributes(FontRes& res) const;
    std::string ResolvePath(const std::string& path) const;

    BaseRes* FindRes(const TypeMap& map, const std::string& id) const;
    [[noreturn]] void ThrowNotFound(const char* kind, const std::string& id);
    bool MayBeMissing(const BaseRes* res) const;
    int CountOfType(const TypeMap& map, const std::string& group) const;

    static void PlanFontPictures(const FontRes& res, std::vector<ImageRequest>& requests);
    bool FailLoad(BaseRes& res, const DualString& message);
    MemoryImage* LoadImageFile(ImageRes& res, bool& hasData);
    void ApplyImageSettings(ImageRes& res, MemoryImage& image, bool hasData) const;
    std::unique_ptr<Font> MakeFont(FontRes& res);
    std::unique_ptr<Font> MakeRefFont(FontRes& res);
    bool SetUpImageFont(FontRes& res, Font& font);
    void ReloadImages(const std::vector<ImageRes*>& images, std::string& failures);
    void ReloadFonts(const std::vector<FontRes*>& fonts, std::string& failures);

    ResourceHost& mHost;
    std::set<std::string, AttrNameLess> mLoadedGroups;
    XMLAttrMap mParamSubs;
    std::string mTarget = "pc";
    TypeMap mImageMap;
    TypeMap mSoundMap;
    TypeMap mFontMap;
    std::string mResourceFile;
    std::string mCurResGroup;
    std::string mDefaultPath;
    std::string mDefaultIdPrefix;
    bool mDefaultPalettize = false;
    bool mDefaultPurgeBits = false;
    bool mDefaultDelay = false;
    bool mDefaultReload = false;
    bool mSaveAttributes = false;
    int mDefaultTexGroup = 0;
    bool mAllowMissingProgramRes = false;
    bool mAllowRedefine = false;
    int mReportAfterFailures = 1;
    std::vector<std::unique_ptr<BaseRes>> mAllResources;
    std::map<std::string, ResList, AttrNameLess> mResGroupMap;
    ResList* mCurResGroupList = nullptr;
    // Index of the next record of mCurResGroupList to load: a position, not a
    // vector iterator, so a reparse that grows the list cannot leave it dangling.
    size_t mCurResGroupItr = 0;
};

} // namespace Kova
