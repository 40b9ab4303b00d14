/*
 * Tests StringCheck, which compares a string table with the list of reads from GetStringReads.
 * ValidTable builds a table in memory from that same list, so it must pass, and each broken case
 * changes a fresh one and expects a particular message. Separate scanners search the game's source
 * text for strings read by number instead of by name. The last tests load string files through
 * Localizer and hand them to the checker by way of LocalizerView.
 */
#include "tools/checks/StringCheck.h"
#include "game/resources/StringIds.h"

#include "OruLib/TextUtil.h"
#include "tests/game/AddressSanitizer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

using namespace Kova;

namespace {

// A string table held in memory, filled with a valid entry for every read.
class MemoryTable : public StringTableView
{
public:
    struct Entry
    {
        std::string mId;
        std::string mText;
        std::map<std::string, std::string> mParams;
    };

    // The count follows the vector's size, so a test that shrinks mEntries makes the entries past
    // the new end missing for the checker.
    int GetCount() const override { return static_cast<int>(mEntries.size()); }
    // An index outside the table gives an empty string here and in the two getters below, so no
    // caller can read past the vector.
    DualString Get(int index) const override { return Has(index) ? DualString(mEntries[index].mText) : DualString(); }
    std::string GetId(int index) const override { return Has(index) ? mEntries[index].mId : std::string(); }
    std::string GetParam(int index, const char* name) const override
    {
        if (!Has(index))
            return {};
        // The map's own lookup is case-sensitive, so the keys are walked and compared without
        // case. An absent attribute and one with an empty value both come back as an empty string.
        for (const auto& [key, value] : mEntries[index].mParams)
            if (CompareNoCase(key.c_str(), name) == 0)
                return value;
        return {};
    }

