#include "OruLib/xml/XMLParser.h"

#include "OruLib/DataSync.h"
#include "OruLib/FileUtil.h"
#include "OruLib/OruException.h"
#include "OruLib/PFile.h"
#include "OruLib/TextUtil.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <vector>

namespace Kova {

namespace {

bool IsSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void Unescape(DualString& text)
{
    if (text.Find(static_cast<uint32_t>('&')) >= 0)
        XmlUnescape(text);
}

// Collects characters one byte each until a wider one arrives, so that the
// common all-Latin-1 text costs no more than a byte string.
class TextAccum {
public:
    void Add(int c)
    {
        if (!mWide && c < 256)
            mNarrow.push_back(static_cast<char>(c));
        else
            AddWide(c);
    }
    // Adds the byte characters [begin, end).
    void Append(const uint8_t* begin, const uint8_t* end)
    {
        if (!mWide)
            mNarrow.append(reinterpret_cast<const char*>(begin), static_cast<size_t>(end - begin));
        else
            for (; begin != end; ++begin)
                AddWide(*begin);
    }
    // Adds the 16-bit characters [begin, end), read forward or (pushed
    // back) from the top of a stack down.
    template <class Iter> void Append(Iter begin, Iter end)
    {
        if (!mWide) {
            const size_t old = mNarrow.size();
            mNarrow.resize(old + static_cast<size_t>(end - begin));
            char* out = mNarrow.data() + old;
            for (; begin != end && *begin < 256; ++begin)
                *out++ = static_cast<char>(*begin);
            mNarrow.resize(static_cast<size_t>(out - mNarrow.data()));
        }
        for (; begin != end; ++begin)
            Add(*begin);
    }
    void Clear()
    {
        mNarrow.clear();
        if (mWide) // the wide text is empty while the text is narrow
            mWideText.Clear();
        mWide = false;
    }
    bool Empty() const { return mWide ? mWideText.IsEmpty() : mNarrow.empty(); }
    int32_t Length() const { return mWide ? mWideText.Length() : static_cast<int32_t>(mNarrow.size()); }
    uint32_t CharAt(int32_t i) const
    {
        return mWide ? mWideText.CharAt(i) : static_cast<unsigned char>(mNarrow[static_cast<size_t>(i)]);
    }
    bool Equals(const char* text) const { return mWide ? Text() == text : mNarrow == text; }
    bool IsWide() const { return mWide; }
    bool EndsWith(const char* tail) const
    {
        const int32_t n = static_cast<int32_t>(std::char_traits<char>::length(tail));
        const int32_t len = Length();
        if (len < n)
            return false;
        for (int32_t i = 0; i < n; ++i)
            if (CharAt(len - n + i) != static_cast<unsigned char>(tail[i]))
                return false;
        return true;
    }
    void DropTail(int32_t n)
    {
        if (mWide)
            mWideText.Erase(mWideText.Length() - n, n);
        else
            mNarrow.resize(mNarrow.size() - static_cast<size_t>(n));
    }
    DualString Text() const { return mWide ? mWideText : DualString(mNarrow); }
    // True when the text is all bytes and holds no entity to decode.
    bool IsPlain() const { return !mWide && mNarrow.find('&') == std::string::npos; }
    // The bytes of a text that is not wide.
    const std::string& Narrow() const { return mNarrow; }
    // Moves the text into a DualString, decoding entities.
    void MoveTo(DualString& out)
    {
        if (mWide)
            out = mWideText;
        else {
            out.mData.swap(mNarrow);
            out.mWide = 0;
            mNarrow.clear();
        }
        Unescape(out);
    }

private:
    void AddWide(int c)
    {
        if (!mWide) {
            mWideText = DualString(mNarrow);
            mWide = true;
        }
        mWideText.AppendChar(static_cast<uint32_t>(c));
    }

