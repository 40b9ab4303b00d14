// Fuzz target for font descriptors: the first byte chooses the reader, the
// rest is the file. Even: the descriptor language through FontData's
// commands; odd: the compiled font reader.

#include "FuzzTarget.h"
#include <cstddef>
#include <cstdint>

#include "FuzzFile.h"
#include "KovaAppFramework/graphics/fonts/FontData.h"
#include "OruLib/DataSync.h"

KOVA_FUZZ_TARGET(font)
{
    static Kova::Fuzz::MemoryPath file;
    if (size == 0)
        return 0;
    const bool compiled = (data[0] & 1) != 0;
    const std::string& path = file.Set(data + 1, size - 1);
    Kova::FontData font;
    if (compiled)
        (void)font.LoadCompiled(nullptr, path, "");
    else
        (void)font.Load(nullptr, path);
    if (font.mInitialized) {
        // Every lookup of a loaded font must stay inside its tables.
        for (const Kova::FontLayer& layer : font.mFontLayerList)
            for (int code = 0; code < 300; ++code)
                (void)layer.GetCharData(uint16_t(code)).GetKerningOffset(uint16_t(code ^ 0x41));
    }
    return 0;
}
