// Feeds arbitrary bytes to the XML text reader: as a text in memory (one
// character per byte), read once as bytes and once as 16-bit characters
// (the two must give the same elements), and as a file (the byte-order mark
// picks the decoding) read through the directive-aware parser.
#include "FuzzTarget.h"
#include "FuzzXml.h"

#include "OruLib/xml/XMLParser.h"

#include <string_view>

namespace {

// Every element the reader gives, with its line, then how reading ended.
std::string ReadAll(Kova::XMLParser& reader)
{
    std::string out;
    Kova::XMLNode node;
    while (reader.NextElement(node)) {
        out += std::to_string(node.mType) + ' ' + node.mValue.ToUtf8() + ' ' + std::to_string(reader.mLineNum);
        for (const auto& [name, value] : node.mAttributes)
            out += ' ' + name + '=' + value;
        out += '\n';
    }
    return out + (reader.HasFailed() ? reader.GetErrorText().ToUtf8() : std::string("end"));
}

} // namespace

KOVA_FUZZ_TARGET(xml)
{
    static Kova::Fuzz::NamedInput input("doc.xml");
    const bool preserveSpaces = size > 0 && data[0] & 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Kova::XMLParser reader;
    reader.mPreserveSpaces = preserveSpaces;
    const Kova::DualString narrow{std::string(bytes)};
    reader.SetText(narrow);
    Kova::DualString wide = narrow;
    wide.Widen();
    Kova::XMLParser wideReader;
    wideReader.mPreserveSpaces = preserveSpaces;
    wideReader.SetText(wide);
    if (ReadAll(reader) != ReadAll(wideReader))
        __builtin_trap();

    input.Set(data, size);
    Kova::Fuzz::DirectiveReader parser("doc.xml");
    parser.AddDefine("A");
    (void)parser.LoadFile(input.Folder() + "doc.xml", false);
    return 0;
}
