// Group extraction, loading by id and the developer's reload: the parts of
// the resource ids that talk to the resource manager.

#include "game/resources/ResourceIds.h"

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/resources/ResourceManager.h"

#include <cstring>

namespace Kova::ResourceIds {

namespace {

// One id from the manager into its global, with the throwing getter of its kind.
void FetchId(ResourceManager& manager, ResourceId id)
{
    const ResourceSlot& slot = gResourceSlots[id];
    const std::string name = gResourceIdNames[id];
    switch (slot.mKind)
    {
    case ResourceKind::Image:
        *slot.mImage = manager.GetImageThrow(name).GetImage();
        break;
    case ResourceKind::Font:
        *slot.mFont = manager.GetFontThrow(name);
        break;
    case ResourceKind::Sound:
        *slot.mSound = manager.GetSoundThrow(name);
        break;
    }
}

// Points an id's global at a record's current object (null or the sound id
// of an unloaded record when it has none).
void RepointSlot(const ResourceSlot& slot, const BaseRes& res)
{
    if (slot.mKind == ResourceKind::Image && res.mType == ResType_Image)
        *slot.mImage = static_cast<const ImageRes&>(res).mImage.GetImage();
    else if (slot.mKind == ResourceKind::Sound && res.mType == ResType_Sound)
        *slot.mSound = static_cast<const SoundRes&>(res).mSoundId;
    else if (slot.mKind == ResourceKind::Font && res.mType == ResType_Font)
        *slot.mFont = static_cast<const FontRes&>(res).mFont.get();
}

void ShowError(bool exit)
{
    if (gKovaApp)
        gKovaApp->ShowResourceError(exit);
}

} // namespace

bool ExtractGroupIds(ResourceManager& manager, const ResourceGroupInfo& group)
{
    gIdFromPointerStale = true;
    try
    {
        for (int index = 0; index < group.mCount; ++index)
            FetchId(manager, group.mFetch[index]);
    }
    catch (const ResourceManagerException&)
    {
        return false;
    }
    return true;
}

bool ExtractGroup(ResourceManager& manager, const char* name)
{
    if (!name)
        return false;
    for (const ResourceGroupInfo& group : gResourceGroups)
    {
        if (std::strcmp(group.mName, name) == 0)
            return ExtractGroupIds(manager, group);
    }
    return false;
}

Image* LoadImageById(ResourceManager& manager, ResourceId id)
{
    Image** slot = GetImageSlotById(id);
    if (!slot)
        return nullptr;
    *slot = manager.LoadImageRef(gResourceIdNames[id]).GetImage();
    return *slot;
}

void ReplaceImageById(ResourceManager& manager, ResourceId id, Image* image)
{
    Image** slot = GetImageSlotById(id);
    if (!slot)
        return;
    (void)manager.ReplaceImage(gResourceIdNames[id], image);
    *slot = image;
}

void ReloadAll(ResourceManager& manager, bool all)
{
    if (!manager.ReloadResources(all))
    {
        ShowError(true);
        return;
    }
    for (const auto& res : manager.GetAllResources())
    {
        if (!res->mReload && !all)
            continue;
        const ResourceId id = IdFromName(res->mId.c_str());
        if (id != RESOURCE_ID_NONE)
            RepointSlot(gResourceSlots[id], *res);
    }
    if (manager.HadError())
        ShowError(false);
}

} // namespace Kova::ResourceIds
