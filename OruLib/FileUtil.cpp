#include "OruLib/FileUtil.h"
#include "OruLib/FileTemps.h"

#include "OruLib/Buffer.h"
#include "OruLib/DataSync.h"
#include "OruLib/MemFile.h"
#include "OruLib/PFile.h"
#include "OruLib/TextUtil.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utime.h>

extern char** environ;

namespace Kova {

namespace {

const char* const kSeparators = "/\\";

bool IsSeparator(char ch)
{
    return ch == '/' || ch == '\\';
}

// Index of the last separator, or npos.
size_t LastSeparator(const std::string& path)
{
    return path.find_last_of(kSeparators);
}

// Index of the last "." that follows the last separator, or npos.
size_t ExtensionDot(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t sep = LastSeparator(path);
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
        return std::string::npos;
    return dot;
}

std::string& UserDataFolder()
{
    static std::string folder;
    return folder;
}

std::string& CacheFolder()
{
    static std::string folder;
    return folder;
}

std::string& TempFolder()
{
    static std::string folder = "temp/";
    return folder;
}

} // namespace

// --- Well-known folders ---------------------------------------------------

const std::string& GetUserDataFolder()
{
    return UserDataFolder();
}

void SetUserDataFolder(const std::string& path)
{
    UserDataFolder() = PathWithSlash(path, false);
}

const std::string& GetCacheFolder()
{
    if (CacheFolder().empty())
        CacheFolder() = UserDataFolder() + "cached/";
    return CacheFolder();
}

void SetCacheFolder(const std::string& path)
{
    CacheFolder() = PathWithSlash(path, false);
}

std::string GetTempFolder()
{
    return TempFolder();
}

void SetTempFolder(const std::string& path)
{
    TempFolder() = PathWithSlash(path, false);
}

std::string GetCurrentFolder()
{
    char buffer[1024];
    if (getcwd(buffer, sizeof buffer) == nullptr)
        return std::string();
    return buffer;
}

bool ChangeFolder(const std::string& path)
{
    return chdir(path.c_str()) == 0;
}

// --- Paths -----------------------------------------------------------------

std::string PathWithSlash(const std::string& path, bool backslash)
{
    if (path.empty() || IsSeparator(path.back()))
        return path;
    return path + (backslash ? '\\' : '/');
}

void PathSetSlash(std::string& path, bool backslash)
{
    if (path.empty())
        return;
    if (IsSeparator(path.back()))
        path.pop_back();
    path += backslash ? '\\' : '/';
}

std::string PathWithoutSlash(const std::string& path)
{
    std::string copy = path;
    PathStripSlash(copy);
    return copy;
}

void PathStripSlash(std::string& path)
{
    if (!path.empty() && IsSeparator(path.back()))
        path.pop_back();
}

void FixSlashes(std::string& path, bool forward)
{
    const char from = forward ? '\\' : '/';
    const char to = forward ? '/' : '\\';
    for (char& ch : path)
        if (ch == from)
            ch = to;
}

std::string FixSlashesCopy(const std::string& path, bool forward)
{
    std::string copy = path;
    FixSlashes(copy, forward);
    return copy;
}

std::string PathFileName(const std::string& path, bool stripExtension)
{
    const size_t sep = LastSeparator(path);
    const size_t start = sep == std::string::npos ? 0 : sep + 1;
    const size_t dot = stripExtension ? ExtensionDot(path) : std::string::npos;
    return path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
}

std::string PathFolder(const std::string& path, bool keepSlash)
{
    const size_t sep = LastSeparator(path);
    if (sep == std::string::npos)
        return std::string();
    return path.substr(0, keepSlash ? sep + 1 : sep);
}

std::string PathExtension(const std::string& path)
{
    const size_t dot = ExtensionDot(path);
    return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string PathWithoutExtension(const std::string& path)
{
    return path.substr(0, ExtensionDot(path));
}

void PathSplit(const std::string& path, std::string& folder, std::string& name, std::string& extension,
               bool lowerExtension)
{
    folder = PathFolder(path, true);
    name = PathFileName(path, true);
    extension = PathExtension(path);
    if (lowerExtension)
        extension = ToLowerText(extension);
}

namespace {

// One ".." step of PathResolve on a base that ends with a separator: drops
// its last component, or adds another ".." when that component is one.
void ResolveParent(std::string& base, char sep)
{
    const size_t before = base.size() >= 2 ? base.find_last_of(kSeparators, base.size() - 2) : std::string::npos;
    const size_t start = before == std::string::npos ? 0 : before + 1;
    if (base.compare(start, base.size() - 1 - start, "..") == 0)
        base += std::string("..") + sep;
    else
        base.erase(start);
}

} // namespace

std::string PathResolve(const std::string& relativePath, const std::string& baseFolder)
{
    if (relativePath.find("..") == std::string::npos) {
        if (baseFolder.empty())
            return relativePath;
        std::string base = baseFolder;
        PathSetSlash(base, false);
        return base + relativePath;
    }
    const bool anyBackslash = relativePath.find('\\') != std::string::npos ||
                              baseFolder.find('\\') != std::string::npos;
    const char sep = anyBackslash ? '\\' : '/';
    std::string base = baseFolder;
    std::string drive;
    if (base.size() >= 2 && base[1] == ':') {
        drive = base.substr(0, 2);
        base.erase(0, 2);
    }
    if (!base.empty() && !IsSeparator(base.back()))
        base += sep;
    std::string rest = relativePath;
    while (!base.empty()) {
        const size_t cut = rest.find_first_of(kSeparators);
        if (cut == std::string::npos)
            break;
        const std::string component = rest.substr(0, cut);
        rest.erase(0, cut + 1);
        if (component == "..") {
            ResolveParent(base, sep);
        } else if (component == ".") {
            continue;
        } else {
            // An empty component means the rest was rooted: only the root stays.
            base = component.empty() ? std::string(1, sep) : base + component + sep;
            break;
        }
    }
    return FixSlashesCopy(drive + base + rest, sep == '/');
}

std::string PathAbsolute(const std::string& path)
{
    return PathResolve(path, GetCurrentFolder());
}

bool IsFileSystemRoot(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return false;
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
    if (resolved)
        return std::strcmp(resolved.get(), "/") == 0;
    // Not there: its components tell.
    int depth = 0;
    size_t start = 1;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string component = path.substr(start, end - start);
        if (component == "..")
            depth = std::max(depth - 1, 0);
        else if (!component.empty() && component != ".")
            ++depth;
        start = end + 1;
    }
    return depth == 0;
}

// --- Files -----------------------------------------------------------------

int OpenRegularFile(const std::string& path)
{
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer
    // for good. On a regular file the flag changes nothing; it is cleared anyway.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info;
    const int error = fstat(fd, &info) != 0   ? errno
                      : S_ISREG(info.st_mode) ? 0
                      : S_ISDIR(info.st_mode) ? EISDIR
                                              : ENXIO;
    if (error != 0) {
        close(fd);
        errno = error;
        return -1;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

FILE* OpenRegularStream(const std::string& path, const char* mode)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return nullptr;
    FILE* file = fdopen(fd, mode);
    if (file == nullptr) {
        const int error = errno;
        close(fd);
        errno = error;
    }
    return file;
}

namespace {

// Reads the whole of an open file into a new[] block; null with size 0 for
// an empty file, and false when the bytes cannot all be read.
[[nodiscard]] bool ReadWholeFile(PFILE& file, std::unique_ptr<uint8_t[]>& block, int& size)
{
    file.Seek(0, SEEK_END);
    size = file.Tell();
    file.Seek(0, SEEK_SET);
    if (size < 0)
        return false;
    block.reset(size > 0 ? new uint8_t[size] : nullptr);
    return size == 0 || file.Read(block.get(), 1, size) == size;
}

} // namespace

bool ReadFileToBuffer(const std::string& path, Buffer& buffer)
{
    PFILE* file = PFileOpen(path, "rb");
    if (file == nullptr)
        return false;
    std::unique_ptr<uint8_t[]> block;
    int size = 0;
    const bool read = ReadWholeFile(*file, block, size);
    PFileClose(file);
    if (!read)
        return false;
    buffer.Reset();
    buffer.Assign(block.get(), size);
    return true;
}

bool ReadFileToSync(const std::string& path, DataSync& sync)
{
    PFILE* file = PFileOpen(path, "rb");
    if (file == nullptr)
        return false;
    std::unique_ptr<uint8_t[]> block;
    int size = 0;
    bool read = true;
    MemFile* mem = file->AsMemFile();
    if (mem != nullptr && mem->mOwnsData && mem->mSize > 0) {
        block.reset(mem->mData);
        size = mem->mSize;
        mem->mOwnsData = false;
    } else {
        read = ReadWholeFile(*file, block, size);
    }
    PFileClose(file);
    if (!read)
        return false;
    sync.InitRead(block.release(), size, true);
    return true;
}

namespace {

// Writes all bytes to a descriptor, resuming after interrupted or partial writes.
[[nodiscard]] bool WriteAll(int fd, const uint8_t* data, int64_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// Creates a fresh temporary file beside path; -1 when none can be made. The
// permissions follow the umask like a plain fopen would, or copy the file
// being replaced.
int CreateTempBeside(const std::string& path, std::string& tempPath)
{
    static std::atomic<int> counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(++counter);
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            struct stat old;
            if (stat(path.c_str(), &old) == 0)
                fchmod(fd, old.st_mode & 07777);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// Makes a completed rename durable; a failure here loses nothing already written.
void SyncFolder(const std::string& path)
{
    const std::string folder = PathFolder(path, true);
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// The process id in the name of a temporary file CreateTempBeside made for
// the file `base`: base + ".tmp" + process id + "-" + counter, both in
// decimal; 0 for any other name.
pid_t TempWriter(const std::string& name, const std::string& base)
{
    const std::string lead = base + ".tmp";
    if (name.compare(0, lead.size(), lead) != 0)
        return 0;
    const std::string rest = name.substr(lead.size());
    const size_t dash = rest.find('-');
    const auto digits = [](const std::string& text) {
        return !text.empty() && text.size() <= 9 &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (dash == std::string::npos || !digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1)))
        return 0;
    return pid_t(std::stol(rest.substr(0, dash)));
}

// A regular file named as CreateTempBeside names them for `base`, left by a
// writer that is gone: a live writer (another thread or a second copy of the
// program) keeps its own.
bool IsStaleTemp(const std::string& folder, const std::string& name, const std::string& base)
{
    const pid_t writer = TempWriter(name, base);
    if (writer <= 0 || kill(writer, 0) == 0 || errno != ESRCH)
        return false;
    struct stat info;
    return lstat((folder + name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Removes the temporaries of `path` that writers killed mid-save left behind.
void RemoveStaleTemps(const std::string& path)
{
    const std::string base = PathFileName(path);
    RemoveStaleTempsIn(PathFolder(path, true), [&](const std::string& name) { return name == base; });
}

} // namespace

int RemoveStaleTempsIn(const std::string& folder, const std::function<bool(const std::string& base)>& owns)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return 0;
    const std::string prefix = folder.empty() ? std::string() : PathWithSlash(folder, false);
    std::vector<std::string> doomed;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        const size_t mark = name.rfind(".tmp");
        if (mark == std::string::npos || mark == 0)
            continue;
        const std::string base = name.substr(0, mark);
        if (owns(base) && IsStaleTemp(prefix, name, base))
            doomed.push_back(prefix + name);
    }
    closedir(dir);
    int removed = 0;
    for (const std::string& temp : doomed)
        removed += unlink(temp.c_str()) == 0 ? 1 : 0;
    return removed;
}

namespace {

// The file a write of path replaces: path itself, or the file its link
// leads to, so that the rename lands on that file and the link stays. False
// (errno set) for a link that leads nowhere (dangling, a loop): nothing may
// take its place.
[[nodiscard]] bool WriteTarget(const std::string& path, std::string& target)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        target = path;
        return true;
    }
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
    if (!resolved)
        return false;
    target = resolved.get();
    return true;
}

} // namespace

bool WriteFileBytes(const std::string& linkOrPath, const void* data, int64_t size)
{
    if (size < 0 || (size > 0 && data == nullptr))
        return false;
    CreateFolders(PathFolder(linkOrPath, false));
    (void)FileWriteHook(linkOrPath);
    std::string path;
    if (!WriteTarget(linkOrPath, path))
        return false;
    std::string tempPath;
    const int fd = CreateTempBeside(path, tempPath);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, static_cast<const uint8_t*>(data), size);
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(tempPath.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(tempPath.c_str());
        return false;
    }
    SyncFolder(path);
    RemoveStaleTemps(path);
    return true;
}

bool WriteBufferToFile(const std::string& path, const Buffer& buffer)
{
    return WriteFileBytes(path, buffer.GetDataStart(), buffer.ByteSize());
}

int64_t ReadAtOffset(int descriptor, void* buffer, int64_t size, int64_t offset)
{
    uint8_t* out = static_cast<uint8_t*>(buffer);
    int64_t done = 0;
    while (done < size) {
        const ssize_t got = pread(descriptor, out + done, size_t(size - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

bool CreateFolders(const std::string& path)
{
    // Both separators are accepted; the file system knows only "/".
    std::string folder = FixSlashesCopy(path, true);
    PathStripSlash(folder);
    for (size_t sep = folder.find('/', 1); sep != std::string::npos; sep = folder.find('/', sep + 1))
        mkdir(folder.substr(0, sep).c_str(), 0777);
    return mkdir(folder.c_str(), 0777) == 0;
}

bool RemoveFile(const std::string& path)
{
    return unlink(path.c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to)
{
    if (rename(from.c_str(), to.c_str()) != 0)
        return false;
    SyncFolder(to);
    return true;
}

bool FileExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 || lstat(path.c_str(), &info) == 0;
}

uint32_t FileSize(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return 0;
    return static_cast<uint32_t>(info.st_size);
}

int32_t GetFileTime(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0 && lstat(path.c_str(), &info) != 0)
        return 0;
    const int32_t time = static_cast<int32_t>(info.st_mtime);
    return time == 0 ? 1 : time;
}

bool SetFileTime(const std::string& path, int32_t time)
{
    struct utimbuf times;
    times.actime = time;
    times.modtime = time;
    return utime(path.c_str(), &times) == 0;
}

namespace {

// Calls visit(name, info) for every entry of a folder but "." and "..",
// examined without following links; false when the folder cannot be opened.
template <class Visit> bool ForEachEntry(const std::string& folder, Visit visit)
{
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return false;
    const std::string prefix = PathWithSlash(folder, false);
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat info;
        if (name == "." || name == ".." || lstat((prefix + name).c_str(), &info) != 0)
            continue;
        visit(prefix, name, info);
    }
    closedir(dir);
    return true;
}

} // namespace

void ListFolder(const std::string& path, std::vector<std::string>& names, bool withFolders)
{
    ForEachEntry(path, [&](const std::string& prefix, const std::string& name, struct stat& info) {
        // A link is listed as what it points at.
        if (S_ISLNK(info.st_mode) && stat((prefix + name).c_str(), &info) != 0)
            return;
        if (!S_ISDIR(info.st_mode))
            names.push_back(name);
        else if (withFolders)
            names.push_back(name + "/");
    });
}

void ListFolderNames(const std::string& path, std::vector<std::string>& names)
{
    ForEachEntry(path, [&](const std::string&, const std::string& name, const struct stat&) { names.push_back(name); });
}

bool DeleteFolderFiles(const std::string& path)
{
    // Links are deleted, never followed: a link to a folder elsewhere must
    // not empty that folder.
    return ForEachEntry(path, [](const std::string& prefix, const std::string& name, const struct stat& info) {
        if (S_ISDIR(info.st_mode))
            DeleteFolderFiles(prefix + name);
        else
            unlink((prefix + name).c_str());
    });
}

// --- Hand-offs to the system --------------------------------------------------

bool OpenWithSystem(const std::string& path)
{
    // A path that starts with "-" would be read as an option of the opener.
    const std::string argument = (!path.empty() && path[0] == '-') ? "./" + path : path;
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(argument.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    // The opener may run on for a while; reap it without making the caller wait.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool MakeMailLink(const std::string&, const std::string&)
{
    return false;
}

bool LaunchBrowser(const std::string&)
{
    return false;
}

bool FileWriteHook(const std::string&)
{
    return false;
}

bool FolderCreatedHook(const std::string&)
{
    return false;
}

} // namespace Kova
