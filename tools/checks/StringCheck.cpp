/*
 * Tests a string table entry by entry against the inventory of reads and then against rules that
 * span several entries. Run first gathers the lower-cased ids of the named entries, since the
 * duplicate test and the "req" attributes search the whole list, then checks each row and last the
 * spanning rules. Row failures are kept with their row and rule failures in a separate list, so a
 * failure does not end the run and Report can print them all afterwards. The table is read through
 * a const reference and is not changed.
 */
#include "tools/checks/StringCheck.h"

#include "OruLib/TextUtil.h"
#include "game/resources/StringIds.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <sstream>

namespace Kova {

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool StartsWithCaseless(const std::string& text, const char* prefix)
{
    return StartsWithNoCase(text.c_str(), prefix);
}

std::string At(int index)
{
    return "entry " + std::to_string(index);
}

// An optional minus sign and one or more decimal digits.
bool IsInteger(const std::string& text)
{
    size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

// Splits at the separator; empty pieces are kept so that doubled separators show.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    // getline yields no piece after a final separator, so that one is added below: "1,2," gives
    // "1", "2" and an empty piece. An empty text gives no pieces at all.
    while (std::getline(in, part, separator))
        parts.push_back(part);
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

// Item names as data files write them: letters, digits and underscores.
bool IsNameToken(const std::string& text)
{
    if (text.empty())
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

const char* const kFlairs[] = {"Laurel", "ButterflyWings", "Ring", "Horseshoe", "BirdWings", "BirdWingsWide",
                               "BigRibbon", "Ribbon", "BigStar", "Crown", "ThreeStars"};

bool IsFlair(const std::string& token)
{
    return std::any_of(std::begin(kFlairs), std::end(kFlairs),
                       [&](const char* flair) { return CompareNoCase(token.c_str(), flair) == 0; });
}

// One "name:kind" of an attribute list.
struct AttributeSpec
{
    std::string mName;
    std::string mKind;
    bool mOptional = false;
};

std::vector<AttributeSpec> ParseAttributeSpecs(const char* specs)
{
    // A list such as "x:int y:int?" gives a required x and an optional y, both of kind "int". The
    // "?" has to go before the split at the colon, or it would end up in the kind.
    std::vector<AttributeSpec> out;
    std::istringstream in(specs);
    std::string token;
    while (in >> token) {
        AttributeSpec want;
        want.mOptional = token.back() == '?';
        if (want.mOptional)
            token.pop_back();
        const size_t colon = token.find(':');
        want.mName = token.substr(0, colon);
        want.mKind = colon == std::string::npos ? "text" : token.substr(colon + 1);
        out.push_back(want);
    }
    return out;
}

// The %s arguments a text uses, as the formatter reads it; a "%" that
// swallows the next character is reported in `lost`.
std::set<int> ArgumentsUsed(const DualString& text, bool& lost)
{
    // The set counts a repeated argument once: "%s2 of %s" and "%s2 of %s1 and %s2" both give {1,
    // 2}. A "%" at the very end has no next character and is passed over.
    std::set<int> used;
    lost = false;
    const int32_t n = text.Length();
    for (int32_t i = 0; i < n; ++i) {
        if (text.CharAt(i) != '%' || i + 1 >= n)
            continue;
        const uint32_t next = text.CharAt(i + 1);
        if (next == '%') {
            // Steps over the second "%", so that "%%s" is a percent sign followed by a plain s and
            // not an argument.
            ++i;
        } else if (next != 's') {
            lost = true;
            ++i;
        } else {
            // "%s1".."%s9" name an argument (past 4 they print nothing), "%s:"
            // prints nothing, and "%s" before anything else is the first.
            const uint32_t digit = i + 2 < n ? text.CharAt(i + 2) : 0;
            const bool numbered = digit >= '1' && digit <= '9';
            if (digit != ':')
                used.insert(numbered ? static_cast<int>(digit - '0') : 1);
            // The loop adds one more step, so this lands on the last character of the argument.
            // For "%s3" that is the digit; for "%s0" it is the s, and the 0 is read as plain text.
            i += numbered || digit == ':' ? 2 : 1;
        }
    }
    return used;
}

bool IsOneWord(const DualString& text)
{
    if (text.IsEmpty())
        return false;
    for (int32_t i = 0; i < text.Length(); ++i)
        if (!std::isalpha(static_cast<int>(text.CharAt(i) < 128 ? text.CharAt(i) : 0)))
            return false;
    return true;
}

} // namespace

const std::vector<std::string>& CustomerTypeNames()
{
    // CheckTypeTrophies pairs its counters with this list by position, and the static storage
    // keeps the returned reference valid after the call. A new type here also needs its own
    // trophy, or that rule fails.
    static const std::vector<std::string> kNames = {
        "Alien", "BizChick", "BizDude", "Clown", "Cowboy", "Cowgirl", "Hippy",
        "MomAndKid", "Punk", "Standard", "SchoolGirls", "SoftballPlayer", "SportsFan", "Sumo",
        "Surfer", "OldChap", "Mimic", "Skater", "Annoying", "Ninja", "DogBag"};
    return kNames;
}

// The table is kept by reference and has to outlive this object.
StringCheck::StringCheck(const StringTableView& table)
    : mTable(table)
{
}

void StringCheck::SetItemNameCheck(std::function<bool(const std::string&)> isItemName)
{
    mIsItemName = std::move(isItemName);
}

bool StringCheck::Run()
{
    mRows.clear();
    mRuleErrors.clear();
    mNamedIds.clear();
    // The step must be above zero, or this walk and the one in CheckRow never end.
    for (const StringRead& read : GetStringReads())
        if (read.mFlags & kStringNamedId)
            for (int i = read.mFirst; i <= read.mLast; i += read.mStep)
                mNamedIds.push_back(Lower(mTable.GetId(i)));
    bool ok = true;
    for (const StringRead& read : GetStringReads()) {
        StringRowStatus row;
        // Report reads the row through this pointer later, so it must point into the lasting
        // inventory and not at a copy made by the loop.
        row.mRead = &read;
        CheckRow(row);
        ok = ok && row.mErrors.empty();
        mRows.push_back(std::move(row));
    }
    // The story ranks end right before the second game's ranks, so for this list the entry after
    // the end is the first of the next one.
    CheckRankList(StringId::kRankBaseFirst, StringId::kRankSecondFirst - 1);
    CheckRankList(StringId::kRankSecondFirst, StringId::kRankSecondLast);
    CheckCreditLines();
    CheckTutorialIds();
    CheckHelpPages();
    CheckTypeTrophies();
    return ok && mRuleErrors.empty();
}

void StringCheck::CheckRow(StringRowStatus& row)
{
    const StringRead& read = *row.mRead;
    for (int i = read.mFirst; i <= read.mLast; i += read.mStep)
        CheckEntry(read, i, row.mErrors);
}

void StringCheck::CheckEntry(const StringRead& read, int index, std::vector<std::string>& errors)
{
    if (index < 0 || index >= mTable.GetCount()) {
        errors.push_back(At(index) + ": missing (the file has " + std::to_string(mTable.GetCount()) + " entries)");
        return;
    }
    CheckText(read, index, errors);
    CheckAttributes(read, index, errors);
    if (read.mFlags & kStringNamedId)
        CheckNamedId(index, errors);
}

void StringCheck::CheckText(const StringRead& read, int index, std::vector<std::string>& errors)
{
    const DualString text = mTable.Get(index);
    if (read.mFlags & kStringMustBeEmpty) {
        if (!text.IsEmpty())
            errors.push_back(At(index) + ": must stay empty");
        return;
    }
    if (text.IsEmpty() && !(read.mFlags & kStringMayBeEmpty))
        errors.push_back(At(index) + ": empty text");
    if ((read.mFlags & kStringOneWord) && !IsOneWord(text))
        errors.push_back(At(index) + ": must be one word of letters");
    // Codes 32 to 126 and the line break pass. The loop ends at the first other character, so an
    // entry gets at most one such error.
    for (int32_t i = 0; i < text.Length(); ++i) {
        const uint32_t c = text.CharAt(i);
        if ((c < 32 && c != '\n') || c > 126) {
            errors.push_back(At(index) + ": character " + std::to_string(c) + " is not in the game's fonts");
            break;
        }
    }
    bool lost = false;
    const std::set<int> used = ArgumentsUsed(text, lost);
    if (lost && (read.mFlags & kStringFormatted))
        errors.push_back(At(index) + ": a '%' that is not %s or %% swallows the next character");
    // The highest number is held against the maximum, the count of different numbers against the
    // minimum. With both limits 2, "%s3" exceeds the maximum, while "%s2" alone stays within it
    // but shows 1 of 2 arguments.
    const int highest = used.empty() ? 0 : *used.rbegin();
    if (highest > read.mMaxArgs)
        errors.push_back(At(index) + ": uses %s" + std::to_string(highest) + ", the reader passes " +
                         std::to_string(read.mMaxArgs));
    else if (static_cast<int>(used.size()) < read.mMinArgs)
        errors.push_back(At(index) + ": shows " + std::to_string(used.size()) + " of its " +
                         std::to_string(read.mMinArgs) + " %s arguments");
}

void StringCheck::CheckAttributes(const StringRead& read, int index, std::vector<std::string>& errors)
{
    for (const AttributeSpec& want : ParseAttributeSpecs(read.mAttributes)) {
        const std::string value = mTable.GetParam(index, want.mName.c_str());
        // An empty value counts as absent, so an optional attribute may be left blank. It also
        // means that CheckValue gets at least one character and may look at value[0].
        if (value.empty()) {
            if (!want.mOptional)
                errors.push_back(At(index) + ": missing attribute \"" + want.mName + "\"");
            continue;
        }
        std::string why;
        if (!CheckValue(want.mKind, value, why))
            errors.push_back(At(index) + ": attribute \"" + want.mName + "\" = \"" + value + "\": " + why);
    }
}

void StringCheck::CheckNamedId(int index, std::vector<std::string>& errors)
{
    const std::string id = mTable.GetId(index);
    if (id.empty() || IsInteger(id) || id.find_first_of(" ,\t\n") != std::string::npos) {
        errors.push_back(At(index) + ": id \"" + id + "\" must be a name without blanks or commas");
        return;
    }
    // Run has put this entry's own id in the list, so one match is normal and a second one means
    // that another entry shares it. Both entries then report it.
    if (std::count(mNamedIds.begin(), mNamedIds.end(), Lower(id)) > 1)
        errors.push_back(At(index) + ": id \"" + id + "\" is used twice (ignoring case)");
}

bool StringCheck::CheckValue(const std::string& kind, const std::string& value, std::string& why) const
{
    const auto isItem = [&](const std::string& name) {
        return IsNameToken(name) && (!mIsItemName || mIsItemName(name));
    };
    if (kind == "int") {
        // The reason is set before the test in each branch, so it means something only when the
        // result is false.
        why = "not a whole number";
        return IsInteger(value);
    }
    if (kind == "coord") {
        why = "not a number, +n or +bn";
        // "+b" is tested before "+", which it also begins with. "+b10" skips two characters, "+10"
        // one and "-10" none, and the rest must be a whole number.
        const size_t skip = StartsWithCaseless(value, "+b") ? 2 : value[0] == '+' ? 1 : 0;
        return IsInteger(value.substr(skip));
    }
    if (kind == "indents") {
        why = "not a list of numbers separated by single commas";
        // Split keeps empty pieces, so "10,,20" and "10," both fail in IsInteger.
        const auto parts = Split(value, ',');
        return std::all_of(parts.begin(), parts.end(), IsInteger);
    }
    if (kind == "customer") {
        why = "not a customer type name or All";
        const auto& names = CustomerTypeNames();
        return CompareNoCase(value.c_str(), "All") == 0 ||
               std::any_of(names.begin(), names.end(),
                           [&](const std::string& n) { return CompareNoCase(n.c_str(), value.c_str()) == 0; });
    }
    if (kind == "item") {
        why = "not an item name";
        return isItem(value);
    }
    if (kind == "items") {
        why = "not a list of item names";
        std::istringstream in(value);
        std::string token;
        bool any = false;
        while (std::getline(in, token, ',')) {
            // Leading blanks are dropped; a piece of blanks alone has no other character, so erase
            // gets npos and empties it. Empty pieces are let through, but at least one name must
            // be found. Blanks after a name stay and make it fail.
            token.erase(0, token.find_first_not_of(' '));
            if (!token.empty() && !isItem(token))
                return false;
            any = any || !token.empty();
        }
        return any;
    }
    if (kind == "flairs") {
        why = "not a comma list of flair keywords";
        for (const std::string& token : Split(value, ','))
            if (!token.empty() && !IsFlair(token))
                return false;
        return true;
    }
    if (kind == "stat") {
        why = "not an item name, @cups, @frypacks or @bowls";
        if (value[0] != '@')
            return isItem(value);
        const std::string counter = Lower(value.substr(1));
        return counter == "cups" || counter == "frypacks" || counter == "bowls";
    }
    if (kind == "req") {
        why = "not a menu item id, @adv, @story, @expert, @scroll or @ and a level number";
        if (value[0] != '@')
            return std::count(mNamedIds.begin(), mNamedIds.end(), Lower(value)) > 0;
        // "@12" leaves "12", a level number; "@" alone leaves nothing, which IsInteger refuses.
        const std::string word = Lower(value.substr(1));
        return word == "adv" || word == "story" || word == "expert" || word == "scroll" || IsInteger(word);
    }
    if (kind == "story") {
        why = "a picture name must stay inside images/story/";
        return value.find("..") == std::string::npos && value[0] != '/' && value.find('\\') == std::string::npos;
    }
    return true;
}

void StringCheck::RuleError(std::string message)
{
    mRuleErrors.push_back(std::move(message));
}

void StringCheck::CheckRankList(int first, int last)
{
    // The rank walk stops where the next "score" is lower: each list must rise
    // to its end and the entry after it must start lower (or have no score).
    for (int i = first + 1; i <= last; ++i) {
        const std::string prev = mTable.GetParam(i - 1, "score");
        const std::string cur = mTable.GetParam(i, "score");
        // stoll throws on text that is no number, so IsInteger is asked first. A missing score is
        // not reported here, as the inventory rows of the rank titles already require one. Scores
        // of 10, 20, 20 fail at the third entry, because an equal score does not rise.
        if (IsInteger(prev) && IsInteger(cur) && std::stoll(cur) <= std::stoll(prev))
            RuleError("rank list " + std::to_string(first) + "-" + std::to_string(last) + ": " + At(i) +
                      " does not rise above the rank before it");
    }
    const std::string lastScore = mTable.GetParam(last, "score");
    const std::string after = mTable.GetParam(last + 1, "score");
    if (!after.empty() && IsInteger(lastScore) && IsInteger(after) && std::stoll(after) >= std::stoll(lastScore))
        RuleError("rank list " + std::to_string(first) + "-" + std::to_string(last) + ": " + At(last + 1) +
                  " continues it (its score must be lower or absent)");
}

void StringCheck::CheckCreditLines()
{
    // One empty text before the limit is enough, which is why the inventory row of these entries
    // allows empty texts.
    for (int i = StringId::kCreditLineFirst; i < StringId::kCreditLineLimit; ++i)
        if (mTable.Get(i).IsEmpty())
            return;
    RuleError("credit lines: no empty text ends them before " + At(StringId::kCreditLineLimit));
}

void StringCheck::CheckTutorialIds()
{
    // The variant lookup walks on while the following ids start with the
    // base id, so only a base and its own "_alt1" may share a prefix.
    for (int i = StringId::kTutorialTextFirst; i < StringId::kTutorialTextLast; ++i) {
        const std::string id = mTable.GetId(i);
        const std::string next = mTable.GetId(i + 1);
        const int n = i + 1;
        // Only odd entry numbers inside the two ranges are reserved; there the id before it with
        // "_alt1" added is expected, ignoring case. Elsewhere "lid" followed by "lid2" is an
        // error. An empty id is left out, since any text starts with an empty prefix.
        const bool reserved = n % 2 == 1 && ((n >= StringId::kTutorialOvenAltFirst && n <= StringId::kTutorialOvenAltLast) ||
                                             (n >= StringId::kTutorialToastAltFirst && n <= StringId::kTutorialToastAltLast));
        if (reserved) {
            if (Lower(next) != Lower(id) + "_alt1")
                RuleError(At(i + 1) + ": reserved for \"" + id + "_alt1\", has \"" + next + "\"");
        } else if (!id.empty() && StartsWithCaseless(next, id.c_str())) {
            RuleError(At(i + 1) + ": id \"" + next + "\" starts with the id before it, \"" + id + "\"");
        }
    }
}

void StringCheck::CheckHelpPages()
{
    const auto& kPageStarts = StringId::kHelpPageStarts;
    for (int i = StringId::kHelpMarkupFirst; i <= StringId::kHelpMarkupLast; ++i) {
        const std::string id = mTable.GetId(i);
        const bool start = std::find(std::begin(kPageStarts), std::end(kPageStarts), i) != std::end(kPageStarts);
        if (id.empty())
            RuleError(At(i) + ": a help entry needs an id, or the page ends early");
        else if (start != StartsWithCaseless(id, "Page"))
            RuleError(At(i) + ": id \"" + id + "\" " + (start ? "must" : "must not") + " begin with \"Page\"");
    }
    // The last page needs a stop too, so the entry after the range must have no id or open another
    // page.
    const std::string end = mTable.GetId(StringId::kHelpMarkupEnd);
    if (!end.empty() && !StartsWithCaseless(end, "Page"))
        RuleError(At(StringId::kHelpMarkupEnd) + ": id must be empty or begin with \"Page\" to end the last page");
}

void StringCheck::CheckTypeTrophies()
{
    // The customer-type trophies name every type once and "All" three times.
    std::vector<int> seen(CustomerTypeNames().size(), 0);
    int all = 0;
    // Titles and descriptions alternate, so a step of 2 visits the titles. A type that matches no
    // name is not counted; the "customer" kind in its inventory row reports it.
    for (int s = StringId::kTrophyTypeFirst; s <= StringId::kTrophyTypeLast; s += 2) {
        const std::string type = mTable.GetParam(s, "type");
        if (CompareNoCase(type.c_str(), "All") == 0)
            ++all;
        for (size_t t = 0; t < seen.size(); ++t)
            if (CompareNoCase(type.c_str(), CustomerTypeNames()[t].c_str()) == 0)
                ++seen[t];
    }
    for (size_t t = 0; t < seen.size(); ++t)
        if (seen[t] != 1)
            RuleError("customer trophies: type " + CustomerTypeNames()[t] + " is named " +
                      std::to_string(seen[t]) + " times, once expected");
    if (all != 3)
        RuleError("customer trophies: \"All\" is named " + std::to_string(all) + " times, three expected");
}

std::string StringCheck::Report() const
{
    std::ostringstream out;
    // The fixed columns are cut at 159 characters; the attribute list can be longer and goes to
    // the stream by itself. "%%s" prints a plain "%s" in front of the argument limits.
    char line[160];
    for (const StringRowStatus& row : mRows) {
        const StringRead& r = *row.mRead;
        std::snprintf(line, sizeof line, "%-6s %4d-%-4d /%d  %-26s %-44s %%s %d-%d  ",
                      row.mErrors.empty() ? "ok" : "FAIL", r.mFirst, r.mLast, r.mStep, r.mName, r.mRole,
                      r.mMinArgs, r.mMaxArgs);
        out << line << r.mAttributes << "\n";
        for (const std::string& error : row.mErrors)
            out << "         " << error << "\n";
    }
    // Run has to come first: with no results collected, this line reads ok and no rows are
    // printed.
    out << (mRuleErrors.empty() ? "ok     rules: rank lists, credit lines, tutorial ids, help pages, customer trophies\n"
                                : "FAIL   rules\n");
    for (const std::string& error : mRuleErrors)
        out << "         " << error << "\n";
    return out.str();
}

} // namespace Kova
