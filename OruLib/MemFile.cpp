/*
 * Serves reads from a block in memory by moving mNext between mData and mEnd, which lets the
 * inline GetChar of PFILE take bytes without a virtual call. Create picks the class by mode; the
 * text class changes only the character reads, while Read and the positions stay raw. Close nulls
 * the pointers, after which reads deliver nothing.
 */
#include "OruLib/MemFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Kova {

MemFile::MemFile(const void* data, int size)
    // Never written through: the cast only lets an owning file share the field.
    : mData(static_cast<uint8_t*>(const_cast<void*>(data))), mSize(data != nullptr ? std::max(size, 0) : 0)
{
    mNext = mData;
    mEnd = mData + mSize;
}

MemFile::~MemFile()
{
    // After an earlier Close this does nothing, because mData is already null.
    MemFile::Close();
}

MemFile* MemFile::Create(uint8_t* data, int size, const char* mode, bool owns)
{
    MemFile* file = IsBinaryMode(mode) ? new MemFile(data, size) : new MemFileAscii(data, size);
    file->mOwnsData = owns;
    return file;
}

int MemFile::Seek(int offset, int whence)
{
    int64_t target = Tell();
    if (whence == SEEK_SET)
        target = offset;
    else if (whence == SEEK_CUR)
        target = int64_t(Tell()) + offset;
    else if (whence == SEEK_END)
        target = int64_t(mSize) + offset;
    // A target outside the block is pulled to its nearest end: offset -10 from the start lands at
    // 0, 5 past the end lands at mSize.
    if (mData != nullptr)
        mNext = mData + std::clamp<int64_t>(target, 0, mSize);
    return 0;
}

int MemFile::Tell()
{
    return static_cast<int>(mNext - mData);
}

int MemFile::Read(void* buffer, int elementSize, int count)
{
    if (elementSize <= 0 || count <= 0 || mData == nullptr)
        return 0;
    const int64_t remaining = mEnd - mNext;
    // Only whole elements are handed out. With 10 bytes left, 3 elements of 4 bytes become 10 / 4
    // = 2, and the last 2 bytes stay unread. The 64-bit product cannot overflow.
    if (remaining < int64_t(elementSize) * count)
        count = static_cast<int>(remaining / elementSize);
    const size_t bytes = size_t(elementSize) * size_t(count);
    if (bytes > 0)
        std::memcpy(buffer, mNext, bytes);
    mNext += bytes;
    return count;
}

// Only a carriage return or the end comes here: a binary file hands out the return.
int MemFile::NextChar()
{
    return mNext != mEnd ? *mNext++ : -1;
}

int MemFile::ReadChars(uint8_t* buffer, int count)
{
    return Read(buffer, 1, count);
}

int MemFile::UngetChar(int ch)
{
    if (mNext != mData)
        --mNext;
    return ch;
}

char* MemFile::GetLine(char* buffer, int bufferSize)
{
    return ReadLineByChars(*this, buffer, bufferSize);
}

bool MemFile::IsEof()
{
    return mNext == mEnd;
}

int MemFile::Close()
{
    if (mData == nullptr)
        return -1;
    if (mOwnsData)
        delete[] mData;
    mData = nullptr;
    mOwnsData = false;
    // Nothing is left to read once the block is gone.
    mSize = 0;
    mNext = mEnd = nullptr;
    return 0;
}

MemFile* MemFile::AsMemFile()
{
    return this;
}

int MemFile::GetSize()
{
    return mSize;
}

MemFileAscii::MemFileAscii(const void* data, int size) : MemFile(data, size) {}

MemFileAscii::~MemFileAscii() = default;

int MemFileAscii::NextChar()
{
    // Returns are skipped only when the next character is asked for, so IsEof is still false in
    // front of trailing returns.
    while (mNext != mEnd && *mNext == '\r')
        ++mNext;
    return mNext != mEnd ? *mNext++ : -1;
}

int MemFileAscii::ReadChars(uint8_t* buffer, int count)
{
    return ReadCharsDroppingReturns(*this, buffer, count);
}

} // namespace Kova
