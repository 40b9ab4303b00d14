#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Kova {

// The program's one text type. Characters are kept one byte each while every
// code is at most 255 and two bytes each (low byte first) once a wider code has
// been stored. Narrow strings interoperate directly with byte strings.
// Positions and counts are in characters; "not found" is -1; a count of -1
// means "to the end".
class DualString {
public:
    // Empty, 8-bit.
    DualString();
    DualString(const DualString& other) = default;
    DualString(DualString&& other) noexcept;
    // The bytes as characters, 8-bit.
    DualString(const std::string& bytes);
    // The bytes up to the terminator, 8-bit; null gives an empty string.
    DualString(const char* text);
    // The raw store: byteCount bytes taken as they are, with the given width flag.
    DualString(const char* bytes, int32_t byteCount, uint8_t wide);
    // The raw store from a part of a byte string.
    DualString(const std::string& bytes, size_t bytePos, size_t byteCount, uint8_t wide);
    // count copies of code; 16-bit when the code is above 255.
    DualString(int32_t count, uint32_t code);
    // Zero-terminated array of 32-bit codes; 16-bit when any code is above 255.
    explicit DualString(const char32_t* codes);
    explicit DualString(const wchar_t* codes);
    ~DualString();

    // Characters held (byte count >> width flag).
    int32_t Length() const { return static_cast<int32_t>(mData.size() >> mWide); }
    // True when no character is held.
    bool IsEmpty() const { return mData.empty(); }
    // True when characters are stored two bytes each.
    bool IsWide() const { return mWide != 0; }
    // The code at pos; 0 at or past the end (and before the start).
    uint32_t CharAt(int32_t pos) const;
    // Stores code at pos (inside the string; ignored otherwise), widening first when needed.
    void SetCharAt(int32_t pos, uint32_t code);
    // First byte of the store (always followed by a zero byte).
    const char* RawData() const { return mData.c_str(); }
    // Byte count of the store.
    int32_t ByteCount() const { return static_cast<int32_t>(mData.size()); }
    // Resizes to length characters, new ones 0; length 0 also makes it 8-bit.
    void Resize(int32_t length);
    // Reserves room for that many characters.
    void Reserve(int32_t characters);
    // Switches an 8-bit string to 16-bit, reserving room for extra more characters.
    void Widen(int32_t extra = 0);
    // Empties the string and makes it 8-bit.
    void Clear();
    // Removes count characters from pos; a pos past the end throws std::out_of_range.
    void Erase(int32_t pos, int32_t count = -1);
    // Reverses the order of the characters.
    void Reverse();

    DualString& operator=(const DualString& other) = default;
    DualString& operator=(DualString&& other) noexcept;
    DualString& operator=(const std::string& bytes);
    DualString& operator=(const char* text);
    // The string becomes that one character (16-bit when above 255).
    DualString& operator=(uint32_t code);
    DualString& operator+=(const DualString& other);
    DualString& operator+=(const std::string& bytes);
    DualString& operator+=(const char* text);
    DualString& operator+=(const char32_t* codes);
    // Appends one character, widening first when the code is above 255.
    void AppendChar(uint32_t code);

    // First occurrence of the byte text at or after from, or -1.
    int32_t Find(const char* text, int32_t from = 0) const;
    // First character equal to code at or after from, or -1.
    int32_t Find(uint32_t code, int32_t from = 0) const;
    // Last character equal to code at or before from (negative from: the end), or -1.
    int32_t RFind(uint32_t code, int32_t from = -1) const;
    // count characters from pos (to the end with -1).
    DualString Substr(int32_t pos, int32_t count = -1) const;

    // strcmp-style comparison by character code.
    int Compare(const DualString& other) const;
    int Compare(const std::string& other) const;
    int Compare(const char* other) const;
    // The same after lower-casing the ASCII letters.
    int CompareNoCase(const DualString& other) const;
    int CompareNoCase(const std::string& other) const;
    int CompareNoCase(const char* other) const;
    // Compares count characters from pos (cut at the end) with text; -1 when pos is past the end.
    int CompareRange(int32_t pos, int32_t count, const char* text) const;

    bool operator==(const DualString& other) const { return Compare(other) == 0; }
    bool operator==(const std::string& other) const { return Compare(other) == 0; }
    bool operator==(const char* other) const { return Compare(other) == 0; }
    bool operator<(const DualString& other) const { return Compare(other) < 0; }
    bool operator<(const std::string& other) const { return Compare(other) < 0; }
    bool operator<(const char* other) const { return Compare(other) < 0; }

    // The bytes of an 8-bit string; characters above 255 become '?'.
    std::string ToNarrow() const;
    // Narrows this string in place by the same rule and returns its store.
    const std::string& MakeNarrow();
    // UTF-8 form (codes are at most 16 bits, so 1 to 3 bytes each).
    std::string ToUtf8() const;
    // Percent-encoded UTF-8 form starting at byte from of the UTF-8 form.
    DualString ToUrlEncoded(int32_t from = 0) const;
    // Widens this string and returns its characters as zero-terminated UTF-16
    // (c_str() of the result) for system calls that take UTF-16 text.
    std::u16string Utf16CStr();
    // True when 16-bit or any character is 128 or above.
    bool HasNonAscii() const;
    // In place; only the ASCII letters change.
    void ToLower();
    void ToUpper();

    std::string mData; // the character store
    uint8_t mWide;     // 0 = 8-bit characters, 1 = 16-bit characters

private:
    void StoreWide(int32_t pos, uint32_t code);
    void Narrow();
    template <class Codes> int CompareCodes(const Codes& other, int32_t otherLength, bool noCase) const;
};

// Concatenation of a byte text and a byte string.
std::string StrConcat(const char* text, const std::string& more);

} // namespace Kova

template <> struct std::hash<Kova::DualString> {
    size_t operator()(const Kova::DualString& s) const noexcept;
};
