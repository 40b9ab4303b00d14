#include "OruLib/xml/XMLParser.h"

#include "OruLib/DataSync.h"
#include "OruLib/FileUtil.h"
#include "OruLib/OruException.h"
#include "OruLib/PFile.h"
#include "OruLib/TextUtil.h"

#include <memory>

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
class TextAccum
{
public:
    void Add(int c)
    {
        if (!mWide && c < 256)
            mNarrow.push_back(static_cast<char>(c));
        else
            AddWide(c);
    }
    void Clear()
    {
        mNarrow.clear();
        mWideText.Clear();
        mWide = false;
    }
    bool Empty() const { return mWide ? mWideText.IsEmpty() : mNarrow.empty(); }
    int32_t Length() const { return mWide ? mWideText.Length() : static_cast<int32_t>(mNarrow.size()); }
    uint32_t CharAt(int32_t i) const
    {
        return mWide ? mWideText.CharAt(i) : static_cast<unsigned char>(mNarrow[static_cast<size_t>(i)]);
    }
    bool Equals(const char* text) const { return Text() == text; }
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
        else
        {
            out.mData.swap(mNarrow);
            out.mWide = 0;
            mNarrow.clear();
        }
        Unescape(out);
    }

private:
    void AddWide(int c)
    {
        if (!mWide)
        {
            mWideText = DualString(mNarrow);
            mWide = true;
        }
        mWideText.AppendChar(static_cast<uint32_t>(c));
    }

    std::string mNarrow;
    DualString mWideText;
    bool mWide = false;
};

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
class XMLParser::Scanner
{
public:
    explicit Scanner(XMLParser& parser) : mParser(parser) {}

    // Reads one element into node; true when one was read.
    bool Run(XMLNode& node);

private:
    enum class Mode { Before, Text, TagName, Attrs, EndName, Instruction, Comment };
    enum class Step { Continue, Done, Stop };

    void Begin(XMLNode& node);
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
    static std::string DecodedNarrow(const TextAccum& text);
    Step CloseStartTag();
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
};

bool XMLParser::Scanner::Run(XMLNode& node)
{
    Begin(node);
    for (;;)
    {
        const int c = mParser.GetChar();
        if (c < 0)
            return AtEndOfInput();
        const Step step = Feed(c);
        if (step != Step::Continue)
            return step == Step::Done;
    }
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
    switch (mMode)
    {
    case Mode::Before: return FeedBefore(c);
    case Mode::Text: return FeedText(c);
    case Mode::TagName: return FeedTagName(c);
    case Mode::EndName: return FeedEndName(c);
    default: return FeedAttr(c);
    }
}

