// The loading thread's work and the fonts and skin chosen for the language.

#include "game/app/BuildSwitches.h"
#include "game/app/GameGlobals.h"
#include "game/app/MyApp.h"
#include "game/app/MyDialogSkin.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/fonts/ImageFont.h"
#include "KovaAppFramework/graphics/fonts/SysFont.h"
#include "KovaAppFramework/graphics/imagelib/DecodeAhead.h"
#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"
#include "KovaAppFramework/resources/ResourceManager.h"

#include <array>
#include <vector>

namespace Kova {

namespace {

/// The language codes the game knows (nothing reads them yet).
[[maybe_unused]] const std::array<const char*, 13> gLanguageCodes = {"en", "de", "es", "fr",    "it", "nl", "pt",
                                                    "sv", "pt-br", "ru", "ja", "ko", "zh"};

/// Backs font with a copy of fallback drawn at the ratio of their heights
/// (1 when either height is missing).
void AddScaledFallbackFont(Font* font, Font* fallback)
{
    const int height = font->GetHeight();
    const int fallbackHeight = fallback->GetHeight();
    const float scale = height > 0 && fallbackHeight > 0 ? float(height) / float(fallbackHeight) : 1.0f;
    ImageFont::AddFallbackFont(font, fallback, scale, false);
}

/// Outline copies of a medium and a large source font, each blanked where a
/// game font has characters of its own, back two game fonts each. A source
/// that is no image font (a system font here) cannot be copied and adds nothing.
void AttachOutlineFallbacks(Font* medium, Font* large)
{
    const std::pair<Font*, Font*> backed[] = {
        {FONT_SMALL, medium}, {FONT_SMALL_PLUS, medium}, {FONT_MEDIUM, large}, {FONT_MEDIUM_PLUS, large}};
    for (const auto& [gameFont, source] : backed) {
        auto* image = dynamic_cast<ImageFont*>(source);
        if (!gameFont || !image)
            continue;
        std::unique_ptr<ImageFont> outline = image->DuplicateWithOwnData();
        outline->AddTag("Outline");
        ImageFont::RemoveCharsPresentIn(outline.get(), gameFont);
        AddScaledFallbackFont(gameFont, outline.get());
    }
}

} // namespace

std::string MyApp::GetLanguageFontGroup() const
{
    return HasLanguageFont() ? "Fonts_" + gLanguage : std::string();
}

bool MyApp::NeedsOutlineRetry() const
{
    return HasLanguageFont() && gLanguage != "ru";
}

void MyApp::SetLocalizedFolder()
{
    // No language set is the default language, like English: without a code
    // there is no folder of its own.
    const bool own = !gLanguage.empty() && gLanguage != "en";
    SetLocalizedImagePrefix(own ? "localization/lang/" + gLanguage : std::string());
}

void MyApp::SetupOutlineFonts()
{
    const int id = GetLanguageFontId(gLanguage);
    if (id < 0)
        return;
    AttachOutlineFallbacks(ResourceIds::GetFontById(id), ResourceIds::GetFontById(id + 1));
    if (!NeedsOutlineRetry())
        return;
    SysFont medium("Arial Unicode MS", 12);
    SysFont large("Arial Unicode MS", 16);
    AttachOutlineFallbacks(&medium, &large);
}

int MyApp::GetLanguageFontId(const std::string& language)
{
    // By name: the numbers move when a picture is added to an earlier group.
    if (language == "ru")
        return FONT_RU_ARIAL_MEDIUM_ID;
    if (language == "ja")
        return FONT_JA_ARIAL_MEDIUM_ID;
    if (language == "ko")
        return FONT_KO_ARIAL_MEDIUM_ID;
    if (language == "zh")
        return FONT_ZH_ARIAL_MEDIUM_ID;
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

    std::vector<const char*> groups = {"LoadingThread", "Map"};
    if (IsTouchBuild())
        groups.push_back("Touch");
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

void MyApp::LoadingCompleted()
{
    // The developer overlay writes with the game's smallest font: the
    // platform offers no system font to draw with here.
    if (FONT_TINY)
        (void)SetOverlayFont(*FONT_TINY);
}

void MyApp::ApplyLanguageFonts()
{
    bool bigScript = gLanguage == "zh" || gLanguage == "ko" || gLanguage == "ja";
    // Published before the loading thread's finished flag (a release store);
    // the main thread reads it only after seeing that flag.
    Font* font = bigScript ? FONT_SMALL : FONT_NANO;
    // The European fallback glyphs, where their group was loaded.
    Font* fallback = UseMediumLanguageFont() ? FONT_EU_ARIAL_MEDIUM : FONT_EU_ARIAL_LARGE;
    if (font && fallback)
        AddScaledFallbackFont(font, fallback);
    gLanguageFont.store(font, std::memory_order_release);
    ReleaseDerivedCache();
    gDialogSkin = new MyDialogSkin();
}

} // namespace Kova