    bool Has(int index) const { return index >= 0 && index < GetCount(); }
    // The position in this vector is the entry number. Tests edit it directly, without a range
    // check, so an index they use must lie below the size.
    std::vector<Entry> mEntries;
};

std::string ValidValue(const std::string& kind)
{
    // One well-formed sample for each attribute kind that the read list may name.
    static const std::map<std::string, std::string> kValues = {
        {"int", "1"}, {"coord", "+b4"}, {"indents", "30,30,0"}, {"customer", "Alien"}, {"item", "Cheese"},
        {"items", "Cheese, Bacon"}, {"flairs", "Laurel,Ring"}, {"req", "@adv"}, {"stat", "@cups"},
        {"story", "diner_open"}, {"text", "word"}};
    // A kind without a sample makes at() throw std::out_of_range, so a new kind in the read list
    // needs a value in the map above before ValidTable can be built.
    return kValues.at(kind);
}

// Text with the read's %s arguments, attributes with valid values.
void FillEntry(MemoryTable::Entry& entry, const StringRead& read, int index)
{
    // A one-word entry gets a text without blanks, other entries a text with their number, such as
    // "Text 27".
    entry.mText = (read.mFlags & kStringOneWord) ? "Player" : "Text " + std::to_string(index);
    // Only the required arguments are added: with mMinArgs 2 the text of entry 40 becomes "Text 40
    // %s1 %s2".
    for (int arg = 1; arg <= read.mMinArgs; ++arg)
        entry.mText += " %s" + std::to_string(arg);
    // This comes after the text is composed, because it has to win over whatever was written
    // above.
    if (read.mFlags & kStringMustBeEmpty)
        entry.mText.clear();
    // The number keeps these ids unique. The ChoiceIdTwice case relies on the form: it gives entry
    // 210 the id "CHOICE208", which clashes with "Choice208" when case is ignored.
    if (read.mFlags & kStringNamedId)
        entry.mId = "Choice" + std::to_string(index);
    // The attributes are a blank-separated list of name:kind items, where a trailing question mark
    // on the kind is dropped before the sample is looked up. An item "xoff:int?" thus stores xoff
    // = "1", so attributes with the mark are filled in too.
    std::istringstream specs(read.mAttributes);
    std::string want;
    while (specs >> want) {
        const size_t colon = want.find(':');
        std::string kind = want.substr(colon + 1);
        if (kind.back() == '?')
            kind.pop_back();
        entry.mParams[want.substr(0, colon)] = ValidValue(kind);
    }
}

// The list-shaped runs laid out as their readers expect.
void FillRules(MemoryTable& table)
{
    auto& e = table.mEntries;
    // Scores restart at 0 in the second list: 0, 100, 200 and so on, then 0, 100 again. Each list
    // rises by itself, while the drop between them keeps the second from reading as a continuation
    // of the first, which is what RankListRunsOn provokes.
    for (int i = StringId::kRankBaseFirst; i <= StringId::kRankSecondLast; ++i)
        e[i].mParams["score"] = std::to_string(100 * (i < StringId::kRankSecondFirst ? i - StringId::kRankBaseFirst
                                                                                  : i - StringId::kRankSecondFirst));
    // The credit lines end at the first empty text, so one is placed after five filled lines.
    e[StringId::kCreditLineFirst + 5].mText.clear();
    // Ids made from consecutive numbers never begin with one another, which satisfies the rule
    // that a tutorial id must not start with the id before it.
    for (int i = StringId::kTutorialTextFirst; i <= StringId::kTutorialTextLast; ++i)
        e[i].mId = "Tut" + std::to_string(i);
    // Every second entry is the variant of the one just before it, so 1687 takes the id of 1686
    // plus "_alt1". The loop spans both variant runs and the condition skips what lies between
    // them. It must follow the loop above, since it copies ids set there.
    for (int i = StringId::kTutorialOvenAltFirst; i <= StringId::kTutorialToastAltLast; i += 2)
        if (i <= StringId::kTutorialOvenAltLast || i >= StringId::kTutorialToastAltFirst)
            e[i].mId = e[i - 1].mId + "_alt1";
    for (int i = StringId::kHelpMarkupFirst; i <= StringId::kHelpMarkupLast; ++i)
        e[i].mId = "Help" + std::to_string(i);
    // Page starts overwrite the plain Help ids given just before, so these two loops cannot change
    // places.
    for (int start : StringId::kHelpPageStarts)
        e[start].mId = "Page" + std::to_string(start);
    e[StringId::kHelpMarkupEnd].mId = "PageEnd";
    // Trophies take two entries each and the type sits on the first of the pair. The first 21 name
    // one customer type each and the last three say "All"; k = 21 lands on kTrophyTypeFirst + 42.
    for (int k = 0; k < 24; ++k) {
        const int s = StringId::kTrophyTypeFirst + 2 * k;
        e[s].mParams["type"] = k < 21 ? CustomerTypeNames()[k] : "All";
    }
}

// Builds the table in layers, each overwriting the one before: placeholders, then the entries
// named by the read list, then the rules that span several entries. It returns a new table by
// value, so a test can damage its own without touching another's.
MemoryTable ValidTable()
{
    MemoryTable table;
    table.mEntries.resize(StringId::kStringCount);
    for (int i = 0; i < StringId::kStringCount; ++i) {
        // Entries that no read names keep this unique number as id and the placeholder text.
        table.mEntries[i].mId = std::to_string(i);
        table.mEntries[i].mText = "(unused)";
    }
    // Several rows may cover one entry: the later row replaces the text, while attributes from
    // both are kept. The loop needs a positive step and indices inside the table, which
    // EveryReadRowNamesEntriesInsideTheTable checks.
    for (const StringRead& read : GetStringReads())
        for (int i = read.mFirst; i <= read.mLast; i += read.mStep)
            FillEntry(table.mEntries[i], read, i);
    FillRules(table);
    return table;
}

// Joins the errors of the rows and those of the rules, one per line, so a test can search for a
// message without knowing which list holds it.
std::string AllErrors(const StringCheck& check)
{
    std::string all;
    for (const StringRowStatus& row : check.GetRows())
        for (const std::string& error : row.mErrors)
            all += error + "\n";
    for (const std::string& error : check.GetRuleErrors())
        all += error + "\n";
    return all;
}

TEST(StringCheck, ValidTablePasses)
{
    MemoryTable table = ValidTable();
    StringCheck check(table);
    // This is the control for the broken cases: as the untouched table passes, a failure there
    // comes from the one change made.
    EXPECT_TRUE(check.Run()) << AllErrors(check);
    EXPECT_NE(check.Report().find("ok     rules"), std::string::npos);
}

TEST(StringCheck, EveryReadRowNamesEntriesInsideTheTable)
{
    for (const StringRead& read : GetStringReads()) {
        EXPECT_GE(read.mFirst, 0) << read.mName;
        EXPECT_LE(read.mFirst, read.mLast) << read.mName;
        EXPECT_LT(read.mLast, StringId::kStringCount) << read.mName;
        EXPECT_GT(read.mStep, 0) << read.mName;
        EXPECT_LE(read.mMinArgs, read.mMaxArgs) << read.mName;
        EXPECT_LE(read.mMaxArgs, 4) << read.mName;
    }
}

// One broken fixture per failure the checker must catch.
struct BrokenCase
{
    // Also becomes part of the test's name in GoogleTest, so it must be unique and use only
    // letters, digits and underscores.
    const char* mName;
    std::function<void(MemoryTable&)> mBreak;
    // A part of the message is enough; it is searched for in the joined errors.
    const char* mExpected;
};

// GoogleTest prints a parameter through this operator, so a failure shows the case's name instead
// of raw bytes.
std::ostream& operator<<(std::ostream& out, const BrokenCase& c)
{
    return out << c.mName;
}

// Many expected texts contain entry numbers, such as 539 for kMenuPlay, so renumbering the table
// means changing them here. MissingIndex cuts the table to entries 0 to 1799, which leaves 1824
// outside.
const BrokenCase kBrokenCases[] = {
    {"MissingIndex", [](MemoryTable& t) { t.mEntries.resize(1800); }, "entry 1824: missing"},
    {"EmptyText", [](MemoryTable& t) { t.mEntries[StringId::kMenuPlay].mText.clear(); }, "entry 539: empty text"},
    {"MissingAttribute", [](MemoryTable& t) { t.mEntries[StringId::kHudGoal].mParams.clear(); },
     "entry 27: missing attribute \"rx\""},
    {"MalformedInt", [](MemoryTable& t) { t.mEntries[StringId::kMapPlay].mParams["xoff"] = "ten"; },
     "\"xoff\" = \"ten\": not a whole number"},
    {"MalformedCoord", [](MemoryTable& t) { t.mEntries[1770].mParams["y"] = "+x8"; }, "not a number, +n or +bn"},
    {"MalformedIndents", [](MemoryTable& t) { t.mEntries[1770].mParams["li"] = "30,,0"; },
     "not a list of numbers separated by single commas"},
    {"TooFewArguments", [](MemoryTable& t) { t.mEntries[StringId::kMoney].mText = "$"; },
     "entry 6: shows 0 of its 1 %s arguments"},
    {"TooManyArguments", [](MemoryTable& t) { t.mEntries[StringId::kOk].mText = "OK %s2"; },
     "entry 0: uses %s2, the reader passes 0"},
    {"SwallowingPercent", [](MemoryTable& t) { t.mEntries[StringId::kStatsMoodRow].mText = "%s1 (%s2%)"; },
     "swallows the next character"},
    {"UnknownCustomer", [](MemoryTable& t) { t.mEntries[StringId::kTrophyTypeFirst].mParams["type"] = "Robot"; },
     "not a customer type name or All"},
    {"CustomerNamedTwice", [](MemoryTable& t) { t.mEntries[StringId::kTrophyTypeFirst + 2].mParams["type"] = "Alien"; },
     "type Alien is named 2 times"},
    {"DefaultPlayerNotEmpty", [](MemoryTable& t) { t.mEntries[StringId::kDefaultPlayerName].mText = "Nell"; },
     "entry 646: must stay empty"},
    {"PlayerHeaderTwoWords", [](MemoryTable& t) { t.mEntries[StringId::kFamePlayerHeader].mText = "Player Name"; },
     "entry 113: must be one word"},
    {"RankNotRising", [](MemoryTable& t) { t.mEntries[StringId::kRankBaseFirst + 5].mParams["score"] = "0"; },
     "does not rise above the rank before it"},
    {"RankListRunsOn", [](MemoryTable& t) { t.mEntries[StringId::kRankSecondFirst].mParams["score"] = "999999"; },
     "continues it"},
    {"CreditLinesNeverEnd",
     [](MemoryTable& t) {
         // Filling the whole range also overwrites the empty text that FillRules placed as the
         // end.
         for (int i = StringId::kCreditLineFirst; i < StringId::kCreditLineLimit; ++i)
             t.mEntries[i].mText = "line";
     },
     "no empty text ends them"},
    {"AltVariantMissing", [](MemoryTable& t) { t.mEntries[StringId::kTutorialOvenAltFirst].mId = "Other"; },
     "entry 1687: reserved for"},
    {"TutorialIdPrefix", [](MemoryTable& t) { t.mEntries[1649].mId = t.mEntries[1648].mId + "More"; },
     "starts with the id before it"},
    {"HelpPageInside", [](MemoryTable& t) { t.mEntries[1770].mId = "PageTwo"; }, "must not begin with \"Page\""},
    {"HelpPageStartMissing", [](MemoryTable& t) { t.mEntries[1772].mId = "Orders"; }, "must begin with \"Page\""},
    {"HelpEndMarker", [](MemoryTable& t) { t.mEntries[StringId::kHelpMarkupEnd].mId = "End"; },
     "must be empty or begin with \"Page\""},
    {"ChoiceIdWithBlank", [](MemoryTable& t) { t.mEntries[208].mId = "Chicken Sandwich"; }, "without blanks or commas"},
    {"ChoiceIdTwice", [](MemoryTable& t) { t.mEntries[210].mId = "CHOICE208"; }, "is used twice"},
    {"HintUnknownChoice", [](MemoryTable& t) { t.mEntries[StringId::Hint(3)].mParams["req"] = "NoSuchDish"; },
     "not a menu item id"},
    {"FlairWithBlank", [](MemoryTable& t) { t.mEntries[778].mParams["flair"] = "Laurel, Ring"; },
     "not a comma list of flair keywords"},
    {"UnknownGroupCounter", [](MemoryTable& t) { t.mEntries[1460].mParams["type"] = "@mugs"; },
     "not an item name, @cups"},
    {"StoryPictureOutside", [](MemoryTable& t) { t.mEntries[StringId::kStoryCreditFirst].mParams["image"] = "../x"; },
     "inside images/story/"},
    {"CharacterOutsideFonts", [](MemoryTable& t) { t.mEntries[StringId::kLoading].mText = "Caf\xe9"; },
     "is not in the game's fonts"},
};

class StringCheckBroken : public testing::TestWithParam<BrokenCase>
{
};

TEST_P(StringCheckBroken, FailsWithItsMessage)
{
    MemoryTable table = ValidTable();
    GetParam().mBreak(table);
    StringCheck check(table);
    EXPECT_FALSE(check.Run());
    const std::string errors = AllErrors(check);
    // Other errors may appear beside the expected one, since a single change can break more than
    // one rule.
    EXPECT_NE(errors.find(GetParam().mExpected), std::string::npos) << errors;
    EXPECT_NE(check.Report().find("FAIL"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, StringCheckBroken, testing::ValuesIn(kBrokenCases),
                         [](const testing::TestParamInfo<BrokenCase>& info) { return info.param.mName; });

TEST(StringCheck, ItemNamesGoThroughTheItemCheck)
{
    MemoryTable table = ValidTable();
    table.mEntries[858].mParams["first"] = "Pizza";
    StringCheck check(table);
    // The checker takes the item names from this callback, which has to be set before Run. It
    // refuses only "Pizza", so the other names in the table still pass.
    check.SetItemNameCheck([](const std::string& name) { return name != "Pizza"; });
    EXPECT_FALSE(check.Run());
    EXPECT_NE(AllErrors(check).find("\"first\" = \"Pizza\": not an item name"), std::string::npos);
}

// Calls of the string table with a bare number instead of a name.
std::vector<std::string> BareNumberReads(const std::string& source)
{
    // The match needs a digit, perhaps after a minus sign, right behind the bracket, so an
    // argument starting with StringId:: is not found. It stops at the first digit: Get(539) is
    // reported as "GameStrings::Get(5".
    static const std::regex kBare(
        R"((GameStrings::(Get|Format|GetId|GetInt|GetParam|GetParamCount)|GameStringInt|GameStringParam)\s*\(\s*-?[0-9])");
    std::vector<std::string> hits;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), kBare); it != std::sregex_iterator(); ++it)
        hits.push_back(it->str());
    return hits;
}

