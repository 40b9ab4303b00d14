// Feeds arbitrary bytes to the XML text reader: as a text in memory (one
// character per byte), and as a file (the byte-order mark picks the
// decoding) read through the directive-aware parser.
#include "FuzzXml.h"

#include "OruLib/xml/XMLParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Kova::Fuzz::NamedInput input("doc.xml");
    Kova::XMLParser reader;
    reader.mPreserveSpaces = size > 0 && data[0] & 1;
    reader.SetText(Kova::DualString(std::string(reinterpret_cast<const char*>(data), size)));
    Kova::XMLNode node;
    while (reader.NextElement(node)) {
    }

    input.Set(data, size);
    Kova::Fuzz::DirectiveReader parser("doc.xml");
    parser.AddDefine("A");
    (void)parser.LoadFile(input.Folder() + "doc.xml", false);
    return 0;
}
