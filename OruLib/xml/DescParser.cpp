/*
 * Reads a command file character by character, cuts it into commands at ";" and turns each into a
 * tree of tokens and lists that goes to HandleCommand. The Get functions turn a value of such a
 * tree into text, numbers or lists, reading names through mDefineTable. Tokenising and name errors
 * are stored in mErrorText and reported as false, and a false result from any command ends the
 * load. The deep copies of the value classes are here too, because resolved lists own copies of
 * the definitions they use.
 */
#include "OruLib/xml/DescParser.h"

#include "OruLib/TextUtil.h"
#include "OruLib/xml/FileReader.h"

namespace Kova {

// The caller owns the returned object. The list flag is a public field that the constructor does
// not take, so it is copied separately.
DataElement* SingleDataElement::Duplicate() const
{
    auto* copy = new SingleDataElement(mString);
    copy->mIsList = mIsList;
    return copy;
}

// The elements are held by unique_ptr and cannot be copied as a vector; each one duplicates
// itself, which recurses through nested lists.
ListDataElement::ListDataElement(const ListDataElement& other) : DataElement()
{
    mIsList = true;
    for (const auto& element : other.mElements)
        mElements.emplace_back(element->Duplicate());
}

ListDataElement& ListDataElement::operator=(const ListDataElement& other)
{
    // Clearing the elements would destroy the source when a list is assigned to itself.
    if (this == &other)
        return *this;
    mElements.clear();
    for (const auto& element : other.mElements)
        mElements.emplace_back(element->Duplicate());
    return *this;
}

DataElement* ListDataElement::Duplicate() const
{
    return new ListDataElement(*this);
}

namespace {

bool IsQuote(uint32_t c)
{
    return c == '\'' || c == '"';
}

// Splits a command file into commands: comments, indentation and carriage
// returns vanish, ";" outside quotes ends a command, and an escaped
// character inside quotes keeps its backslash for the tokeniser.
class CommandSplitter {
public:
    // Feeds one character; true when it ended a command.
    bool Feed(int c, DualString& command, int& commandLine, int readerLine)
    {
        // Dropped everywhere, even in comments and quotes, so files with CR LF line ends read like
        // those with LF alone.
        if (c == '\r')
            return false;
        // Quotes and ';' have no effect in a comment, which runs to the end of its line.
        if (mInComment) {
            if (c == '\n') {
                mInComment = false;
                mLineStart = true;
            }
            return false;
        }
        // '#' starts a comment only as the first non-blank character of a line; later in the line
        // it is content. A newline inside quotes also sets mLineStart, so the same skipping
        // applies to the following lines of a quoted text.
        if (mLineStart) {
            if (c == '\t' || c == ' ' || c == '\n')
                return false;
            mLineStart = false;
            if (c == '#') {
                mInComment = true;
                return false;
            }
        }
        return FeedContent(c, command, commandLine, readerLine);
    }

private:
    bool FeedContent(int c, DualString& command, int& commandLine, int readerLine)
    {
        // The held-back backslash is written together with its character, which skips the quote
        // tests below: \" does not end a string. A newline after the backslash goes on to the
        // normal handling, so that mLineStart is still set.
        if (mEscape) {
            Append('\\', command, commandLine, readerLine);
            mEscape = false;
            if (c != '\n') {
                Append(c, command, commandLine, readerLine);
                return false;
            }
        }
        if (c == '\n')
            mLineStart = true;
        else if (c == '\\' && (mSingle || mDouble)) {
            mEscape = true;
            return false;
        } else if (c == '\'' && !mDouble)
            mSingle = !mSingle;
        else if (c == '"' && !mSingle)
            mDouble = !mDouble;
        else if (c == ';' && !mSingle && !mDouble) {
            *this = CommandSplitter();
            // The ';' is not stored. Resetting all flags sets mLineStart again, so blanks, empty
            // lines and a '#' comment right after the ';' are skipped.
            return true;
        }
        // A newline that ends a line with content is stored too; the tokeniser needs it to
        // separate the last token of one line from the first of the next.
        Append(c, command, commandLine, readerLine);
        return false;
    }

    static void Append(int c, DualString& command, int& commandLine, int readerLine)
    {
        // The command is empty only before its first character, so the recorded line is where the
        // command starts, not where its ';' stands.
        if (command.IsEmpty())
            commandLine = readerLine;
        command.AppendChar(static_cast<uint32_t>(c));
    }

