// Feeds arbitrary bytes to the BMP reader.
#include "FuzzTarget.h"
#include "KovaAppFramework/graphics/imagelib/BmpImage.h"
#include "OruLib/MemFile.h"

KOVA_FUZZ_TARGET(bmp)
{
    Kova::MemFile file(data, int(size));
    Kova::ImageRequest request("fuzz.bmp");
    (void)Kova::ReadBmpImage(file, "fuzz.bmp", request);
    return 0;
}
