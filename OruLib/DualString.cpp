/*
 * Keeps text in one std::string whose bytes are read one or two per character, and mWide, 0 or 1,
 * doubles as the shift between character counts and byte counts. Storing or appending a code above
 * 255 first passes through Widen, which respreads the bytes without moving character positions.
 * CharAt hides the width from the searches, conversions and hash that handle wide text, while
 * 8-bit text often takes a direct byte path. Comparisons share one template over both widths,
 * except that caseless ones between byte texts use a loop that ends at a zero byte. A wide store
 * must keep an even byte count.
 */
#include "OruLib/DualString.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Kova {

namespace {

// Case folding of the default POSIX locale: only A-Z change.
uint32_t LowerCode(uint32_t c)
{
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

uint32_t UpperCode(uint32_t c)
{
    return (c >= 'a' && c <= 'z') ? c - 32 : c;
}

// Uniform character access to the three kinds of right-hand side of a comparison.
struct ByteCodes {
    const char* mBytes;
    // The unsigned step matters where char is signed: byte 0xE9 would otherwise turn into
    // 0xFFFFFFE9 and not equal the wide code 0xE9. There is no bounds check, so the caller keeps i
    // inside the text.
    uint32_t operator[](int32_t i) const { return static_cast<unsigned char>(mBytes[i]); }
};

struct DualCodes {
    const DualString* mString;
    uint32_t operator[](int32_t i) const { return mString->CharAt(i); }
};

} // namespace

DualString::DualString() : mWide(0) {}

DualString::DualString(DualString&& other) noexcept : mData(std::move(other.mData)), mWide(other.mWide)
{
    // A moved-from std::string may hold anything, so both members are reset together and the
    // source becomes a proper empty 8-bit string.
    other.mData.clear();
    other.mWide = 0;
}

DualString::DualString(const std::string& bytes) : mData(bytes), mWide(0) {}

DualString::DualString(const char* text) : mData(text ? text : ""), mWide(0) {}

// A negative byteCount counts as 0. Any nonzero wide becomes 1, because mWide is used directly as
// a shift count.
DualString::DualString(const char* bytes, int32_t byteCount, uint8_t wide)
    : mData(bytes, static_cast<size_t>(std::max(byteCount, 0))), mWide(wide ? 1 : 0)
{
    // Drops a trailing half character: 5 bytes marked wide become 4 bytes, or 2 characters.
    if (mWide && (mData.size() & 1))
        mData.pop_back();
}

// A bytePos beyond the end of bytes throws std::out_of_range from the std::string constructor,
// while a byteCount that reaches too far is cut to what is there.
DualString::DualString(const std::string& bytes, size_t bytePos, size_t byteCount, uint8_t wide)
    : mData(bytes, bytePos, byteCount), mWide(wide ? 1 : 0)
{
    if (mWide && (mData.size() & 1))
        mData.pop_back();
}

DualString::DualString(int32_t count, uint32_t code) : mWide(0)
{
    if (count <= 0)
        return;
    if (code <= 255) {
        mData.assign(static_cast<size_t>(count), static_cast<char>(code));
        return;
    }
    // From here the store is wide: count 2 with code 0x20AC gives the bytes AC 20 AC 20.
    mWide = 1;
    mData.resize(static_cast<size_t>(count) * 2);
    for (int32_t i = 0; i < count; ++i)
        StoreWide(i, code);
}

DualString::DualString(const char32_t* codes) : mWide(0)
{
    *this += codes;
}

DualString::DualString(const wchar_t* codes) : mWide(0)
{
    for (; codes && *codes; ++codes)
        AppendChar(static_cast<uint32_t>(*codes));
}

DualString::~DualString() = default;

DualString& DualString::operator=(DualString&& other) noexcept
{
    mData = std::move(other.mData);
    mWide = other.mWide;
    other.mData.clear();
    other.mWide = 0;
    return *this;
}

uint32_t DualString::CharAt(int32_t pos) const
{
    // Out-of-range reads give 0, but a stored zero character does too, so a caller that must tell
    // them apart has to check Length().
    if (pos < 0 || pos >= Length())
        return 0;
    if (!mWide)
        return static_cast<unsigned char>(mData[static_cast<size_t>(pos)]);
    const size_t at = static_cast<size_t>(pos) * 2;
    // The low byte comes first: AC 20 gives 0xAC | 0x20 << 8 = 0x20AC. Without the unsigned casts
    // a signed 0xAC would fill the upper bits with ones.
    return static_cast<unsigned char>(mData[at]) | (static_cast<unsigned char>(mData[at + 1]) << 8);
}

// Requires a wide store that already has both bytes of pos, as nothing is checked here. Only the
// low 16 bits of code are kept.
void DualString::StoreWide(int32_t pos, uint32_t code)
{
    const size_t at = static_cast<size_t>(pos) * 2;
    mData[at] = static_cast<char>(code & 0xFF);
    mData[at + 1] = static_cast<char>((code >> 8) & 0xFF);
}

void DualString::SetCharAt(int32_t pos, uint32_t code)
{
    if (pos < 0 || pos >= Length())
        return;
    // Widening leaves character positions as they are, so pos stays valid. Overwriting the last
    // wide code later does not make the string 8-bit again.
    if (!mWide && code > 255)
        Widen();
    if (mWide)
        StoreWide(pos, code);
    else
        mData[static_cast<size_t>(pos)] = static_cast<char>(code);
}

void DualString::Resize(int32_t length)
{
    if (length <= 0) {
        Clear();
        return;
    }
    mData.resize(static_cast<size_t>(length) << mWide, '\0');
}

void DualString::Reserve(int32_t characters)
{
    // The room is counted at the present width; a later Widen needs twice the bytes and may
    // allocate again.
    if (characters > 0)
        mData.reserve(static_cast<size_t>(characters) << mWide);
}

void DualString::Widen(int32_t extra)
{
    if (mWide)
        return;
    const size_t n = mData.size();
    mWide = 1;
    // Reserving the final size first lets the resize below, and up to extra appended characters,
    // go without another allocation.
    mData.reserve((n + static_cast<size_t>(std::max(extra, 0))) * 2);
    mData.resize(n * 2);
    // Walking downwards keeps the bytes that have not moved yet intact.
    for (size_t i = n; i-- > 0;) {
        // For "AB" (41 42), i = 1 writes 42 00 to bytes 2 and 3, then i = 0 writes 41 00 to bytes
        // 0 and 1.
        mData[i * 2] = mData[i];
        mData[i * 2 + 1] = '\0';
    }
}

void DualString::Narrow()
{
    if (!mWide)
        return;
    const int32_t n = Length();
    // Works in place going upwards: character i is read from bytes 2i and 2i + 1 before byte i is
    // written, so unread characters stay intact. mWide must remain 1 until the loop ends, because
    // Length and CharAt depend on it.
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t c = CharAt(i);
        mData[static_cast<size_t>(i)] = static_cast<char>(c > 255 ? '?' : c);
    }
    mWide = 0;
    mData.resize(static_cast<size_t>(n));
}

