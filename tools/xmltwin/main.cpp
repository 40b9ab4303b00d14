// xmltwin [--preserve-spaces] INPUT.xml [OUTPUT]
// Writes the binary twin of an XML data file; OUTPUT defaults to INPUT.bin.
// --preserve-spaces keeps runs of spaces in element text, for files whose
// reader keeps them (the string tables and the story).
// A twin's end records carry no element name, so a file whose IfDef blocks
// must close is to be shipped as text.

#include "OruLib/FileUtil.h"
#include "tools/xmltwin/XmlTwin.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: xmltwin [--preserve-spaces] INPUT.xml [OUTPUT]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    int arg = 1;
    bool preserveSpaces = false;
    if (arg < argc && std::strcmp(argv[arg], "--preserve-spaces") == 0)
    {
        preserveSpaces = true;
        ++arg;
    }
    if (argc - arg < 1 || argc - arg > 2)
        return Usage();
    const std::string input = argv[arg];
    const std::string output = argc - arg == 2 ? std::string(argv[arg + 1]) : input + ".bin";
    std::vector<uint8_t> bytes;
    Kova::DualString error;
    if (!Kova::BuildXmlTwin(input, preserveSpaces, bytes, error))
    {
        std::fprintf(stderr, "xmltwin: %s\n", error.ToUtf8().c_str());
        return 1;
    }
    if (!Kova::WriteFileBytes(output, bytes.data(), static_cast<int64_t>(bytes.size())))
    {
        std::fprintf(stderr, "xmltwin: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
