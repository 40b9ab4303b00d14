// Feeds arbitrary bytes to the binary twin reader: the plain record reader,
// then the directive-aware parser over the same twin.
#include "FuzzTarget.h"
#include "FuzzXml.h"

#include "OruLib/xml/XMLParser.h"

KOVA_FUZZ_TARGET(xmltwin)
{
    static Kova::Fuzz::NamedInput input("doc.xml.bin");
    input.Set(data, size);
    const std::string path = input.Folder() + "doc.xml"; // missing, so its twin is read
    Kova::XMLParser reader;
    if (reader.OpenXmlFile(path, true)) {
        Kova::XMLNode node;
        while (reader.NextElement(node)) {
        }
    }
    Kova::Fuzz::DirectiveReader parser("doc.xml");
    parser.AddDefine("A");
    (void)parser.LoadFile(path, false);
    return 0;
}