void DualString::Clear()
{
    mData.clear();
    mWide = 0;
}

void DualString::Erase(int32_t pos, int32_t count)
{
    // Only this form also resets the width; erasing every character with an explicit count leaves
    // a wide string wide and empty.
    if (pos == 0 && count < 0) {
        Clear();
        return;
    }
    if (pos < 0)
        pos = Length() + 1; // an invalid position: let the store report it
    const size_t bytePos = static_cast<size_t>(pos) << mWide;
    // npos is passed unshifted to mean the rest of the store. A pos equal to Length() is valid and
    // removes nothing.
    const size_t byteCount = count < 0 ? std::string::npos : static_cast<size_t>(count) << mWide;
    mData.erase(bytePos, byteCount);
}

void DualString::Reverse()
{
    if (!mWide) {
        std::reverse(mData.begin(), mData.end());
        return;
    }
    // Whole pairs are swapped to keep each low byte first. Reversing the bytes AC 20 41 00 would
    // give 00 41 20 AC, which reads as 0x4100 and 0xAC20.
    const int32_t n = Length();
    for (int32_t i = 0, j = n - 1; i < j; ++i, --j) {
        std::swap(mData[static_cast<size_t>(i) * 2], mData[static_cast<size_t>(j) * 2]);
        std::swap(mData[static_cast<size_t>(i) * 2 + 1], mData[static_cast<size_t>(j) * 2 + 1]);
    }
}

