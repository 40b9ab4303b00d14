// Properties files into the typed maps.

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/platform/Platform.h"
#include "OruLib/Buffer.h"
#include "OruLib/FileUtil.h"
#include "OruLib/xml/PropertiesParser.h"

namespace Kova {

bool KovaAppBase::LoadProperties(const std::string& path, bool required, bool verifySignature, bool bypassDemo)
{
    Buffer buffer;
    if (!ReadFileToBuffer(path, buffer, bypassDemo)) {
        if (!required)
            return true;
        DualString text = GetString("UNABLE_OPEN_PROPERTIES", DualString("Unable to open properties file "));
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
