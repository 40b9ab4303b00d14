// Feeds arbitrary text to the readers of the start-up parameters that take
// outside values: the "SongOrder" list and a "PartnerImage" entry. Every
// song id must be a playlist id above 9, and a picture name must never
// leave the properties folder.
#include "FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/app/LoadingScreen.h"
#include "game/app/MyApp.h"

namespace {

// A name leaves its folder when it is absolute, names a drive, or has a ".."
// part between separators ("..." and "a..b" are ordinary names).
bool LeavesFolder(const std::string& name)
{
    if (name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos)
        return true;
    std::string part;
    for (char c : name + "/") {
        if (c != '/' && c != '\\') {
            part += c;
            continue;
        }
        if (part == "..")
            return true;
        part.clear();
    }
    return false;
}

} // namespace

KOVA_FUZZ_TARGET(startparams)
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
    if (!name.empty() && LeavesFolder(name))
        __builtin_trap();
    return 0;
}
