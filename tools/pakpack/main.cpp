// pakpack: the game's pak packer.
//
//   pakpack build <folder> <pak> [--store auto|raw|zlib] [--list <file>] [--content-times]
//       packs every file below folder, named by its path relative to it with
//       "/" separators. auto (the default) stores already-compressed pictures
//       and sounds raw and compresses the rest when that saves bytes.
//       --list packs only the relative paths named in file, one a line.
//       --content-times stamps each entry with a time made from its bytes
//       instead of the file's time, so the same data always makes the same
//       pak, and a changed file still gets a new time (the sound cache
//       compares times).
//   pakpack list <pak>
//   pakpack extract <pak> <folder>
//       writes every entry below folder; names that would leave it are refused.

#include "ImageSize.h"

#include "KovaAppFramework/platform/FileTable.h"
#include "KovaAppFramework/platform/FileTablePak.h"
#include "KovaAppFramework/platform/PakWriter.h"
#include "OruLib/FileUtil.h"
#include "OruLib/PFile.h"
#include "OruLib/TextUtil.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using Kova::KovaFileTable;
using Kova::KovaFileTableInfo;
using Kova::PakWriter;

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: pakpack build <folder> <pak> [--store auto|raw|zlib] [--list FILE] [--content-times]\n"
                         "       pakpack list <pak>\n"
                         "       pakpack extract <pak> <folder>\n");
    return 2;
}

// Formats that gain nothing from another round of deflate.
bool IsPrecompressed(const std::string& name)
{
    static const std::set<std::string> kExtensions = {".png", ".jpg", ".jpeg", ".gif", ".ogg"};
    return kExtensions.count(Kova::ToLowerText(Kova::PathExtension(name))) > 0;
}

PakWriter::Storage ChooseStorage(const std::string& store, const std::string& name)
{
    if (store == "raw")
        return PakWriter::Storage::Raw;
    if (store == "zlib")
        return PakWriter::Storage::Compressed;
    return IsPrecompressed(name) ? PakWriter::Storage::Raw : PakWriter::Storage::Smaller;
}

// Names read from or written to disk must stay below their folder.
bool IsSafeName(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return false;
    for (const fs::path& part : fs::path(Kova::FixSlashesCopy(name, true)))
        if (part == "..")
            return false;
    return true;
}

struct BuildOptions {
    std::string mStore = "auto";
    std::string mList;
    bool mContentTimes = false;
};

// A positive time (seconds since 1970, within 2023..2026) that changes with the bytes.
int32_t ContentTime(const std::vector<uint8_t>& bytes)
{
    uint32_t h = 2166136261u;
    for (uint8_t b : bytes)
        h = (h ^ b) * 16777619u;
    return int32_t(1672531200u + h % 94608000u);
}

// The relative names to pack: the list file's lines, or every file below folder.
[[nodiscard]] bool CollectNames(const std::string& folder, const std::string& list, std::vector<std::string>& names)
{
    if (!list.empty()) {
        std::vector<uint8_t> bytes;
        int64_t size = 0;
        if (!Kova::ReadFileRange(list, bytes, 0, 0, size)) {
            std::fprintf(stderr, "pakpack: cannot read list %s\n", list.c_str());
            return false;
        }
        std::string line;
        for (uint8_t c : bytes) {
            if (c != '\n' && c != '\r')
                line += char(c);
            else if (!line.empty())
                names.push_back(std::exchange(line, std::string()));
        }
        if (!line.empty())
            names.push_back(line);
        return true;
    }
    std::error_code error;
    fs::recursive_directory_iterator walk(folder, error);
    if (error) {
        std::fprintf(stderr, "pakpack: cannot read folder %s: %s\n", folder.c_str(), error.message().c_str());
        return false;
    }
    for (const fs::directory_entry& entry : walk)
        if (entry.is_regular_file())
            names.push_back(entry.path().lexically_relative(folder).generic_string());
    return true;
}

