// Feeds arbitrary bytes to the TGA reader.
#include "FuzzTarget.h"
#include "KovaAppFramework/graphics/imagelib/TgaImage.h"
#include "OruLib/MemFile.h"

KOVA_FUZZ_TARGET(tga)
{
    Kova::MemFile file(data, int(size));
    Kova::ImageRequest request("fuzz.tga");
    (void)Kova::ReadTgaImage(file, "fuzz.tga", request);
    return 0;
}
