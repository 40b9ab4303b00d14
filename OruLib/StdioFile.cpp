#include "OruLib/StdioFile.h"

#include <algorithm>

namespace Kova {

StdioFile::StdioFile(FILE* file, bool owns) : mFile(file), mOwnsFile(owns) {}

StdioFile::~StdioFile()
{
    StdioFile::Close();
}

StdioFile* StdioFile::Open(const std::string& path, const char* mode)
{
    FILE* file = std::fopen(path.c_str(), mode);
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

int StdioFile::GetChar()
{
    return mFile ? std::fgetc(mFile) : -1;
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
    if (start < 0 || length < 0 || std::fseek(file, start, SEEK_SET) != 0) {
        std::fclose(file);
        return nullptr;
    }
    if (IsBinaryMode(mode))
        return new StdioFilePiece(file, start, length);
    return new StdioFilePieceAscii(file, start, length);
}

StdioFilePiece* StdioFilePiece::Open(const std::string& path, int start, int length, const char* mode)
{
    return Open(std::fopen(path.c_str(), "rb"), start, length, mode);
}

int StdioFilePiece::Seek(int offset, int whence)
{
    int64_t target;
    if (whence == SEEK_SET)
        target = offset;
    else if (whence == SEEK_CUR)
        target = int64_t(mRelPos) + offset;
    else if (whence == SEEK_END)
        target = int64_t(mLength) + offset;
    else
        return -1;
    if (mFile == nullptr)
        return -1;
    const int clamped = static_cast<int>(std::clamp<int64_t>(target, 0, mLength));
    const int result = std::fseek(mFile, int64_t(mStart) + clamped, SEEK_SET);
    if (result == 0)
        mRelPos = clamped;
    return result;
}

int StdioFilePiece::Tell()
{
    return mFile ? mRelPos : -1;
}

int StdioFilePiece::Read(void* buffer, int elementSize, int count)
{
    if (mFile == nullptr || elementSize <= 0 || count <= 0)
        return 0;
    const int64_t remaining = int64_t(mLength) - mRelPos;
    if (remaining < int64_t(elementSize) * count)
        count = static_cast<int>(remaining / elementSize);
    if (count <= 0)
        return 0;
    const size_t read = std::fread(buffer, size_t(elementSize), size_t(count), mFile);
    if (read == size_t(count))
        mRelPos += elementSize * count;
    else // a short read may end inside an element: ask the stream
        mRelPos = static_cast<int>(std::ftell(mFile) - mStart);
    return static_cast<int>(read);
}

int StdioFilePiece::GetChar()
{
    if (mFile == nullptr || mRelPos >= mLength)
        return -1;
    // The window owns its stream and a file is read by one thread at a
    // time, so the stream's lock is not needed for every character.
    const int ch = getc_unlocked(mFile);
    if (ch != EOF)
        ++mRelPos;
    return ch;
}

int StdioFilePiece::UngetChar(int ch)
{
    if (mFile == nullptr)
        return -1;
    const int result = std::ungetc(ch, mFile);
    if (result != EOF)
        --mRelPos;
    return result;
}

char* StdioFilePiece::GetLine(char* buffer, int bufferSize)
{
    return ReadLineByChars(*this, buffer, bufferSize);
}

bool StdioFilePiece::IsEof()
{
    return mRelPos >= mLength;
}

StdioFilePieceAscii::StdioFilePieceAscii(FILE* file, int start, int length) : StdioFilePiece(file, start, length) {}

StdioFilePieceAscii::~StdioFilePieceAscii() = default;

int StdioFilePieceAscii::GetChar()
{
    int ch;
    do
        ch = StdioFilePiece::GetChar();
    while (ch == '\r');
    return ch;
}

int StdioFilePieceAscii::ReadChars(uint8_t* buffer, int count)
{
    return ReadCharsDroppingReturns(*this, buffer, count);
}

} // namespace Kova
