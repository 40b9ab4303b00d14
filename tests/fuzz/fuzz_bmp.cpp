// Feeds arbitrary bytes to the BMP reader.
#include "KovaAppFramework/graphics/imagelib/BmpImage.h"
#include "OruLib/MemFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Kova::MemFile file(data, int(size));
    Kova::ImageRequest request("fuzz.bmp");
    (void)Kova::ReadBmpImage(file, "fuzz.bmp", request);
    return 0;
}