int Build(const std::string& folder, const std::string& pakPath, const BuildOptions& options)
{
    const std::string& store = options.mStore;
    if (store != "auto" && store != "raw" && store != "zlib")
        return Usage();
    std::vector<std::string> names;
    if (!CollectNames(folder, options.mList, names))
        return 1;
    PakWriter writer;
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        std::vector<uint8_t> bytes;
        int64_t size = 0;
        if (!IsSafeName(name) || !Kova::ReadFileRange(path, bytes, 0, 0, size)) {
            std::fprintf(stderr, "pakpack: cannot read %s\n", path.c_str());
            return 1;
        }
        int width = 0, height = 0;
        if (!PakPack::ReadImageSize(name, bytes, width, height))
            width = height = 0;
        const int32_t time = options.mContentTimes ? ContentTime(bytes) : Kova::GetFileTime(path);
        writer.AddFile(name, bytes, time, ChooseStorage(store, name), width, height);
    }
    std::string reason;
    if (!writer.Write(pakPath, reason)) {
        std::fprintf(stderr, "pakpack: %s\n", reason.c_str());
        return 1;
    }
    std::printf("pakpack: %zu files packed into %s\n", writer.GetTable().mEntries.size(), pakPath.c_str());
    return 0;
}

[[nodiscard]] bool LoadTable(const std::string& pakPath, KovaFileTable& table)
{
    if (Kova::LoadFileTable(table, pakPath, 0))
        return true;
    std::fprintf(stderr, "pakpack: %s is not a readable pak\n", pakPath.c_str());
    return false;
}

int List(const std::string& pakPath)
{
    KovaFileTable table;
    if (!LoadTable(pakPath, table))
        return 1;
    for (const auto& [name, info] : table.mEntries) {
        std::printf("%-4s %10d %10d %11d", info.mUnpackedSize ? "zlib" : "raw", info.mStoredSize,
                    info.mUnpackedSize ? info.mUnpackedSize : info.mStoredSize, info.mFileTime);
        if (info.mWidth || info.mHeight)
            std::printf(" %5dx%-5d", info.mWidth, info.mHeight);
        else
            std::printf(" %11s", "");
        std::printf(" %s%s\n", name.c_str(), info.mInPak ? "" : " (not in pak)");
    }
    return 0;
}

[[nodiscard]] bool ReadEntry(Kova::KovaFileTablePak& pak, const std::string& name, std::vector<uint8_t>& bytes)
{
    std::unique_ptr<PFILE> file(pak.Open(name, "rb", true));
    if (!file)
        return false;
    bytes.resize(size_t(std::max(file->GetSize(), 0)));
    return file->Read(bytes.data(), 1, int(bytes.size())) == int(bytes.size());
}

int Extract(const std::string& pakPath, const std::string& folder)
{
    KovaFileTable table;
    if (!LoadTable(pakPath, table))
        return 1;
    Kova::KovaFileTablePak pak(&table, table.mTableSize, pakPath);
    int failures = 0;
    for (const auto& [name, info] : table.mEntries) {
        std::vector<uint8_t> bytes;
        if (!info.mInPak)
            continue;
        if (!IsSafeName(name)) {
            std::fprintf(stderr, "pakpack: refused entry name %s\n", name.c_str());
            ++failures;
        } else if (!ReadEntry(pak, name, bytes)) {
            std::fprintf(stderr, "pakpack: damaged entry %s\n", name.c_str());
            ++failures;
        } else if (!Kova::WriteFileBytes(folder + "/" + name, bytes.data(), int64_t(bytes.size()))) {
            std::fprintf(stderr, "pakpack: cannot write %s/%s\n", folder.c_str(), name.c_str());
            ++failures;
        } else if (!Kova::SetFileTime(folder + "/" + name, info.mFileTime)) {
            std::fprintf(stderr, "pakpack: cannot set the time of %s/%s\n", folder.c_str(), name.c_str());
        }
    }
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 3 && args[0] == "build") {
        BuildOptions options;
        for (size_t i = 3; i < args.size(); ++i) {
            if (args[i] == "--content-times")
                options.mContentTimes = true;
            else if (args[i] == "--store" && i + 1 < args.size())
                options.mStore = args[++i];
            else if (args[i] == "--list" && i + 1 < args.size())
                options.mList = args[++i];
            else
                return Usage();
        }
        return Build(args[1], args[2], options);
    }
    if (args.size() == 2 && args[0] == "list")
        return List(args[1]);
    if (args.size() == 3 && args[0] == "extract")
        return Extract(args[1], args[2]);
    return Usage();
}