    bool mLineStart = true;
    bool mInComment = false;
    // At most one of mSingle and mDouble is true, since each quote character counts only while the
    // other kind is closed.
    bool mSingle = false;
    bool mDouble = false;
    // A backslash inside quotes has been read but not yet stored.
    bool mEscape = false;
};

} // namespace

DescParser::DescParser() : mCommandLineNum(0) {}

DescParser::~DescParser() = default;

// Always returns false, so a failing function can store its message and leave in one statement.
bool DescParser::Error(const DualString& message)
{
    mErrorText = message;
    return false;
}

DataElement* DescParser::FindDefine(const DualString& name)
{
    // Lookups ignore case by upper-casing the name, so the keys of mDefineTable must be stored in
    // upper case to be found.
    DualString key = name;
    key.ToUpper();
    auto it = mDefineTable.find(key);
    return it == mDefineTable.end() ? nullptr : it->second;
}

bool DescParser::LoadCommandFile(const std::string& path)
{
    mCommandLineNum = 0;
    mErrorText.Clear();
    FileReader reader;
    // A file that cannot be opened returns with mErrorText empty, since it was cleared just above.
    if (!reader.OpenFile(path))
        return false;
    CommandSplitter splitter;
    mCommandText.Clear();
    for (int c = reader.GetChar(); c >= 0; c = reader.GetChar()) {
        if (!splitter.Feed(c, mCommandText, mCommandLineNum, reader.mLineNum))
            continue;
        // On failure the load stops before the clear below, so mCommandText and mCommandLineNum
        // still describe the command that failed.
        if (!RunCommand())
            return false;
        mCommandText.Clear();
    }
    // Runs a last command that has no ';' after it. With nothing left over, the empty text counts
    // as success.
    return RunCommand();
}

bool DescParser::RunCommand()
{
    if (mCommandText.IsEmpty())
        return true;
    ListDataElement command;
    int32_t pos = 0;
    if (!TokenizeList(mCommandText, command, false, pos, 0))
        return false;
    // Text made only of separators, such as a lone ",", gives no elements and is passed over like
    // an empty command.
    if (command.mElements.empty())
        return true;
    // The first element names the command, so it must be a token.
    if (command.mElements.front()->mIsList)
        return Error("Missing Command");
    return HandleCommand(command);
}

// Fills out from text starting at pos. A nested call shares pos with its caller, so after a list's
// ')' the outer call goes on right behind it. "Cmd a, (1 2)" gives the tokens Cmd and a, then a
// list of two tokens. On failure out keeps what was read so far.
bool DescParser::TokenizeList(const DualString& text, ListDataElement& out, bool inList, int32_t& pos, int depth)
{
    // Each nesting level is one more recursive call, so the limit bounds the stack a file can use.
    if (depth > kMaxListDepth)
        return Error("List Nested Too Deep");
    bool single = false, dbl = false, escaped = false;
    // The token being built, owned by out; null between tokens.
    SingleDataElement* token = nullptr;
    auto append = [&](uint32_t c) {
        // A token is made only when its first character arrives, so separators in a row add no
        // empty elements: "a,,b" gives two.
        if (!token) {
            token = new SingleDataElement();
            out.mElements.emplace_back(token);
        }
        token->mString.AppendChar(c);
    };
    for (const int32_t length = text.Length(); pos < length;) {
        const uint32_t c = text.CharAt(pos++);
        if (escaped) {
            append(c);
            escaped = false;
        } else if (c == '\\')
            escaped = true;
        else if ((c == '\'' && !dbl) || (c == '"' && !single)) {
            (c == '\'' ? single : dbl) = !(c == '\'' ? single : dbl);
            // The quotes stay in the token; its first character later tells quoted text from a
            // name.
            append(c);
        } else if (single || dbl)
            append(c);
        else if (c == '(') {
            // A list must be set off from a token before it: "f (1)" is accepted and "f(1)" is
            // not.
            if (token)
                return Error("Unexpected List Start");
            auto* list = new ListDataElement();
            // Handed to out before it is filled, so it has an owner if the nested call fails.
            out.mElements.emplace_back(list);
            if (!TokenizeList(text, *list, true, pos, depth + 1))
                return false;
        } else if (c == ')')
            return inList ? true : Error("Unexpected List End");
        else if (c == '\t' || c == '\n' || c == ' ' || c == ',')
            token = nullptr;
        else
            append(c);
    }
    // The text has run out here, so an open quote or a list without its ')' is an error.
    if (single)
        return Error("Unterminated Single Quotes");
    if (dbl)
        return Error("Unterminated Double Quotes");
    if (inList)
        return Error("Unterminated List");
    return true;
}

// The first character alone decides, so inside a list a name beginning with a digit, a sign or a
// quote is never looked up.
bool DescParser::IsLiteralToken(const DualString& text)
{
    if (text.IsEmpty())
        return false;
    const uint32_t c = text.CharAt(0);
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || IsQuote(c);
}

// Text that does not begin with a quote is returned unchanged. Otherwise the quotes of that kind
// are dropped, except one that directly follows another: 'it''s' becomes it's. Quotes of the other
// kind are kept.
DualString DescParser::StripQuotes(const DualString& text)
{
    if (text.IsEmpty() || !IsQuote(text.CharAt(0)))
        return text;
    const uint32_t quote = text.CharAt(0);
    DualString result;
    uint32_t previous = 0;
    for (int32_t i = 0, n = text.Length(); i < n; ++i) {
        const uint32_t c = text.CharAt(i);
        if (c != quote || previous == quote)
            result.AppendChar(c);
        previous = c;
    }
    return result;
}

// Writes a value back as text, recursing into lists: (a, (b, c)). Tokens keep their quotes.
DualString DescParser::ElementToText(const DataElement* value)
{
    if (!value->mIsList)
        return static_cast<const SingleDataElement*>(value)->mString;
    DualString text("(");
    const auto& elements = static_cast<const ListDataElement*>(value)->mElements;
    for (size_t i = 0; i < elements.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += ElementToText(elements[i].get());
    }
    text += ")";
    return text;
}

bool DescParser::DereferenceError(const DualString& name)
{
    DualString message("Unable to Dereference \"");
    message += name;
    message += "\"";
    return Error(message);
}

// Appends to out without clearing it, and on failure leaves there what was resolved before the bad
// name. With X defined as 5, (1 X 'a b') gives 1, 5 and a b. A definition is copied as it stands:
// names inside a defined list are not resolved further.
bool DescParser::ResolveList(const ListDataElement& source, ListDataElement& out)
{
    for (const auto& element : source.mElements) {
        if (element->mIsList) {
            auto* list = new ListDataElement();
            out.mElements.emplace_back(list);
            if (!ResolveList(static_cast<const ListDataElement&>(*element), *list))
                return false;
            continue;
        }
        const DualString& token = static_cast<const SingleDataElement&>(*element).mString;
        if (token.IsEmpty())
            continue;
        // Tested before the name lookup, so quoted text is never taken for a name.
        if (IsQuote(token.CharAt(0)))
            out.mElements.emplace_back(new SingleDataElement(StripQuotes(token)));
        else if (IsLiteralToken(token))
            out.mElements.emplace_back(element->Duplicate());
        else if (DataElement* definition = FindDefine(token))
            out.mElements.emplace_back(definition->Duplicate());
        else
            return DereferenceError(token);
    }
    return true;
}

bool DescParser::GetText(const DataElement* value, DualString& out)
{
    if (value->mIsList)
        return false;
    const DualString& token = static_cast<const SingleDataElement*>(value)->mString;
    // Here the definition is tried first and a token without one stands for its own text, whereas
    // in a list an undefined name is an error. The lookup goes one level deep: the text of a
    // definition is not looked up again.
    if (const DataElement* definition = FindDefine(token)) {
        if (definition->mIsList)
            return false;
        out = StripQuotes(static_cast<const SingleDataElement*>(definition)->mString);
        return true;
    }
    out = StripQuotes(token);
    return true;
}

bool DescParser::GetText(const DataElement* value, std::string& out)
{
    DualString text;
    if (!GetText(value, text))
        return false;
    out = text.ToNarrow();
    return true;
}

bool DescParser::GetInt(const DataElement* value, int32_t& out)
{
    // Set first, so out is 0 also when the value is a list and never reaches the parser.
    out = 0;
    DualString text;
    return GetText(value, text) && ParseIntText(text, out);
}

bool DescParser::GetList(const DataElement* value, ListDataElement& out)
{
    out.mElements.clear();
    if (value->mIsList)
        return ResolveList(static_cast<const ListDataElement&>(*value), out);
    const DataElement* definition = FindDefine(static_cast<const SingleDataElement*>(value)->mString);
    if (!definition || !definition->mIsList)
        return false;
    // The assignment makes a deep copy, so changing out leaves the definition as it was.
    out = static_cast<const ListDataElement&>(*definition);
    return true;
}

// Every name a literal list (and the lists inside it) leans on must have a
// definition: the first one without is the error, as resolving would report.
bool DescParser::NamesResolve(const ListDataElement& list)
{
    for (const auto& element : list.mElements) {
        if (element->mIsList) {
            if (!NamesResolve(static_cast<const ListDataElement&>(*element)))
                return false;
            continue;
        }
        const DualString& token = static_cast<const SingleDataElement&>(*element).mString;
        // These tests mirror those of ResolveList; a change to what counts as a literal or a name
        // has to be made in both.
        if (token.IsEmpty() || IsQuote(token.CharAt(0)) || IsLiteralToken(token) || FindDefine(token))
            continue;
        return DereferenceError(token);
    }
    return true;
}

// Whether an element of a literal list, resolved, is a list.
bool DescParser::ResolvesToList(const DataElement& element)
{
    if (element.mIsList)
        return true;
    const DualString& token = static_cast<const SingleDataElement&>(element).mString;
    if (token.IsEmpty() || IsQuote(token.CharAt(0)) || IsLiteralToken(token))
        return false;
    const DataElement* definition = FindDefine(token);
    return definition && definition->mIsList;
}

// Hands the single values of a list to `take` one by one, as a resolved copy
// would hold them, without making the copy (fonts read thousands of these
// lists): a literal list's quotes stripped and names read through their
// definitions, a defined list as it stands. The checks come first and in the
// copy's order: every name resolves, then no value is a list. False when a
// check fails or `take` refuses a value.
template <class Take> bool DescParser::ForEachListText(const DataElement* value, Take take)
{
    if (!value->mIsList) {
        const DualString& name = static_cast<const SingleDataElement*>(value)->mString;
        const DataElement* definition = FindDefine(name);
        if (!definition)
            return DereferenceError(name);
        if (!definition->mIsList)
            return false;
        const auto& list = static_cast<const ListDataElement&>(*definition);
        // The whole list is checked before the first value is handed over, so a list with a nested
        // list in it delivers nothing.
        for (const auto& element : list.mElements)
            if (element->mIsList)
                return false;
        for (const auto& element : list.mElements)
            if (!take(static_cast<const SingleDataElement&>(*element).mString))
                return false;
        return true;
    }
    const auto& list = static_cast<const ListDataElement&>(*value);
    if (!NamesResolve(list))
        return false;
    for (const auto& element : list.mElements)
        if (ResolvesToList(*element))
            return false;
    for (const auto& element : list.mElements) {
        const DualString& token = static_cast<const SingleDataElement&>(*element).mString;
        if (token.IsEmpty())
            continue;
        // The last branch uses the result of FindDefine without a null test and casts it to a
        // single value. Both rest on the checks above: NamesResolve has found every name, and
        // ResolvesToList has ruled out definitions that are lists.
        const bool taken = IsQuote(token.CharAt(0)) ? take(StripQuotes(token))
                           : IsLiteralToken(token)
                               ? take(token)
                               : take(static_cast<const SingleDataElement*>(FindDefine(token))->mString);
        if (!taken)
            return false;
    }
    return true;
}

bool DescParser::GetTextList(const DataElement* value, std::vector<DualString>& out)
{
    out.clear();
    if (ForEachListText(value, [&out](const DualString& text) {
            // The text is copied because it may be a temporary from StripQuotes that is gone after
            // this call.
            out.push_back(text);
            return true;
        }))
        return true;
    out.clear();
    return false;
}

// A value that is no number ends the list there, keeping the numbers before it.
bool DescParser::GetIntList(const DataElement* value, std::vector<int32_t>& out)
{
    out.clear();
    return ForEachListText(value, [&out](const DualString& text) {
        int32_t number = 0;
        // For (1, 2, 3a, 4) the token 3a fails to parse: out holds 1 and 2, and the result is
        // false.
        if (!ParseIntText(text, number))
            return false;
        out.push_back(number);
        return true;
    });
}

bool DescParser::GetDoubleList(const DataElement* value, std::vector<double>& out)
{
    out.clear();
    return ForEachListText(value, [&out](const DualString& text) {
        double number = 0.0;
        // As in GetIntList, the numbers before the refused value stay in out while the result is
        // false.
        if (!ParseDoubleText(text, number))
            return false;
        out.push_back(number);
        return true;
    });
}

} // namespace Kova
