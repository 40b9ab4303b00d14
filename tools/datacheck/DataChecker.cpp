#include "DataChecker.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "KovaAppFramework/audio/OggDecoder.h"
#include "KovaAppFramework/audio/WavReader.h"
#include "KovaAppFramework/graphics/fonts/FontData.h"
#include "KovaAppFramework/graphics/fonts/ImageFont.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"
#include "OruLib/xml/XMLNode.h"
#include "OruLib/xml/XMLParser.h"
#include "SoundMeasure.h"

namespace DataCheck {

namespace {

// Loads font pictures as the application does and keeps the font's complaints.
class CheckFontHost : public Kova::FontHost {
public:
    Kova::SharedImageHandle GetSharedImage(const std::string& path, bool& created) override
    {
        return Kova::LoadSharedImage(path, created);
    }
    void ShowFontError(const Kova::DualString& text) override { mErrors += text.ToNarrow() + " "; }
    std::string mErrors;
};

// Every printable Latin-1 character: what player names and texts may hold.
Kova::DualString Latin1Sample()
{
    Kova::DualString text;
    for (uint32_t code = 32; code <= 255; ++code)
        if (code < 127 || code > 159)
            text.AppendChar(code);
    return text;
}

std::string Percent(double level)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", level * 100);
    return text;
}

std::string Db(double level)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f dBFS", ToDb(level));
    return text;
}

// Whether a layer of the font draws every character of the text. The font's
// own HasAllChars also counts the empty slots of its direct character table,
// so a glyph counts here only when it moves the pen.
bool DrawsAll(Kova::ImageFont& font, const Kova::DualString& text)
{
    for (int32_t i = 0, n = text.Length(); i < n; ++i) {
        const auto ch = text.CharAt(i);
        if (ch == '\n')
            continue; // a line break is laid out, not drawn
        if (!font.HasAllChars(Kova::DualString(1, ch)))
            return false;
        bool found = false;
        for (const Kova::ActiveFontLayer& entry : font.mActiveLayerList)
            found = found || entry.mBaseLayer->GetCharData(uint16_t(ch)).mWidth > 0;
        if (!found)
            return false;
    }
    return true;
}

struct ManifestEntry {
    std::string mGroup, mKind, mPath;
};

} // namespace

bool DecodeSoundFile(const std::string& path, Kova::PcmSound& out, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "missing";
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (Kova::LooksLikeOgg(bytes.data(), bytes.size()))
        return Kova::DecodeOgg(bytes.data(), bytes.size(), out, error);
    if (Kova::LooksLikeWav(bytes.data(), bytes.size()))
        return Kova::ReadWav(bytes.data(), bytes.size(), out, error);
    error = "neither Ogg Vorbis nor WAV";
    return false;
}

DataChecker::DataChecker(const DataTable::ResourceTable& table, std::string dataFolder)
    : mTable(table), mFolder(std::move(dataFolder))
{
    Kova::RegisterImageReaders();
}

void DataChecker::Fail(const std::string& file, const std::string& id, const std::string& why)
{
    mFailures.push_back(file + ": " + id + ": " + why);
}

