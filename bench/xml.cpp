// Text XML reading throughput (MB/s) of our reader against expat and pugixml
// on the same generated 5 MB document. The document is plain XML that all
// three accept: nested elements with quoted attributes, element text with
// entities, and comments.
//
// Every reader is measured the same two ways: from the text in memory (one
// string made before the timing, handed to all three; what each reader
// then copies or allocates is its own cost), and from the file on disk (each
// reads the file itself, the page cache warm for all). Our reader and expat
// are each made once and reset for every document, as a program reading
// many files would keep them; pugixml builds a new tree each time. Before
// timing, each benchmark reads the document once and checks that it found
// the same start and end tags as expat reading it from memory.
#include "OruLib/xml/XMLParser.h"

#include <benchmark/benchmark.h>
#include <expat.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr size_t kTargetSize = 5 * 1024 * 1024;

std::string MakeDocument()
{
    std::string doc = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Levels>\n";
    for (int level = 0; doc.size() < kTargetSize; ++level) {
        doc += "  <!-- level " + std::to_string(level) + " -->\n";
        doc += "  <Level id=\"" + std::to_string(level) + "\" name=\"Stage &amp; Level\" time=\"180\" goal=\"1500\">\n";
        for (int customer = 0; customer < 8; ++customer) {
            doc += "    <Customer type=\"" + std::to_string(customer % 5) + "\" patience=\"0.75\" chance=\"20\">\n";
            doc += "      <Order item=\"Sandwich\" count=\"2\" extra=\"cheese\"/>\n";
            doc += "      <Order item=\"Drink\" count=\"1\"/>\n";
            doc += "      <Say>Hello there, I would like   the usual &lt;please&gt;!</Say>\n";
            doc += "    </Customer>\n";
        }
        doc += "  </Level>\n";
    }
    return doc + "</Levels>\n";
}

struct Document {
    Document()
    {
        char pattern[] = "/tmp/kova-bench-xml-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd < 0)
            std::abort();
        close(fd);
        mPath = pattern;
        mText = MakeDocument();
        std::ofstream(mPath, std::ios::binary) << mText;
    }
    ~Document() { std::remove(mPath.c_str()); }
    std::string mPath;
    std::string mText;
};

const Document& Doc()
{
    static Document doc;
    return doc;
}

void Finish(benchmark::State& state, size_t elements)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Doc().mText.size()));
    state.counters["elements"] = static_cast<double>(elements);
}

// Counts elements as they start and end: the parser made once and reset
// for each document, as a program reading many files would keep it (reset
// clears the handlers, so they are set again). Expat keeps its buffer and
// name pools across the reset, as our reader keeps its buffers.
void ResetExpat(XML_Parser parser, size_t& elements)
{
    XML_ParserReset(parser, nullptr);
    XML_SetUserData(parser, &elements);
    XML_SetElementHandler(
        parser, [](void* data, const XML_Char*, const XML_Char**) { ++*static_cast<size_t*>(data); },
        [](void* data, const XML_Char*) { ++*static_cast<size_t*>(data); });
    XML_SetCharacterDataHandler(parser, [](void*, const XML_Char*, int) {});
}

/// The start and end tags expat finds in the document in memory.
size_t ExpatTags()
{
    static const size_t tags = [] {
        size_t count = 0;
        XML_Parser parser = XML_ParserCreate(nullptr);
        ResetExpat(parser, count);
        if (XML_Parse(parser, Doc().mText.data(), static_cast<int>(Doc().mText.size()), XML_TRUE) != XML_STATUS_OK)
            count = 0;
        XML_ParserFree(parser);
        return count;
    }();
    return tags;
}

/// True when a reader found expat's tags (a self-closed element counts as a start and an end).
bool SameTags(benchmark::State& state, size_t tags, const char* reader)
{
    if (tags == ExpatTags() && tags != 0)
        return true;
    const std::string error = std::string(reader) + " found " + std::to_string(tags) + " tags, expat " +
                              std::to_string(ExpatTags());
    state.SkipWithError(error.c_str());
    return false;
}

size_t OruTags(Kova::XMLParser& parser)
{
    Kova::XMLNode node;
    size_t tags = 0;
    while (parser.NextElement(node))
        tags += node.mType == Kova::XML_START || node.mType == Kova::XML_END ? 1 : 0;
    return parser.HasFailed() ? 0 : tags;
}

size_t PugixmlTags(const pugi::xml_node& parent)
{
    size_t tags = 0;
    for (const pugi::xml_node& child : parent.children())
        tags += child.type() == pugi::node_element ? 2 + PugixmlTags(child) : 0;
    return tags;
}

