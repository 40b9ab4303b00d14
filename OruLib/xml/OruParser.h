#pragma once
// Base of every reader of a structured XML data file. A subclass writes only
// its document body (ParseDocument) as a loop over elements; the base owns
// the readers and implements the directives that data files use to share and
// vary content: IncludeFile, IfDef chains with else-if and else branches, and
// DefSub / DoSub macros. Every error becomes one message followed by the file
// and line of each open include level.

#include "OruLib/DualString.h"
#include "OruLib/xml/XMLNode.h"
#include "OruLib/xml/XMLParser.h"

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Kova {

// Shows a data-file error in a retry box (button set 5: retry, cancel) and
// returns the button pressed (2 = cancel). The application installs it; with
// none installed a failed load is reported on standard error and not retried.
using ParserRetryBox = std::function<int(const DualString& text, const DualString& title, int kind)>;
// Installs the retry box used by OruParser::LoadFile with showErrors.
void SetParserRetryBox(ParserRetryBox box);

// The directive-aware document reader.
class OruParser {
public:
    // Deepest nesting of included files, counting the document itself.
    static constexpr int kMaxIncludeDepth = 32;
    // Most IncludeFile elements carried out in one load.
    static constexpr int kMaxIncludes = 4096;
    // Deepest nesting of DoSub replays inside replayed bodies.
    static constexpr int kMaxSubDepth = 64;
    // Most characters replayed by DoSub in one load, by default.
    static constexpr size_t kMaxSubChars = size_t{16} << 20;

    OruParser();
    virtual ~OruParser();
    OruParser(const OruParser&) = delete;
    OruParser& operator=(const OruParser&) = delete;

    // Parses the document at path. With showErrors a failure is shown in the
    // retry box until it loads or the user cancels, which ends the program.
    virtual bool LoadFile(const std::string& path, bool showErrors);
    // Adds a symbol tested by IfDef (an empty one is ignored); kept across loads.
    void AddDefine(const std::string& symbol);
    // Forgets every symbol.
    void ClearDefines();
    // The error of the last load, with its locations.
    DualString GetErrorText() const { return mErrorText; }
    // True when the last load failed.
    bool HasFailed() const { return mHasFailed; }

protected:
    // A file being read and how many IfDef blocks were open when it was entered.
    struct IncludeFrame {
        std::unique_ptr<XMLParser> mParser;
        size_t mIfDefDepth;
    };

    // Leaves the innermost included file; false at the document itself.
    virtual bool PopIncludeFile();
    // The condition of the current IfDef element.
    virtual bool EvalIfDef();
    // The subclass's document body; the base reads nothing.
    virtual void ParseDocument();

    // The next element into mElement; false at the end of the document.
    // With processDirectives the end of an IfDef block, DefSub and DoSub are
    // carried out and never handed out.
    bool NextElement(bool processDirectives);
    // The next element without directives.
    bool ReadRawElement();
    // NextElement (true); an element of another type throws.
    bool ExpectElement(int type);
    // The next element must exist and be of the type, else it throws.
    bool RequireElement(int type, bool processDirectives);
    // RequireElement (end element).
    bool ExpectEnd(bool processDirectives);
    // Throws the "Expecting ..." text of the type.
    [[noreturn]] void ThrowExpecting(int type);
    // Queues a copy of mElement so that the next read returns it again.
    void PutBackElement();
    // Carries out the current IncludeFile start element.
    void DoIncludeFile();
    // Enters a file; throws when it cannot be opened.
    void PushIncludeFile(const std::string& path);
    // Carries out the current IfDef start element.
    void DoIfDef();
    // Carries out the current element when it is an IncludeFile or IfDef
    // start element; false (nothing done) for any other element.
    bool DoIncludeOrIfDef();
    // Records a failure with the location of every open include; always false.
    bool Fail(const DualString& message);

    std::list<IncludeFrame> mIncludeStack;
    std::vector<XMLNode> mPutBack;
    std::map<std::string, DualString> mDefSubs;
    std::set<std::string, AttrNameLess> mIncludedFiles;
    std::set<std::string, AttrNameLess> mDefines;
    std::vector<std::string> mIfDefStack;
    XMLParser* mXMLParser;
    XMLNode mElement;
    std::string mFileName;
    bool mHasFailed;
    DualString mErrorText;
    size_t mMaxSubChars; // most characters DoSub may replay in one load

private:
    bool LoadOnce(const std::string& path);
    bool ApplyDirective();
    void DefineSub();
    void ReplaySub();
    void PushIfDefPosition();
    void SkipBlock();
    std::string ReaderPosition() const;

    int mIncludeCount;    // IncludeFile elements carried out in this load
    size_t mSubCharsUsed; // characters replayed by DoSub in this load
};

} // namespace Kova
