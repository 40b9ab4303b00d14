/*
 * Gathers small helpers for byte strings and DualString: case, trimming, parsing, formatting,
 * entity and form encoding, random numbers and time. The parse overloads for DualString narrow the
 * text and share one byte parser with the std::string forms, while all printf-style output passes
 * through FormatTextV and is narrowed afterwards where bytes are wanted. The state kept between
 * calls is the thousands separator, the global random generator and the start point of the tick
 * clock.
 */
#include "OruLib/TextUtil.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "OruLib/Buffer.h"
#include "OruLib/MersenneTwister.h"

namespace Kova {

uint16_t gThousandsSeparator = ',';

namespace {

// Bytes from 128 up lie outside the tested range whether char is signed or not, so multi-byte
// sequences pass through unchanged. The cases are 32 apart: 'A' is 65 and 'a' is 97.
char LowerByte(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

char UpperByte(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// Works on character codes so that both TrimText overloads share one rule. The range 9 to 13
// covers tab, line feed, vertical tab, form feed and carriage return; a no-break space (160) is
// not trimmed.
bool IsSpaceCode(uint32_t c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

std::string ToUpperText(const std::string& text)
{
    std::string out(text);
    for (char& c : out)
        c = UpperByte(c);
    return out;
}

std::string ToLowerText(const std::string& text)
{
    std::string out(text);
    for (char& c : out)
        c = LowerByte(c);
    return out;
}

DualString ToUpperText(const DualString& text)
{
    DualString out(text);
    out.ToUpper();
    return out;
}

DualString ToLowerText(const DualString& text)
{
    DualString out(text);
    out.ToLower();
    return out;
}

std::string TrimText(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsSpaceCode(static_cast<unsigned char>(text[begin])))
        ++begin;
    // Stopping at begin keeps a text of nothing but white space from being scanned past its front;
    // it ends with begin equal to end and gives "".
    while (end > begin && IsSpaceCode(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

DualString TrimText(const DualString& text)
{
    int32_t begin = 0;
    int32_t end = text.Length();
    while (begin < end && IsSpaceCode(text.CharAt(begin)))
        ++begin;
    while (end > begin && IsSpaceCode(text.CharAt(end - 1)))
        --end;
    if (begin == end)
        return DualString();
    // Keep the width of the original, as the other copies do.
    DualString out(text);
    // The tail is erased first: removing the front would shift the characters and leave end
    // pointing at the wrong place.
    out.Erase(end);
    out.Erase(0, begin);
    return out;
}

int CompareNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        // Compared as unsigned values, so bytes from 128 up sort after ASCII on every platform.
        const int ca = static_cast<unsigned char>(LowerByte(*a));
        const int cb = static_cast<unsigned char>(LowerByte(*b));
        // Equal bytes end the loop only at the terminator, where the difference is 0. "ab" against
        // "ABC" stops at 0 - 'c' and returns -99.
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

bool StartsWithNoCase(const char* text, const char* prefix, int32_t maxLength)
{
    for (int32_t i = 0; i < maxLength; ++i) {
        // The prefix's end is tested before the text's, so an empty prefix matches any text and a
        // text equal to the prefix matches too.
        if (prefix[i] == '\0')
            return true;
        if (text[i] == '\0' || LowerByte(text[i]) != LowerByte(prefix[i]))
            return false;
    }
    return true;
}

// Tries each start position in turn. An empty needle is found at 0 in a text that has characters,
// but an empty text gives -1 whatever the needle.
int32_t FindNoCase(const char* text, const char* needle)
{
    for (int32_t start = 0; text[start] != '\0'; ++start) {
        int32_t i = 0;
        while (needle[i] != '\0' && text[start + i] != '\0' && LowerByte(text[start + i]) == LowerByte(needle[i]))
            ++i;
        if (needle[i] == '\0')
            return start;
    }
    return -1;
}

namespace {

// Returns -1 for a character that is no digit in the chosen base, which the parser takes as
// failure.
int32_t DigitValue(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Accumulated in unsigned 32 bits: an overlong number wraps instead of
// overflowing a signed value.
bool ParseIntBytes(const std::string& text, int32_t& value)
{
    value = 0;
    if (text.empty())
        return false;
    const bool negative = text[0] == '-';
    bool hex = false;
    uint32_t v = 0;
    for (size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        const char c = text[i];
        // The prefix switches the base once a leading zero has been read: "0x1F" reads 0, turns to
        // base 16, then makes 1 and 1 * 16 + 15 = 31.
        if (i == 1 && !hex && v == 0 && (c == 'x' || c == 'X')) {
            hex = true;
            continue;
        }
        const int32_t digit = DigitValue(c, hex);
        if (digit < 0)
            return false;
        v = v * (hex ? 16u : 10u) + static_cast<uint32_t>(digit);
    }
    // Negated while still unsigned, so "-2147483648" reaches the lowest 32-bit value without
    // signed overflow. "4294967295" wraps to -1.
    value = static_cast<int32_t>(negative ? 0u - v : v);
    return true;
}

// Reads digit by digit and knows no exponent, no leading '+' and no white space; each of these
// fails and leaves value at 0. "-2.5" builds 2, adds 5 * 0.1 and is negated at the end.
bool ParseDoubleBytes(const std::string& text, double& value)
{
    value = 0;
    if (text.empty())
        return false;
    const bool negative = text[0] == '-';
    double v = 0;
    double scale = 0; // 0 before the point, then 0.1, 0.01, ...
    for (size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        const char c = text[i];
        // A zero scale means that no point has been seen, so a second '.' falls through to the
        // failure branch.
        if (c == '.' && scale == 0) {
            scale = 0.1;
        } else if (c >= '0' && c <= '9' && scale == 0) {
            v = v * 10 + (c - '0');
        } else if (c >= '0' && c <= '9') {
            v += (c - '0') * scale;
            scale *= 0.1;
        } else {
            return false;
        }
    }
    value = negative ? -v : v;
    return true;
}

// The words are tried before the number. Since value starts as false, the negative words only need
// to report success; "2" and "0x10" both come out true.
bool ParseBoolBytes(const std::string& text, bool& value)
{
    value = false;
    const std::string lower = ToLowerText(text);
    if (lower == "true" || lower == "yes" || lower == "on") {
        value = true;
        return true;
    }
    if (lower == "false" || lower == "no" || lower == "off")
        return true;
    int32_t number = 0;
    if (!ParseIntBytes(text, number))
        return false;
    value = number != 0;
    return true;
}

} // namespace

bool ParseIntText(const std::string& text, int32_t& value)
{
    return ParseIntBytes(text, value);
}

bool ParseIntText(const DualString& text, int32_t& value)
{
    return ParseIntBytes(text.ToNarrow(), value);
}

bool ParseDoubleText(const std::string& text, double& value)
{
    return ParseDoubleBytes(text, value);
}

bool ParseDoubleText(const DualString& text, double& value)
{
    return ParseDoubleBytes(text.ToNarrow(), value);
}

bool ParseBoolText(const std::string& text, bool& value)
{
    return ParseBoolBytes(text, value);
}

bool ParseBoolText(const DualString& text, bool& value)
{
    return ParseBoolBytes(text.ToNarrow(), value);
}

DualString FormatTextV(const char* format, va_list args)
{
    char local[160];
    va_list attempt;
    // vsnprintf uses up the argument list it is given. Working on a copy keeps args at its start
    // for the retries below.
    va_copy(attempt, args);
    int length = std::vsnprintf(local, sizeof local, format, attempt);
    va_end(attempt);
    // The returned length leaves out the terminator, so 159 characters fit the local array and 160
    // do not.
    if (length >= 0 && length < static_cast<int>(sizeof local))
        return DualString(local, length, 0);
    // Too long (or the formatter failed): grow and format again, each attempt
    // with its own copy of the arguments, until the text fits or the size cap
    // is reached; a text that never fits comes out cut at the last size tried.
    std::vector<char> heap;
    int size = static_cast<int>(sizeof local);
    do {
        // The vector is one byte larger than the size passed to the formatter. Sizes run 320, 640
        // and so on; the last one tried is 1310720, the first to reach the cap.
        heap.resize(static_cast<size_t>(size) * 2 + 1);
        size *= 2;
        va_copy(attempt, args);
        length = std::vsnprintf(heap.data(), static_cast<size_t>(size), format, attempt);
        va_end(attempt);
    } while ((length < 0 || length >= size) && size < 1000000);
    return DualString(heap.data());
}

DualString FormatText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    DualString text = FormatTextV(format, args);
    va_end(args);
    return text;
}

std::string FormatNarrowV(const char* format, va_list args)
{
    DualString text = FormatTextV(format, args);
    return text.MakeNarrow();
}

std::string FormatNarrow(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatNarrowV(format, args);
    va_end(args);
    return text;
}

DualString IntToText(int32_t value)
{
    return FormatText("%d", value);
}

DualString UIntToText(uint32_t value)
{
    return FormatText("%u", value);
}

DualString FormatThousands(int32_t value)
{
    return FormatThousands64(value);
}

// Takes digits from the lowest up and reverses the finished text. 1234567 is built as "765,432,1"
// and becomes "1,234,567".
DualString FormatThousands64(int64_t value)
{
    DualString text;
    // The digit loop runs no times for 0 and would leave an empty text.
    if (value == 0)
        return DualString("0");
    if (value < 0)
        return text;
    for (int digit = 0; value > 0; ++digit, value /= 10) {
        // The separator goes in before digits 3, 6, 9 and so on, never before the first, so 999
        // gets none.
        if (digit > 0 && digit % 3 == 0 && gThousandsSeparator != 0)
            text.AppendChar(gThousandsSeparator);
        text.AppendChar(static_cast<uint32_t>('0' + value % 10));
    }
    text.Reverse();
    return text;
}

std::string FormatThousandsNarrow(int32_t value)
{
    return FormatThousands(value).ToNarrow();
}

// Each '%' pairs with the next one, whatever lies between them, and "%%" looks up the empty name.
// A last '%' without a partner stays in the text.
std::string SubstituteVars(const std::string& text, const std::map<std::string, std::string>& variables)
{
    std::string out(text);
    size_t from = 0;
    for (;;) {
        const size_t open = out.find('%', from);
        if (open == std::string::npos)
            return out;
        const size_t close = out.find('%', open + 1);
        if (close == std::string::npos)
            return out;
        const auto found = variables.find(out.substr(open + 1, close - open - 1));
        const std::string value = found == variables.end() ? std::string() : found->second;
        out.replace(open, close - open + 1, value);
        // Go on after the inserted value: a value holding its own "%name%" would
        // otherwise expand forever.
        from = open + value.size();
    }
}

DualString XmlEscape(const DualString& text)
{
    DualString out;
    // True when the previous character was a space. The first space of a run stays plain and the
    // later ones become "&nbsp;", so three spaces give " &nbsp;&nbsp;". XmlUnescape turns those
    // into character 160, not back into spaces.
    bool inSpaces = false;
    const int32_t n = text.Length();
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t c = text.CharAt(i);
        const bool space = c == ' ';
        if (space)
            out += inSpaces ? "&nbsp;" : " ";
        else if (c == '\n')
            out += "&cr;";
        else if (c == '"')
            out += "&quot;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '\'')
            out += "&apos;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out.AppendChar(c);
        inSpaces = space;
    }
    return out;
}

namespace {

// Read by both EntityChar overloads, with names written without '&' and ';'. Every code here fits
// in a byte; adding one above 255 makes XmlUnescapeBytes refuse texts that use it, and XmlUnescape
// then takes its general path.
const struct {
    std::string_view mName;
    uint32_t mChar;
} kEntities[] = {{"lt", '<'}, {"amp", '&'}, {"gt", '>'},    {"quot", '"'}, {"apos", '\''},
                 {"sp", ' '}, {"cr", '\n'}, {"crlf", '\n'}, {"nbsp", 160}, {"ndash", 1}};

// The character an entity name stands for; a lone ampersand for unknown names.
uint32_t EntityChar(const DualString& name)
{
    for (const auto& entity : kEntities)
        if (name == entity.mName.data()) // the names are literals
            return entity.mChar;
    return '&';
}

// The same for a name held as bytes.
uint32_t EntityChar(std::string_view name)
{
    for (const auto& entity : kEntities)
        if (name == entity.mName)
            return entity.mChar;
    return '&';
}

} // namespace

namespace {

// XmlUnescape for byte text: the same rules on the bytes, without a
// substring per entity; false (text untouched) when an entity stands for a
// character above 255, which the general form handles.
bool XmlUnescapeBytes(std::string& text, size_t amp)
{
    // amp is the position of the first '&', so everything before it can be copied unexamined.
    std::string out(text, 0, amp);
    size_t semi = text.find(';', amp + 1);
    for (size_t i = amp; i < text.size(); ++i) {
        if (text[i] != '&' || semi == std::string::npos) {
            out.push_back(text[i]);
            continue;
        }
        // The remembered ';' lies behind this '&', so the next one is looked up. Once none is
        // left, semi stays npos and the rest is copied as it is.
        if (semi <= i)
            semi = text.find(';', i + 1);
        if (semi == std::string::npos) {
            out.push_back('&');
            continue;
        }
        // For "x &lt; y", i is 2 and semi is 5, so the name is the 2 bytes from 3. An unknown name
        // is dropped with its ';' and leaves just '&'.
        const uint32_t c = EntityChar(std::string_view(text).substr(i + 1, semi - i - 1));
        // Leaves before the swap, so the caller can start again from the unchanged text.
        if (c > 0xFF)
            return false;
        out.push_back(static_cast<char>(c));
        i = semi;
    }
    text.swap(out);
    return true;
}

} // namespace

// Output is collected apart from the input and never scanned again, so "&amp;lt;" becomes "&lt;"
// and not '<'. A text without '&' returns at once.
void XmlUnescape(DualString& text)
{
    int32_t amp = text.Find(static_cast<uint32_t>('&'));
    if (amp < 0)
        return;
    if (!text.IsWide() && XmlUnescapeBytes(text.mData, static_cast<size_t>(amp)))
        return;
    DualString out = text.Substr(0, amp);
    const int32_t n = text.Length();
    // The first ';' after the last '&' seen: searched again only once passed,
    // so a text of many '&' and no ';' is read once, not once per '&'.
    int32_t nextSemi = text.Find(static_cast<uint32_t>(';'), amp + 1);
    for (int32_t i = amp; i < n; ++i) {
        const uint32_t c = text.CharAt(i);
        if (c == '&' && nextSemi >= 0 && nextSemi <= i)
            nextSemi = text.Find(static_cast<uint32_t>(';'), i + 1);
        // Other characters get -1 as well, which sends them to the plain copy below.
        const int32_t semi = c == '&' ? nextSemi : -1;
        if (semi < 0) {
            out.AppendChar(c);
            continue;
        }
        out.AppendChar(EntityChar(text.Substr(i + 1, semi - i - 1)));
        // The loop's own increment then steps past the ';'.
        i = semi;
    }
    text = out;
}

std::string FormEncode(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        if (c == ' ') {
            out.push_back('+');
        } else if (std::strchr("\t\n\r%&+?", c) && c != '\0') {
            out.push_back('%');
            // High half first: '&' is 0x26 and becomes "%26".
            out.push_back(kHex[static_cast<unsigned char>(c) >> 4]);
            out.push_back(kHex[c & 0x0F]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

DualString Utf8ToText(const char* text)
{
    Buffer buffer;
    // strlen cannot take a null pointer, so null is given length 0.
    buffer.Assign(text, text ? static_cast<int32_t>(std::strlen(text)) : 0);
    return buffer.Utf8ToText();
}

// RandomRange and RandomFloat draw from this same generator, so one extra call anywhere shifts all
// later results for a given seed.
uint32_t RandomNext()
{
    return GlobalRandom().Next();
}

uint32_t RandomRange(uint32_t n)
{
    return GlobalRandom().NextRange(n);
}

float RandomFloat(float range)
{
    return GlobalRandom().NextFloat(range);
}

void RandomSeed(uint32_t seed)
{
    GlobalRandom().Seed(seed);
}

// Wall-clock time, which can jump when the system clock is set; intervals are better measured with
// TickCount.
int64_t CurrentTime()
{
    return static_cast<int64_t>(std::time(nullptr));
}

namespace {

// The tick clock counts from the first time it is asked (at static
// initialisation at the latest), as a millisecond counter from start-up does.
std::chrono::steady_clock::time_point ClockStart()
{
    // A local static is set once, on the first call, even when several threads or another file's
    // static initialiser get here first.
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}

// Only the initialiser matters: it starts the clock before main even if nobody has asked for the
// time.
[[maybe_unused]] const auto kClockReady = ClockStart();

} // namespace

uint32_t AppTickCount()
{
    const auto elapsed = std::chrono::steady_clock::now() - ClockStart();
    // Wraps to 0 after 2^32 milliseconds, about 49.7 days. Unsigned subtraction of two counts
    // still gives the right interval across one wrap.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

uint32_t TickCount()
{
    return AppTickCount();
}

void SleepMs(uint32_t ms)
{
    // The pause lasts at least this long; the scheduler may extend it.
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace Kova
