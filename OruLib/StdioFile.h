#pragma once
// Files over standard-library streams: a whole disk file, or a window of the
// pak file holding one raw entry.

#include "OruLib/PFile.h"

#include <cstdio>
#include <memory>
#include <string>

namespace Kova {

// A whole file on disk through a standard-library stream.
class StdioFile : public PFILE {
public:
    // Wraps an open stream; with owns, Close and the destructor close it.
    StdioFile(FILE* file, bool owns);
    ~StdioFile() override;

    // fopen with the mode unchanged; null when that fails.
    static StdioFile* Open(const std::string& path, const char* mode);

    int Seek(int offset, int whence) override;
    int Tell() override;
    int Read(void* buffer, int elementSize, int count) override;
    int ReadChars(uint8_t* buffer, int count) override;
    int UngetChar(int ch) override;
    char* GetLine(char* buffer, int bufferSize) override;
    bool IsEof() override;
    int Close() override;

protected:
    int NextChar() override;

    FILE* mFile = nullptr;
    bool mOwnsFile = false;
};

// A window [start, start + length) of a stream; every position it reports is
// relative to the window's start. It always owns its stream. The window
// reads the stream's file at absolute offsets (never through the stream's
// own position or buffer): a whole read goes straight into the caller's
// buffer, and characters come from a read-ahead block of its own.
class StdioFilePiece : public StdioFile {
public:
    StdioFilePiece(FILE* file, int start, int length);
    ~StdioFilePiece() override;

    // Wraps the stream: a StdioFilePiece for a binary mode, else a
    // StdioFilePieceAscii. Null (the stream closed) when the window is invalid.
    static StdioFilePiece* Open(FILE* file, int start, int length, const char* mode);
    // The same over a path opened with "rb"; null when it cannot be opened.
    static StdioFilePiece* Open(const std::string& path, int start, int length, const char* mode);

    int Seek(int offset, int whence) override;
    int Tell() override;
    int Read(void* buffer, int elementSize, int count) override;
    int UngetChar(int ch) override;
    char* GetLine(char* buffer, int bufferSize) override;
    bool IsEof() override;
    int Close() override;
    int GetSize() override;

    // Bytes read ahead at a time for character reads.
    static constexpr int kReadAhead = 16384;

protected:
    int NextChar() override;
    // Refills the read-ahead from mRelPos; false at the end or on a read error.
    bool FillReadAhead();
    // Reads up to n bytes of the window from relative position pos; the
    // count read, short only at the end of the file or on an error.
    int ReadAt(int pos, uint8_t* buffer, int n);

    int mLength = 0; // window length in bytes
    int mStart = 0;  // absolute offset of the window in the stream
    // The relative position just past the read-ahead; the file's position
    // is this less the bytes still read ahead.
    int mRelPos = 0;
    std::unique_ptr<uint8_t[]> mReadAhead; // made on the first character read
};

// The text-mode window: character and line reads skip carriage returns.
class StdioFilePieceAscii : public StdioFilePiece {
public:
    StdioFilePieceAscii(FILE* file, int start, int length);
    ~StdioFilePieceAscii() override;

    int ReadChars(uint8_t* buffer, int count) override;

protected:
    int NextChar() override;
};

} // namespace Kova