// The bodies of the enums of source, found without a regular expression:
// std::regex matches a long run such as an enum's body by recursing once a
// character, which overflows the stack on the resource ids' enums.
std::vector<std::string> EnumBodies(const std::string& source)
{
    static const std::regex kEnumWord(R"(\benum\b)");
    std::vector<std::string> bodies;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), kEnumWord); it != std::sregex_iterator(); ++it) {
        // Whichever comes first decides: a brace opens a body, while a semicolon means a
        // declaration without one, which is skipped.
        const size_t open = source.find_first_of("{;", static_cast<size_t>(it->position()));
        if (open == std::string::npos || source[open] != '{')
            continue;
        const size_t close = source.find('}', open);
        // Without a closing brace after this point no later enum can have one either, so the
        // search ends.
        if (close == std::string::npos)
            break;
        bodies.push_back(source.substr(open + 1, close - open - 1));
    }
    return bodies;
}

// Calls of the string table with a name the same file gives a bare number:
// an enumerator or a constant standing in for a name of StringIds.h.
std::vector<std::string> LocalNumberReads(const std::string& source)
{
    // Group 3 is the first argument's name. The lookahead rejects a qualified name such as
    // StringId::kYes, and the word boundary before it stops the expression from matching a
    // shortened "StringI" instead.
    static const std::regex kCall(
        R"((GameStrings::(Get|Format|GetId|GetInt|GetParam|GetParamCount)|GameStringInt|GameStringParam)\s*\(\s*([A-Za-z_]\w*)\b(?!\s*::))");
    // The number must be followed directly by a semicolon or comma, so a constant set to
    // StringId::kMenuPlay or to a longer expression is not collected. Group 4 is the name.
    static const std::regex kConstant(
        R"(\b(constexpr|const)\s+(static\s+)?(int|int32_t|unsigned|uint32_t|size_t|auto|long)\s+([A-Za-z_]\w*)\s*=\s*-?[0-9]+\s*[;,])");
    static const std::regex kEnumerator(R"(([A-Za-z_]\w*)\s*=\s*-?[0-9]+)");
    // Collects names from constants and enums first, then keeps the calls that use one. For the
    // HudString sample it holds HUD_ROUND and HUD_GOAL, and the GetInt call on HUD_GOAL gives one
    // hit.
    std::set<std::string> numbered;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), kConstant); it != std::sregex_iterator(); ++it)
        numbered.insert((*it)[4].str());
    for (const std::string& body : EnumBodies(source))
        for (auto e = std::sregex_iterator(body.begin(), body.end(), kEnumerator); e != std::sregex_iterator(); ++e)
            numbered.insert((*e)[1].str());
    std::vector<std::string> hits;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), kCall); it != std::sregex_iterator(); ++it)
        if (numbered.count((*it)[3].str()) != 0)
            hits.push_back(it->str());
    return hits;
}

