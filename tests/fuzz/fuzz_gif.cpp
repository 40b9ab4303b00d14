// Feeds arbitrary bytes to the GIF reader, in full and size-only mode.
#include "FuzzTarget.h"
#include "KovaAppFramework/graphics/imagelib/GifImage.h"
#include "OruLib/MemFile.h"

KOVA_FUZZ_TARGET(gif)
{
    for (bool sizeOnly : {false, true}) {
        Kova::MemFile file(data, int(size));
        Kova::ImageRequest request("fuzz.gif");
        request.mSizeOnly = sizeOnly;
        (void)Kova::ReadGifImage(file, "fuzz.gif", request);
    }
    return 0;
}
