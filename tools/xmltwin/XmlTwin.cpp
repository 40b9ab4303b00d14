/*
 * Runs the text XML reader over a file and serialises each element in reading order through one
 * DataSync, after a version record, then hands back the bytes.
 */
#include "tools/xmltwin/XmlTwin.h"

#include "OruLib/DataSync.h"
#include "OruLib/TextUtil.h"
#include "OruLib/xml/XMLNode.h"
#include "OruLib/xml/XMLParser.h"

namespace Kova {

bool BuildXmlTwin(const std::string& path, bool preserveSpaces, std::vector<uint8_t>& out, DualString& error)
{
    XMLParser reader;
    reader.mPreserveSpaces = preserveSpaces;
    DataSync sync;
    sync.InitWrite(1024);
    (void)sync.SyncVersion(1, 1, 1);
    if (reader.OpenXmlFile(path, false)) {
        XMLNode node;
        while (reader.NextElement(node))
            node.Sync(sync);
    }
    // The output is assigned only past this check, so a failed read leaves the caller's bytes as
    // they were.
    if (reader.HasFailed()) {
        error = reader.GetErrorText();
        error += FormatText(" on Line %d in File '%s'", reader.mLineNum, path.c_str());
        return false;
    }
    sync.AlignBits();
    const DataWriter& writer = *sync.GetWriter();
    out.assign(writer.GetData(), writer.GetData() + writer.GetLength());
    return true;
}

} // namespace Kova
