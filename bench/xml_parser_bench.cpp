// The XML parser over a 2 MB skin-like file, beside expat reading the same file.

#include "base/xml_parser.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Nested screens of controls with several attributes each, some text and comments.
const std::string& skin_file()
{
    static const std::string path = [] {
        std::string xml = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<skin>\r\n";
        for (int screen = 0; xml.size() < 2 * 1024 * 1024; ++screen) {
            xml += "  <screen" + std::to_string(screen) + " background=\"images/screen.png\" music=\"menu\">\r\n";
            xml += "    <!-- controls of the screen -->\r\n";
            for (int control = 0; control < 20; ++control) {
                xml += "    <button" + std::to_string(control) + "\r\n      position=\"" + std::to_string(control * 17)
                    + ";" + std::to_string(control * 31) + "\"\r\n      dimensions=\"120;40\" image=\"images/button.png\""
                    + " font=\"fonts/main.fnt\" color=\"255;255;255;255\" tooltip=\"Press &quot;here&quot; &amp; go\">"
                    + "Caption of the button</button" + std::to_string(control) + ">\r\n";
            }
            xml += "  </screen" + std::to_string(screen) + ">\r\n";
        }
        xml += "</skin>\r\n";
        const std::string file = (std::filesystem::temp_directory_path() / "kovra_bench_skin.xml").string();
        std::ofstream(file, std::ios::binary) << xml;
        return file;
    }();
    return path;
}

void BM_XMLParser(benchmark::State& state)
{
    const std::string& file = skin_file();
    std::int64_t records = 0;
    for (auto _ : state) {
        Tulo::XMLParser parser;
        if (!parser.OpenFile(file))
            state.SkipWithError("cannot open");
        Tulo::XMLElement element;
        while (parser.NextElement(element))
            ++records;
        if (parser.IsFailed())
            state.SkipWithError("parse error");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * std::filesystem::file_size(file));
    state.counters["records"] = benchmark::Counter(static_cast<double>(records) / state.iterations());
}
BENCHMARK(BM_XMLParser)->Unit(benchmark::kMillisecond);

void BM_Expat(benchmark::State& state)
{
    const std::string& file = skin_file();
    std::int64_t records = 0;
    for (auto _ : state) {
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetUserData(parser, &records);
        XML_SetElementHandler(
            parser, [](void* data, const XML_Char*, const XML_Char**) { ++*static_cast<std::int64_t*>(data); },
            [](void* data, const XML_Char*) { ++*static_cast<std::int64_t*>(data); });
        XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char*, int) { ++*static_cast<std::int64_t*>(data); });
        std::FILE* in = std::fopen(file.c_str(), "rb");
        char buffer[64 * 1024];
        for (;;) {
            const std::size_t got = std::fread(buffer, 1, sizeof buffer, in);
            if (XML_Parse(parser, buffer, static_cast<int>(got), got == 0) == XML_STATUS_ERROR) {
                state.SkipWithError("expat error");
                break;
            }
            if (got == 0)
                break;
        }
        std::fclose(in);
        XML_ParserFree(parser);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * std::filesystem::file_size(file));
}
BENCHMARK(BM_Expat)->Unit(benchmark::kMillisecond);

}  // namespace