DualString& DualString::operator=(const std::string& bytes)
{
    mData = bytes;
    mWide = 0;
    return *this;
}

DualString& DualString::operator=(const char* text)
{
    mData = text ? text : "";
    mWide = 0;
    return *this;
}

DualString& DualString::operator=(uint32_t code)
{
    Clear();
    AppendChar(code);
    return *this;
}

DualString& DualString::operator+=(const DualString& other)
{
    if (!other.mWide) {
        *this += other.mData;
        return *this;
    }
    // Does nothing when this string is already wide, which includes appending a wide string to
    // itself.
    Widen(other.Length());
    mData.append(other.mData); // append is safe when other is this very string
    return *this;
}

DualString& DualString::operator+=(const std::string& bytes)
{
    if (!mWide) {
        mData.append(bytes);
        return *this;
    }
    mData.reserve(mData.size() + bytes.size() * 2);
    for (unsigned char c : bytes) {
        mData.push_back(static_cast<char>(c));
        mData.push_back('\0');
    }
    return *this;
}

DualString& DualString::operator+=(const char* text)
{
    // The temporary copy is complete before the append starts, so text may point into this
    // string's own store.
    return *this += std::string(text ? text : "");
}

DualString& DualString::operator+=(const char32_t* codes)
{
    for (; codes && *codes; ++codes)
        AppendChar(static_cast<uint32_t>(*codes));
    return *this;
}

void DualString::AppendChar(uint32_t code)
{
    if (!mWide && code <= 255) {
        mData.push_back(static_cast<char>(code));
        return;
    }
    // Also reached for codes up to 255 when the string is already wide, where Widen returns at
    // once.
    Widen(1);
    mData.resize(mData.size() + 2);
    // Length() already counts the new pair, so the last position is the one to fill: "A" plus
    // 0x20AC becomes 41 00 AC 20.
    StoreWide(Length() - 1, code);
}

int32_t DualString::Find(const char* text, int32_t from) const
{
    from = std::max(from, 0);
    if (!mWide) {
        const size_t at = mData.find(text, static_cast<size_t>(from));
        return at == std::string::npos ? -1 : static_cast<int32_t>(at);
    }
    // Wide text is matched by character, since a byte search could hit in the middle of a pair and
    // would miss the zero high bytes.
    const int32_t n = Length();
    const int32_t textLength = static_cast<int32_t>(std::strlen(text));
    for (int32_t start = from; start < n; ++start) {
        int32_t i = 0;
        while (i < textLength && start + i < n && CharAt(start + i) == static_cast<unsigned char>(text[i]))
            ++i;
        if (i == textLength)
            return start;
    }
    return -1;
}

int32_t DualString::Find(uint32_t code, int32_t from) const
{
    const int32_t n = Length();
    const int32_t start = std::max(from, 0);
    if (!mWide) {
        // Byte text: memchr, and no byte can hold a wider code.
        if (code > 0xFF || start >= n)
            return -1;
        const void* hit = std::memchr(mData.data() + start, static_cast<int>(code), static_cast<size_t>(n - start));
        return hit ? static_cast<int32_t>(static_cast<const char*>(hit) - mData.data()) : -1;
    }
    for (int32_t i = start; i < n; ++i)
        if (CharAt(i) == code)
            return i;
    return -1;
}

