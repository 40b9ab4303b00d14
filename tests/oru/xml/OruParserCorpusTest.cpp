// The fixture corpus: every document under corpus/ is read through the
// directive-aware parser into a dump of element records and compared with
// its golden file; then every file is turned into its binary twin and read
// again, which must give the same records but for the names of end elements,
// which a twin does not keep (a macro body replayed from it is text and does). Set KOVA_UPDATE_GOLDEN=1 to
// rewrite the golden files after a deliberate change.

#include "XmlTestSupport.h"

#include "OruLib/xml/OruParser.h"
#include "tools/xmltwin/XmlTwin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

using namespace KovaTest;
namespace fs = std::filesystem;

// Reads a document the way a subclass does: carries out IncludeFile and
// IfDef, takes <Params .../> as the parameters substituted into every later
// start element, and records everything else. An IfDef with dump="true" is
// recorded like content, as by a subclass that takes no IfDef in that place.
class DumpParser : public Kova::OruParser {
public:
    // A small replay budget keeps the runaway-macro fixture quick.
    DumpParser() { mMaxSubChars = 1 << 16; }

    std::string mDump;

protected:
    void ParseDocument() override
    {
        while (NextElement(true)) {
            const bool start = mElement.mType == Kova::XML_START;
            if (start && mElement.mValue == "IncludeFile")
                DoIncludeFile();
            else if (start && mElement.mValue == "IfDef" && !mElement.HasAttribute("dump"))
                DoIfDef();
            else if (start && mElement.mValue == "Params") {
                mParams = mElement.mAttributes;
                ExpectEnd(true);
            } else {
                if (start)
                    mElement.SubstituteAttrParams(mParams);
                mDump += DumpNode(mElement) + "\n";
            }
        }
    }

private:
    Kova::XMLAttrMap mParams;
};

std::string CorpusDir()
{
    return XmlFixtureDir() + "corpus/";
}

// The symbols named on a first line "<!-- defines: A B -->".
std::vector<std::string> DefinesOf(const std::string& path)
{
    std::istringstream text(ReadWholeFile(path));
    std::string first, word;
    std::getline(text, first);
    std::vector<std::string> defines;
    const size_t at = first.find("defines:");
    if (at == std::string::npos)
        return defines;
    std::istringstream words(first.substr(at + 8));
    while (words >> word && word != "-->")
        defines.push_back(word);
    return defines;
}

// The dump of a load followed by OK or the error, with folder made "$DIR/".
std::string LoadAndDump(const std::string& folder, const std::string& name)
{
    DumpParser parser;
    for (const auto& symbol : DefinesOf(CorpusDir() + name))
        parser.AddDefine(symbol);
    const bool ok = parser.LoadFile(folder + name, false);
    std::string out = parser.mDump;
    out += ok ? "OK\n" : "ERROR: " + EscapeText(parser.GetErrorText()) + "\n";
    return ReplaceAll(out, folder, "$DIR/");
}

std::vector<std::string> CorpusDocuments()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(CorpusDir()))
        if (entry.path().extension() == ".xml")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The record lines of a dump and whether it ended in an error.
std::pair<std::string, bool> RecordsOf(const std::string& dump)
{
    const size_t last = dump.rfind('\n', dump.size() - 2);
    const std::string status = dump.substr(last == std::string::npos ? 0 : last + 1);
    return {dump.substr(0, dump.size() - status.size()), status.rfind("ERROR", 0) == 0};
}

// Twins of every corpus file (only the twins) in a scratch folder; returns
// the files whose twin could not be built.
std::vector<std::string> BuildCorpusTwins(const std::string& folder)
{
    std::vector<std::string> failed;
    for (const auto& entry : fs::recursive_directory_iterator(CorpusDir())) {
        if (entry.path().extension() != ".xml")
            continue;
        const std::string rel = fs::relative(entry.path(), CorpusDir()).string();
        std::vector<uint8_t> bytes;
        Kova::DualString error;
        if (Kova::BuildXmlTwin(entry.path().string(), false, bytes, error))
            WriteWholeFile(folder + rel + ".bin", std::string(bytes.begin(), bytes.end()));
        else
            failed.push_back(rel);
    }
    return failed;
}

