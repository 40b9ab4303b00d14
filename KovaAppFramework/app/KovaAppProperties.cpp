// Properties files into the typed maps.

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/platform/FileTablePak.h"
#include "KovaAppFramework/platform/Platform.h"
#include "OruLib/Buffer.h"
#include "OruLib/FileUtil.h"
#include "OruLib/xml/PropertiesParser.h"

namespace Kova {

namespace {

// Why a data file could not be read, said before the file it stopped: the
// pak that holds it (then its entry is damaged) or the pak that could not be
// read; empty without a pak.
std::string DescribeDataSource(const std::string& path)
{
    if (const std::string pak = PakHolding(path); !pak.empty())
        return "The data pak " + pak + " holds a damaged or cut short copy of " + path + ".\n";
    if (const std::string& problem = GetPakProblem(); !problem.empty())
        return "The data pak could not be read: " + problem + "\n";
    return std::string();
}

} // namespace

bool KovaAppBase::LoadProperties(const std::string& path, bool required, bool verifySignature, bool bypassDemo)
{
    Buffer buffer;
    if (!ReadFileToBuffer(path, buffer, bypassDemo)) {
        if (!required)
            return true;
        DualString text(DescribeDataSource(path));
        text += GetString("UNABLE_OPEN_PROPERTIES", DualString("Unable to open properties file "));
        text += path;
        Popup(text, false);
        return false;
    }
    if (verifySignature && !CheckSignature(buffer, path)) {
        DualString text = GetString("PROPERTIES_SIG_FAILED", DualString("Signature check failed on "));
        text += path;
        text += "'";
        Popup(text, false);
        return false;
    }
    return ParseProperties(buffer);
}

bool KovaAppBase::LoadDefaultProperties()
{
    return LoadProperties("properties/default.xml", true, false, false);
}

bool KovaAppBase::ParseProperties(const Buffer& buffer)
{
    PropertiesParser parser(this);
    if (parser.ParseBuffer(buffer))
        return true;
    Popup(parser.GetErrorText(), false);
    return false;
}

} // namespace Kova
