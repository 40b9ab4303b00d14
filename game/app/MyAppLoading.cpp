// The loading thread's work and the fonts and skin chosen for the language.

#include "game/app/GameGlobals.h"
#include "game/app/MyApp.h"
#include "game/app/MyDialogSkin.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/imagelib/DecodeAhead.h"
#include "KovaAppFramework/resources/ResourceManager.h"

#include <array>

namespace Kova {

namespace {

/// The language codes the game knows (nothing reads them yet).
[[maybe_unused]] const std::array<const char*, 13> gLanguageCodes = {"en", "de", "es", "fr",    "it", "nl", "pt",
                                                    "sv", "pt-br", "ru", "ja", "ko", "zh"};

} // namespace

int MyApp::GetLanguageFontId(const std::string& language)
{
    if (language == "ru")
        return 945;
    if (language == "ja")
        return 947;
    if (language == "ko")
        return 949;
    if (language == "zh")
        return 951;
    return -1;
}

void MyApp::DataLoaded()
{
    // The pictures of every group loaded before the main menu decode ahead;
    // the loads then take them in their own order. One worker while the
    // window is made and its first picture drawn, which the main thread must
    // do alone on a busy machine; the loading screen then widens the decode
    // to every spare core.
    XMLAttrMap subs = mResourceManager->GetParamSubs();
    auto plan = [subs = std::move(subs)] {
        return ResourceManager::PlanImageRequests("properties/resources.xml",
                                                  {"Init", "LoadingScreen", "LoadingThread", "Map"}, subs);
    };
    (void)DecodeAhead::Start(std::move(plan), 1);
}

void MyApp::LoadingThreadProc()
{
    // What was decoded ahead and not taken is of no further use.
    struct StopDecodeAhead {
        ~StopDecodeAhead() { DecodeAhead::Stop(); }
    } stopDecodeAhead;

    static const char* const groups[] = {"LoadingThread", "Map"};
    int total = 0;
    for (const char* group : groups)
        total += mResourceManager->CountGroupResources(group);
    mNumLoadingThreadTasks = total;
    for (const char* group : groups) {
        mResourceManager->StartLoadResources(group);
        while (mResourceManager->LoadNextResource()) {
            if (mShutdownRequested)
                return;
            ++mCompletedLoadingThreadTasks;
        }
        if (mShutdownRequested)
            return;
        if (mResourceManager->HadError() || !ResourceIds::ExtractGroup(*mResourceManager, group)) {
            // The game cannot go on without its menus: the text is shown by the
            // main thread, which then shuts down.
            mLoadingFailed = true;
            ShowResourceError(true);
            return;
        }
    }
    ApplyLanguageFonts();
}

void MyApp::ApplyLanguageFonts()
{
    bool bigScript = gLanguage == "zh" || gLanguage == "ko" || gLanguage == "ja";
    // Published before the loading thread's finished flag (a release store);
    // the main thread reads it only after seeing that flag.
    gLanguageFont.store(bigScript ? FONT_SMALL : FONT_NANO, std::memory_order_release);
    ReleaseDerivedCache();
    gDialogSkin = new MyDialogSkin();
}

} // namespace Kova
