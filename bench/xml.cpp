// Text XML reading throughput (MB/s) of our reader against expat and pugixml
// on the same generated 5 MB document. The document is plain XML that all
// three accept: nested elements with quoted attributes, element text with
// entities, and comments. Every reader starts from the file on disk.
#include "OruLib/xml/XMLParser.h"

#include <benchmark/benchmark.h>
#include <expat.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

constexpr size_t kTargetSize = 5 * 1024 * 1024;

std::string MakeDocument()
{
    std::string doc = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Levels>\n";
    for (int level = 0; doc.size() < kTargetSize; ++level)
    {
        doc += "  <!-- level " + std::to_string(level) + " -->\n";
        doc += "  <Level id=\"" + std::to_string(level) + "\" name=\"Stage &amp; Level\" time=\"180\" goal=\"1500\">\n";
        for (int customer = 0; customer < 8; ++customer)
        {
            doc += "    <Customer type=\"" + std::to_string(customer % 5) + "\" patience=\"0.75\" chance=\"20\">\n";
            doc += "      <Order item=\"Burger\" count=\"2\" extra=\"cheese\"/>\n";
            doc += "      <Order item=\"Drink\" count=\"1\"/>\n";
            doc += "      <Say>Hello there, I would like   the usual &lt;please&gt;!</Say>\n";
            doc += "    </Customer>\n";
        }
        doc += "  </Level>\n";
    }
    return doc + "</Levels>\n";
}

struct Document
{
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

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Finish(benchmark::State& state, size_t elements)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Doc().mText.size()));
    state.counters["elements"] = static_cast<double>(elements);
}

void BM_OruXmlParser(benchmark::State& state)
{
    size_t elements = 0;
    for (auto _ : state)
    {
        Kova::XMLParser parser;
        if (!parser.OpenXmlFile(Doc().mPath, false))
            state.SkipWithError("cannot open");
        Kova::XMLNode node;
        elements = 0;
        while (parser.NextElement(node))
            ++elements;
        if (parser.HasFailed())
            state.SkipWithError(parser.GetErrorText().ToNarrow().c_str());
    }
    Finish(state, elements);
}
BENCHMARK(BM_OruXmlParser)->Unit(benchmark::kMillisecond);

void BM_Expat(benchmark::State& state)
{
    size_t elements = 0;
    for (auto _ : state)
    {
        const std::string text = ReadFile(Doc().mPath);
        XML_Parser parser = XML_ParserCreate(nullptr);
        elements = 0;
        XML_SetUserData(parser, &elements);
        XML_SetElementHandler(
            parser, [](void* data, const XML_Char*, const XML_Char**) { ++*static_cast<size_t*>(data); },
            [](void* data, const XML_Char*) { ++*static_cast<size_t*>(data); });
        XML_SetCharacterDataHandler(parser, [](void*, const XML_Char*, int) {});
        if (XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE) != XML_STATUS_OK)
            state.SkipWithError(XML_ErrorString(XML_GetErrorCode(parser)));
        XML_ParserFree(parser);
    }
    Finish(state, elements);
}
BENCHMARK(BM_Expat)->Unit(benchmark::kMillisecond);

void BM_Pugixml(benchmark::State& state)
{
    size_t elements = 0;
    for (auto _ : state)
    {
        pugi::xml_document doc;
        if (!doc.load_file(Doc().mPath.c_str()))
            state.SkipWithError("pugixml failed");
        benchmark::DoNotOptimize(doc.first_child());
    }
    Finish(state, elements);
}
BENCHMARK(BM_Pugixml)->Unit(benchmark::kMillisecond);

// The same reader over the text held in memory (how properties are read).
void BM_OruXmlMemory(benchmark::State& state)
{
    const Kova::DualString text(Doc().mText);
    size_t elements = 0;
    for (auto _ : state)
    {
        Kova::XMLParser parser;
        parser.SetText(text);
        Kova::XMLNode node;
        elements = 0;
        while (parser.NextElement(node))
            ++elements;
    }
    Finish(state, elements);
}
BENCHMARK(BM_OruXmlMemory)->Unit(benchmark::kMillisecond);

} // namespace
