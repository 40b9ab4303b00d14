// Text XML reading throughput (MB/s) of our reader against expat and pugixml
// on the same generated 5 MB document. The document is plain XML that all
// three accept: nested elements with quoted attributes, element text with
// entities, and comments.
//
// Every reader is measured the same two ways: from the text in memory (one
// string made before the timing, read in place by all three; what each
// reader then copies or allocates is its own cost), and from the file on disk (each
// reads the file itself, the page cache warm for all). Our reader and expat
// are each made once and reset for every document, as a program reading
// many files would keep them; pugixml builds a new tree each time.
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
    const std::string& text = Doc().mText;
    size_t elements = 0;
    Kova::XMLParser parser;
    for (auto _ : state) {
        parser.SetTextInPlace(text);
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
    for (auto _ : state) {
        if (!parser.OpenXmlFile(Doc().mPath, false))
            state.SkipWithError("cannot open");
        elements = ReadOru(state, parser);
    }
    Finish(state, elements);
}
BENCHMARK(BM_OruXmlFile)->Unit(benchmark::kMillisecond);

// Expat's own streaming use: the file read in blocks into its buffer.
void BM_ExpatFile(benchmark::State& state)
{
    size_t elements = 0;
    XML_Parser parser = XML_ParserCreate(nullptr);
    for (auto _ : state) {
        elements = 0;
        ResetExpat(parser, elements);
        std::FILE* file = std::fopen(Doc().mPath.c_str(), "rb");
        for (bool done = false; file && !done;) {
            void* buffer = XML_GetBuffer(parser, 64 * 1024);
            const size_t got = std::fread(buffer, 1, 64 * 1024, file);
            done = got < 64 * 1024;
            if (XML_ParseBuffer(parser, static_cast<int>(got), done) != XML_STATUS_OK) {
                state.SkipWithError(XML_ErrorString(XML_GetErrorCode(parser)));
                break;
            }
        }
        if (file)
            std::fclose(file);
    }
    XML_ParserFree(parser);
    Finish(state, elements);
}
BENCHMARK(BM_ExpatFile)->Unit(benchmark::kMillisecond);

void BM_PugixmlFile(benchmark::State& state)
{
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
