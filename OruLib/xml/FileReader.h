#pragma once
// A character source over one file: chooses the decoding from a byte-order
// mark, hands out 16-bit characters one at a time, counts lines, and lets
// its users push characters back so that text can be re-injected into the
// input (self-closing tags and replayed macro bodies rely on it).

#include "OruLib/DualString.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class PFILE;

namespace Kova {

// Reads the characters of a text file or of a text held in memory.
class FileReader {
public:
    FileReader();
    virtual ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Clears the decoding error and starts counting lines at 1.
    virtual void Reset();
    // Drops the pushed-back characters and closes the file.
    virtual void CloseFile();
    // Opens a text file: a UTF-8 or UTF-16 byte-order mark chooses that
    // decoding, anything else is read one byte per character (Latin-1).
    [[nodiscard]] virtual bool OpenFile(const std::string& path);

    // Makes the text the whole input (no file).
    void SetText(const DualString& text);
    // The next character 0..65535, or -1 at the end or after a decoding error.
    int GetChar()
    {
        int c;
        if (!mPushBack.empty()) {
            c = mPushBack.back();
            mPushBack.pop_back();
        } else if (mByteAhead != mByteAheadEnd)
            c = *mByteAhead++;
        else if (mAhead != mAheadEnd)
            c = *mAhead++;
        else if ((c = FillAhead()) < 0)
            return -1;
        if (c == '\n')
            ++mLineNum;
        return c;
    }
    // The characters read ahead of the current position, held either as
    // bytes (Latin-1 input) or as 16-bit characters, never both at once:
    // when nothing is pushed back they are the ones GetChar hands out next,
    // so a reader may take a run of them at once with SkipAhead. Empty when
    // nothing is read ahead in that form. Pushed-back characters are read
    // from the top of mPushBack down.
    const uint8_t* AheadBytesBegin() const { return mByteAhead; }
    const uint8_t* AheadBytesEnd() const { return mByteAheadEnd; }
    const uint16_t* AheadBegin() const { return mAhead; }
    const uint16_t* AheadEnd() const { return mAheadEnd; }
    // Hands out the read-ahead characters before `to` without returning
    // them; the caller makes sure there is no line feed among them and that
    // nothing is pushed back.
    void SkipAhead(const uint8_t* to) { mByteAhead = to; }
    void SkipAhead(const uint16_t* to) { mAhead = to; }
    // Pushes one character; it is the next one read.
    void PushBackChar(int c) { mPushBack.push_back(static_cast<uint16_t>(c)); }
    // Pushes a text so that its first character is read next.
    void PushBackText(const DualString& text);
    // The same for Latin-1 bytes.
    void PushBackText(std::string_view bytes);
    // Pushes Latin-1 bytes to be read after every character now pushed back.
    void PushBackUnder(std::string_view bytes);
    // Pushes a replayed macro body that was itself found at the given
    // expansion depth, so that nested replays can be counted.
    void PushBackExpansion(const DualString& text, int depth);
    // How many replayed bodies the next character is nested in.
    int ExpansionDepth();

    std::vector<uint16_t> mPushBack; // stack: the last element is read next
    PFILE* mFile;                    // owned; null when no file is open
    std::string mFileName;           // path of the open file
    bool mDecodeError;               // a decoder met a malformed sequence
    int mLineNum;                    // 1 plus the line feeds handed out

protected:
    // Each decoder returns the next character of the file (up to 0x10FFFF),
    // or -1 at the end or on a malformed sequence (after DecodeFailed).
    using Decoder = int (FileReader::*)();
    int DecodeByte();
    int DecodeUtf8();
    int DecodeUtf16LE();
    int DecodeUtf16BE();
    // Marks a malformed sequence; the reader sees the end of the input once
    // the characters before it are read.
    int DecodeFailed();

    Decoder mDecoder;

private:
    // Decodes the next block of the text or file into mBlock and returns its
    // first character (taken), or -1 at the end or at a decoding error.
    int FillAhead();
    void CopyTextAhead();
    void DecodeAhead();
    void ReadBytesAhead();
    void SetBytesAhead(const char* bytes, size_t size);

    // Characters are decoded a block ahead, so that handing one out costs
    // a pointer step and readers can scan runs of them.
    static constexpr size_t kBlockSize = 4096;
    std::vector<uint16_t> mBlock;
    std::vector<uint8_t> mByteBlock;        // Latin-1 file bytes read ahead
    const uint8_t* mByteAhead = nullptr;    // next read-ahead byte character
    const uint8_t* mByteAheadEnd = nullptr; // end of the read-ahead bytes
    const uint16_t* mAhead = nullptr;       // next read-ahead character
    const uint16_t* mAheadEnd = nullptr;    // end of the read-ahead characters
    bool mPendingError = false;             // the decoder failed right after the block
    DualString mText;                       // the text given to SetText
    int32_t mTextPos = 0;                   // its next character not yet read ahead

    // A replayed body occupies the push-back stack above mBase while unread.
    struct ExpansionMark {
        size_t mBase;
        int mDepth;
    };
    std::vector<ExpansionMark> mExpansions;
};

} // namespace Kova
