#pragma once
// Builds a pak file: the table block followed by the data area, each entry's
// bytes stored raw or as one zlib stream, laid out in the table's name order.

#include "KovaAppFramework/platform/FileTable.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Kova {

// Collects files and writes them as one pak.
class PakWriter {
public:
    // How an entry's bytes are stored.
    enum class Storage {
        Raw,        // as they are
        Compressed, // one zlib stream (empty files stay raw)
        Smaller,    // compressed when that saves bytes, else raw
    };

    // Adds or replaces the entry for name (case ignored). width and height
    // are an image's pixel size, 0 for other files.
    void AddFile(const std::string& name, const std::vector<uint8_t>& bytes, int32_t fileTime, Storage storage,
                 int width = 0, int height = 0);
    // Writes the pak to path, replacing an old file only once the new one is
    // complete; false with a reason in error when it cannot.
    [[nodiscard]] bool Write(const std::string& path, std::string& error);
    // The table as it will be written.
    const KovaFileTable& GetTable() const { return mTable; }

private:
    KovaFileTable mTable;
    std::map<std::string, std::vector<uint8_t>, NoCaseLess> mStored; // bytes as stored
};

} // namespace Kova