int32_t DualString::RFind(uint32_t code, int32_t from) const
{
    const int32_t last = Length() - 1;
    // An empty string gives last = -1, so neither loop below runs and the result is -1.
    int32_t i = (from < 0 || from > last) ? last : from;
    if (!mWide) {
        if (code > 0xFF)
            return -1;
        for (; i >= 0; --i)
            if (static_cast<unsigned char>(mData[static_cast<size_t>(i)]) == code)
                return i;
        return -1;
    }
    for (; i >= 0; --i)
        if (CharAt(i) == code)
            return i;
    return -1;
}

DualString DualString::Substr(int32_t pos, int32_t count) const
{
    if (!mWide) {
        // For 8-bit text a negative pos, or one past Length(), ends in std::out_of_range from
        // substr; the wide branch returns an empty string instead.
        if (pos < 0)
            pos = Length() + 1; // an invalid position: let the store report it
        const size_t byteCount = count < 0 ? std::string::npos : static_cast<size_t>(count);
        return DualString(mData.substr(static_cast<size_t>(pos), byteCount));
    }
    DualString result;
    const int32_t n = Length();
    if (pos < 0 || pos >= n)
        return result;
    // Comparing count with n - pos avoids overflow in pos + count when count is very large.
    const int32_t end = (count < 0 || count > n - pos) ? n : pos + count;
    // AppendChar picks the width anew, so a piece of a wide string comes out 8-bit when its own
    // codes all fit in a byte.
    for (int32_t i = pos; i < end; ++i)
        result.AppendChar(CharAt(i));
    return result;
}

template <class Codes> int DualString::CompareCodes(const Codes& other, int32_t otherLength, bool noCase) const
{
    const int32_t n = Length();
    const int32_t common = std::min(n, otherLength);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(mData.data());
    for (int32_t i = 0; i < common; ++i) {
        // Reading bytes directly skips CharAt's bounds check, which is sound because i stays below
        // both lengths.
        uint32_t a = mWide ? CharAt(i) : bytes[i];
        uint32_t b = other[i];
        if (noCase) {
            a = LowerCode(a);
            b = LowerCode(b);
        }
        if (a != b)
            return static_cast<int>(a) - static_cast<int>(b);
    }
    // With an equal common part the shorter text sorts first: "ab" against "abcd" gives -2.
    return n - otherLength;
}

int DualString::Compare(const DualString& other) const
{
    return CompareCodes(DualCodes{&other}, other.Length(), false);
}

int DualString::Compare(const std::string& other) const
{
    return CompareCodes(ByteCodes{other.c_str()}, static_cast<int32_t>(other.size()), false);
}

int DualString::Compare(const char* other) const
{
    other = other ? other : "";
    return CompareCodes(ByteCodes{other}, static_cast<int32_t>(std::strlen(other)), false);
}

namespace {

// Byte-text comparison without case, stopping at the first zero byte.
int CompareBytesNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const int ca = static_cast<int>(LowerCode(static_cast<unsigned char>(*a)));
        const int cb = static_cast<int>(LowerCode(static_cast<unsigned char>(*b)));
        // The terminators guarantee an end, and a shorter text sorts first: "ab" against "abc"
        // gives 0 - 99 = -99.
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

} // namespace

// Two 8-bit strings are compared only up to a zero byte, whereas one wide side makes the full
// lengths count, embedded zeros included.
int DualString::CompareNoCase(const DualString& other) const
{
    if (!mWide && !other.mWide)
        return CompareBytesNoCase(mData.c_str(), other.mData.c_str());
    return CompareCodes(DualCodes{&other}, other.Length(), true);
}

int DualString::CompareNoCase(const std::string& other) const
{
    if (!mWide)
        return CompareBytesNoCase(mData.c_str(), other.c_str());
    return CompareCodes(ByteCodes{other.c_str()}, static_cast<int32_t>(other.size()), true);
}

