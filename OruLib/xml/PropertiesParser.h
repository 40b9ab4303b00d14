#pragma once
// Reads a properties file (typed settings listed by id inside one or more
// Properties sections) into the application's property maps.

#include "OruLib/DualString.h"

#include <memory>
#include <string>

namespace Kova {

class Buffer;
class XMLNode;
class XMLParser;

// Where the properties reader puts the values it reads: the application's
// four typed maps. Each setter inserts a new id or replaces its value.
class PropertyStore {
public:
    virtual ~PropertyStore() = default;
    // Stores a text value.
    virtual void SetString(const std::string& id, const DualString& value) = 0;
    // Stores a switch.
    virtual void SetBoolean(const std::string& id, bool value) = 0;
    // Stores an integer.
    virtual void SetInteger(const std::string& id, int value) = 0;
    // Stores a floating-point value.
    virtual void SetDouble(const std::string& id, double value) = 0;
};

// The reader of properties documents. Errors never throw: the first one is
// kept with its line (and file) and the parse stops.
class PropertiesParser {
public:
    // Values go to app, which must outlive the parser.
    explicit PropertiesParser(PropertyStore* app);
    virtual ~PropertiesParser();
    PropertiesParser(const PropertiesParser&) = delete;
    PropertiesParser& operator=(const PropertiesParser&) = delete;

    // Decodes the bytes as UTF-8 (a leading byte-order mark is dropped) and
    // reads the document; true when no error was recorded.
    bool ParseBuffer(const Buffer& buffer);
    // Reads the document from a file (or its binary twin).
    bool ParseFile(const std::string& path);
    // The first error of the last parse, with " on Line %d" and, for a file,
    // " in File '%s'".
    DualString GetErrorText() const { return mErrorText; }

private:
    bool ReadDocument();
    bool ReadSection();
    bool ReadValue(const XMLNode& start);
    bool ReadValueText(DualString& text);
    bool StoreBoolean(const std::string& id, const DualString& text);
    void Fail(const DualString& message);
    void FailQuoted(const char* what, const DualString& text);
    void BeginParse();

    PropertyStore* mApp;
    std::unique_ptr<XMLParser> mXMLParser;
    DualString mErrorText;
    bool mHasFailed;
};

} // namespace Kova
