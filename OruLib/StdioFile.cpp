#include "OruLib/StdioFile.h"

#include "OruLib/FileUtil.h"

#include <algorithm>
#include <cstring>

namespace Kova {

StdioFile::StdioFile(FILE* file, bool owns) : mFile(file), mOwnsFile(owns) {}

StdioFile::~StdioFile()
{
    StdioFile::Close();
}

StdioFile* StdioFile::Open(const std::string& path, const char* mode)
{
    // A file opened to be read must be a regular file: a FIFO in its place
    // would block the open, a device could be read without end.
    const bool reading = mode != nullptr && std::strpbrk(mode, "wa+") == nullptr;
    FILE* file = reading ? OpenRegularStream(path, mode) : std::fopen(path.c_str(), mode);
    if (file == nullptr)
        return nullptr;
    return new StdioFile(file, true);
}

int StdioFile::Seek(int offset, int whence)
{
    return mFile ? std::fseek(mFile, offset, whence) : -1;
}

int StdioFile::Tell()
{
    return mFile ? static_cast<int>(std::ftell(mFile)) : -1;
}

int StdioFile::Read(void* buffer, int elementSize, int count)
{
    if (mFile == nullptr || elementSize <= 0 || count <= 0)
        return 0;
    return static_cast<int>(std::fread(buffer, size_t(elementSize), size_t(count), mFile));
}

int StdioFile::NextChar()
{
    // The file owns its stream and is read by one thread at a time, so the
    // stream's lock is not needed for every character.
    return mFile ? getc_unlocked(mFile) : -1;
}

// A whole disk file and a binary window hand out their raw bytes.
int StdioFile::ReadChars(uint8_t* buffer, int count)
{
    return Read(buffer, 1, count);
}

int StdioFile::UngetChar(int ch)
{
    return mFile ? std::ungetc(ch, mFile) : -1;
}

char* StdioFile::GetLine(char* buffer, int bufferSize)
{
    if (mFile == nullptr || bufferSize < 1)
        return nullptr;
    return std::fgets(buffer, bufferSize, mFile);
}

bool StdioFile::IsEof()
{
    return mFile == nullptr || std::feof(mFile) != 0;
}

int StdioFile::Close()
{
    if (mFile == nullptr)
        return -1;
    FILE* file = mFile;
    mFile = nullptr;
    return mOwnsFile ? std::fclose(file) : 0;
}

StdioFilePiece::StdioFilePiece(FILE* file, int start, int length)
    : StdioFile(file, true), mLength(length), mStart(start)
{
}

StdioFilePiece::~StdioFilePiece() = default;

StdioFilePiece* StdioFilePiece::Open(FILE* file, int start, int length, const char* mode)
{
    if (file == nullptr)
        return nullptr;
    if (start < 0 || length < 0) {
        std::fclose(file);
        return nullptr;
    }
    if (IsBinaryMode(mode))
        return new StdioFilePiece(file, start, length);
    return new StdioFilePieceAscii(file, start, length);
}

StdioFilePiece* StdioFilePiece::Open(const std::string& path, int start, int length, const char* mode)
{
    return Open(OpenRegularStream(path, "rb"), start, length, mode);
}

int StdioFilePiece::Seek(int offset, int whence)
{
    if (mFile == nullptr)
        return -1;
    int64_t target;
    if (whence == SEEK_SET)
        target = offset;
    else if (whence == SEEK_CUR)
        target = int64_t(Tell()) + offset;
    else if (whence == SEEK_END)
        target = int64_t(mLength) + offset;
    else
        return -1;
    mRelPos = static_cast<int>(std::clamp<int64_t>(target, 0, mLength));
    mNext = mEnd = nullptr;
    return 0;
}

int StdioFilePiece::Tell()
{
    return mFile ? mRelPos - static_cast<int>(mEnd - mNext) : -1;
}

int StdioFilePiece::ReadAt(int pos, uint8_t* buffer, int n)
{
    // Short when the file is shorter than its window, or cannot be read.
    return static_cast<int>(ReadAtOffset(fileno(mFile), buffer, n, int64_t(mStart) + pos));
}

// What is read ahead is handed out first, the rest read straight into the
// caller's buffer.
int StdioFilePiece::Read(void* buffer, int elementSize, int count)
{
    if (mFile == nullptr || elementSize <= 0 || count <= 0)
        return 0;
    const int64_t remaining = int64_t(mLength) - Tell();
    if (remaining < int64_t(elementSize) * count)
        count = static_cast<int>(remaining / elementSize);
    if (count <= 0)
        return 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    const int want = elementSize * count;
    int got = std::min(want, static_cast<int>(mEnd - mNext));
    if (got > 0)
        std::memcpy(out, mNext, size_t(got));
    mNext += got;
    if (got < want) {
        mNext = mEnd = nullptr;
        const int direct = ReadAt(mRelPos, out + got, want - got);
        mRelPos += direct; // a short read may end inside an element
        got += direct;
    }
    return got / elementSize;
}

bool StdioFilePiece::FillReadAhead()
{
    if (mFile == nullptr || mRelPos >= mLength)
        return false;
    if (!mReadAhead)
        mReadAhead = std::make_unique_for_overwrite<uint8_t[]>(kReadAhead);
    const int got = ReadAt(mRelPos, mReadAhead.get(), std::min(kReadAhead, mLength - mRelPos));
    if (got <= 0)
        return false;
    mRelPos += got;
    mNext = mReadAhead.get();
    mEnd = mNext + got;
    return true;
}

// Called with nothing read ahead, or a carriage return next, which a binary
// window hands out like any byte.
int StdioFilePiece::NextChar()
{
    if (mNext == mEnd && !FillReadAhead())
        return -1;
    return *mNext++;
}

int StdioFilePiece::UngetChar(int ch)
{
    if (mFile == nullptr)
        return -1;
    if (mNext != nullptr && mNext != mReadAhead.get())
        --mNext;
    else if (Tell() > 0)
        Seek(-1, SEEK_CUR);
    return ch;
}

char* StdioFilePiece::GetLine(char* buffer, int bufferSize)
{
    return ReadLineByChars(*this, buffer, bufferSize);
}

bool StdioFilePiece::IsEof()
{
    return mFile == nullptr || Tell() >= mLength;
}

int StdioFilePiece::Close()
{
    mNext = mEnd = nullptr;
    return StdioFile::Close();
}

int StdioFilePiece::GetSize()
{
    return mLength;
}

StdioFilePieceAscii::StdioFilePieceAscii(FILE* file, int start, int length) : StdioFilePiece(file, start, length) {}

StdioFilePieceAscii::~StdioFilePieceAscii() = default;

int StdioFilePieceAscii::NextChar()
{
    for (;;) {
        if (mNext == mEnd && !FillReadAhead())
            return -1;
        const int ch = *mNext++;
        if (ch != '\r')
            return ch;
    }
}

int StdioFilePieceAscii::ReadChars(uint8_t* buffer, int count)
{
    return ReadCharsDroppingReturns(*this, buffer, count);
}

} // namespace Kova