// Instructions and comments take every character until their closing mark.
XMLParser::Scanner::Step XMLParser::Scanner::FeedMarkedText(int c)
{
    mValue.Add(c);
    if (mMode == Mode::Instruction)
    {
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
    if (c == '"')
    {
        mInQuote = false;
        if (mMode == Mode::Attrs)
        {
            StoreAttr();
            mMode = Mode::TagName; // what follows a closing quote extends the name
        }
        return Step::Continue;
    }
    switch (mMode)
    {
    case Mode::TagName: mValue.Add(c); break;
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
    switch (mMode)
    {
    case Mode::Text:
    case Mode::EndName:
        if (!mValue.Empty())
        {
            ++mSpaceRun;
            mSpaceMixed = mSpaceMixed || c != ' ';
        }
        break;
    case Mode::TagName:
        if (mValue.Equals("!--"))
        {
            mType = XML_COMMENT;
            mMode = Mode::Comment;
            mValue.Clear();
        }
        else if (!mValue.Empty())
        {
            mMode = Mode::Attrs;
            mAfterSpace = true;
        }
        break;
    case Mode::Attrs: mAfterSpace = true; break;
    default: break;
    }
    return Step::Continue;
}

XMLParser::Scanner::Step XMLParser::Scanner::FeedBefore(int c)
{
    mParser.mElementDepth = mParser.ExpansionDepth(); // where the element begins
    if (c == '<')
    {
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
    if (c == '<')
    {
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
    switch (c)
    {
    case '<': return Fail("Unexpected '<'");
    case '>': return CloseStartTag();
    case '"': mInQuote = true; return Step::Continue;
    default: break;
    }
    if (mValue.Empty() && c == '/')
    {
        mType = XML_END;
        mMode = Mode::EndName;
    }
    else if (mValue.Empty() && c == '?')
    {
        mType = XML_INSTRUCTION;
        mMode = Mode::Instruction;
    }
    else
        mValue.Add(c);
    return Step::Continue;
}

XMLParser::Scanner::Step XMLParser::Scanner::FeedEndName(int c)
{
    switch (c)
    {
    case '<': return Fail("Unexpected '<'");
    case '>': return CloseEndTag();
    case '"': mInQuote = true; return Step::Continue;
    default: break;
    }
    if (mValue.Empty() && c == '?')
    {
        mType = XML_INSTRUCTION;
        mMode = Mode::Instruction;
    }
    else if (!mValue.Empty() || c != '/')
    {
        FlushSpace();
        mValue.Add(c);
    }
    return Step::Continue;
}

XMLParser::Scanner::Step XMLParser::Scanner::FeedAttr(int c)
{
    switch (c)
    {
    case '<': return Fail("Unexpected '<'");
    case '>': return CloseStartTag();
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

// Plain byte texts, the common case, go into the map without conversions.
void XMLParser::Scanner::StoreAttr()
{
    std::string name, value;
    if (mAttrName.IsPlain())
        name = mAttrName.Narrow();
    else
        name = DecodedNarrow(mAttrName);
    if (mAttrValue.IsPlain())
        value = mAttrValue.Narrow();
    else
        value = DecodedNarrow(mAttrValue);
    auto [it, inserted] = mNode->mAttributes.try_emplace(std::move(name));
    it->second = std::move(value);
    mLastStored = &*it;
    mAttrActive = mAttrHasEq = false;
    mAttrName.Clear();
    mAttrValue.Clear();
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
    else if (mAttrActive)
    {
        StoreAttr();
        storedAtClose = true;
        const std::string& stored = mLastStored->second;
        if (!stored.empty() && stored.back() == '/')
        {
            DualString value(stored.substr(0, stored.size() - 1));
            Unescape(value);
            mNode->SetAttribute(mLastStored->first, value.ToNarrow());
            selfClose = true;
        }
    }
    if (!storedAtClose && !selfClose && mValue.EndsWith("/"))
    {
        mValue.DropTail(1);
        selfClose = true;
    }
    const DualString name = mValue.Text();
    if (selfClose)
    {
        DualString end("</");
        end += name;
        end += ">";
        mParser.PushBackText(end);
    }
    if (!mParser.mBinarySource)
    {
        if (!mParser.mSection.IsEmpty())
            mParser.mSection += "/";
        mParser.mSection += name;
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
    const int32_t slash = section.RFind(static_cast<uint32_t>('/'));
    const DualString open = section.Substr(slash + 1);
    const DualString name = mValue.Text();
    if (open != name)
    {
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
    : mHasFailed(false), mPreserveSpaces(false), mElementDepth(0),
      mScanner(std::make_unique<Scanner>(*this))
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
}

bool XMLParser::OpenXmlFile(const std::string& path, bool allowBinary)
{
    const std::string twinPath = path + ".bin";
    if (allowBinary && TwinInPak(twinPath))
    {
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
    try
    {
        valid = twin->SyncVersion(1, 1, 1);
    }
    catch (const OruException&)
    {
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
    node.mAttributes.clear();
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
    try
    {
        node.Sync(*mBinarySource);
        return true;
    }
    catch (const OruException& e)
    {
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