TEST(StringCheck, BareNumberScannerFindsCalls)
{
    struct Case
    {
        const char* mSource;
        size_t mHits;
    };
    const Case cases[] = {
        {"x = GameStrings::Get(539);", 1},
        {"GameStrings::Format( 6, a, b, c, d)", 1},
        {"GameStringInt(132, \"squeeze\", 0)", 1},
        {"GameStrings::Get(StringId::kMenuPlay)", 0},
        {"GameStrings::Get(StringId::Hint(3))", 0},
        // Local names for bare numbers.
        {"enum HudString { HUD_ROUND = 26, HUD_GOAL = 27 };\nGameStrings::GetInt(HUD_GOAL, \"rx\", 0);", 1},
        {"constexpr int kTipString = 8;\nGameStrings::Format(kTipString, money);", 1},
        {"static const int kFirst = 40;\nGameStrings::Get(kFirst + i);", 1},
        {"constexpr int kFirst = StringId::kMenuPlay;\nGameStrings::Get(kFirst);", 0},
        {"for (int i = 0; i < n; ++i) GameStrings::Get(i);", 0},
        {"enum Slot { SLOT_A = 2 };\nGameStrings::Get(StringId::kYes);", 0},
    };
    for (const Case& c : cases) {
        // The two counts can be added without counting a call twice, because a first argument
        // starts either with a digit or minus sign or with a letter or underscore.
        const size_t hits = BareNumberReads(c.mSource).size() + LocalNumberReads(c.mSource).size();
        EXPECT_EQ(hits, c.mHits) << c.mSource;
    }
}

