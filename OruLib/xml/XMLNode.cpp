/*
 * Implements the element record of the XML readers: attribute lookup, typed conversion, parameter
 * substitution and the binary form. The typed getters go through FindAttrValue, so the suffix rule
 * applies to each, and then through the shared Parse functions, where a strict flag chooses
 * between an exception and the default. The number parsers read common spellings directly and
 * leave the rest to sscanf. Sync uses one field order for both directions, so a change to it
 * affects reading and writing together.
 */
#include "OruLib/xml/XMLNode.h"

#include "OruLib/DataSync.h"
#include "OruLib/OruException.h"
#include "OruLib/TextUtil.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Kova {

namespace {

// GetAttr returns a reference, so the empty result needs an object that outlives the call.
const std::string kEmptyText;

[[noreturn]] void ThrowMalformed(const char* what, const char* name)
{
    if (name)
        ThrowOruException("%s expected (%s)", what, name);
    ThrowOruException("%s expected", what);
}

} // namespace

// CompareNoCase(a, b) < 0 written out: every map step calls it. Past its
// end a name reads as NUL, as a C string would.
bool AttrNameLess::operator()(std::string_view a, std::string_view b) const
{
    // Folds only ASCII letters, whatever the locale. The unsigned cast makes bytes above 127 sort
    // after ASCII instead of before it as negative chars.
    const auto lower = [](char c) { return static_cast<unsigned char>((c >= 'A' && c <= 'Z') ? c + 32 : c); };
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const int ca = lower(a[i]);
        const int cb = lower(b[i]);
        // A NUL in both names at the same place ends the comparison as equal, so ca < cb is false
        // in both directions and the map treats them as one key.
        if (ca != cb || ca == 0)
            return ca < cb;
    }
    // One name ends here: it is the smaller one unless the other goes on with a NUL.
    const int ca = a.size() > common ? lower(a[common]) : 0;
    // For "id" and "idx" the common length is 2, ca is 0 and cb is 'x', so the shorter name sorts
    // first. Names of equal length give 0 and 0, which is not less.
    const int cb = b.size() > common ? lower(b[common]) : 0;
    return ca < cb;
}

XMLNode::XMLNode(bool strict) : mStrict(strict), mType(XML_NONE) {}

bool XMLNode::SetAttribute(const std::string& name, const std::string& value)
{
    auto [it, inserted] = mAttributes.try_emplace(name, value);
    if (!inserted)
        it->second = value;
    return inserted;
}

bool XMLNode::SetAttribute(const DualString& name, const DualString& value)
{
    return SetAttribute(name.ToNarrow(), value.ToNarrow());
}

bool XMLNode::HasAttribute(const std::string& name) const
{
    return mAttributes.find(name) != mAttributes.end();
}

// With the suffix "_b", a lookup of "Name" tries "Name_b" and then "Name". The pointer refers into
// mAttributes and is valid only while that entry exists.
const std::string* XMLNode::FindAttrValue(const char* name) const
{
    if (!mAttrSuffix.empty()) {
        auto it = mAttributes.find(name + mAttrSuffix);
        if (it != mAttributes.end())
            return &it->second;
    }
    auto it = mAttributes.find(std::string_view(name));
    return it == mAttributes.end() ? nullptr : &it->second;
}

bool XMLNode::HasText() const
{
    for (int32_t i = 0, n = mValue.Length(); i < n; ++i) {
        uint32_t c = mValue.CharAt(i);
        if (c != '\t' && c != '\n' && c != '\r' && c != ' ')
            return true;
    }
    return false;
}

// Only values change. The names are the map's keys and must stay as they are to keep its order.
void XMLNode::SubstituteAttrParams(const XMLAttrMap& params)
{
    for (auto& attr : mAttributes)
        SubstituteParams(attr.second, params);
}