void DataChecker::CheckManifest()
{
    const std::string name = "properties/resources.xml";
    Kova::XMLParser parser;
    if (!parser.OpenXmlFile(mFolder + "/" + name, false)) {
        Fail(name, "-", "cannot be opened");
        return;
    }
    std::map<std::string, ManifestEntry> entries;
    std::vector<std::string> order;
    std::string group;
    Kova::XMLNode node;
    while (parser.NextElement(node)) {
        if (node.mType != Kova::XML_START)
            continue;
        const std::string element = node.mValue.ToNarrow();
        if (element == "Resources")
            group = node.GetAttr("id");
        else if (element == "Image" || element == "Font" || element == "Sound") {
            const std::string id = node.GetAttr("id");
            if (!entries.emplace(id, ManifestEntry{group, element, node.GetAttr("path")}).second)
                Fail(name, id, "declared twice");
            order.push_back(id);
        }
    }
    if (parser.HasFailed())
        Fail(name, "-", "does not parse: " + parser.GetErrorText().ToNarrow());
    size_t position = 0;
    for (const DataTable::Row& row : mTable.Rows()) {
        if (row.IsPathOnly())
            continue;
        const auto it = entries.find(row.mName);
        const std::string kind = row.mKind == "image" ? "Image" : row.mKind == "font" ? "Font" : "Sound";
        if (it == entries.end()) {
            Fail(name, row.mName, "not declared (ids are case-sensitive)");
            continue;
        }
        if (it->second.mGroup != row.mGroup)
            Fail(name, row.mName, "declared in group '" + it->second.mGroup + "' instead of '" + row.mGroup + "'");
        if (it->second.mKind != kind)
            Fail(name, row.mName, "declared as " + it->second.mKind + " instead of " + kind);
        const std::string path = row.mPath.empty() && row.mKind == "image" ? "!empty" : row.mPath;
        if (it->second.mPath != path)
            Fail(name, row.mName, "path '" + it->second.mPath + "' instead of '" + path + "'");
        if (position >= order.size() || order[position] != row.mName)
            Fail(name, row.mName, "out of id order: expected at position " + std::to_string(position));
        ++position;
    }
    if (order.size() != size_t(mTable.IdCount()))
        Fail(name, "-", std::to_string(order.size()) + " resources declared, the table has " +
                            std::to_string(mTable.IdCount()));
}

void DataChecker::CheckImage(const DataTable::Row& row)
{
    Kova::ImageRequest request(mFolder + "/" + row.mPath, false);
    const std::unique_ptr<Kova::ImageLib::Image> image = Kova::LoadImageFile(request);
    if (!image) {
        Fail(row.mPath, row.mName, "missing or not a readable picture");
        return;
    }
    int w = 0, h = 0;
    const std::string size = row.Word("size");
    if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2) {
        Fail(row.mPath, row.mName, "the recipe has no size=WxH");
        return;
    }
    const int cols = std::max(1, std::atoi(row.Word("cols", "1").c_str()));
    const int rows = std::max(1, std::atoi(row.Word("rows", "1").c_str()));
    if (image->mWidth != w * cols || image->mHeight != h * rows)
        Fail(row.mPath, row.mName, "is " + std::to_string(image->mWidth) + "x" + std::to_string(image->mHeight) +
                                       ", the table says " + std::to_string(cols) + "x" + std::to_string(rows) +
                                       " cells of " + size);
    // The map's lanterns swing and its waves roll back and forth through their cells.
    static const std::set<std::string> kBackAndForth = {"IMAGE_MAP_LANTERN_BIG", "IMAGE_MAP_LANTERN_MEDIUM",
                                                        "IMAGE_MAP_LANTERN_SMALL", "IMAGE_MAP_WAVE2"};
    if (kBackAndForth.count(row.mName) && cols * rows < 2)
        Fail(row.mPath, row.mName, "needs at least two cells to play back and forth");
}

void DataChecker::CheckFont(const DataTable::Row& row)
{
    if (row.IsFontRef())
        return; // the table reader already checked the target
    CheckFontHost host;
    {
        Kova::ImageFont font(&host, mFolder + "/" + row.mPath);
        if (!font.mFontData->mInitialized)
            Fail(row.mPath, row.mName, "does not load " + host.mErrors);
        else if (!DrawsAll(font, Latin1Sample()))
            Fail(row.mPath, row.mName, "lacks characters of Latin-1");
        else
            for (size_t i = 0; i < mStringTexts.size(); ++i)
                if (!DrawsAll(font, mStringTexts[i])) {
                    Fail(row.mPath, row.mName, "cannot draw string " + std::to_string(i) + ": " + mStringTexts[i].ToUtf8());
                    break;
                }
    }
    Kova::ImageRegistry::Get().PurgeUnreferencedSharedImages();
}

void DataChecker::CheckSound(const DataTable::Row& row)
{
    Kova::PcmSound sound;
    std::string error;
    if (!DecodeSoundFile(mFolder + "/" + row.mPath, sound, error)) {
        Fail(row.mPath, row.mName, "does not decode: " + error);
        return;
    }
    const SoundStats s = Measure(sound);
    if (s.mFrames == 0)
        Fail(row.mPath, row.mName, "is empty");
    if (ToDb(s.mPeak) > kMaxPeakDb)
        Fail(row.mPath, row.mName, "peak " + Db(s.mPeak) + " is above -1 dBFS");
    if (s.mFirst > kMaxEndLevel || s.mLast > kMaxEndLevel)
        Fail(row.mPath, row.mName, "starts at " + Percent(s.mFirst) + " and ends at " + Percent(s.mLast) +
                                       " of full scale (at most 1%)");
    if (s.mDc >= kMaxDc)
        Fail(row.mPath, row.mName, "DC offset " + Percent(s.mDc) + " (below 0.5%)");
    mSpectra[row.mName] = BandSpectrum(sound);
}

