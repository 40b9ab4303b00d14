// Loads arbitrary bytes as the game's strings file and runs the string check
// over whatever loaded: a damaged table must give a report, never a crash.
#include "FuzzTarget.h"
#include <cstddef>
#include <cstdint>

#include "FuzzFile.h"
#include "KovaAppFramework/resources/Localizer.h"
#include "tools/checks/StringCheck.h"

KOVA_FUZZ_TARGET(stringcheck)
{
    static Kova::Fuzz::MemoryPath file;
    Kova::Localizer table;
    table.AddDefine("mac");
    (void)table.LoadFile(file.Set(data, size), false);
    Kova::LocalizerView view(table);
    Kova::StringCheck check(view);
    (void)check.Run();
    (void)check.Report();
    return 0;
}