// The record layout is shared by reading and writing. An end record is its
// first byte alone: the writer still sets its flags from the element, but no
// name or attributes follow, and a reader ends it there whatever the flags say.
void XMLNode::Sync(DataSync& sync)
{
    // Both flags start false when reading and are filled in by SyncFlag. A value or attribute list
    // whose flag is clear is left as the node had it, so a record is best read into a fresh node.
    const bool reading = sync.IsReading();
    int32_t type = mType;
    bool hasValue = !reading && !mValue.IsEmpty();
    bool hasAttributes = !reading && !mAttributes.empty();
    sync.SyncBits(type, 3);
    sync.SyncFlag(hasValue);
    sync.SyncFlag(hasAttributes);
    sync.AlignBits();
    // Three bits can hold 0 to 7, but only 1 to 5 are element kinds. The check comes before mType
    // is assigned, so a bad record leaves the old type in place.
    if (reading && (type < XML_START || type > XML_COMMENT))
        ThrowOruException("XMLNode: invalid element type %d", static_cast<int>(type));
    mType = type;
    if (type == XML_END)
        return;
    if (hasValue)
        sync.SyncWideText(mValue);
    if (!hasAttributes)
        return;
    int32_t count = static_cast<int32_t>(mAttributes.size());
    sync.SyncInt32(count);
    if (!reading) {
        for (auto& attr : mAttributes) {
            // SyncText needs a text it may modify, and a map key is const, so the name goes
            // through a copy.
            std::string name = attr.first;
            sync.SyncText(name);
            sync.SyncText(attr.second);
        }
        return;
    }
    // Zero passes and simply leaves the map empty after the clear below.
    if (count < 0)
        ThrowOruException("XMLNode: invalid attribute count %d", static_cast<int>(count));
    mAttributes.clear();
    for (int32_t i = 0; i < count; ++i) {
        std::string name, value;
        sync.SyncText(name);
        sync.SyncText(value);
        // As SetAttribute, without copying the texts just read (try_emplace
        // leaves them alone when the name is already there).
        auto [it, inserted] = mAttributes.try_emplace(std::move(name), std::move(value));
        if (!inserted)
            it->second = std::move(value);
    }
}

const std::string& XMLNode::GetAttr(const char* name) const
{
    const std::string* value = FindAttrValue(name);
    return value ? *value : kEmptyText;
}

const std::string& XMLNode::GetAttrOr(const char* name, const std::string& fallback) const
{
    const std::string* value = FindAttrValue(name);
    return value ? *value : fallback;
}

const std::string& XMLNode::RequireAttr(const char* name) const
{
    const std::string* value = FindAttrValue(name);
    if (!value)
        ThrowOruException("%s parameter required", name);
    return *value;
}

bool XMLNode::FindAttr(const char* name, std::string& out) const
{
    const std::string* value = FindAttrValue(name);
    if (!value)
        return false;
    out = *value;
    return true;
}

int XMLNode::GetAttrInt(const char* name, int defaultValue) const
{
    const std::string* value = FindAttrValue(name);
    return value ? ParseIntValue(*value, nullptr, mStrict, defaultValue) : defaultValue;
}

// Strict whatever mStrict says, so the default of 0 is never returned.
int XMLNode::RequireAttrInt(const char* name) const
{
    return ParseIntValue(RequireAttr(name), nullptr, true, 0);
}

// In a lenient node a malformed value still returns true with out set to 0. The result tells
// whether the attribute is present, not whether it is well formed.
bool XMLNode::FindAttrInt(const char* name, int& out) const
{
    const std::string* value = FindAttrValue(name);
    if (!value)
        return false;
    out = ParseIntValue(*value, name, mStrict, 0);
    return true;
}

float XMLNode::GetAttrFloat(const char* name, float defaultValue) const
{
    const std::string* value = FindAttrValue(name);
    return value ? ParseFloatValue(*value, name, mStrict, defaultValue) : defaultValue;
}

bool XMLNode::FindAttrFloat(const char* name, float& out) const
{
    const std::string* value = FindAttrValue(name);
    if (!value)
        return false;
    out = ParseFloatValue(*value, name, mStrict, 0.0f);
    return true;
}

bool XMLNode::GetAttrBool(const char* name, bool defaultValue) const
{
    const std::string* value = FindAttrValue(name);
    return value ? ParseBoolValue(*value, name, mStrict, defaultValue) : defaultValue;
}

bool XMLNode::RequireAttrBool(const char* name) const
{
    return ParseBoolValue(RequireAttr(name), name, true, false);
}

bool XMLNode::FindAttrBool(const char* name, bool& out) const
{
    const std::string* value = FindAttrValue(name);
    if (!value)
        return false;
    out = ParseBoolValue(*value, name, mStrict, false);
    return true;
}

