#pragma once
// One element of an XML data file as the readers hand it out: its kind, its
// name or text, and its attributes, with typed getters that parse every
// number and switch in the data files by one set of rules and messages.

#include "OruLib/DualString.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Kova {

class DataSync;

// Orders attribute and parameter names without regard to the case of the
// ASCII letters, so that Id and ID are the same name. A name ends at its
// first NUL. Transparent: a lookup by a literal name builds no string.
struct AttrNameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

// Attribute names to values; also the parameter map of SubstituteParams.
using XMLAttrMap = std::map<std::string, std::string, AttrNameLess>;

// Kinds of element held in XMLNode::mType.
enum XMLElementType : int {
    XML_NONE = 0,
    XML_START = 1,
    XML_END = 2,
    XML_TEXT = 3,
    XML_INSTRUCTION = 4,
    XML_COMMENT = 5,
};

// True for the kinds a reader of data skips: comments and instructions.
constexpr bool IsCommentOrInstruction(int type)
{
    return type == XML_COMMENT || type == XML_INSTRUCTION;
}

// One element read from an XML data file or its binary twin.
class XMLNode {
public:
    // An empty record; a strict one throws on malformed numbers even where a
    // getter has a default.
    explicit XMLNode(bool strict = false);

    // Inserts the pair or replaces the value of an existing name (compared
    // without case; the name keeps its first spelling). True when new.
    bool SetAttribute(const std::string& name, const std::string& value);
    // The same with texts narrowed first (characters above 255 become '?').
    bool SetAttribute(const DualString& name, const DualString& value);
    // True when the name itself is present (the suffix rule does not apply).
    bool HasAttribute(const std::string& name) const;
    // The stored value: name + mAttrSuffix first when a suffix is set, then
    // the plain name; null when neither is present.
    const std::string* FindAttrValue(const char* name) const;
    // True when the value holds anything but tabs, line feeds, carriage
    // returns and spaces.
    bool HasText() const;
    // Replaces every $(name) in every attribute value by its parameter.
    void SubstituteAttrParams(const XMLAttrMap& params);
    // Reads or writes the record in the binary twin format.
    void Sync(DataSync& sync);

    // The value, or a shared empty text when missing.
    const std::string& GetAttr(const char* name) const;
    // The value, or the fallback when missing.
    const std::string& GetAttrOr(const char* name, const std::string& fallback) const;
    // The value; a missing attribute throws "%s parameter required".
    const std::string& RequireAttr(const char* name) const;
    // Copies the value into out; false (out untouched) when missing.
    bool FindAttr(const char* name, std::string& out) const;

    // Integer attribute ("%x" after a leading 0x, else "%d"); malformed:
    // strict throws "Integer expected", otherwise the default.
    int GetAttrInt(const char* name, int defaultValue) const;
    // Integer attribute that must be present and well formed.
    int RequireAttrInt(const char* name) const;
    // Integer into out; false when missing; malformed: strict throws
    // "Integer expected (%s)", otherwise out = 0.
    bool FindAttrInt(const char* name, int& out) const;
    // Float attribute ("%f"); malformed: strict throws "Float expected (%s)".
    float GetAttrFloat(const char* name, float defaultValue) const;
    // Float into out; false when missing.
    bool FindAttrFloat(const char* name, float& out) const;
    // Switch attribute (true/on/yes/1, false/off/no/0, any case);
    // malformed: strict throws "Boolean expected (%s)".
    bool GetAttrBool(const char* name, bool defaultValue) const;
    // Switch attribute that must be present and well formed.
    bool RequireAttrBool(const char* name) const;
    // Switch into out; false when missing.
    bool FindAttrBool(const char* name, bool& out) const;

    bool mStrict;            // malformed numbers throw even with a default
    std::string mAttrSuffix; // tried first on every lookup when not empty
    int mType;               // an XMLElementType
    DualString mValue;       // element name, or the text of text and instructions
    XMLAttrMap mAttributes;  // attributes by case-insensitive name
};

// sscanf-style integer ("%x" when the text starts with 0x, else "%d").
// Malformed: strict throws "Integer expected (%s)" (or "Integer expected"
// without a name); otherwise the default.
int ParseIntValue(const std::string& text, const char* name, bool strict, int defaultValue);
// sscanf "%f"; malformed as above with "Float expected".
float ParseFloatValue(const std::string& text, const char* name, bool strict, float defaultValue);
// true/on/yes/1 or false/off/no/0 without regard to case; malformed as above
// with "Boolean expected".
bool ParseBoolValue(const std::string& text, const char* name, bool strict, bool defaultValue);
// Replaces each $(name) in value by its parameter (nothing for an unknown
// name); an unclosed "$(" is dropped and the rest copied. Not rescanned.
void SubstituteParams(std::string& value, const XMLAttrMap& params);

} // namespace Kova
