#include "OruLib/xml/XMLNode.h"

#include "OruLib/DataSync.h"
#include "OruLib/OruException.h"
#include "OruLib/TextUtil.h"

#include <cstdio>

namespace Kova {

namespace {

const std::string kEmptyText;

[[noreturn]] void ThrowMalformed(const char* what, const char* name)
{
    if (name)
        ThrowOruException("%s expected (%s)", what, name);
    ThrowOruException("%s expected", what);
}

} // namespace

// CompareNoCase(a, b) < 0 written out: every map step calls it.
bool AttrNameLess::operator()(const std::string& a, const std::string& b) const
{
    const auto lower = [](char c) { return static_cast<unsigned char>((c >= 'A' && c <= 'Z') ? c + 32 : c); };
    for (const char *p = a.c_str(), *q = b.c_str();; ++p, ++q) {
        const int ca = lower(*p);
        const int cb = lower(*q);
        if (ca != cb || ca == 0)
            return ca < cb;
    }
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

const std::string* XMLNode::FindAttrValue(const char* name) const
{
    if (!mAttrSuffix.empty()) {
        auto it = mAttributes.find(name + mAttrSuffix);
        if (it != mAttributes.end())
            return &it->second;
    }
    auto it = mAttributes.find(name);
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

void XMLNode::SubstituteAttrParams(const XMLAttrMap& params)
{
    for (auto& attr : mAttributes)
        SubstituteParams(attr.second, params);
}

// The record layout is shared by reading and writing. End records carry
// their name when the has-value bit is set, so that a reader of a twin can
// close IfDef blocks; a record without the bit still ends after one byte.
void XMLNode::Sync(DataSync& sync)
{
    const bool reading = sync.IsReading();
    int32_t type = mType;
    bool hasValue = !reading && !mValue.IsEmpty();
    bool hasAttributes = !reading && type != XML_END && !mAttributes.empty();
    sync.SyncBits(type, 3);
    sync.SyncFlag(hasValue);
    sync.SyncFlag(hasAttributes);
    sync.AlignBits();
    if (reading && (type < XML_START || type > XML_COMMENT))
        ThrowOruException("XMLNode: invalid element type %d", static_cast<int>(type));
    mType = type;
    if (hasValue)
        sync.SyncWideText(mValue);
    if (type == XML_END || !hasAttributes)
        return;
    int32_t count = static_cast<int32_t>(mAttributes.size());
    sync.SyncInt32(count);
    if (!reading) {
        for (auto& attr : mAttributes) {
            std::string name = attr.first;
            sync.SyncText(name);
            sync.SyncText(attr.second);
        }
        return;
    }
    if (count < 0)
        ThrowOruException("XMLNode: invalid attribute count %d", static_cast<int>(count));
    mAttributes.clear();
    for (int32_t i = 0; i < count; ++i) {
        std::string name, value;
        sync.SyncText(name);
        sync.SyncText(value);
        SetAttribute(name, value);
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

int XMLNode::RequireAttrInt(const char* name) const
{
    return ParseIntValue(RequireAttr(name), nullptr, true, 0);
}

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

int ParseIntValue(const std::string& text, const char* name, bool strict, int defaultValue)
{
    int converted = 0;
    if (text.size() >= 2 && text[0] == '0' && text[1] == 'x') {
        unsigned int hex = 0;
        converted = std::sscanf(text.c_str(), "%x", &hex);
        if (converted == 1)
            return static_cast<int>(hex);
    } else {
        int value = 0;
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
    if (std::sscanf(text.c_str(), "%f", &value) == 1)
        return value;
    if (strict)
        ThrowMalformed("Float", name);
    return defaultValue;
}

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

void SubstituteParams(std::string& value, const XMLAttrMap& params)
{
    size_t open = value.find("$(");
    if (open == std::string::npos)
        return;
    std::string result = value.substr(0, open);
    while (open != std::string::npos) {
        size_t close = value.find(')', open + 2);
        if (close == std::string::npos) {
            result.append(value, open + 2, std::string::npos);
            break;
        }
        auto it = params.find(value.substr(open + 2, close - open - 2));
        if (it != params.end())
            result += it->second;
        open = value.find("$(", close + 1);
        result.append(value, close + 1, open == std::string::npos ? std::string::npos : open - close - 1);
    }
    value.swap(result);
}

} // namespace Kova