namespace {

// Digits of a value small enough that the plain readings below cannot overflow.
constexpr size_t kPlainIntDigits = 9;
// Seven digits reach at most 9999999, below 2^24 = 16777216, so the conversion from int to float
// loses nothing.
constexpr size_t kPlainFloatDigits = 7;

// Returns 0 when from is at the end of the text, so callers may pass the position just after a
// sign or point.
size_t DigitRun(std::string_view text, size_t from)
{
    size_t end = from;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    return end - from;
}

// The common whole-text forms "123" and "-123" read directly: scanf would
// take every character and give the same value. Anything else goes to scanf.
bool ReadPlainInt(std::string_view text, int& out)
{
    const size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    const size_t digits = DigitRun(text, sign);
    // The three tests refuse a lone "-", numbers that could pass the int range (nine digits stay
    // at or below 999999999), and texts with anything after the digits, such as "12px". Those go
    // to sscanf.
    if (digits == 0 || digits > kPlainIntDigits || sign + digits != text.size())
        return false;
    int value = 0;
    for (size_t i = sign; i < text.size(); ++i)
        value = value * 10 + (text[i] - '0');
    out = sign ? -value : value;
    return true;
}

// The whole-text forms "12", "-12", "1.5" and "-.5": scanf hands exactly
// these characters to strtof, so strtof gives its value (the decimal point
// of the locale included). A whole number below 2^24 is exact as a float.
bool ReadPlainFloat(const std::string& text, float& out)
{
    const size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    int value = 0;
    if (text.size() - sign <= kPlainFloatDigits && ReadPlainInt(text, value)) {
        // -0 keeps its sign as strtof gives it.
        out = sign && value == 0 ? -0.0f : static_cast<float>(value);
        return true;
    }
    // For "-.5" sign is 1, whole is 0, point is 1 and fraction is 1, and 1 + 1 + 1 equals the size
    // of 3, so it is accepted. A lone "." has no digits and is refused, and "1.5e3" is refused
    // because the exponent is left over.
    const size_t whole = DigitRun(text, sign);
    const size_t point = sign + whole;
    if (point >= text.size() || text[point] != '.')
        return false;
    const size_t fraction = DigitRun(text, point + 1);
    if (whole + fraction == 0 || point + 1 + fraction != text.size())
        return false;
    out = std::strtof(text.c_str(), nullptr);
    return true;
}

} // namespace

int ParseIntValue(const std::string& text, const char* name, bool strict, int defaultValue)
{
    int converted = 0;
    if (text.size() >= 2 && text[0] == '0' && text[1] == 'x') {
        unsigned int hex = 0;
        converted = std::sscanf(text.c_str(), "%x", &hex);
        // The bits are kept, so 0xFFFFFFFF becomes -1.
        if (converted == 1)
            return static_cast<int>(hex);
    } else {
        int value = 0;
        if (ReadPlainInt(text, value))
            return value;
        // Skips leading white space and stops at the first character that does not fit, so "12px"
        // gives 12 even when strict. Only a text with no number at its start, an empty one
        // included, counts as malformed.
        converted = std::sscanf(text.c_str(), "%d", &value);
        if (converted == 1)
            return value;
    }
    if (strict)
        ThrowMalformed("Integer", name);
    return defaultValue;
}

float ParseFloatValue(const std::string& text, const char* name, bool strict, float defaultValue)
{
    float value = 0.0f;
    if (ReadPlainFloat(text, value) || std::sscanf(text.c_str(), "%f", &value) == 1)
        return value;
    if (strict)
        ThrowMalformed("Float", name);
    return defaultValue;
}

// The whole text must match a word. Unlike the number parsers, trailing characters make it
// malformed, so "yes " is not accepted.
bool ParseBoolValue(const std::string& text, const char* name, bool strict, bool defaultValue)
{
    static const char* const kTrue[] = {"true", "on", "yes", "1"};
    static const char* const kFalse[] = {"false", "off", "no", "0"};
    for (const char* word : kTrue)
        if (CompareNoCase(text.c_str(), word) == 0)
            return true;
    for (const char* word : kFalse)
        if (CompareNoCase(text.c_str(), word) == 0)
            return false;
    if (strict)
        ThrowMalformed("Boolean", name);
    return defaultValue;
}

// With x = 1 and y unknown, "a$(x)b$(y)" becomes "a1b": "a" is copied first, then each round adds
// the parameter and the plain text up to the next "$(". Parameter names match without regard to
// case.
void SubstituteParams(std::string& value, const XMLAttrMap& params)
{
    size_t open = value.find("$(");
    if (open == std::string::npos)
        return;
    std::string result = value.substr(0, open);
    while (open != std::string::npos) {
        size_t close = value.find(')', open + 2);
        // No closing parenthesis is left, so "a$(x" becomes "ax" and the scan ends.
        if (close == std::string::npos) {
            result.append(value, open + 2, std::string::npos);
            break;
        }
        auto it = params.find(std::string_view(value).substr(open + 2, close - open - 2));
        if (it != params.end())
            result += it->second;
        // The search resumes in the original value after the parenthesis, so inserted text is not
        // expanded again. When the parenthesis is the last character, close + 1 equals the size,
        // which append accepts and adds nothing.
        open = value.find("$(", close + 1);
        result.append(value, close + 1, open == std::string::npos ? std::string::npos : open - close - 1);
    }
    value.swap(result);
}

} // namespace Kova
