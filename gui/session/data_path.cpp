/*
 * Keeps the process-wide data folder in one string and names data files by plain concatenation.
 * set_data_path passes the current folder to canonical_data_path, which splits the text into
 * segments, resolves ".." and joins them again. data_file_path relies on the trailing '/' that
 * this leaves.
 */
#include "gui/session/data_path.h"

#include "platform/ascii_case.h"

#include <filesystem>
#include <vector>

namespace kovra::game {

namespace {

// Until set_data_path runs this is empty and data_file_path returns the bare name.
std::string g_data_path;

// The first segment of a path like "c:/..." names a drive and is never resolved away.
bool is_drive(const std::string& segment, bool first) { return first && segment.size() == 2 && segment[1] == ':'; }

}  // namespace

std::string canonical_data_path(const std::string& path, const std::string& current_folder)
{
    if (path.empty())
        return {};
    // The folder is joined before the loop below so that its separators and case are normalised
    // too: "../Data" in "C:\Game" becomes "c:/game/../data/" and in the end "c:/data/".
    std::string text = path.front() == '.' ? current_folder + "/" + path : path;
    for (char& c : text) {
        c = c == '\\' ? '/' : platform::ascii_lower(c);  // file names are ASCII here; no locale
    }
    if (text.back() != '/')
        text += '/';

    // Segments without the trailing '/'; a leading empty one keeps an absolute path absolute.
    std::vector<std::string> kept;
    // real[i] tells whether kept[i] is a name that a following ".." may remove, so the two vectors
    // must grow and shrink together.
    std::vector<bool> real;
    std::size_t start = 0;
    const std::size_t end = text.size() - 1;
    while (start <= end) {
        std::size_t slash = text.find('/', start);
        if (slash == std::string::npos || slash > end)
            slash = end;
        std::string segment = text.substr(start, slash - start);
        const bool first = kept.empty();
        if (segment == ".." && !kept.empty() && real.back()) {
            kept.pop_back();
            real.pop_back();
        } else {
            // Segments that are not real are still kept: in "c:/../x" the ".." finds only the
            // drive before it and stays, giving "c:/../x/".
            const bool is_real = !segment.empty() && segment != "." && segment != ".." && !is_drive(segment, first);
            kept.push_back(std::move(segment));
            real.push_back(is_real);
        }
        start = slash + 1;
        if (slash == end)
            break;
    }
    std::string result;
    for (const std::string& segment : kept)
        result += segment + "/";
    return result;
}

const std::string& data_path() { return g_data_path; }

void set_data_path(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    g_data_path = canonical_data_path(path, error ? std::string() : current.string());
}

std::string data_file_path(const std::string& name) { return g_data_path + name; }

}  // namespace kovra::game
