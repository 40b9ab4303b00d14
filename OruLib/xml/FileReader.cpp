#include "OruLib/xml/FileReader.h"

#include "OruLib/PFile.h"

#include <algorithm>

namespace Kova {

namespace {

// Byte characters into 16-bit ones; the buffers never overlap, which lets
// the compiler widen many at once.
void WidenBytes(const unsigned char* __restrict in, uint16_t* __restrict out, int32_t n)
{
    int32_t i = 0;
    for (; i + 16 <= n; i += 16)
        for (int32_t j = 0; j < 16; ++j)
            out[i + j] = in[i + j];
    for (; i < n; ++i)
        out[i] = in[i];
}

} // namespace

FileReader::FileReader() : mFile(nullptr), mDecodeError(false), mLineNum(1), mDecoder(&FileReader::DecodeByte) {}

FileReader::~FileReader()
{
    FileReader::CloseFile();
}

void FileReader::Reset()
{
    mDecodeError = false;
    mLineNum = 1;
}

void FileReader::CloseFile()
{
    mPushBack.clear();
    mExpansions.clear();
    mAhead = mAheadEnd = nullptr;
    mByteAhead = mByteAheadEnd = nullptr;
    mPendingError = false;
    mText.Clear();
    mTextPos = 0;
    if (mFile) {
        PFileClose(mFile);
        mFile = nullptr;
    }
}

bool FileReader::OpenFile(const std::string& path)
{
    CloseFile();
    mFileName = path;
    Reset();
    mDecoder = &FileReader::DecodeByte;
    mFile = PFileOpen(path, "r");
    if (!mFile)
        return false;
    int probe[3];
    for (int& b : probe)
        b = mFile->GetChar();
    if (probe[0] == 0xEF && probe[1] == 0xBB && probe[2] == 0xBF) {
        mDecoder = &FileReader::DecodeUtf8;
        return true;
    }
    const bool le = probe[0] == 0xFF && probe[1] == 0xFE;
    const bool be = probe[0] == 0xFE && probe[1] == 0xFF;
    if (le || be) {
        // UTF-16 is read as raw units, so reopen in binary mode and skip the mark.
        PFileClose(mFile);
        mFile = PFileOpen(path, "rb");
        uint8_t mark[2];
        if (!mFile || mFile->Read(mark, 1, 2) != 2)
            return false;
        mDecoder = le ? &FileReader::DecodeUtf16LE : &FileReader::DecodeUtf16BE;
        return true;
    }
    for (int i = 2; i >= 0; --i)
        if (probe[i] >= 0)
            PushBackChar(probe[i]);
    return true;
}

void FileReader::SetText(const DualString& text)
{
    CloseFile();
    Reset();
    mFileName.clear();
    mText = text;
    if (!mText.IsWide()) {
        SetBytesAhead(mText.RawData(), static_cast<size_t>(mText.ByteCount()));
        mTextPos = mText.Length();
    }
}

void FileReader::SetBytesAhead(const char* bytes, size_t size)
{
    mByteAhead = reinterpret_cast<const uint8_t*>(bytes);
    mByteAheadEnd = mByteAhead + size;
}

int FileReader::FillAhead()
{
    if (!mPendingError) {
        if (mFile && mDecoder == &FileReader::DecodeByte) {
            ReadBytesAhead();
            if (mByteAhead != mByteAheadEnd)
                return *mByteAhead++;
            return -1; // the end
        }
        if (mFile)
            DecodeAhead();
        else
            CopyTextAhead();
        if (mAhead != mAheadEnd)
            return *mAhead++;
        if (!mPendingError)
            return -1; // the end
    }
    // The characters before the malformed sequence are read: report it.
    // Reading on continues after it, where the decoder left the file.
    mPendingError = false;
    mDecodeError = true;
    return -1;
}

void FileReader::CopyTextAhead()
{
    if (mBlock.empty())
        mBlock.resize(kBlockSize);
    const int32_t n = std::min(mText.Length() - mTextPos, static_cast<int32_t>(kBlockSize));
    uint16_t* out = mBlock.data();
    if (mText.IsWide())
        for (int32_t i = 0; i < n; ++i)
            out[i] = static_cast<uint16_t>(mText.CharAt(mTextPos + i));
    else {
        WidenBytes(reinterpret_cast<const unsigned char*>(mText.RawData()) + mTextPos, out, n);
    }
    mTextPos += n;
    mAhead = out;
    mAheadEnd = out + n;
}

// Latin-1 files need no decoding: their bytes are the characters.
void FileReader::ReadBytesAhead()
{
    if (mByteBlock.empty())
        mByteBlock.resize(kBlockSize);
    const int n = mFile->ReadChars(mByteBlock.data(), static_cast<int>(kBlockSize));
    SetBytesAhead(reinterpret_cast<const char*>(mByteBlock.data()), static_cast<size_t>(std::max(n, 0)));
}

// Stops early at the end of the file or before a malformed sequence.
void FileReader::DecodeAhead()
{
    if (mBlock.empty())
        mBlock.resize(kBlockSize);
    uint16_t* out = mBlock.data();
    uint16_t* const end = out + kBlockSize - 1; // room for a surrogate pair
    mAhead = out;
    while (out < end) {
        const int c = (this->*mDecoder)();
        if (c < 0)
            break;
        if (c <= 0xFFFF)
            *out++ = static_cast<uint16_t>(c);
        else {
            *out++ = static_cast<uint16_t>(0xD800 + ((c - 0x10000) >> 10));
            *out++ = static_cast<uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    mAheadEnd = out;
}

void FileReader::PushBackText(const DualString& text)
{
    if (!text.IsWide()) {
        PushBackText(std::string_view(text.RawData(), static_cast<size_t>(text.ByteCount())));
        return;
    }
    const int32_t n = text.Length();
    const size_t base = mPushBack.size();
    mPushBack.resize(base + static_cast<size_t>(n));
    uint16_t* out = mPushBack.data() + base + n;
    for (int32_t i = 0; i < n; ++i)
        *--out = static_cast<uint16_t>(text.CharAt(i));
}

void FileReader::PushBackText(std::string_view bytes)
{
    const size_t base = mPushBack.size();
    mPushBack.resize(base + bytes.size());
    uint16_t* out = mPushBack.data() + mPushBack.size();
    for (const char c : bytes)
        *--out = static_cast<unsigned char>(c);
}

void FileReader::PushBackUnder(std::string_view bytes)
{
    mPushBack.insert(mPushBack.begin(), bytes.size(), 0);
    uint16_t* out = mPushBack.data() + bytes.size();
    for (const char c : bytes)
        *--out = static_cast<unsigned char>(c);
    for (ExpansionMark& mark : mExpansions)
        mark.mBase += bytes.size(); // the bodies now lie above the bytes
}

void FileReader::PushBackExpansion(const DualString& text, int depth)
{
    ExpansionDepth(); // drop marks of bodies already read
    mExpansions.push_back({mPushBack.size(), depth});
    PushBackText(text);
}

int FileReader::ExpansionDepth()
{
    while (!mExpansions.empty() && mPushBack.size() <= mExpansions.back().mBase)
        mExpansions.pop_back();
    return mExpansions.empty() ? 0 : mExpansions.back().mDepth;
}

int FileReader::DecodeByte()
{
    return mFile->GetChar();
}

int FileReader::DecodeFailed()
{
    mPendingError = true;
    return -1;
}

// Sequences of up to five bytes are accepted as the data files may hold
// them; values above 0xFFFF come out as a surrogate pair (FillAhead splits
// them), like UTF-16 input. Values past 0x10FFFF (five-byte sequences and
// four-byte ones led by 0xF4..0xF7) have no 16-bit form: each reads as one
// U+FFFD, the character that stands for one that cannot be shown.
int FileReader::DecodeUtf8()
{
    uint8_t lead;
    if (mFile->Read(&lead, 1, 1) != 1)
        return -1;
    if (lead < 0x80)
        return lead;
    int more;
    if ((lead & 0xE0) == 0xC0)
        more = 1;
    else if ((lead & 0xF0) == 0xE0)
        more = 2;
    else if ((lead & 0xF8) == 0xF0)
        more = 3;
    else if ((lead & 0xFC) == 0xF8)
        more = 4;
    else
        return DecodeFailed(); // a continuation byte as lead, or 0xFC..0xFF
    uint32_t value = lead & (0x3Fu >> more);
    for (int i = 0; i < more; ++i) {
        uint8_t next;
        if (mFile->Read(&next, 1, 1) != 1 || (next & 0xC0) != 0x80)
            return DecodeFailed();
        if (i == 0 && ((lead == 0xE0 && next < 0xA0) || (lead == 0xF0 && next < 0x90) || (lead == 0xF8 && next < 0x88)))
            return DecodeFailed();
        value = (value << 6) | (next & 0x3Fu);
    }
    if (lead == 0xC0 || lead == 0xC1 || (value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF)
        return DecodeFailed();
    constexpr int kReplacementChar = 0xFFFD;
    return value > 0x10FFFF ? kReplacementChar : static_cast<int>(value);
}

int FileReader::DecodeUtf16LE()
{
    uint8_t unit[2];
    if (mFile->Read(unit, 1, 2) != 2)
        return -1;
    return unit[0] | (unit[1] << 8);
}

int FileReader::DecodeUtf16BE()
{
    uint8_t unit[2];
    if (mFile->Read(unit, 1, 2) != 2)
        return -1;
    return (unit[0] << 8) | unit[1];
}

} // namespace Kova
