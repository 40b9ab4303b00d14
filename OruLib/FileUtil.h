#pragma once
// Folders, path manipulation on byte strings, whole-file reading and writing,
// folder creation, file times and listings, and the hand-offs to the system.
// Paths accept both "/" and "\\" as separators; the platform writes "/".

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Kova {

class Buffer;
class DataSync;

// --- Well-known folders ---------------------------------------------------

// The base of the settings, trace files, demos and user-data files; ends
// with "/" unless it is empty.
const std::string& GetUserDataFolder();
// Sets the user-data folder (a "/" is added when missing).
void SetUserDataFolder(const std::string& path);
// The decoded-sound cache: the user-data folder + "cached/" unless set.
const std::string& GetCacheFolder();
void SetCacheFolder(const std::string& path);
// A folder for scratch files ("temp/" at start).
std::string GetTempFolder();
void SetTempFolder(const std::string& path);
// The process's working folder.
std::string GetCurrentFolder();
// Changes the working folder; true on success.
[[nodiscard]] bool ChangeFolder(const std::string& path);

// --- Paths -----------------------------------------------------------------

// The path ending in one separator ("\\" when backslash, else "/"); an empty
// path stays empty and a path already ending in a separator is unchanged.
std::string PathWithSlash(const std::string& path, bool backslash);
// In place: a trailing separator becomes the chosen one, else it is appended.
void PathSetSlash(std::string& path, bool backslash);
// A copy without one trailing separator.
std::string PathWithoutSlash(const std::string& path);
// Removes one trailing separator in place.
void PathStripSlash(std::string& path);
// In place: every "\\" becomes "/" (forward) or every "/" becomes "\\".
void FixSlashes(std::string& path, bool forward);
// The copy form of FixSlashes.
std::string FixSlashesCopy(const std::string& path, bool forward);
// The part after the last separator; with stripExtension, without the
// extension that follows the last separator.
std::string PathFileName(const std::string& path, bool stripExtension = false);
// The part before the last separator (with it when keepSlash); empty when
// there is no separator.
std::string PathFolder(const std::string& path, bool keepSlash);
// The extension with its dot, when the last "." follows the last separator.
std::string PathExtension(const std::string& path);
// The path without its extension.
std::string PathWithoutExtension(const std::string& path);
// Splits into folder (with its separator), name and extension (with its dot,
// lower-cased when asked).
void PathSplit(const std::string& path, std::string& folder, std::string& name, std::string& extension,
               bool lowerExtension);
// Resolves a relative path against a folder, folding only its leading "."
// and ".." components.
std::string PathResolve(const std::string& relativePath, const std::string& baseFolder);
// The path resolved against the working folder.
std::string PathAbsolute(const std::string& path);
// True when an absolute path names the root of the file system ("/", "//",
// "/.", "/tmp/..", or a link that leads there): no place for a folder of
// saves, which would sit at its top.
bool IsFileSystemRoot(const std::string& path);

// --- Files -----------------------------------------------------------------

// Opens a file for reading only when it is a regular file, without ever
// blocking: a FIFO, device, socket or folder in its place is refused (errno
// ENXIO, EISDIR for a folder) as a file that cannot be read. The check is
// made on the opened descriptor, so nothing can be swapped in between. A
// descriptor (close-on-exec) or -1.
int OpenRegularFile(const std::string& path);
// OpenRegularFile as a stream in the given read mode; null when refused.
FILE* OpenRegularStream(const std::string& path, const char* mode);
// Reads a whole file (pak or disk) into the buffer; false when it cannot be
// opened or read.
[[nodiscard]] bool ReadFileToBuffer(const std::string& path, Buffer& buffer);
// Reads a whole file (pak or disk) and hands the block to the sync for
// reading; a memory file's block is taken without a copy.
[[nodiscard]] bool ReadFileToSync(const std::string& path, DataSync& sync);
// Writes a whole file, creating its folders. The bytes go to a temporary
// file in the same folder that is flushed and then renamed over the old
// file, so a crash leaves either the old or the new file whole. False on any
// failure (the old file is then untouched). A link in the file's place
// stays: the file it leads to is written (its temporary beside it), and a
// link that leads nowhere (dangling, a loop) is not written over. After a
// successful write the temporaries of this file left by writers that died
// mid-save are removed.
[[nodiscard]] bool WriteFileBytes(const std::string& path, const void* data, int64_t size);
// WriteFileBytes with the buffer's bytes.
[[nodiscard]] bool WriteBufferToFile(const std::string& path, const Buffer& buffer);
// Reads up to size bytes from offset of an open descriptor with pread (no
// shared position, so threads may read one descriptor at once), going on
// after short reads and interruptions; the count read, short only at the
// end of the file or on an error.
int64_t ReadAtOffset(int descriptor, void* buffer, int64_t size, int64_t offset);
// Creates every folder on the path; true only when the last one was created
// by this call (an existing folder gives false).
bool CreateFolders(const std::string& path);
// Deletes a file; true on success.
[[nodiscard]] bool RemoveFile(const std::string& path);
// Renames a file over any file of the new name, and makes the rename
// durable before returning (a write that follows it never lands on the disk
// before it); true on success.
[[nodiscard]] bool RenameFile(const std::string& from, const std::string& to);
// True when the path names a file or a folder, or a link that leads nowhere
// (dangling, a loop): the name is taken, though nothing can be read there.
bool FileExists(const std::string& path);
// The size in bytes (low 32 bits); 0 when the path cannot be examined.
uint32_t FileSize(const std::string& path);
// The modification time in seconds (1 for a time of 0; a link that leads
// nowhere gives its own); 0 when the path cannot be examined.
int32_t GetFileTime(const std::string& path);
// Sets the access and modification times; true on success.
[[nodiscard]] bool SetFileTime(const std::string& path, int32_t time);
// Appends the folder's entries: files by name, subfolders (when withFolders)
// as the name followed by "/".
void ListFolder(const std::string& path, std::vector<std::string>& names, bool withFolders);
// Appends the name of every entry of the folder but "." and "..", whatever
// it is (a folder, a link that leads nowhere).
void ListFolderNames(const std::string& path, std::vector<std::string>& names);
// Deletes every file in the folder and its subfolders, keeping the folders;
// false when the folder cannot be opened.
bool DeleteFolderFiles(const std::string& path);

// --- Hand-offs to the system --------------------------------------------------

// Opens a document with the desktop's opener (xdg-open, started directly
// with the path as one argument, never through a shell); false when it
// could not be started.
bool OpenWithSystem(const std::string& path);
// No mail client is started on this platform: always false.
bool MakeMailLink(const std::string& subject, const std::string& body);
// No browser is started from here: always false, so callers take their
// fallback.
bool LaunchBrowser(const std::string& url);
// Called after a user-data file's folders exist and before it is written;
// nothing to do on this platform (false).
bool FileWriteHook(const std::string& path);
// Called after a player's profile folder is created; nothing to do (false).
bool FolderCreatedHook(const std::string& path);

} // namespace Kova