// The texts of the string table (the String elements, in order), when the data set has one.
void DataChecker::LoadStringTexts()
{
    const std::string name = "properties/strings.xml";
    mStringTexts.clear();
    if (!std::filesystem::exists(mFolder + "/" + name))
        return;
    Kova::XMLParser parser;
    if (!parser.OpenXmlFile(mFolder + "/" + name, false)) {
        Fail(name, "-", "cannot be opened");
        return;
    }
    Kova::XMLNode node;
    bool inString = false;
    while (parser.NextElement(node)) {
        if (node.mType == Kova::XML_START && node.mValue.ToNarrow() == "String")
            inString = true, mStringTexts.emplace_back();
        else if (node.mType == Kova::XML_END)
            inString = false;
        else if (node.mType == Kova::XML_TEXT && inString)
            mStringTexts.back() += node.mValue;
    }
}

void DataChecker::CheckFiles()
{
    LoadStringTexts();
    for (const DataTable::Row& row : mTable.Rows()) {
        if (row.mPath.empty()) {
            if (row.mKind == "image")
                ++mPending; // placeholder until the picture generator has its recipe
            else
                Fail("resource_table.tsv:" + std::to_string(row.mLine), row.mName, "no file");
            continue;
        }
        if (row.mKind == "image")
            CheckImage(row);
        else if (row.mKind == "font")
            CheckFont(row);
        else
            CheckSound(row);
    }
}

void DataChecker::CheckSoundPairs()
{
    for (auto a = mSpectra.begin(); a != mSpectra.end(); ++a)
        for (auto b = std::next(a); b != mSpectra.end(); ++b) {
            const double r = Correlation(a->second, b->second);
            if (r <= kMaxSpectrumCorrelation)
                continue;
            const DataTable::Row* ra = mTable.Find(a->first);
            const DataTable::Row* rb = mTable.Find(b->first);
            if (ra->Word("match") == b->first || rb->Word("match") == a->first)
                continue;
            char text[160];
            std::snprintf(text, sizeof text, "sounds almost the same as %s (spectra correlate %.3f); change one, or mark "
                          "the pair match=%s if meant", b->first.c_str(), r, b->first.c_str());
            Fail(ra->mPath, a->first, text);
        }
}

void DataChecker::CheckSongs(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        Kova::PcmSound sound;
        std::string error;
        if (!DecodeSoundFile(mFolder + "/" + path, sound, error)) {
            Fail(path, "song", "does not decode: " + error);
            continue;
        }
        const SoundStats s = Measure(sound);
        if (s.Seconds() < 30 || s.Seconds() > 90)
            Fail(path, "song", "lasts " + std::to_string(s.Seconds()) + " s (30 to 90)");
        if (ToDb(s.mPeak) > kMaxPeakDb)
            Fail(path, "song", "peak " + Db(s.mPeak) + " is above -1 dBFS");
        if (s.mDc >= kMaxDc)
            Fail(path, "song", "DC offset " + Percent(s.mDc) + " (below 0.5%)");
        if (s.mLoopJump > kMaxLoopJump)
            Fail(path, "song", "jumps " + Percent(s.mLoopJump) + " of full scale at the loop point (at most 1%)");
    }
}

void DataChecker::CheckXmlFiles()
{
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(mFolder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        Kova::XMLParser parser;
        const std::string name = file.lexically_relative(mFolder).generic_string();
        if (!parser.OpenXmlFile(file.string(), false)) {
            Fail(name, "-", "cannot be opened");
            continue;
        }
        Kova::XMLNode node;
        while (parser.NextElement(node)) {
        }
        if (parser.HasFailed())
            Fail(name, "-", "line " + std::to_string(parser.mLineNum) + ": " + parser.GetErrorText().ToNarrow());
    }
}

} // namespace DataCheck