TEST(StringCheck, GameCodeReadsStringsOnlyByName)
{
#ifdef KOVA_TEST_ASAN
    // A scan of the game's sources, the same in every build: the normal build
    // runs it, and the sanitizer would spend ten seconds in the regular
    // expressions for nothing.
    GTEST_SKIP() << "checked in the normal build";
#endif
    const std::filesystem::path game = std::filesystem::path(KOVA_TEST_DIR) / ".." / "game";
    for (const auto& file : std::filesystem::recursive_directory_iterator(game)) {
        const std::string ext = file.path().extension().string();
        if (!file.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        std::ifstream in(file.path());
        std::stringstream text;
        // The whole file is read into one string because a constant and the call using it may
        // stand far apart.
        text << in.rdbuf();
        for (const std::string& hit : BareNumberReads(text.str()))
            ADD_FAILURE() << file.path() << ": " << hit << "...: read the string through its name in StringIds.h";
        for (const std::string& hit : LocalNumberReads(text.str()))
            ADD_FAILURE() << file.path() << ": " << hit << "...: a local number; use the name in StringIds.h";
    }
}

} // namespace

namespace {

TEST(StringIds, SongTitlesStayInsideTheSixSongs)
{
    struct Case
    {
        int mSong;
        int mEntry;
    };
    // Songs 10 to 15 map to entries 639 to 644, and 9 and 16 check that the numbers just outside
    // give -1.
    const Case cases[] = {{10, 639}, {15, 644}, {9, -1}, {16, -1}, {20, -1}, {-1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(StringId::SongTitle(c.mSong), c.mEntry) << "song " << c.mSong;
}

} // namespace

namespace {

std::string DataPath(const char* relative)
{
    return std::string(KOVA_TEST_DIR) + "/../" + relative;
}

TEST(StringCheck, GameStringsFilePassesThroughTheRealReader)
{
    Localizer table;
    // A failed load ends the test here, as the checks below would only describe an unfilled table.
    ASSERT_TRUE(table.LoadFile(DataPath("data/properties/strings.xml"), false)) << table.GetErrorText().ToUtf8();
    LocalizerView view(table);
    StringCheck check(view);
    EXPECT_TRUE(check.Run()) << check.Report();
    // The count must match exactly, so adding or removing an entry in the file also requires a
    // change to the ids.
    EXPECT_EQ(table.GetCount(), StringId::kStringCount);
    EXPECT_EQ(table.GetString(StringId::kDefaultPlayerName).Length(), 0);
    EXPECT_EQ(table.GetIntParam(StringId::kHudGoal, "rx", 0), 26);
}

TEST(StringCheck, ShortFileReportsMissingEntries)
{
    Localizer table;
    ASSERT_TRUE(table.LoadFile(std::string(KOVA_TEST_DIR) + "/game/resources/fixtures/strings_short.xml", false));
    LocalizerView view(table);
    StringCheck check(view);
    EXPECT_FALSE(check.Run());
    // The three entries are numbered 0 to 2, so 3 is the first one missing.
    EXPECT_NE(check.Report().find("entry 3: missing (the file has 3 entries)"), std::string::npos);
    // A negative index has to give empty results through the view as well, the same contract
    // MemoryTable keeps.
    EXPECT_EQ(view.Get(-1).Length(), 0);
    EXPECT_EQ(view.GetId(-1), "");
}

} // namespace
