/*
 * Turns an XML string table into an indexed list and answers lookups by index, by parameter name,
 * or by group and id. ParseDocument empties the table and walks the elements; the current group,
 * the id prefix and the define set decide how the strings that follow are stored. A string's index
 * is its position in the list, so an "@" string replaces the one before it instead of adding one.
 * The name map is built from the list by the first FindString that finds it empty.
 */
#include "KovaAppFramework/resources/Localizer.h"

#include "OruLib/OruException.h"

#include "KovaAppFramework/resources/LeadingInt.h"

namespace Kova {

namespace {

const DualString kEmptyText;
const std::string kEmptyString;

// False for an empty text too, so a string with an empty id gets no name.
bool HasNonDigit(const std::string& text)
{
    for (char c : text) {
        if (c < '0' || c > '9')
            return true;
    }
    return false;
}

} // namespace

void Localizer::Clear()
{
    // The name map and the group starts hold indices into mStrings, so they are emptied with it.
    // mDefines stays, as the next parse needs it.
    mStrings.clear();
    mNameMap.clear();
    mGroupStarts.clear();
}

const DualString& Localizer::GetString(uint32_t index) const
{
    // The fallback is a constant that outlives the call, so the returned reference is valid for a
    // bad index as well.
    return index < mStrings.size() ? mStrings[index].mText : kEmptyText;
}

const std::string& Localizer::GetId(uint32_t index) const
{
    return index < mStrings.size() ? mStrings[index].mId : kEmptyString;
}

int Localizer::GetParamCount(uint32_t index) const
{
    if (index >= mStrings.size() || !mStrings[index].mParams)
        return 0;
    return static_cast<int>(mStrings[index].mParams->size());
}

const Localizer::StrParam* Localizer::FindParam(uint32_t index, const char* name) const
{
    if (index >= mStrings.size() || !mStrings[index].mParams || !name)
        return nullptr;
    const AttrNameLess less;
    for (const StrParam& param : *mStrings[index].mParams) {
        // Names are equal when neither sorts before the other; this keeps the match to the rule of
        // AttrNameLess.
        if (!less(param.mName, name) && !less(name, param.mName))
            return &param;
    }
    return nullptr;
}

int Localizer::GetIntParam(uint32_t index, const char* name, int defaultValue) const
{
    const StrParam* param = FindParam(index, name);
    return param ? param->mValue : defaultValue;
}

const std::string& Localizer::GetStringParam(uint32_t index, const char* name) const
{
    const StrParam* param = FindParam(index, name);
    return param ? param->mText : kEmptyString;
}

void Localizer::SetIntParam(uint32_t index, const char* name, int value)
{
    if (index >= mStrings.size() || !name)
        return;
    // The cast reuses the const lookup; it is allowed because this method is not const and so may
    // change its own strings.
    if (StrParam* param = const_cast<StrParam*>(FindParam(index, name))) {
        param->mValue = value;
        return;
    }
    StrInfo& info = mStrings[index];
    if (!info.mParams)
        info.mParams = std::make_unique<std::vector<StrParam>>();
    info.mParams->push_back(StrParam{name, std::to_string(value), value});
}

// Names are built once after a parse; the first string of a name wins.
// Strings whose ids are plain numbers ("!" ids) get no name.
void Localizer::BuildNameMap()
{
    std::string group;
    auto nextGroup = mGroupStarts.begin();
    for (int index = 0; index < GetCount(); ++index) {
        // Moves to the next group on reaching its first string, which relies on the starts coming
        // in rising index order.
        if (nextGroup != mGroupStarts.end() && nextGroup->first == index)
            group = (nextGroup++)->second;
        const std::string& id = mStrings[index].mId;
        // Group "Menu" and id "Play" give the name "Menu_Play".
        if (HasNonDigit(id))
            mNameMap.emplace(group + "_" + id, index);
    }
}

int Localizer::FindString(const std::string& name)
{
    if (mNameMap.empty())
        BuildNameMap();
    const auto found = mNameMap.find(name);
    return found == mNameMap.end() ? -1 : found->second;
}

void Localizer::FormatText(DualString& out, const DualString& format, const DualString& arg1, const DualString& arg2,
                           const DualString& arg3, const DualString& arg4)
{
    const DualString* args[4] = {&arg1, &arg2, &arg3, &arg4};
    // Emptied before the inputs are read, so out must not be the same object as format or an
    // argument.
    out.Clear();
    const int32_t length = format.Length();
    for (int32_t pos = 0; pos < length;) {
        const uint32_t c = format.CharAt(pos);
        // A "%" that ends the text has nothing to select and is copied as it is.
        if (c != '%' || pos + 1 >= length) {
            out.AppendChar(c);
            ++pos;
            continue;
        }
        const uint32_t next = format.CharAt(pos + 1);
        // Both characters are consumed and one "%" is written, so "%%" gives "%".
        if (next != 's') {
            out.AppendChar('%');
            pos += 2;
            continue;
        }
        const uint32_t number = pos + 2 < length ? format.CharAt(pos + 2) : 0;
        // "%s2" takes args[1]. "%s5" to "%s9" and "%s:" are consumed and add nothing. Any other
        // "%s" stands for arg1 and only two characters are skipped, so in "%s!" the "!" is still
        // copied.
        if (number >= '1' && number <= '4')
            out += *args[number - '1'];
        else if ((number >= '5' && number <= '9') || number == ':')
            ;
        else {
            out += arg1;
            pos += 2;
            continue;
        }
        pos += 3;
    }
}

DualString Localizer::Format(const DualString& format, const DualString& arg1, const DualString& arg2,
                             const DualString& arg3, const DualString& arg4)
{
    DualString out;
    FormatText(out, format, arg1, arg2, arg3, arg4);
    return out;
}

void Localizer::FormatString(DualString& out, uint32_t index, const DualString& arg1, const DualString& arg2,
                             const DualString& arg3, const DualString& arg4) const
{
    FormatText(out, GetString(index), arg1, arg2, arg3, arg4);
}

// The top-level file keeps runs of spaces; included files are read with the
// reader's default and collapse them.
void Localizer::ParseDocument()
{
    Clear();
    mXMLParser->mPreserveSpaces = true;
    bool inGroup = false;
    while (NextElement(true)) {
        const bool start = mElement.mType == XML_START;
        // ParseString and ParseDefVals consume their own end tags, so one that arrives here can
        // only close a group.
        if (mElement.mType == XML_END) {
            if (!inGroup)
                ThrowOruException("Unexpected end tag.");
            inGroup = false;
        } else if (start && mElement.mValue == "Group")
            OpenGroup(inGroup);
        else if (start && mElement.mValue == "String")
            ParseString();
        else if (start && mElement.mValue == "DefVals")
            ParseDefVals();
        else if (!DoIncludeOrIfDef()) // comments never reach here: the reader skips them
            ThrowOruException("Unexpected Element.");
    }
}

void Localizer::ParseDefVals()
{
    // Stays in force for the strings that follow, until another DefVals or the next group.
    mDefValsPrefix = mElement.GetAttr("prefix");
    ExpectEnd(true);
}

void Localizer::OpenGroup(bool& inGroup)
{
    if (inGroup)
        ThrowOruException("Already in group.");
    mDefValsPrefix.clear();
    mCurGroupId = mElement.GetAttr("id");
    // The next string stored will get index GetCount(), so the group starts there. When a group
    // holds no strings, the next one starts at the same index and its id replaces the first.
    mGroupStarts[GetCount()] = mCurGroupId;
    inGroup = true;
}

// Consumes an "@" string whose symbol is not defined; true when skipped.
bool Localizer::SkipUndefinedString(const std::string& symbol)
{
    if (mDefines.count(symbol))
        return false;
    // The element read is either the text, with the end tag still to come, or the end tag itself,
    // which is then already consumed.
    if (NextElement(true) && mElement.mType == XML_TEXT)
        ExpectEnd(true);
    return true;
}

void Localizer::ParseString()
{
    std::string id = mElement.RequireAttr("id");
    // With 12 strings stored, "!" becomes "12".
    if (id == "!")
        id = std::to_string(GetCount());
    StrInfo info;
    info.mId = mDefValsPrefix + id;
    // Tests the id without its prefix, which would hide the "@".
    if (!id.empty() && id[0] == '@') {
        if (SkipUndefinedString(id.substr(1)))
            return;
        if (mStrings.empty())
            ThrowOruException("Def cannot be the first string.");
        // Takes over the id and place of the string before: with 5 stored, index 4 is removed and
        // filled again. Later indices are therefore the same whether the symbol is defined or not.
        info.mId = mStrings.back().mId;
        mStrings.pop_back();
    }
    // Stored before its text is read: a string whose text fails stays, empty.
    mStrings.push_back(std::move(info));
    // Parameters come first: ReadText moves mElement on, and the attributes of this tag would be
    // gone.
    ReadParams(mStrings.back());
    ReadText(mStrings.back());
}

void Localizer::ReadParams(StrInfo& info) const
{
    // The id is required, so a single attribute means no parameters, and mParams stays null.
    if (mElement.mAttributes.size() < 2)
        return;
    info.mParams = std::make_unique<std::vector<StrParam>>();
    const AttrNameLess less;
    for (const auto& [name, text] : mElement.mAttributes) {
        if (!less(name, "id") && !less("id", name))
            continue;
        // One leading underscore is dropped: "_rx" is stored as "rx".
        const std::string paramName = !name.empty() && name[0] == '_' ? name.substr(1) : name;
        // Kept both as text and as a number: "12px" gives 12, and a text without leading digits
        // gives 0.
        info.mParams->push_back(StrParam{paramName, text, LeadingInt(text.c_str())});
    }
}

void Localizer::ReadText(StrInfo& info)
{
    if (!NextElement(true))
        ThrowOruException("Unexpected Element.");
    // An end tag straight after the start tag is accepted and leaves the text empty.
    if (mElement.mType == XML_TEXT) {
        info.mText = mElement.mValue;
        ExpectEnd(true);
    } else if (mElement.mType != XML_END)
        ThrowOruException("Unexpected Element.");
}

} // namespace Kova
