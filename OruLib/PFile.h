#pragma once
// The one file interface every reader of data goes through. A caller cannot
// tell whether the bytes come from a loose file, a window inside the pak, or
// a block inflated from a compressed pak entry.

#include <cstdint>
#include <string>

namespace Kova {
class MemFile;
}

// A readable file. Positions and sizes are 32-bit: data files are small.
class PFILE {
public:
    virtual ~PFILE();

    // Moves the position; whence 0 from the start, 1 from the current
    // position, 2 from the end (SEEK_SET, SEEK_CUR, SEEK_END).
    virtual int Seek(int offset, int whence) = 0;
    // The current position.
    virtual int Tell() = 0;
    // Reads up to count elements of elementSize bytes; returns the number of
    // whole elements read. Raw bytes in every mode.
    virtual int Read(void* buffer, int elementSize, int count) = 0;
    // The next byte as 0..255, or -1 at the end. Text-mode files skip
    // carriage returns (13). A byte the file has read ahead is taken here
    // without a call: readers of text take a character at a time.
    int GetChar()
    {
        if (mNext != mEnd && *mNext != '\r')
            return *mNext++;
        return NextChar();
    }
    // Reads up to count bytes exactly as that many GetChar calls would hand
    // them out (text-mode files skip carriage returns); the number read,
    // short only at the end. Readers of text take blocks this way.
    virtual int ReadChars(uint8_t* buffer, int count);
    // Steps back one byte and returns ch.
    virtual int UngetChar(int ch) = 0;
    // Reads one line including its line feed into buffer (at most
    // bufferSize - 1 bytes, always zero-terminated). Null when nothing at all
    // was left to read. Text-mode files skip carriage returns.
    virtual char* GetLine(char* buffer, int bufferSize) = 0;
    // True once the position is at or past the end.
    virtual bool IsEof() = 0;
    // Releases the underlying stream or block: 0 on success, -1 when the file
    // was already closed.
    virtual int Close() = 0;
    // The file itself when it is a memory file, so a reader can take the
    // block without a copy; null otherwise.
    virtual Kova::MemFile* AsMemFile();
    // The size in bytes; the position is left where it was.
    virtual int GetSize();

protected:
    // GetChar when nothing is read ahead or the next byte read ahead is a
    // carriage return, which text-mode files skip.
    virtual int NextChar() = 0;

    // The bytes read ahead and not yet handed out, [mNext, mEnd); both null
    // in a file that reads nothing ahead. A file moves them whenever its
    // position changes by other means.
    const uint8_t* mNext = nullptr;
    const uint8_t* mEnd = nullptr;
};

// The file source that PFileOpen consults first: the pak table installs one.
class PakInterface {
public:
    virtual ~PakInterface();

    // Opens a file from the pak, or from the disk when the pak does not hold
    // it (unless noFallback). Null when it cannot be opened.
    virtual PFILE* Open(const std::string& path, const char* mode, bool noFallback) = 0;
    // The file's modification time in seconds, never 0 for an existing file;
    // 0 when the file exists neither in the pak nor on the disk.
    virtual int GetFileTime(const std::string& path) = 0;
    // Where the stored bytes of a pak entry lie: the pak file's path, the
    // absolute offset and the stored size. False (outputs untouched) for a
    // name the pak does not hold.
    virtual bool FindInPak(const std::string& path, std::string& pakPath, int& offset, int& size) = 0;
};

namespace Kova {

// The installed pak source; null while no pak with data is open.
extern PakInterface* gPakInterface;

// Opens a file for reading through the pak (when one is installed) or from
// the disk. A mode containing b or B gives a binary file; any other read
// mode a text file whose GetChar and GetLine drop carriage returns (pak
// entries; disk files get the standard library's own treatment of the mode).
// Null when the file cannot be opened.
PFILE* PFileOpen(const std::string& path, const char* mode);

// Closes and deletes a file that PFileOpen returned; the result of the close
// (-1 for a null file).
int PFileClose(PFILE* file);

// True when the mode string asks for a binary file (contains b or B).
bool IsBinaryMode(const char* mode);

// ReadChars of a text-mode file whose Read gives the raw bytes: reads them
// in blocks and drops the carriage returns.
int ReadCharsDroppingReturns(PFILE& file, uint8_t* buffer, int count);

// GetLine built on the file's own GetChar, so a text-mode file's line drops
// carriage returns exactly as its characters do.
char* ReadLineByChars(PFILE& file, char* buffer, int bufferSize);

} // namespace Kova
