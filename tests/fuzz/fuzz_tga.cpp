// Feeds arbitrary bytes to the TGA reader.
#include "KovaAppFramework/graphics/imagelib/TgaImage.h"
#include "OruLib/MemFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Kova::MemFile file(data, int(size));
    Kova::ImageRequest request("fuzz.tga");
    (void)Kova::ReadTgaImage(file, "fuzz.tga", request);
    return 0;
}