    std::string mNarrow;
    DualString mWideText;
    bool mWide = false;
};

// Where a run of characters that a scanner state only collects ends: the
// bit of the state is set for each character below 256 with a rule of its
// own there (marks, quotes, white space, control characters, a line feed to
// count). Characters from 256 up end only the white space before an element.
enum RunStop : uint8_t {
    kStopMarked = 1,     // comments and instructions: only their closing '>'
    kStopQuotedName = 2, // a quoted part of a tag name
    kStopQuotedAttr = 4, // a quoted part of an attribute, where '=' is dropped
    kStopText = 8,       // element text
    kStopName = 16,      // a tag name after its first character
    kStopAttr = 32,      // an unquoted attribute name or value
    kStopBefore = 64,    // white space before an element, which is skipped
    kSpace = 128,        // not a stop: the white space of IsSpace
};

constexpr std::array<uint8_t, 256> MakeRunStops()
{
    std::array<uint8_t, 256> stops{};
    for (int c = 0; c < 256; ++c) {
        const bool lineFeed = c == '\n';
        const bool markup = c < 0x20 || c == ' ' || c == '<' || c == '>';
        const bool blank = c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
        uint8_t bits = 0;
        if (lineFeed || c == '>')
            bits |= kStopMarked;
        if (lineFeed || c == '"')
            bits |= kStopQuotedName;
        if (lineFeed || c == '"' || c == '=')
            bits |= kStopQuotedAttr;
        if (markup)
            bits |= kStopText;
        if (markup || c == '"')
            bits |= kStopName;
        if (markup || c == '"' || c == '=')
            bits |= kStopAttr;
        if (!blank)
            bits |= kStopBefore;
        if (blank || lineFeed)
            bits |= kSpace;
        stops[static_cast<size_t>(c)] = bits;
    }
    return stops;
}

constexpr std::array<uint8_t, 256> kRunStops = MakeRunStops();

// True when c ends a run of the given class. Characters from 256 up are
// collected like letters, and end the white space skipped before an element.
bool EndsRun(uint8_t c, RunStop stop)
{
    return (kRunStops[c] & stop) != 0;
}

bool EndsRun(uint16_t c, RunStop stop)
{
    return c >= 256 ? stop == kStopBefore : (kRunStops[c] & stop) != 0;
}

bool IsRunSpace(uint8_t c)
{
    return (kRunStops[c] & kSpace) != 0;
}

bool IsRunSpace(uint16_t c)
{
    return c < 256 && (kRunStops[c] & kSpace) != 0;
}

// Skips white space, counting its line feeds.
const uint8_t* SkipSpace(const uint8_t* p, const uint8_t* end, int& lines)
{
    for (; p != end && IsRunSpace(*p); ++p)
        lines += *p == '\n';
    return p;
}

// A comment at p, just after its "<!": "--" and one white space character,
// then anything up to the first "-->". Returns where it ends, or null when
// the bytes take another form or end before the comment does.
const uint8_t* SkipComment(const uint8_t* p, const uint8_t* end, int& lines)
{
    if (end - p < 3 || p[0] != '-' || p[1] != '-' || !IsRunSpace(p[2]))
        return nullptr;
    const std::string_view body(reinterpret_cast<const char*>(p + 3), static_cast<size_t>(end - p - 3));
    const size_t close = body.find("-->");
    if (close == std::string_view::npos)
        return nullptr;
    const uint8_t* const after = p + 3 + close + 3;
    lines += static_cast<int>(std::count(p + 2, after, '\n'));
    return after;
}

// Characters pushed back are read from the top of the stack down.
using PushedBackIter = std::reverse_iterator<const uint16_t*>;

// The pak lists the twin: then only the twin is read. The pak table itself
// belongs to the framework; the installed pak source answers for it.
bool TwinInPak(const std::string& twinPath)
{
    std::string pakPath;
    int offset = 0, size = 0;
    return gPakInterface && gPakInterface->FindInPak(twinPath, pakPath, offset, size);
}

} // namespace

// The character rules of the dialect for one element, as a small state
// machine fed one character at a time. Its buffers live as long as the
// reader so that reading an element allocates little.
class XMLParser::Scanner {
public:
    explicit Scanner(XMLParser& parser) : mParser(parser) {}

    // Reads one element into node; true when one was read.
    bool Run(XMLNode& node);
    // Empties the map, keeping its entries for the next elements.
    void Recycle(XMLAttrMap& attributes);
    // Forgets the input read so far: a new one begins.
    void Forget() { mEndDue = false; }

private:
    enum class Mode { Before, Text, TagName, Attrs, EndName, Instruction, Comment };
    enum class Step { Continue, Done, Stop };

    void Begin(XMLNode& node);
    bool TakeDueEnd();
    bool TakePushedBackEndTag();
    Step FeedPushedBack();
    template <class Iter> Step FeedAhead(Iter begin, Iter end);
    template <class Iter> Iter TakeRun(Iter begin, Iter end);
    template <class Iter> bool TakeQuotedAttr(Iter& p, Iter end);
    template <class Iter> void Collect(Iter from, Iter to, TextAccum* target);
    template <class Iter> bool TakeSpace(Iter& p, Iter end);
    bool TakeByteElement(Step& step);
    const uint8_t* TakeByteStartTag(const uint8_t* p, const uint8_t* end, int& lines, Step& step);
    const uint8_t* TakeByteEndTag(const uint8_t* p, const uint8_t* end, Step& step);
    const uint8_t* TakeByteText(const uint8_t* p, const uint8_t* end, int& lines, Step& step);
    bool RunState(RunStop& stop, TextAccum*& target);
    Step Feed(int c);
    Step FeedQuoted(int c);
    Step FeedSpace(int c);
    Step FeedBefore(int c);
    Step FeedText(int c);
    Step FeedTagName(int c);
    Step FeedEndName(int c);
    Step FeedAttr(int c);
    Step FeedMarkedText(int c);
    bool AtEndOfInput();
    void BeginAttrContent();
    void FlushSpace();
    void StoreAttr();
    template <class Iter> void StoreQuotedAttr(Iter name, Iter nameEnd, Iter value, Iter valueEnd);
    void StoreQuotedAttr(const uint8_t* name, const uint8_t* nameEnd, const uint8_t* value, const uint8_t* valueEnd);
    struct ByteAttr;
    void StoreByteAttr(const ByteAttr& attr);
    XMLAttrMap::node_type SpareEntry();
    void InsertAttr(XMLAttrMap::node_type entry);
    static std::string DecodedNarrow(const TextAccum& text);
    Step CloseStartTag();
    Step EndStartTag(bool selfClose);
    Step CloseByteStartTag(bool selfClose);
    Step CloseEndTag();
    Step Finish();
    Step Fail(const DualString& text);

