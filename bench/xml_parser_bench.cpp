// The XML parser over a 2 MB skin-like file, beside expat reading the same file: expat only
// counting its callbacks, and expat filling the same records as the parser hands out.

#include "base/xml/xml_parser.h"
#include "platform/text.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// A file of this process's own (two runs of the benchmarks at once would write over each other's),
// removed when the program ends.
struct OwnFile {
    std::string path;
    ~OwnFile() { std::remove(path.c_str()); }
};

// Nested screens of controls with several attributes each, some text and comments.
const std::string& skin_file()
{
    static const OwnFile own{[] {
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
        const std::string file =
            (std::filesystem::temp_directory_path() / ("kovra_bench_skin_" + std::to_string(::getpid()) + ".xml")).string();
        std::ofstream(file, std::ios::binary) << xml;
        return file;
    }()};
    return own.path;
}

// Reads the file into expat in blocks as a caller would; false on a parse error.
bool parse_file(XML_Parser parser, const std::string& file)
{
    std::FILE* in = std::fopen(file.c_str(), "rb");
    char buffer[64 * 1024];
    bool parsed = true;
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, in);
        if (XML_Parse(parser, buffer, static_cast<int>(got), got == 0) == XML_STATUS_ERROR) {
            parsed = false;
            break;
        }
        if (got == 0)
            break;
    }
    std::fclose(in);
    return parsed;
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
        if (!parse_file(parser, file))
            state.SkipWithError("expat error");
        XML_ParserFree(parser);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * std::filesystem::file_size(file));
}
BENCHMARK(BM_Expat)->Unit(benchmark::kMillisecond);

// What a caller of expat does to get the parser's records: wide names, values and section
// path, attributes in a map and in file order, text runs joined into one record.
struct RecordBuilder {
    Tulo::XMLElement element;
    std::u16string section;
    std::string text;  // UTF-8 pieces of one run, as expat hands them out
    std::int64_t records = 0;

    // A run of white space becomes one blank; blanks at either end are dropped.
    void flush_text()
    {
        element.value.clear();
        bool blank = false;
        for (const char16_t c : platform::utf8_to_utf16(text)) {
            if (Tulo::IsXMLSpace(c)) {
                blank = !element.value.empty();
                continue;
            }
            if (blank)
                element.value += u' ';
            blank = false;
            element.value += c;
        }
        text.clear();
        if (element.value.empty())
            return;
        element.type = Tulo::XMLElement::Text;
        element.section = section;
        ++records;
    }
    void start(const XML_Char* name, const XML_Char** attributes)
    {
        flush_text();
        element.type = Tulo::XMLElement::StartTag;
        element.section = section;
        element.value = platform::utf8_to_utf16(name);
        element.attributes.clear();
        element.attribute_order.clear();
        for (const XML_Char** a = attributes; *a; a += 2) {
            std::u16string key = platform::utf8_to_utf16(a[0]);
            element.attributes[key] = platform::utf8_to_utf16(a[1]);
            element.attribute_order.push_back(std::move(key));
        }
        if (!section.empty())
            section += u'/';
        section += element.value;
        ++records;
    }
    void end(const XML_Char* name)
    {
        flush_text();
        element.type = Tulo::XMLElement::EndTag;
        element.section = section;
        element.value = platform::utf8_to_utf16(name);
        const std::size_t slash = section.rfind(u'/');
        section.resize(slash == std::u16string::npos ? 0 : slash);
        ++records;
    }
    void characters(const XML_Char* data, int length) { text.append(data, static_cast<std::size_t>(length)); }
};

void BM_ExpatBuildingRecords(benchmark::State& state)
{
    const std::string& file = skin_file();
    std::int64_t records = 0;
    for (auto _ : state) {
        RecordBuilder builder;
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetUserData(parser, &builder);
        XML_SetElementHandler(
            parser,
            [](void* data, const XML_Char* name, const XML_Char** attributes) {
                static_cast<RecordBuilder*>(data)->start(name, attributes);
            },
            [](void* data, const XML_Char* name) { static_cast<RecordBuilder*>(data)->end(name); });
        XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
            static_cast<RecordBuilder*>(data)->characters(text, length);
        });
        if (!parse_file(parser, file))
            state.SkipWithError("expat error");
        XML_ParserFree(parser);
        records += builder.records;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * std::filesystem::file_size(file));
    state.counters["records"] = benchmark::Counter(static_cast<double>(records) / state.iterations());
}
BENCHMARK(BM_ExpatBuildingRecords)->Unit(benchmark::kMillisecond);

}  // namespace
