// Feeds arbitrary bytes to the GIF reader, in full and size-only mode.
#include "KovaAppFramework/graphics/imagelib/GifImage.h"
#include "OruLib/MemFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (bool sizeOnly : {false, true}) {
        Kova::MemFile file(data, int(size));
        Kova::ImageRequest request("fuzz.gif");
        request.mSizeOnly = sizeOnly;
        (void)Kova::ReadGifImage(file, "fuzz.gif", request);
    }
    return 0;
}
