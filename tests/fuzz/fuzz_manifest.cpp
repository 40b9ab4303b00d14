// Feeds arbitrary bytes to the resource manifest reader, twice (the second
// time as the developer's re-parse, which redefines records in place), then
// walks the lookups, counts and load plans over whatever was read. Only placeholder and
// copied resources are loaded: paths from the input reach no file.
#include "FuzzTarget.h"
#include "FuzzXml.h"

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/resources/ResourceHost.h"
#include "KovaAppFramework/resources/ResourceManager.h"

namespace {

class FuzzHost : public Kova::ResourceHost {
public:
    Kova::SharedImageHandle GetSharedImage(Kova::ImageRequest&, const std::string&, bool& created) override
    {
        created = false;
        return {};
    }
    Kova::Image* GetImage(Kova::ImageRequest&) override { return nullptr; }
    Kova::Image* CreateNativeImage(int width, int height) override
    {
        auto* image = new Kova::MemoryImage();
        image->Create(width & 15, height & 15);
        return image;
    }
    void PurgeUnusedSharedImages() override {}
    Kova::SoundManager* GetSoundManager() override { return nullptr; }
    Kova::FontHost* GetFontHost() override { return nullptr; }
    void ShowFatalError(const Kova::DualString&) override {}
};

void Exercise(Kova::ResourceManager& manager)
{
    for (const auto& res : manager.GetAllResources())
    {
        (void)manager.CountGroupResources(res->mResGroup);
        (void)manager.IsGroupLoaded(res->mResGroup);
        const bool safe = res->mEmptyPath || res->mFromProgram || res->mPath.rfind("!ref:", 0) == 0;
        bool already = false;
        if (safe && res->mType != Kova::ResType_Font)
            (void)manager.LoadIfNeeded(*res, already);
        try
        {
            (void)manager.GetImageThrow(res->mId);
            (void)manager.GetSoundThrow(res->mId);
        }
        catch (const Kova::ResourceManagerException&)
        {
        }
    }
    // Planning reads the font descriptors the records name, so only a
    // manifest without any is planned: paths from the input reach no file.
    bool namesDescriptors = false;
    std::vector<std::string> groups;
    for (const auto& res : manager.GetAllResources())
    {
        namesDescriptors = namesDescriptors || (res->mType == Kova::ResType_Font && res->mPath.rfind('!', 0) != 0);
        groups.push_back(res->mResGroup);
    }
    if (!namesDescriptors)
        (void)manager.PlanImageRequests(groups);
    manager.DeleteResources("");
}

} // namespace

KOVA_FUZZ_TARGET(manifest)
{
    static Kova::Fuzz::NamedInput input("resources.xml");
    input.Set(data, size);
    FuzzHost host;
    Kova::ResourceManager manager(host);
    manager.SetParamSub("sounds", "sounds");
    if (!manager.ParseResourcesFile(input.Folder() + "resources.xml"))
        (void)manager.GetErrorText().ToUtf8();
    (void)manager.ReparseResourcesFile("");
    Exercise(manager);
    return 0;
}
