#pragma once
// Files over standard-library streams: a whole disk file, or a window of the
// pak file holding one raw entry.

#include "OruLib/PFile.h"

#include <cstdio>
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
    int GetChar() override;
    int ReadChars(uint8_t* buffer, int count) override;
    int UngetChar(int ch) override;
    char* GetLine(char* buffer, int bufferSize) override;
    bool IsEof() override;
    int Close() override;

protected:
    FILE* mFile = nullptr;
    bool mOwnsFile = false;
};

// A window [start, start + length) of a stream; every position it reports is
// relative to the window's start. It always owns its stream.
class StdioFilePiece : public StdioFile {
public:
    StdioFilePiece(FILE* file, int start, int length);
    ~StdioFilePiece() override;

    // Positions the stream at start and wraps it: a StdioFilePiece for a
    // binary mode, else a StdioFilePieceAscii. Null (the stream closed) when
    // the window is invalid or the stream cannot be positioned.
    static StdioFilePiece* Open(FILE* file, int start, int length, const char* mode);
    // The same over a path opened with "rb"; null when it cannot be opened.
    static StdioFilePiece* Open(const std::string& path, int start, int length, const char* mode);

    int Seek(int offset, int whence) override;
    int Tell() override;
    int Read(void* buffer, int elementSize, int count) override;
    int GetChar() override;
    int UngetChar(int ch) override;
    char* GetLine(char* buffer, int bufferSize) override;
    bool IsEof() override;

protected:
    int mLength = 0; // window length in bytes
    int mStart = 0;  // absolute offset of the window in the stream
    // The relative position, kept here rather than asked of the stream on
    // every character.
    int mRelPos = 0;
};

// The text-mode window: character and line reads skip carriage returns.
class StdioFilePieceAscii : public StdioFilePiece {
public:
    StdioFilePieceAscii(FILE* file, int start, int length);
    ~StdioFilePieceAscii() override;

    int GetChar() override;
    int ReadChars(uint8_t* buffer, int count) override;
};

} // namespace Kova
