// Feeds arbitrary text to the readers of the start-up parameters that take
// outside values: the "SongOrder" list and a "PartnerImage" entry. Every
// song id must be a playlist id above 9, and a picture name must never
// leave the properties folder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/app/LoadingScreen.h"
#include "game/app/MyApp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    for (int id : Kova::ParseSongOrder(text)) {
        if (id <= 9)
            __builtin_trap();
    }
    std::string name;
    int frames = 0;
    Kova::LoadingScreen::ParsePartnerImage(text, name, frames);
    if (frames <= 0)
        __builtin_trap();
    if (!name.empty() && (name[0] == '/' || name[0] == '\\' || name.find("../") != std::string::npos ||
                          name.find("..\\") != std::string::npos || name == ".." ||
                          (name.size() > 2 && name.compare(name.size() - 3, 3, "/..") == 0)))
        __builtin_trap();
    return 0;
}
