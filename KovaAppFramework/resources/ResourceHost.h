#pragma once

#include "KovaAppFramework/graphics/SharedImage.h"
#include "OruLib/DualString.h"

#include <string>

namespace Kova {

class FontHost;
class Image;
class ImageRequest;
class SoundManager;

// What the resource manager and the string table need of the application:
// image loading, the sound manager, the font host and the fatal error box.
// The application implements it; tests supply their own.
class ResourceHost {
public:
    virtual ~ResourceHost() = default;
    // The shared image of the request's file and variant, loaded when its
    // entry is new (created then tells so). The request keeps the loader's
    // error text. An empty handle when the file cannot be loaded.
    virtual SharedImageHandle GetSharedImage(ImageRequest& request, const std::string& variant, bool& created) = 0;
    // A new image of its own loaded from the request; null when it cannot be
    // loaded. The caller owns it.
    virtual Image* GetImage(ImageRequest& request) = 0;
    // A new blank image of the size, owned by the caller.
    virtual Image* CreateNativeImage(int width, int height) = 0;
    // Drops the shared images no handle holds any more.
    virtual void PurgeUnusedSharedImages() = 0;
    // The sound manager sounds are loaded into; null when there is none.
    virtual SoundManager* GetSoundManager() = 0;
    // What image fonts need to load their layer pictures.
    virtual FontHost* GetFontHost() = 0;
    // Shows the text in the fatal error box and ends the program with a
    // failure status (a test host may return instead).
    virtual void ShowFatalError(const DualString& text) = 0;
};

} // namespace Kova
