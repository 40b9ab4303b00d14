#pragma once
// A file over a byte block in memory: what a compressed pak entry inflates to.

#include "OruLib/PFile.h"

#include <cstdint>

namespace Kova {

// A binary memory file. A reader that wants the whole block without a copy
// takes mData and mSize when mOwnsData is set, clears mOwnsData and closes
// the file; the block (allocated with new[]) is then the taker's to delete[].
class MemFile : public PFILE {
public:
    // A file over a block it does not own. The block is never written.
    MemFile(const void* data, int size);
    ~MemFile() override;

    // A MemFile for a binary mode, else a MemFileAscii, at position 0. With
    // owns, the file deletes the block (new[]) when it is closed.
    static MemFile* Create(uint8_t* data, int size, const char* mode, bool owns);

    int Seek(int offset, int whence) override;
    int Tell() override;
    int Read(void* buffer, int elementSize, int count) override;
    int ReadChars(uint8_t* buffer, int count) override;
    int UngetChar(int ch) override;
    char* GetLine(char* buffer, int bufferSize) override;
    bool IsEof() override;
    int Close() override;
    MemFile* AsMemFile() override;
    int GetSize() override;

    uint8_t* mData = nullptr; // the bytes; null once closed
    bool mOwnsData = false;   // Close deletes the block
    int mSize = 0;            // byte count

protected:
    // The whole block is the read-ahead: mNext is the position, mEnd the end.
    int NextChar() override;
};

// The text-mode memory file: character and line reads skip carriage returns.
class MemFileAscii : public MemFile {
public:
    MemFileAscii(const void* data, int size);
    ~MemFileAscii() override;

    int ReadChars(uint8_t* buffer, int count) override;

protected:
    int NextChar() override;
};

} // namespace Kova
