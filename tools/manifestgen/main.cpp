// manifestgen: writes the resource manifest from the resource table.
//
//   manifestgen <resource_table.tsv> <resources.xml>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Manifest.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: manifestgen <resource_table.tsv> <resources.xml>\n");
        return 2;
    }
    DataTable::ResourceTable table;
    std::string xml, error;
    int pending = 0;
    // The second step runs only if the first succeeded, and both come before the output is opened,
    // so a bad table leaves an existing manifest alone.
    if (!table.Load(argv[1], error) || !ManifestGen::BuildManifest(table, xml, pending, error)) {
        std::fprintf(stderr, "manifestgen: %s\n", error.c_str());
        return 1;
    }
    if (pending > 0)
        std::printf("manifestgen: %d pictures have no file yet and are declared \"!empty\"\n", pending);
    const std::filesystem::path out(argv[2]);
    std::error_code ec;
    // The result is not looked at here: a folder that could not be made shows up as a failed write
    // below.
    std::filesystem::create_directories(out.parent_path(), ec);
    std::ofstream file(out, std::ios::binary);
    file << xml;
    // Closing flushes the buffer, so the test after it also catches errors that appear only then.
    file.close();
    if (!file) {
        std::fprintf(stderr, "manifestgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
