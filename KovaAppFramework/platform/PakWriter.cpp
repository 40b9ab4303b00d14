/*
 * Packs files in memory and assembles them into one pak image. AddFile compresses at once and
 * records an entry's sizes in the table and its bytes in a map under the same name, so the two
 * must change together. Write then joins table block, stored bytes and check block, and hands the
 * whole image to a single file write.
 */
#include "KovaAppFramework/platform/PakWriter.h"

#include "KovaAppFramework/platform/PakDeflate.h"
#include "OruLib/FileUtil.h"

#include <climits>

namespace Kova {

void PakWriter::AddFile(const std::string& name, const std::vector<uint8_t>& bytes, int32_t fileTime, Storage storage,
                        int width, int height)
{
    KovaFileTableInfo info;
    info.mFileTime = fileTime;
    info.mInPak = true;
    info.mWidth = width;
    info.mHeight = height;
    std::vector<uint8_t> stored = bytes;
    if (storage != Storage::Raw && !bytes.empty()) {
        std::vector<uint8_t> packed = DeflateForFastInflate(bytes.data(), bytes.size());
        // Compressed keeps the stream even if it grew; Smaller needs a real gain, so 100 bytes
        // that pack to 100 stay raw.
        if (!packed.empty() && (storage == Storage::Compressed || packed.size() < bytes.size())) {
            info.mUnpackedSize = static_cast<int32_t>(bytes.size());
            stored = std::move(packed);
        }
    }
    info.mStoredSize = static_cast<int32_t>(stored.size());
    // Erase first so a name differing only in case takes the new spelling.
    mTable.mEntries.erase(name);
    mStored.erase(name);
    mTable.SetEntry(name, info);
    mStored[name] = std::move(stored);
}

bool PakWriter::Write(const std::string& path, std::string& error)
{
    // Summed in 64 bits so the total cannot wrap before the INT_MAX test.
    int64_t dataSize = 0;
    for (const auto& [name, bytes] : mStored) {
        if (name.size() > 0xFFFF) {
            error = "name too long: " + name.substr(0, 64) + "...";
            return false;
        }
        dataSize += int64_t(bytes.size());
    }
    if (dataSize > INT_MAX) {
        error = "the files do not fit in a pak (2 GB at most)";
        return false;
    }
    mTable.mHasPakData = true;
    std::vector<uint8_t> pak = BuildFileTableBlock(mTable, true);
    pak.reserve(pak.size() + size_t(dataSize) + 12 + 4 * mStored.size());
    std::vector<const std::vector<uint8_t>*> stored;
    // Copied before any data is appended, because the check block takes the table and the entries'
    // bytes separately.
    const std::vector<uint8_t> table = pak;
    for (const auto& [name, bytes] : mStored) { // the same order as the data offsets
        pak.insert(pak.end(), bytes.begin(), bytes.end());
        stored.push_back(&bytes);
    }
    const std::vector<uint8_t> checks = BuildPakCheckBlock(table, stored);
    pak.insert(pak.end(), checks.begin(), checks.end());
    if (!WriteFileBytes(path, pak.data(), int64_t(pak.size()))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace Kova