    XMLParser& mParser;
    XMLNode* mNode = nullptr;
    Mode mMode = Mode::Before;
    int mType = XML_NONE;
    bool mInQuote = false;
    int mSpaceRun = 0;        // white space pending in text or an end tag's name
    bool mSpaceMixed = false; // the pending run holds more than plain spaces
    TextAccum mValue;         // element name or text
    // The attribute being read.
    bool mAttrActive = false;
    bool mAttrHasEq = false;
    bool mAfterSpace = false;
    TextAccum mAttrName;
    TextAccum mAttrValue;
    const std::pair<const std::string, std::string>* mLastStored = nullptr; // the attribute stored last
    std::vector<XMLAttrMap::node_type> mSpareEntries; // map entries of earlier elements, for reuse
    // The quoted attributes of a start tag read in one pass: found before
    // any is stored, so that a tag of another form leaves nothing behind
    // when the character rules read it instead.
    struct ByteAttr {
        const uint8_t* mName;
        const uint8_t* mNameEnd;
        const uint8_t* mValue;
        const uint8_t* mValueEnd;
        bool mEntity; // an '&' in the name or the value
    };
    std::vector<ByteAttr> mByteAttrs;
    // A self-closing element read in one pass: its end is due next, and is
    // handed out without a trip through the pushed-back characters.
    bool mEndDue = false;
    std::string mDueName;
};

bool XMLParser::Scanner::Run(XMLNode& node)
{
    Begin(node);
    if ((mEndDue && TakeDueEnd()) || TakePushedBackEndTag())
        return CloseEndTag() == Step::Done;
    if (Step step; mParser.mPushBack.empty() && TakeByteElement(step))
        return step == Step::Done;
    for (;;) {
        Step step;
        if (!mParser.mPushBack.empty())
            step = FeedPushedBack();
        else if (mParser.AheadBytesBegin() != mParser.AheadBytesEnd())
            step = FeedAhead(mParser.AheadBytesBegin(), mParser.AheadBytesEnd());
        else if (mParser.AheadBegin() != mParser.AheadEnd())
            step = FeedAhead(mParser.AheadBegin(), mParser.AheadEnd());
        else {
            const int c = mParser.GetChar(); // reads the next block ahead
            if (c < 0)
                return AtEndOfInput();
            step = Feed(c);
        }
        if (step != Step::Continue)
            return step == Step::Done;
    }
}

// The due end of a self-closing element, when nothing was pushed back since
// its start; otherwise the end goes under what was pushed, to be read after
// it, where pushing the end back at once would have put it.
bool XMLParser::Scanner::TakeDueEnd()
{
    mEndDue = false;
    if (!mParser.mPushBack.empty()) {
        mParser.PushBackUnder("</" + mDueName + ">");
        return false;
    }
    mParser.mElementDepth = mParser.ExpansionDepth();
    mType = XML_END;
    const auto* const name = reinterpret_cast<const uint8_t*>(mDueName.data());
    mValue.Append(name, name + mDueName.size());
    return true;
}

// An end tag of a plain byte name on top of the pushed-back characters (what
// a self-closing start tag leaves there) taken at once, with the steps Feed
// takes for it character by character; false (nothing taken) for any other
// text, which Feed then reads.
bool XMLParser::Scanner::TakePushedBackEndTag()
{
    std::vector<uint16_t>& pushed = mParser.mPushBack;
    const size_t n = pushed.size();
    if (n < 4 || pushed[n - 1] != '<' || pushed[n - 2] != '/')
        return false;
    const size_t first = n - 3;                       // the name's first character
    if (pushed[first] == '?' || pushed[first] == '/') // an instruction, a skipped '/'
        return false;
    size_t close = first;
    for (; pushed[close] != '>'; --close) {
        const uint16_t c = pushed[close];
        if (c <= ' ' || c >= 256 || c == '<' || c == '"' || close == 0)
            return false;
    }
    if (close == first)
        return false;
    pushed.pop_back(); // the '<', where the element begins
    mParser.mElementDepth = mParser.ExpansionDepth();
    mType = XML_END;
    mValue.Append(PushedBackIter(pushed.data() + first + 1), PushedBackIter(pushed.data() + close + 1));
    pushed.resize(close);
    return true;
}

// Takes a run of pushed-back characters, then feeds the next character.
XMLParser::Scanner::Step XMLParser::Scanner::FeedPushedBack()
{
    std::vector<uint16_t>& pushed = mParser.mPushBack;
    const PushedBackIter top(pushed.data() + pushed.size());
    const PushedBackIter taken = TakeRun(top, PushedBackIter(pushed.data()));
    pushed.resize(pushed.size() - static_cast<size_t>(taken - top));
    const int c = mParser.GetChar();
    return c < 0 ? Step::Continue : Feed(c); // none left: the caller reads on
}

// Takes runs and feeds the characters between them from the read-ahead
// characters [begin, end), until they run out, an element is done, or a
// character is pushed back (which is read next).
template <class Iter> XMLParser::Scanner::Step XMLParser::Scanner::FeedAhead(Iter begin, Iter end)
{
    for (Iter p = begin;;) {
        if (TakeQuotedAttr(p, end))
            continue;
        p = TakeRun(p, end);
        if (p == end) {
            mParser.SkipAhead(p);
            return Step::Continue;
        }
        const int c = *p++;
        mParser.SkipAhead(p); // handed out as GetChar would
        if (c == '\n')
            ++mParser.mLineNum;
        const Step step = Feed(c);
        if (step != Step::Continue || !mParser.mPushBack.empty())
            return step;
    }
}

// The common forms of element in read-ahead bytes with nothing pushed
// back, each taken in one pass with the outcome the character rules give:
// plain text, a plain end tag, a start tag whose attributes are all
// name="value"; comments before them are skipped. False where the bytes
// take another form or run out first: the character rules then read on
// from there, always a place between elements.
bool XMLParser::Scanner::TakeByteElement(Step& step)
{
    const uint8_t* const end = mParser.AheadBytesEnd();
    for (;;) {
        int lines = 0;
        const uint8_t* const p = SkipSpace(mParser.AheadBytesBegin(), end, lines);
        mParser.mLineNum += lines;
        mParser.SkipAhead(p);
        if (end - p < 2)
            return false;
        mParser.mElementDepth = mParser.ExpansionDepth(); // where the element begins
        lines = 0;
        step = Step::Continue;
        const uint8_t* next;
        if (*p != '<')
            next = TakeByteText(p, end, lines, step);
        else if (p[1] == '/')
            next = TakeByteEndTag(p + 2, end, step);
        else if (p[1] == '!')
            next = SkipComment(p + 2, end, lines);
        else
            next = TakeByteStartTag(p + 1, end, lines, step);
        if (!next)
            return false;
        mParser.mLineNum += lines;
        mParser.SkipAhead(next);
        if (step != Step::Continue)
            return true;
    }
}

// Text at p up to the next '<', which is left unread as if pushed back,
// its white space collapsed as FeedSpace and FlushSpace do; null (nothing
// kept) when no '<' follows in the bytes or a character has a rule of its
// own ('>' and control characters are errors).
const uint8_t* XMLParser::Scanner::TakeByteText(const uint8_t* p, const uint8_t* end, int& lines, Step& step)
{
    for (;;) {
        const uint8_t* const from = p;
        for (;;) {
            while (p != end && !EndsRun(*p, kStopText))
                ++p;
            if (end - p < 2 || *p != ' ' || EndsRun(p[1], kStopText))
                break; // a lone space between words needs no rule
            p += 2;
        }
        mValue.Append(from, p);
        const uint8_t* const space = p;
        bool mixed = false;
        for (; p != end && IsRunSpace(*p); ++p) {
            lines += *p == '\n';
            mixed = mixed || *p != ' ';
        }
        if (p == end || *p == '>' || *p < 0x20) {
            mValue.Clear();
            return nullptr;
        }
        if (*p == '<')
            break; // white space before the tag is dropped
        const auto count = (mParser.mPreserveSpaces && !mixed) ? p - space : 1;
        for (auto i = count; i > 0; --i)
            mValue.Add(' ');
    }
    mType = XML_TEXT;
    step = Finish();
    return p;
}

// An end tag at p, just after its "</": a name directly followed by '>'.
const uint8_t* XMLParser::Scanner::TakeByteEndTag(const uint8_t* p, const uint8_t* end, Step& step)
{
    const uint8_t* q = p;
    while (q != end && !EndsRun(*q, kStopName))
        ++q;
    if (q == p || q == end || *q != '>' || *p == '?' || *p == '/')
        return nullptr;
    mType = XML_END;
    mValue.Append(p, q);
    step = CloseEndTag();
    return q + 1;
}

// A start tag at p, just after its '<': a name, then attributes of the form
// name="value" each after white space, closed by '>' or "/>". A "/>" closes
// the element whether white space or a closing quote comes before it, and a
// name that ends in '/' closes it too.
const uint8_t* XMLParser::Scanner::TakeByteStartTag(const uint8_t* p, const uint8_t* end, int& lines, Step& step)
{
    const uint8_t* q = p;
    while (q != end && !EndsRun(*q, kStopName))
        ++q;
    const uint8_t* const nameEnd = q;
    if (q == p || *p == '?' || *p == '!')
        return nullptr;
    bool selfClose = false;
    mByteAttrs.clear();
    bool entity = false;
    for (;;) {
        const uint8_t* const gap = q;
        q = SkipSpace(q, end, lines);
        if (end - q < 2)
            return nullptr;
        if (*q == '>')
            break;
        if (q[0] == '/' && q[1] == '>') {
            selfClose = true;
            ++q;
            break;
        }
        const uint8_t* const name = q;
        for (; q != end && !EndsRun(*q, kStopAttr); ++q)
            entity = entity || *q == '&';
        if (name == gap || q == name || end - q < 2 || q[0] != '=' || q[1] != '"')
            return nullptr;
        const uint8_t* const attrNameEnd = q;
        q += 2;
        const uint8_t* const value = q;
        for (; q != end && !EndsRun(*q, kStopQuotedAttr); ++q)
            entity = entity || *q == '&';
        if (q == end || *q != '"')
            return nullptr;
        mByteAttrs.push_back({name, attrNameEnd, value, q, entity});
        entity = false;
        ++q;
    }
    mType = XML_START;
    for (const ByteAttr& attr : mByteAttrs)
        StoreByteAttr(attr);
    mValue.Append(p, nameEnd);
    if (!selfClose && nameEnd[-1] == '/') {
        mValue.DropTail(1);
        selfClose = true;
    }
    if (selfClose)
        mDueName = mValue.Narrow();
    mEndDue = selfClose;
    step = EndStartTag(false);
    return q + 1;
}

void XMLParser::Scanner::Begin(XMLNode& node)
{
    mNode = &node;
    mMode = Mode::Before;
    mType = XML_NONE;
    mInQuote = false;
    mSpaceRun = 0;
    mSpaceMixed = false;
    mValue.Clear();
    mAttrActive = mAttrHasEq = mAfterSpace = false;
    mAttrName.Clear();
    mAttrValue.Clear();
}

// The run class of the current state and the text its characters go to;
// false where no run is taken (the first character of a name, which may
// switch the state).
inline bool XMLParser::Scanner::RunState(RunStop& stop, TextAccum*& target)
{
    target = &mValue;
    if (mMode == Mode::Instruction || mMode == Mode::Comment)
        stop = kStopMarked;
    else if (mInQuote && mMode == Mode::Attrs) {
        target = mAttrHasEq ? &mAttrValue : &mAttrName;
        stop = kStopQuotedAttr;
    } else if (mInQuote)
        stop = kStopQuotedName;
    else if (mMode == Mode::Before)
        stop = kStopBefore;
    else if (mMode == Mode::Text)
        stop = kStopText;
    else if (mMode == Mode::Attrs)
        stop = kStopAttr;
    else if (mValue.Empty())
        return false;
    else
        stop = kStopName;
    return true;
}

// Takes a whole name="value" at p, the common attribute, with the steps
// Feed and the runs take for it one part at a time; false (p untouched)
// where the state or the characters differ, which the runs then read.
template <class Iter> bool XMLParser::Scanner::TakeQuotedAttr(Iter& p, Iter end)
{
    if (mMode != Mode::Attrs || mInQuote || mAttrActive)
        return false;
    Iter q = p;
    while (q != end && !EndsRun(*q, kStopAttr))
        ++q;
    const Iter nameEnd = q;
    if (q == p || q == end || *q != '=' || ++q == end || *q != '"')
        return false;
    const Iter valueBegin = ++q;
    while (q != end && !EndsRun(*q, kStopQuotedAttr))
        ++q;
    if (q == end || *q != '"')
        return false;
    StoreQuotedAttr(p, nameEnd, valueBegin, q);
    mMode = Mode::TagName; // as after any closing quote
    mAfterSpace = false;
    p = ++q;
    return true;
}

// Takes at once the characters [begin, end) that Feed would only collect
// one by one, and the white space it would only count, up to the next
// character with a rule of its own, which Feed then gets; returns where it
// stopped.
template <class Iter> Iter XMLParser::Scanner::TakeRun(Iter begin, Iter end)
{
    Iter p = begin;
    RunStop stop = kStopMarked;
    TextAccum* target = nullptr;
    while (p != end && RunState(stop, target)) {
        const Iter from = p;
        for (;;) {
            while (p != end && !EndsRun(*p, stop))
                ++p;
            // A lone space between words of text is what the white space
            // rules would make of it anyway: the run goes on over it.
            if (stop != kStopText || p == from || end - p < 2 || *p != ' ' || EndsRun(p[1], kStopText))
                break;
            p += 2;
        }
        if (p != from && mMode != Mode::Before)
            Collect(from, p, target);
        if (p == end || !TakeSpace(p, end))
            break;
    }
    return p;
}

// What Feed does with each of the characters [from, to) of a run.
template <class Iter> void XMLParser::Scanner::Collect(Iter from, Iter to, TextAccum* target)
{
    if (mMode == Mode::Attrs && !mInQuote) {
        BeginAttrContent();
        target = mAttrHasEq ? &mAttrValue : &mAttrName;
    } else if (mMode == Mode::Text || mMode == Mode::EndName) // quoted end names too
        FlushSpace();
    target->Append(from, to);
}

// What FeedSpace does with a run of white space at p, in the states where
// it only counts or skips it; false (p untouched) elsewhere.
template <class Iter> bool XMLParser::Scanner::TakeSpace(Iter& p, Iter end)
{
    const bool counted = mMode == Mode::Text || mMode == Mode::EndName;
    if (!IsRunSpace(*p) || mInQuote || !(counted || mMode == Mode::Attrs || mMode == Mode::Before))
        return false;
    int count = 0;
    int lines = 0;
    bool mixed = false;
    for (; p != end && IsRunSpace(*p); ++p) {
        ++count;
        lines += *p == '\n';
        mixed = mixed || *p != ' ';
    }
    mParser.mLineNum += lines; // as GetChar counts them
    if (counted && !mValue.Empty()) {
        mSpaceRun += count;
        mSpaceMixed = mSpaceMixed || mixed;
    } else if (mMode == Mode::Attrs)
        mAfterSpace = true;
    return true;
}

XMLParser::Scanner::Step XMLParser::Scanner::Feed(int c)
{
    if (mMode == Mode::Instruction || mMode == Mode::Comment)
        return FeedMarkedText(c);
    if (mInQuote)
        return FeedQuoted(c);
    if (IsSpace(c))
        return FeedSpace(c);
    if (c < 0x20)
        return Fail("Illegal Character");
    switch (mMode) {
    case Mode::Before:
        return FeedBefore(c);
    case Mode::Text:
        return FeedText(c);
    case Mode::TagName:
        return FeedTagName(c);
    case Mode::EndName:
        return FeedEndName(c);
    default:
        return FeedAttr(c);
    }
}

// Instructions and comments take every character until their closing mark.
XMLParser::Scanner::Step XMLParser::Scanner::FeedMarkedText(int c)
{
    mValue.Add(c);
    if (mMode == Mode::Instruction) {
        if (!mValue.EndsWith("?>"))
            return Step::Continue;
        mValue.DropTail(2);
        return Finish();
    }
    if (mValue.EndsWith("-->"))
        Begin(*mNode); // comments are skipped: read on
    return Step::Continue;
}

XMLParser::Scanner::Step XMLParser::Scanner::FeedQuoted(int c)
{
    if (c == '"') {
        mInQuote = false;
        if (mMode == Mode::Attrs) {
            StoreAttr();
            mMode = Mode::TagName; // what follows a closing quote extends the name
        }
        return Step::Continue;
    }
    switch (mMode) {
    case Mode::TagName:
        mValue.Add(c);
        break;
    case Mode::EndName:
        FlushSpace();
        mValue.Add(c);
        break;
    default:
        if (c != '=') // "=" is never stored, not even inside quotes
            (mAttrHasEq ? mAttrValue : mAttrName).Add(c);
        break;
    }
    return Step::Continue;
}

XMLParser::Scanner::Step XMLParser::Scanner::FeedSpace(int c)
{
    switch (mMode) {
    case Mode::Text:
    case Mode::EndName:
        if (!mValue.Empty()) {
            ++mSpaceRun;
            mSpaceMixed = mSpaceMixed || c != ' ';
        }
        break;
    case Mode::TagName:
        if (mValue.Equals("!--")) {
            mType = XML_COMMENT;
            mMode = Mode::Comment;
            mValue.Clear();
        } else if (!mValue.Empty()) {
            mMode = Mode::Attrs;
            mAfterSpace = true;
        }
        break;
    case Mode::Attrs:
        mAfterSpace = true;
        break;
    default:
        break;
    }
    return Step::Continue;
}

XMLParser::Scanner::Step XMLParser::Scanner::FeedBefore(int c)
{
    mParser.mElementDepth = mParser.ExpansionDepth(); // where the element begins
    if (c == '<') {
        mType = XML_START;
        mMode = Mode::TagName;
        return Step::Continue;
    }
    if (c == '>')
        return Fail("Unexpected '>'");
    mType = XML_TEXT;
    mMode = Mode::Text;
    mValue.Add(c);
    return Step::Continue;
}

XMLParser::Scanner::Step XMLParser::Scanner::FeedText(int c)
{
    if (c == '<') {
        mParser.PushBackChar(c);
        return Finish();
    }
    if (c == '>')
        return Fail("Unexpected '>'");
    FlushSpace();
    mValue.Add(c);
    return Step::Continue;
}

XMLParser::Scanner::Step XMLParser::Scanner::FeedTagName(int c)
{
    switch (c) {
    case '<':
        return Fail("Unexpected '<'");
    case '>':
        return CloseStartTag();
    case '"':
        mInQuote = true;
        return Step::Continue;
    default:
        break;
    }
    if (mValue.Empty() && c == '/') {
        mType = XML_END;
        mMode = Mode::EndName;
    } else if (mValue.Empty() && c == '?') {
        mType = XML_INSTRUCTION;
        mMode = Mode::Instruction;
    } else
        mValue.Add(c);
    return Step::Continue;
}

XMLParser::Scanner::Step XMLParser::Scanner::FeedEndName(int c)
{
    switch (c) {
    case '<':
        return Fail("Unexpected '<'");
    case '>':
        return CloseEndTag();
    case '"':
        mInQuote = true;
        return Step::Continue;
    default:
        break;
    }
    if (mValue.Empty() && c == '?') {
        mType = XML_INSTRUCTION;
        mMode = Mode::Instruction;
    } else if (!mValue.Empty() || c != '/') {
        FlushSpace();
        mValue.Add(c);
    }
    return Step::Continue;
}

XMLParser::Scanner::Step XMLParser::Scanner::FeedAttr(int c)
{
    switch (c) {
    case '<':
        return Fail("Unexpected '<'");
    case '>':
        return CloseStartTag();
    case '=':
        mAttrActive = mAttrHasEq = true;
        mAfterSpace = false;
        return Step::Continue;
    case '"':
        BeginAttrContent();
        mInQuote = true;
        return Step::Continue;
    default:
        BeginAttrContent();
        (mAttrHasEq ? mAttrValue : mAttrName).Add(c);
        return Step::Continue;
    }
}

// White space followed by new content ends the pending attribute unless it
// is still waiting for the value after its "=".
void XMLParser::Scanner::BeginAttrContent()
{
    if (mAfterSpace && mAttrActive && (!mAttrHasEq || !mAttrValue.Empty()))
        StoreAttr();
    mAfterSpace = false;
    mAttrActive = true;
}

void XMLParser::Scanner::FlushSpace()
{
    if (mSpaceRun == 0)
        return;
    const int count = (mParser.mPreserveSpaces && !mSpaceMixed) ? mSpaceRun : 1;
    for (int i = 0; i < count; ++i)
        mValue.Add(' ');
    mSpaceRun = 0;
    mSpaceMixed = false;
}

// Plain byte texts, the common case, go into the map without conversions,
// in a map entry of an earlier element when there is one (its strings keep
// their room). A repeated name keeps its first spelling and takes the value.
void XMLParser::Scanner::StoreAttr()
{
    XMLAttrMap::node_type entry = SpareEntry();
    if (mAttrName.IsPlain())
        entry.key() = mAttrName.Narrow();
    else
        entry.key() = DecodedNarrow(mAttrName);
    if (mAttrValue.IsPlain())
        entry.mapped() = mAttrValue.Narrow();
    else
        entry.mapped() = DecodedNarrow(mAttrValue);
    InsertAttr(std::move(entry));
}

// A whole quoted attribute read from the input: collected, then stored.
template <class Iter> void XMLParser::Scanner::StoreQuotedAttr(Iter name, Iter nameEnd, Iter value, Iter valueEnd)
{
    mAttrName.Append(name, nameEnd);
    mAttrValue.Append(value, valueEnd);
    StoreAttr();
}

// The same for byte input: without an entity to decode, the bytes go
// straight into the map entry, with no copy in between.
void XMLParser::Scanner::StoreQuotedAttr(const uint8_t* name, const uint8_t* nameEnd, const uint8_t* value,
                                         const uint8_t* valueEnd)
{
    const bool entity = std::find(name, nameEnd, '&') != nameEnd || std::find(value, valueEnd, '&') != valueEnd;
    StoreByteAttr({name, nameEnd, value, valueEnd, entity});
}

void XMLParser::Scanner::StoreByteAttr(const ByteAttr& attr)
{
    if (attr.mEntity) {
        StoreQuotedAttr<const uint8_t*>(attr.mName, attr.mNameEnd, attr.mValue, attr.mValueEnd);
        return;
    }
    XMLAttrMap::node_type entry = SpareEntry();
    entry.key().assign(reinterpret_cast<const char*>(attr.mName), static_cast<size_t>(attr.mNameEnd - attr.mName));
    entry.mapped().assign(reinterpret_cast<const char*>(attr.mValue),
                          static_cast<size_t>(attr.mValueEnd - attr.mValue));
    InsertAttr(std::move(entry));
}

XMLAttrMap::node_type XMLParser::Scanner::SpareEntry()
{
    if (mSpareEntries.empty()) {
        XMLAttrMap fresh;
        return fresh.extract(fresh.emplace().first);
    }
    XMLAttrMap::node_type entry = std::move(mSpareEntries.back());
    mSpareEntries.pop_back();
    return entry;
}

void XMLParser::Scanner::InsertAttr(XMLAttrMap::node_type entry)
{
    auto result = mNode->mAttributes.insert(std::move(entry));
    if (!result.inserted) {
        result.position->second.swap(result.node.mapped());
        mSpareEntries.push_back(std::move(result.node));
    }
    mLastStored = &*result.position;
    mAttrActive = mAttrHasEq = false;
    mAttrName.Clear();
    mAttrValue.Clear();
}

void XMLParser::Scanner::Recycle(XMLAttrMap& attributes)
{
    while (!attributes.empty())
        mSpareEntries.push_back(attributes.extract(attributes.begin()));
}

std::string XMLParser::Scanner::DecodedNarrow(const TextAccum& text)
{
    DualString decoded = text.Text();
    Unescape(decoded);
    return decoded.ToNarrow();
}

// The three ways a start tag closes itself: a lone "/" as the last
// attribute, an unquoted last value ending in "/", or a name ending in "/".
XMLParser::Scanner::Step XMLParser::Scanner::CloseStartTag()
{
    bool storedAtClose = false;
    bool selfClose = false;
    if (mAttrActive && !mAttrHasEq && mAttrName.Equals("/"))
        selfClose = true;
    else if (mAttrActive) {
        StoreAttr();
        storedAtClose = true;
        const std::string& stored = mLastStored->second;
        if (!stored.empty() && stored.back() == '/') {
            DualString value(stored.substr(0, stored.size() - 1));
            Unescape(value);
            mNode->SetAttribute(mLastStored->first, value.ToNarrow());
            selfClose = true;
        }
    }
    if (!storedAtClose && !selfClose && mValue.EndsWith("/")) {
        mValue.DropTail(1);
        selfClose = true;
    }
    return EndStartTag(selfClose);
}

// Pushes back the end of a self-closing element and adds the name to the
// path of open elements.
XMLParser::Scanner::Step XMLParser::Scanner::EndStartTag(bool selfClose)
{
    if (!mValue.IsWide() && !mParser.mSection.IsWide())
        return CloseByteStartTag(selfClose);
    const DualString name = mValue.Text();
    if (selfClose) {
        DualString end("</");
        end += name;
        end += ">";
        mParser.PushBackText(end);
    }
    if (!mParser.mBinarySource) {
        if (!mParser.mSection.IsEmpty())
            mParser.mSection += "/";
        mParser.mSection += name;
    }
    return Finish();
}

// CloseStartTag's end for a byte name and path, the common case: the same
// steps on the bytes.
XMLParser::Scanner::Step XMLParser::Scanner::CloseByteStartTag(bool selfClose)
{
    const std::string& name = mValue.Narrow();
    if (selfClose) { // "</name>", read from the top of the stack down
        std::vector<uint16_t>& pushed = mParser.mPushBack;
        pushed.resize(pushed.size() + name.size() + 3);
        uint16_t* out = pushed.data() + pushed.size();
        *--out = '<';
        *--out = '/';
        for (const char c : name)
            *--out = static_cast<unsigned char>(c);
        *--out = '>';
    }
    if (!mParser.mBinarySource) {
        std::string& section = mParser.mSection.mData;
        if (!section.empty())
            section += '/';
        section += name;
    }
    return Finish();
}

XMLParser::Scanner::Step XMLParser::Scanner::CloseEndTag()
{
    if (mParser.mBinarySource)
        return Finish(); // twins keep no path of open elements
    DualString& section = mParser.mSection;
    if (section.IsEmpty())
        return Fail("Unexpected End");
    if (!mValue.IsWide() && !section.IsWide()) {
        // Byte name and path, the common case: compared and cut in place.
        std::string& path = section.mData;
        const size_t slash = path.rfind('/');
        const size_t open = slash == std::string::npos ? 0 : slash + 1;
        if (path.compare(open, std::string::npos, mValue.Narrow()) == 0) {
            path.resize(slash == std::string::npos ? 0 : slash);
            return Finish();
        }
    }
    const int32_t slash = section.RFind(static_cast<uint32_t>('/'));
    const DualString open = section.Substr(slash + 1);
    const DualString name = mValue.Text();
    if (open != name) {
        DualString text("End '");
        text += name;
        text += "' Doesn't Match Start '";
        text += open;
        text += "'";
        return Fail(text);
    }
    section.Erase(slash < 0 ? 0 : slash);
    return Finish();
}

XMLParser::Scanner::Step XMLParser::Scanner::Finish()
{
    mNode->mType = mType;
    mValue.MoveTo(mNode->mValue);
    return Step::Done;
}

XMLParser::Scanner::Step XMLParser::Scanner::Fail(const DualString& text)
{
    mParser.Fail(text);
    return Step::Stop;
}

// The end of the input. Under a binary twin the characters come only from a
// replayed macro body: when it runs out between elements the twin's records
// follow, and text at its end is complete as it stands.
bool XMLParser::Scanner::AtEndOfInput()
{
    if (mParser.mDecodeError)
        mParser.Fail("Illegal Character");
    else if (mParser.mBinarySource && mType == XML_NONE)
        return mParser.NextBinaryElement(*mNode);
    else if (mParser.mBinarySource && mType == XML_TEXT)
        return Finish() == Step::Done;
    if (mType != XML_NONE)
        mParser.Fail("Unexpected End of File");
    return false;
}

XMLParser::XMLParser()
    : mHasFailed(false), mPreserveSpaces(false), mElementDepth(0), mScanner(std::make_unique<Scanner>(*this))
{
}

XMLParser::~XMLParser()
{
    XMLParser::CloseFile();
}

void XMLParser::Reset()
{
    FileReader::Reset();
    mSection.Clear();
    mErrorText.Clear();
    mHasFailed = false;
}

void XMLParser::CloseFile()
{
    FileReader::CloseFile();
    mBinarySource.reset();
    mScanner->Forget();
}

bool XMLParser::OpenXmlFile(const std::string& path, bool allowBinary)
{
    const std::string twinPath = path + ".bin";
    if (allowBinary && TwinInPak(twinPath)) {
        CloseFile();
        mFileName = path;
        Reset();
        return OpenTwin(path, twinPath);
    }
    if (OpenFile(path))
        return true;
    if (!allowBinary)
        return Fail(DualString("Unable to open file " + path));
    return OpenTwin(path, twinPath);
}

bool XMLParser::OpenTwin(const std::string& path, const std::string& twinPath)
{
    const int time = gPakInterface ? gPakInterface->GetFileTime(twinPath) : GetFileTime(twinPath);
    if (time == 0)
        return Fail(DualString("Unable to open file " + path));
    auto twin = std::make_unique<DataSync>();
    if (!ReadFileToSync(twinPath, *twin))
        return Fail(DualString("Unable to open file " + twinPath));
    bool valid = false;
    try {
        valid = twin->SyncVersion(1, 1, 1);
    } catch (const OruException&) {
        valid = false; // shorter than a version
    }
    if (!valid)
        return Fail(DualString("Invalid bin xml file " + twinPath));
    mBinarySource = std::move(twin);
    mFileName = twinPath;
    return true;
}

bool XMLParser::NextElement(XMLNode& node)
{
    node.mType = XML_NONE;
    node.mValue.Clear();
    mScanner->Recycle(node.mAttributes);
    if (mHasFailed)
        return false;
    mElementDepth = 0;
    if (mBinarySource && mPushBack.empty())
        return NextBinaryElement(node);
    return mScanner->Run(node);
}

bool XMLParser::NextBinaryElement(XMLNode& node)
{
    if (mBinarySource->GetReader()->BytesLeft() <= 0)
        return false;
    try {
        node.Sync(*mBinarySource);
        return true;
    } catch (const OruException& e) {
        DualString text("BinXML error: ");
        text += e.mMessage;
        return Fail(text);
    }
}

bool XMLParser::Fail(const DualString& text)
{
    mHasFailed = true;
    mErrorText = text;
    return false;
}

} // namespace Kova
