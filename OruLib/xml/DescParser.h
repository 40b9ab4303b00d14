#pragma once
// The command-list language of descriptor files: a file is a sequence of
// commands ended by ";", each a command word followed by numbers, quoted
// texts, names of earlier definitions, or parenthesised lists of these.
// DescParser splits a file into commands, tokenises each into a tree of
// values and hands it to the subclass, which interprets the command words.

#include "OruLib/DualString.h"
#include "OruLib/xml/DataElement.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Kova {

// Abstract reader of command files.
class DescParser {
public:
    // Deepest nesting of parenthesised lists in one command.
    static constexpr int kMaxListDepth = 256;

    DescParser();
    virtual ~DescParser();
    DescParser(const DescParser&) = delete;
    DescParser& operator=(const DescParser&) = delete;

    // Records an error; always false. Subclasses add the location.
    virtual bool Error(const DualString& message);
    // The definition stored under the upper-cased name, or null.
    virtual DataElement* FindDefine(const DualString& name);
    // Carries out one command: element 0 is the command word, the rest its
    // arguments as written. False stops the load (after reporting through Error).
    virtual bool HandleCommand(ListDataElement& command) = 0;

    // Reads and carries out the whole file; true when every command
    // succeeded. A file that cannot be opened gives false without an error.
    bool LoadCommandFile(const std::string& path);

    // True when the token starts with a digit, "-", "+" or a quote.
    static bool IsLiteralToken(const DualString& text);
    // A quoted token without its quotes (a doubled quote stands for one).
    static DualString StripQuotes(const DualString& text);
    // A list as "(a, b, (c))"; a single as its text.
    static DualString ElementToText(const DataElement* value);

    // Copies source into out with quotes stripped and names replaced by
    // their definitions; an unknown name is an error.
    bool ResolveList(const ListDataElement& source, ListDataElement& out);
    // A single value as text (a name gives its single definition).
    bool GetText(const DataElement* value, DualString& out);
    // The same narrowed to bytes (characters above 255 become '?').
    bool GetText(const DataElement* value, std::string& out);
    // A single value as an integer.
    bool GetInt(const DataElement* value, int32_t& out);
    // A list (or the name of a list) of single values as texts.
    bool GetTextList(const DataElement* value, std::vector<DualString>& out);
    // A list, or the name of a list, resolved into out.
    bool GetList(const DataElement* value, ListDataElement& out);
    // A list of integers.
    bool GetIntList(const DataElement* value, std::vector<int32_t>& out);
    // A list of decimal numbers.
    bool GetDoubleList(const DataElement* value, std::vector<double>& out);

protected:
    // Splits text from pos into tokens and nested lists appended to out.
    bool TokenizeList(const DualString& text, ListDataElement& out, bool inList, int32_t& pos, int depth);
    // Tokenises mCommandText and hands it to HandleCommand.
    bool RunCommand();

    DualString mErrorText;   // the last error
    int mCommandLineNum;     // line on which the current command began
    DualString mCommandText; // the command being read
    // Definitions by upper-cased name; the subclass owns and deletes the values.
    std::map<DualString, DataElement*> mDefineTable;

private:
    bool DereferenceError(const DualString& name);
    bool NamesResolve(const ListDataElement& list);
    bool ResolvesToList(const DataElement& element);
    template <class Take> bool ForEachListText(const DataElement* value, Take take);
};

} // namespace Kova
