// Feeds arbitrary bytes to the string-table reader, then formats every
// string it read with itself as an argument and looks up its name and
// parameters.
#include "FuzzTarget.h"
#include "FuzzXml.h"

#include "KovaAppFramework/resources/Localizer.h"

KOVA_FUZZ_TARGET(strings)
{
    static Kova::Fuzz::NamedInput input("strings.xml");
    input.Set(data, size);
    Kova::Localizer table;
    table.AddDefine("mac");
    (void)table.LoadFile(input.Folder() + "strings.xml", false);
    Kova::DualString out;
    for (int i = 0; i < table.GetCount() && i < 256; ++i)
    {
        const Kova::DualString& text = table.GetString(static_cast<uint32_t>(i));
        table.FormatString(out, static_cast<uint32_t>(i), text, "b", out.Substr(0, 64));
        (void)table.FindString("_" + table.GetId(static_cast<uint32_t>(i)));
        (void)table.GetIntParam(static_cast<uint32_t>(i), "x", 0);
        table.SetIntParam(static_cast<uint32_t>(i), "y", i);
    }
    // The raw bytes as a format too, so every escape is reached.
    Kova::Localizer::FormatText(out, Kova::DualString(std::string(reinterpret_cast<const char*>(data), size)), "1",
                                "2", "3", "4");
    return 0;
}