// Documents whose twin cannot read like the text: they hold syntax errors
// (no twin can be made of them or of a file they include), a macro body
// that is cut inside a tag, which the text reader completes from the file, or
// an IfDef block that is read or an end IfDef, which a twin cannot name.
bool TwinDiffers(const std::string& name)
{
    static const char* const kNames[] = {
        "err_illegal.xml",     "err_eof_text.xml", "err_eof_tag.xml",  "err_lt.xml",         "err_gt.xml",
        "err_gt_before.xml",   "err_end.xml",      "err_mismatch.xml", "err_line12_inc.xml", "err_dosub_tagopen.xml",
        "err_stray_endif.xml", "ifdef.xml",        "ifdef_a.xml",      "ifdef_none.xml"};
    return std::find_if(std::begin(kNames), std::end(kNames), [&](const char* n) { return name == n; }) !=
           std::end(kNames);
}

// The records with every end element's name left out, as a twin reads them.
std::string WithoutEndNames(const std::string& records)
{
    std::istringstream lines(records);
    std::string line, out;
    while (std::getline(lines, line))
        out += (line.rfind("E ", 0) == 0 ? std::string("E ") : line) + "\n";
    return out;
}

class CorpusTest : public testing::TestWithParam<std::string> {};

TEST_P(CorpusTest, TextMatchesGolden)
{
    const std::string name = GetParam();
    const std::string dump = LoadAndDump(CorpusDir(), name);
    const std::string goldenPath = CorpusDir() + fs::path(name).stem().string() + ".golden";
    if (std::getenv("KOVA_UPDATE_GOLDEN"))
        WriteWholeFile(goldenPath, dump);
    EXPECT_EQ(ReadWholeFile(goldenPath), dump);
}

TEST_P(CorpusTest, TwinReadsTheSameRecords)
{
    const std::string name = GetParam();
    TempDir twins;
    const std::vector<std::string> failed = BuildCorpusTwins(twins.Path());
    const bool built = std::find(failed.begin(), failed.end(), name) == failed.end();
    const auto [textRecords, textFailed] = RecordsOf(LoadAndDump(CorpusDir(), name));
    if (!built) {
        EXPECT_TRUE(textFailed) << "the twin writer refused a document the text reader accepts";
        return;
    }
    if (TwinDiffers(name))
        return;
    const auto [twinRecords, twinFailed] = RecordsOf(LoadAndDump(twins.Path(), name));
    EXPECT_EQ(WithoutEndNames(textRecords), WithoutEndNames(twinRecords));
    EXPECT_EQ(textFailed, twinFailed);
}

// A twin's end records carry no name, so the end of an IfDef block read from
// a twin is handed out like any other end and the block stays open.
TEST(CorpusTwinTest, AnIfDefBlockReadFromATwinNeverCloses)
{
    TempDir dir;
    WriteWholeFile(dir.Path() + "text/doc.xml", "<Doc><IfDef val=\"A\"><InA/></IfDef><After/></Doc>");
    std::vector<uint8_t> bytes;
    Kova::DualString error;
    ASSERT_TRUE(Kova::BuildXmlTwin(dir.Path() + "text/doc.xml", false, bytes, error));
    WriteWholeFile(dir.Path() + "twin/doc.xml.bin", std::string(bytes.begin(), bytes.end()));
    const std::pair<const char*, const char*> cases[] = {
        {"text/", "S Doc\nS InA\nE InA\nS After\nE After\nE Doc\nOK"},
        {"twin/", "S Doc\nS InA\nE \nE \nS After\nE \nE \n"
                  "ERROR: Mismatched IfDef from $DIR/twin/doc.xml.bin:1 ($DIR/twin/doc.xml.bin:1)"},
    };
    for (const auto& [folder, expected] : cases) {
        DumpParser parser;
        parser.AddDefine("A");
        const bool ok = parser.LoadFile(dir.Path() + folder + "doc.xml", false);
        const std::string result = parser.mDump + (ok ? "OK" : "ERROR: " + EscapeText(parser.GetErrorText()));
        EXPECT_EQ(ReplaceAll(result, dir.Path(), "$DIR/"), expected) << folder;
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusTest, testing::ValuesIn(CorpusDocuments()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string id = fs::path(info.param).stem().string();
                             std::replace(id.begin(), id.end(), '-', '_');
                             return id;
                         });

} // namespace
