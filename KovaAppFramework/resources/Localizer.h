#pragma once

#include "OruLib/DualString.h"
#include "OruLib/xml/OruParser.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kova {

// A table of localised texts read from a strings file: each string has an
// index (its position in the file), an id, a text with up to four insertion
// points %s1..%s4, and optional named parameters.
//
// The file is a flat sequence of Group, String and DefVals elements; the
// parser's IncludeFile, IfDef, DefSub and DoSub directives work inside it.
// A String whose id is "@" + symbol replaces the string before it when the
// symbol is defined, and is skipped otherwise.
class Localizer : public OruParser {
public:
    // One named parameter of a string.
    struct StrParam {
        std::string mName; // attribute name without a leading "_"
        std::string mText; // value as written
        int mValue = 0;    // value read as atoi does, saturating
    };

    // One string of the table.
    struct StrInfo {
        DualString mText;
        std::string mId;                                // with the DefVals prefix in force
        std::unique_ptr<std::vector<StrParam>> mParams; // null without parameters
    };

    Localizer() = default;

    // Drops all strings and the name and group maps.
    void Clear();
    // Number of strings.
    int GetCount() const { return static_cast<int>(mStrings.size()); }
    // The text of a string; an empty text out of range.
    const DualString& GetString(uint32_t index) const;
    // The stored id of a string; empty out of range.
    const std::string& GetId(uint32_t index) const;
    // The index of the string named group + "_" + id (case ignored); -1 if none.
    int FindString(const std::string& name);
    // Number of parameters of a string; 0 out of range.
    int GetParamCount(uint32_t index) const;
    // A parameter read as an integer (name compared without case); the default if absent.
    int GetIntParam(uint32_t index, const char* name, int defaultValue) const;
    // A parameter's text as written; empty if absent.
    const std::string& GetStringParam(uint32_t index, const char* name) const;
    // Sets an existing parameter's value or appends a new one.
    void SetIntParam(uint32_t index, const char* name, int value);

    // Writes format into out with %s1..%s4 replaced by the arguments. "%%"
    // gives "%", "%s5".."%s9" and "%s:" give nothing, "%s" followed by
    // anything else gives the first argument.
    static void FormatText(DualString& out, const DualString& format, const DualString& arg1,
                           const DualString& arg2 = DualString(), const DualString& arg3 = DualString(),
                           const DualString& arg4 = DualString());
    // FormatText into a new string.
    static DualString Format(const DualString& format, const DualString& arg1, const DualString& arg2 = DualString(),
                             const DualString& arg3 = DualString(), const DualString& arg4 = DualString());
    // FormatText of a string of the table (an empty format out of range).
    void FormatString(DualString& out, uint32_t index, const DualString& arg1, const DualString& arg2 = DualString(),
                      const DualString& arg3 = DualString(), const DualString& arg4 = DualString()) const;

protected:
    void ParseDocument() override;

private:
    const StrParam* FindParam(uint32_t index, const char* name) const;
    void OpenGroup(bool& inGroup);
    void ParseString();
    // Sets the id prefix of the strings that follow from a DefVals element.
    void ParseDefVals();
    bool SkipUndefinedString(const std::string& symbol);
    void ReadParams(StrInfo& info) const;
    void ReadText(StrInfo& info);
    void BuildNameMap();

    std::vector<StrInfo> mStrings;
    std::string mDefValsPrefix; // survives a new parse until a Group or DefVals
    std::string mCurGroupId;
    std::map<std::string, int, AttrNameLess> mNameMap;
    std::map<int, std::string> mGroupStarts;
};

} // namespace Kova