int DualString::CompareNoCase(const char* other) const
{
    other = other ? other : "";
    if (!mWide)
        return CompareBytesNoCase(mData.c_str(), other);
    return CompareCodes(ByteCodes{other}, static_cast<int32_t>(std::strlen(other)), true);
}

int DualString::CompareRange(int32_t pos, int32_t count, const char* text) const
{
    const int32_t n = Length();
    // A pos equal to Length() is accepted as an empty range, which equals an empty text. Here text
    // must not be null.
    if (pos < 0 || pos > n)
        return -1;
    const int32_t end = (count < 0 || count > n - pos) ? n : pos + count;
    const int32_t textLength = static_cast<int32_t>(std::strlen(text));
    const int32_t common = std::min(end - pos, textLength);
    for (int32_t i = 0; i < common; ++i) {
        const int a = static_cast<int>(CharAt(pos + i));
        const int b = static_cast<unsigned char>(text[i]);
        if (a != b)
            return a - b;
    }
    return (end - pos) - textLength;
}

std::string DualString::ToNarrow() const
{
    if (!mWide)
        return mData;
    // Narrowing rewrites the store, so it is done on a copy to leave this string wide.
    DualString copy(*this);
    return copy.MakeNarrow();
}

const std::string& DualString::MakeNarrow()
{
    Narrow();
    return mData;
}

std::string DualString::ToUtf8() const
{
    std::string out;
    out.reserve(mData.size());
    const int32_t n = Length();
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t c = CharAt(i);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            // Three bytes carry 4, 6 and 6 bits: 0x20AC becomes E2 82 AC. In the two-byte form
            // above, 0xE9 becomes C3 A9.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

DualString DualString::ToUrlEncoded(int32_t from) const
{
    static const char kHex[] = "0123456789ABCDEF";
    const std::string utf8 = ToUtf8();
    std::string out;
    // from counts UTF-8 bytes, not characters: if the text starts with code 0xE9, from = 2 skips
    // exactly that one character.
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        // URL separators are escaped as well, with '/' becoming %2F, so this suits a single
        // component rather than a whole address.
        out.push_back('%');
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0x0F]);
    }
    return DualString(out);
}

std::u16string DualString::Utf16CStr()
{
    Widen();
    // A copy rather than a pointer into the store: the store's bytes are not
    // 16-bit aligned objects, and its terminator is a single byte.
    std::u16string out;
    const int32_t n = Length();
    out.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        out.push_back(static_cast<char16_t>(CharAt(i)));
    return out;
}

bool DualString::HasNonAscii() const
{
    // Width alone decides here, so plain ASCII text reports true once Utf16CStr has widened it.
    if (mWide)
        return true;
    return std::any_of(mData.begin(), mData.end(), [](char c) { return static_cast<unsigned char>(c) >= 128; });
}

void DualString::ToLower()
{
    const int32_t n = Length();
    // Folding only moves codes within the ASCII range, so SetCharAt never has to widen and the
    // length stays the same.
    for (int32_t i = 0; i < n; ++i)
        SetCharAt(i, LowerCode(CharAt(i)));
}

void DualString::ToUpper()
{
    const int32_t n = Length();
    for (int32_t i = 0; i < n; ++i)
        SetCharAt(i, UpperCode(CharAt(i)));
}

std::string StrConcat(const char* text, const std::string& more)
{
    std::string out(text ? text : "");
    out += more;
    return out;
}

} // namespace Kova

size_t std::hash<Kova::DualString>::operator()(const Kova::DualString& s) const noexcept
{
    // By character code, so that equal strings of different widths hash alike.
    uint64_t h = 1469598103934665603ull;
    const int32_t n = s.Length();
    for (int32_t i = 0; i < n; ++i) {
        // Each code goes in once whatever its width: 'A' contributes 0x41 whether stored as 41 or
        // 41 00. Case is not folded, so the hash agrees with operator== but not with
        // CompareNoCase.
        h ^= s.CharAt(i);
        h *= 1099511628211ull;
    }
    return static_cast<size_t>(h);
}
