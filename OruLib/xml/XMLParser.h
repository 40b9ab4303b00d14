#pragma once
// Reads the program's XML dialect as a flat stream of elements (start, end,
// text, instruction); no tree is built. The dialect differs from standard
// XML on purpose and the data files are written for it: only double quotes
// delimit values, values may be unquoted, "=" is never stored, a comment
// needs white space after its mark, element text has its white space
// collapsed, and the entity set is the program's own.
//
// A precompiled binary twin (the path plus ".bin") is read instead of the
// text when the pak lists it, or when the text file is missing.

#include "OruLib/DualString.h"
#include "OruLib/xml/FileReader.h"
#include "OruLib/xml/XMLNode.h"

#include <memory>
#include <string>

namespace Kova {

class DataSync;

// The element reader over a text file, a text in memory or a binary twin.
class XMLParser : public FileReader {
public:
    XMLParser();
    ~XMLParser() override;

    // FileReader::Reset, then forgets the open elements and any error.
    void Reset() override;
    // Closes the text file and drops the binary twin.
    void CloseFile() override;
    // Opens the file, or its binary twin when allowBinary is set and the pak
    // lists the twin or the text file cannot be opened. False with the error
    // recorded when neither can be opened.
    [[nodiscard]] virtual bool OpenXmlFile(const std::string& path, bool allowBinary);

    // Reads the next element into node; false at the end of the input or on
    // an error (HasFailed tells them apart).
    bool NextElement(XMLNode& node);
    // True once an error stopped the reading.
    bool HasFailed() const { return mHasFailed; }
    // The text of the error, without its location (mFileName and mLineNum give it).
    DualString GetErrorText() const { return mErrorText; }
    // How many replayed macro bodies the last element began in.
    int ElementDepth() const { return mElementDepth; }

    DualString mErrorText;                   // the last error
    bool mHasFailed;                         // an error stopped the reading
    DualString mSection;                     // names of the open elements joined by "/"
    bool mPreserveSpaces;                    // keep runs of plain spaces in element text
    std::unique_ptr<DataSync> mBinarySource; // set while a binary twin is read

private:
    class Scanner;
    friend class Scanner;

    bool Fail(const DualString& text);
    bool NextBinaryElement(XMLNode& node);
    [[nodiscard]] bool OpenTwin(const std::string& path, const std::string& twinPath);

    int mElementDepth;
    std::unique_ptr<Scanner> mScanner;
};

} // namespace Kova
