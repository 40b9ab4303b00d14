/*
 * Reads an XML document as a stream of elements, running include, conditional and macro directives
 * along the way. LoadFile wraps LoadOnce, which resets the per-load state, opens the first file
 * and calls ParseDocument. Elements come through NextElement, which can carry out DefSub, DoSub
 * and IfDef ends itself; IncludeFile and IfDef starts are handed out for the caller to pass to
 * DoIncludeOrIfDef. The current element sits in mElement and the next read overwrites it. Errors
 * travel as OruException up to LoadOnce, which records them with their locations.
 */
#include "OruLib/xml/OruParser.h"

#include "OruLib/FileUtil.h"
#include "OruLib/OruException.h"
#include "OruLib/TextUtil.h"

#include <cstdio>
#include <cstdlib>

namespace Kova {

namespace {

// A program that cannot have a data file it needs ends with a failure status.
constexpr int kCancelledStatus = 1;

// A function-local static is built on first use, so a box can be set even while other globals are
// still being initialised.
ParserRetryBox& RetryBox()
{
    static ParserRetryBox box;
    return box;
}

[[noreturn]] void ThrowReaderError(const XMLParser& reader)
{
    throw OruException(reader.GetErrorText());
}

} // namespace

void SetParserRetryBox(ParserRetryBox box)
{
    RetryBox() = std::move(box);
}

OruParser::OruParser()
    : mXMLParser(nullptr), mElement(true), mHasFailed(false), mMaxSubChars(kMaxSubChars), mIncludeCount(0),
      mSubCharsUsed(0)
{
}

OruParser::~OruParser() = default;

// With showErrors, every attempt runs through the quiet form, so mErrorText holds the latest
// failure when the box appears. Any answer other than 2 reads the file again from the start; 2
// ends the whole process.
bool OruParser::LoadFile(const std::string& path, bool showErrors)
{
    if (!showErrors)
        return LoadOnce(path);
    if (LoadFile(path, false))
        return true;
    for (;;) {
        if (!RetryBox()) {
            std::fprintf(stderr, "%s\n", mErrorText.ToUtf8().c_str());
            return false;
        }
        const DualString title(PathFileName(path, false) + " error");
        if (RetryBox()(mErrorText, title, 5) == 2)
            std::exit(kCancelledStatus);
        if (LoadFile(path, false))
            return true;
    }
}

// mDefines is not reset, so symbols added before a load also hold for its retries and for later
// loads.
bool OruParser::LoadOnce(const std::string& path)
{
    mHasFailed = false;
    mErrorText.Clear();
    mIncludeStack.clear();
    mPutBack.clear();
    mIncludedFiles.clear();
    mIfDefStack.clear();
    mDefSubs.clear();
    mFileName = path;
    mIncludeCount = 0;
    mSubCharsUsed = 0;
    try {
        PushIncludeFile(path);
        ParseDocument();
        if (mXMLParser && mXMLParser->HasFailed())
            Fail(mXMLParser->GetErrorText().ToNarrow());
    } catch (const OruException& e) {
        Fail(e.mMessage); // the frames are still in place: the locations are the error's
    }
    // Clearing the stack destroys the readers, so the borrowed pointer is dropped first.
    mXMLParser = nullptr;
    mIncludeStack.clear();
    mPutBack.clear();
    mDefSubs.clear();
    return !mHasFailed;
}

void OruParser::AddDefine(const std::string& symbol)
{
    if (!symbol.empty())
        mDefines.insert(symbol);
}

void OruParser::ClearDefines()
{
    mDefines.clear();
}

bool OruParser::Fail(const DualString& message)
{
    mHasFailed = true;
    mErrorText = message;
    for (auto it = mIncludeStack.rbegin(); it != mIncludeStack.rend(); ++it)
        mErrorText += FormatText(" (%s:%d)", it->mParser->mFileName.c_str(), it->mParser->mLineNum);
    return false;
}

std::string OruParser::ReaderPosition() const
{
    return FormatNarrow("%s:%d", mXMLParser->mFileName.c_str(), mXMLParser->mLineNum);
}

void OruParser::PushIncludeFile(const std::string& path)
{
    if (mIncludeStack.size() >= static_cast<size_t>(kMaxIncludeDepth))
        ThrowOruException("IncludeFile nested deeper than %d files at %s", kMaxIncludeDepth, ReaderPosition().c_str());
    // The frame notes how many IfDef blocks are open now, for PopIncludeFile to compare. It is
    // pushed before opening so that Fail also lists a file that cannot be opened.
    mIncludeStack.push_back({std::make_unique<XMLParser>(), mIfDefStack.size()});
    mXMLParser = mIncludeStack.back().mParser.get();
    if (!mXMLParser->OpenXmlFile(path, true))
        ThrowReaderError(*mXMLParser);
}

// A file must close exactly the IfDef blocks it opens: one included with two blocks open must also
// end with two.
bool OruParser::PopIncludeFile()
{
    if (mIncludeStack.empty())
        return false;
    const size_t depth = mIncludeStack.back().mIfDefDepth;
    if (mIfDefStack.size() > depth)
        ThrowOruException("Mismatched IfDef from %s", mIfDefStack.back().c_str());
    if (mIfDefStack.size() < depth) // the file closed blocks its includer opened
        ThrowOruException("Mismatched IfDef from %s", ReaderPosition().c_str());
    // The first file's frame stays, so mXMLParser and the error locations remain usable at the end
    // of the document.
    if (mIncludeStack.size() == 1)
        return false;
    mIncludeStack.pop_back();
    mXMLParser = mIncludeStack.back().mParser.get();
    return true;
}

bool OruParser::ReadRawElement()
{
    for (;;) {
        if (!mPutBack.empty()) {
            mElement = std::move(mPutBack.back());
            mPutBack.pop_back();
            return true;
        }
        if (mXMLParser->NextElement(mElement))
            return true;
        // The reader gives false for an error as well as for the end, and an error must not pass
        // for a finished file.
        if (mXMLParser->HasFailed())
            ThrowReaderError(*mXMLParser);
        if (!PopIncludeFile())
            return false;
    }
}

bool OruParser::NextElement(bool processDirectives)
{
    for (;;) {
        if (!ReadRawElement())
            return false;
        if (!processDirectives || !ApplyDirective())
            return true;
    }
}

// Carries out the directives that every document accepts; true when the
// element was one of them and must not be handed out.
bool OruParser::ApplyDirective()
{
    if (mElement.mType == XML_END && mElement.mValue == "IfDef") {
        if (mIfDefStack.empty())
            ThrowOruException("Mismatched end IfDef.");
        mIfDefStack.pop_back();
        return true;
    }
    if (mElement.mType != XML_START)
        return false;
    if (mElement.mValue == "DefSub")
        DefineSub();
    else if (mElement.mValue == "DoSub")
        ReplaySub();
    else
        return false;
    return true;
}

void OruParser::DefineSub()
{
    // Copied, because the next read overwrites mElement.
    const std::string id = mElement.RequireAttr("id");
    if (!NextElement(true) || mElement.mType != XML_TEXT)
        ThrowOruException("Expecting element text");
    mDefSubs[id] = mElement.mValue;
    if (!ReadRawElement() || mElement.mType != XML_END)
        ThrowOruException("Expecting end element");
}

// The body is pushed into the reader's input and parsed in place. Replays
// are counted by nesting and by size so that a body that replays itself
// ends with an error instead of running forever.
void OruParser::ReplaySub()
{
    const std::string id = mElement.RequireAttr("id");
    // Taken before the end element is read: FileReader forgets a replayed body once its last
    // character is gone, so a later count could miss the body this DoSub closes.
    const int depth = mXMLParser->ElementDepth() + 1;
    auto it = mDefSubs.find(id);
    if (it == mDefSubs.end())
        ThrowOruException("DefSub not found: %s", id.c_str());
    // The end element must go first, since pushed-back characters are read before the rest of the
    // input. The raw read runs no directive, so mDefSubs cannot change under the iterator.
    if (!ReadRawElement() || mElement.mType != XML_END)
        ThrowOruException("Expecting end element");
    if (depth > kMaxSubDepth)
        ThrowOruException("DoSub nested deeper than %d at %s", kMaxSubDepth, ReaderPosition().c_str());
    // The total covers the whole load and does not shrink when a body ends: with a limit of 25, a
    // 10-character body replays twice and the third replay, reaching 30, throws.
    mSubCharsUsed += static_cast<size_t>(it->second.Length());
    if (mSubCharsUsed > mMaxSubChars)
        ThrowOruException("DoSub replays more than %zu characters at %s", mMaxSubChars, ReaderPosition().c_str());
    mXMLParser->PushBackExpansion(it->second, depth);
}

// The end of the document gives false here, while RequireElement throws for it as well.
bool OruParser::ExpectElement(int type)
{
    if (!NextElement(true))
        return false;
    if (mElement.mType != type)
        ThrowExpecting(type);
    return true;
}

bool OruParser::RequireElement(int type, bool processDirectives)
{
    if (!NextElement(processDirectives) || mElement.mType != type)
        ThrowExpecting(type);
    return true;
}

bool OruParser::ExpectEnd(bool processDirectives)
{
    return RequireElement(XML_END, processDirectives);
}

void OruParser::ThrowExpecting(int type)
{
    switch (type) {
    case XML_START:
        ThrowOruException("Expecting start element");
    case XML_END:
        ThrowOruException("Expecting end element");
    case XML_TEXT:
        ThrowOruException("Expecting element text");
    case XML_INSTRUCTION:
        ThrowOruException("Expecting instruction element");
    case XML_COMMENT:
        ThrowOruException("Expecting comment element");
    default:
        ThrowOruException("Unexpected Element");
    }
}

void OruParser::PutBackElement()
{
    if (mElement.mType != XML_NONE)
        mPutBack.push_back(mElement);
}

void OruParser::DoIncludeFile()
{
    const std::string path = mElement.RequireAttr("path");
    const bool once = mElement.GetAttrBool("once", false);
    const std::string resolved = PathResolve(path, PathFolder(mXMLParser->mFileName, true));
    if (!NextElement(true) || mElement.mType != XML_END)
        ThrowOruException("Expecting end element");
    // Every include is recorded, so once also skips a file first read by an include without it.
    // Skipped includes do not count towards kMaxIncludes.
    const bool isNew = mIncludedFiles.insert(resolved).second;
    if (!isNew && once)
        return;
    if (++mIncludeCount > kMaxIncludes)
        ThrowOruException("IncludeFile used more than %d times at %s", kMaxIncludes, ReaderPosition().c_str());
    PushIncludeFile(resolved);
}

bool OruParser::DoIncludeOrIfDef()
{
    if (mElement.mType != XML_START)
        return false;
    if (mElement.mValue == "IncludeFile")
        DoIncludeFile();
    else if (mElement.mValue == "IfDef")
        DoIfDef();
    else
        return false;
    return true;
}

// An undefined symbol with invert set holds, as does a defined one without it.
bool OruParser::EvalIfDef()
{
    const std::string& val = mElement.RequireAttr("val");
    const bool invert = mElement.GetAttrBool("invert", false);
    return (mDefines.count(val) > 0) != invert;
}

void OruParser::PushIfDefPosition()
{
    mIfDefStack.push_back(ReaderPosition());
}

// A chain is an IfDef followed by sibling IfDef elements with else="true";
// the first branch whose condition holds is read, the others are skipped.
void OruParser::DoIfDef()
{
    // Pushed whether or not the branch is taken, because the block's end element pops an entry
    // either way.
    PushIfDefPosition();
    if (mElement.GetAttrBool("else", false)) {
        SkipBlock(); // an earlier branch of this chain was taken
        return;
    }
    if (EvalIfDef())
        return;
    // If A fails and else-branch B holds, A is skipped, B is pushed and left open for the caller,
    // and a following else-branch C later enters DoIfDef afresh and is skipped.
    SkipBlock();
    for (;;) {
        if (!NextElement(true))
            return;
        if (mElement.mType != XML_START || mElement.mValue != "IfDef" || !mElement.GetAttrBool("else", false))
            break;
        PushIfDefPosition();
        // With else as its sole attribute the branch is unconditional; EvalIfDef would require
        // val.
        if (mElement.mAttributes.size() == 1 || EvalIfDef())
            return;
        SkipBlock();
    }
    PutBackElement();
}

// Reads on until the block's end element has closed it, then gives back the
// element that followed it. Directives inside still run.
void OruParser::SkipBlock()
{
    const size_t depth = mIfDefStack.size();
    for (;;) {
        if (!NextElement(true))
            return;
        // NextElement pops the block's entry itself and returns what follows, so the closing shows
        // up as a smaller stack. Nested blocks are pushed below to keep the count level.
        if (mIfDefStack.size() < depth) {
            PutBackElement();
            return;
        }
        if (mElement.mType == XML_START && mElement.mValue == "IfDef")
            PushIfDefPosition();
    }
}

// Reads no elements, so with this body a load just opens the file.
void OruParser::ParseDocument() {}

} // namespace Kova