size_t ReadOru(benchmark::State& state, Kova::XMLParser& parser)
{
    Kova::XMLNode node;
    size_t elements = 0;
    while (parser.NextElement(node))
        ++elements;
    if (parser.HasFailed())
        state.SkipWithError(parser.GetErrorText().ToNarrow().c_str());
    return elements;
}

void BM_OruXmlMemory(benchmark::State& state)
{
    const Kova::DualString text(Doc().mText);
    size_t elements = 0;
    Kova::XMLParser parser;
    parser.SetText(text);
    if (!SameTags(state, OruTags(parser), "our reader"))
        return;
    for (auto _ : state) {
        parser.SetText(text);
        elements = ReadOru(state, parser);
    }
    Finish(state, elements);
}
BENCHMARK(BM_OruXmlMemory)->Unit(benchmark::kMillisecond);

void BM_ExpatMemory(benchmark::State& state)
{
    const std::string& text = Doc().mText;
    size_t elements = 0;
    XML_Parser parser = XML_ParserCreate(nullptr);
    for (auto _ : state) {
        elements = 0;
        ResetExpat(parser, elements);
        if (XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE) != XML_STATUS_OK)
            state.SkipWithError(XML_ErrorString(XML_GetErrorCode(parser)));
    }
    XML_ParserFree(parser);
    Finish(state, elements);
}
BENCHMARK(BM_ExpatMemory)->Unit(benchmark::kMillisecond);

void BM_PugixmlMemory(benchmark::State& state)
{
    const std::string& text = Doc().mText;
    pugi::xml_document checked;
    checked.load_buffer(text.data(), text.size());
    if (!SameTags(state, PugixmlTags(checked), "pugixml"))
        return;
    for (auto _ : state) {
        pugi::xml_document doc;
        if (!doc.load_buffer(text.data(), text.size()))
            state.SkipWithError("pugixml failed");
        benchmark::DoNotOptimize(doc.first_child());
    }
    Finish(state, 0);
}
BENCHMARK(BM_PugixmlMemory)->Unit(benchmark::kMillisecond);

void BM_OruXmlFile(benchmark::State& state)
{
    size_t elements = 0;
    Kova::XMLParser parser;
    if (!SameTags(state, parser.OpenXmlFile(Doc().mPath, false) ? OruTags(parser) : 0, "our reader"))
        return;
    for (auto _ : state) {
        if (!parser.OpenXmlFile(Doc().mPath, false))
            state.SkipWithError("cannot open");
        elements = ReadOru(state, parser);
    }
    Finish(state, elements);
}
BENCHMARK(BM_OruXmlFile)->Unit(benchmark::kMillisecond);

// Expat's own streaming use: the file read in blocks into its buffer; false
// (with the error given to state) when it fails.
bool ReadExpatFile(benchmark::State& state, XML_Parser parser, size_t& elements)
{
    elements = 0;
    ResetExpat(parser, elements);
    std::FILE* file = std::fopen(Doc().mPath.c_str(), "rb");
    bool ok = file != nullptr;
    for (bool done = false; ok && !done;) {
        void* buffer = XML_GetBuffer(parser, 64 * 1024);
        const size_t got = std::fread(buffer, 1, 64 * 1024, file);
        done = got < 64 * 1024;
        if (XML_ParseBuffer(parser, static_cast<int>(got), done) != XML_STATUS_OK) {
            state.SkipWithError(XML_ErrorString(XML_GetErrorCode(parser)));
            ok = false;
        }
    }
    if (file)
        std::fclose(file);
    return ok;
}

void BM_ExpatFile(benchmark::State& state)
{
    size_t elements = 0;
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!ReadExpatFile(state, parser, elements) || !SameTags(state, elements, "expat from the file")) {
        XML_ParserFree(parser);
        return;
    }
    for (auto _ : state) {
        if (!ReadExpatFile(state, parser, elements))
            break;
    }
    XML_ParserFree(parser);
    Finish(state, elements);
}
BENCHMARK(BM_ExpatFile)->Unit(benchmark::kMillisecond);

void BM_PugixmlFile(benchmark::State& state)
{
    pugi::xml_document checked;
    checked.load_file(Doc().mPath.c_str());
    if (!SameTags(state, PugixmlTags(checked), "pugixml from the file"))
        return;
    for (auto _ : state) {
        pugi::xml_document doc;
        if (!doc.load_file(Doc().mPath.c_str()))
            state.SkipWithError("pugixml failed");
        benchmark::DoNotOptimize(doc.first_child());
    }
    Finish(state, 0);
}
BENCHMARK(BM_PugixmlFile)->Unit(benchmark::kMillisecond);

} // namespace
