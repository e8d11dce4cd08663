// Feeds arbitrary text to the skin reader as a skin file or, by the input's length being odd, as
// its language's texts file: the layout values are read by the typed readers with their
// defaults at the paths the XML names, and the texts looked up. A damaged skin must give no
// values or default ones, never crash, leak or allocate what it merely claims. One file is read
// a run: reading the input is most of a run's time.

#include "corvel/skins/skin.h"

#include "base/fuzz/quiet_logs.h"
#include "platform/testing/memory_file.h"

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The element paths the text names ("menu/main/button" for <menu><main><button ...>), at most a
// few dozen, as a screen asks for them.
std::vector<std::string> skin_paths(const std::string& text)
{
    std::vector<std::string> paths;
    std::vector<std::string> open;
    for (std::size_t at = text.find('<'); at != std::string::npos && paths.size() < 64; at = text.find('<', at + 1)) {
        const std::size_t start = at + 1;
        if (start < text.size() && text[start] == '/') {
            if (!open.empty())
                open.pop_back();
            continue;
        }
        std::size_t end = start;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_' || text[end] == '-'))
            ++end;
        if (end == start)
            continue;
        open.push_back(text.substr(start, end - start));
        std::string path;
        for (const std::string& name : open)
            path += (path.empty() ? "" : "/") + name;
        paths.push_back(path);
        const std::size_t close = text.find('>', end);
        if (close != std::string::npos && close > 0 && text[close - 1] == '/')
            open.pop_back();
    }
    return paths;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& input = platform::testing::fuzz_input_path(data, size);
    const bool texts = size % 2 == 1;
    kovra::corvel::Skin skin(nullptr, texts ? std::string() : input, "en", texts ? input : std::string(), false);
    for (const std::string& path : skin_paths(std::string(reinterpret_cast<const char*>(data), size))) {
        (void)skin.dimensions(path);
        (void)skin.position(path);
        (void)skin.color(path);
        (void)skin.float_value(path, "x", 0.0f);
        (void)skin.int_value(path, "y", 0);
        (void)skin.bool_value(path, "enable");
        (void)skin.string_value(path, "name");
        (void)skin.text(path);
        (void)skin.element_exists(path);
    }
    return 0;
}
