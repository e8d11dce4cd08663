/*
 * Splits, joins and resolves path texts. Only CurrentFolder asks the file system; MakeAbsolutePath
 * passes its answer to ResolvePath, which sets the drive aside, lets go_up shorten the folder for
 * leading ".." components, then joins the pieces and unifies the separators.
 */
#include "framework/util/path_utils.h"

#include <filesystem>
#include <system_error>

namespace Tulo {

namespace {
bool is_separator(char c)
{
    return c == '\\' || c == '/';
}

bool has_drive(const std::string& path)
{
    return path.size() >= 2 && path[1] == ':';
}

std::size_t last_separator(const std::string& path)
{
    return path.find_last_of("\\/");
}

// Removes the folder's last component; the folder ends with a separator or is empty.
void go_up(std::string& folder, char separator)
{
    std::string_view body(folder);
    if (!body.empty() && is_separator(body.back()))
        body.remove_suffix(1);
    const std::size_t cut = body.find_last_of("\\/");
    const std::string_view last = cut == std::string_view::npos ? body : body.substr(cut + 1);
    if (last.empty() && !folder.empty())
        return;  // the root has nothing above it
    // An empty folder, or one already ending in "..", has no name to remove, so another ".." is
    // added: "../" becomes "../../".
    if (last.empty() || last == "..") {
        folder += "..";
        folder.push_back(separator);
        return;
    }
    // For "a/b/" the cut is at 1 and "a/" remains; "a/" has no earlier separator and becomes
    // empty.
    folder.resize(cut == std::string_view::npos ? 0 : cut + 1);
}
}  // namespace

std::string CurrentFolder()
{
    std::error_code error;
    const auto folder = std::filesystem::current_path(error);
    return error ? std::string() : folder.string();
}

std::string MakeAbsolutePath(const std::string& path)
{
    return ResolvePath(path, CurrentFolder());
}

std::string ResolvePath(const std::string& path_in, const std::string& folder_in)
{
    if (has_drive(path_in))
        return path_in;
    std::string path = path_in;
    std::string folder = folder_in;
    const char separator =
        path.find('\\') != std::string::npos || folder.find('\\') != std::string::npos ? '\\' : '/';
    std::string drive;
    // Without its drive the folder starts at its root, so go_up cannot remove the drive and a
    // leading separator in path can replace the rest.
    if (has_drive(folder)) {
        drive = folder.substr(0, 2);
        folder.erase(0, 2);
    }
    if (!folder.empty() && !is_separator(folder.back()))
        folder.push_back(separator);

    // Stops at the first ordinary name, so a later ".." stays as text: "a/../b" against "/x" gives
    // "/x/a/../b". A final ".." with no separator behind it is not applied either: ".." against
    // "/x" gives "/x/..".
    for (std::size_t cut = path.find_first_of("\\/"); cut != std::string::npos; cut = path.find_first_of("\\/")) {
        const std::string component = path.substr(0, cut);
        path.erase(0, cut + 1);
        if (component == "..") {
            go_up(folder, separator);
        } else if (component == ".") {
            continue;
        } else if (component.empty()) {
            folder.assign(1, separator);
            break;
        } else {
            folder += component;
            folder.push_back(separator);
            break;
        }
    }
    std::string result = drive + folder + path;
    for (char& c : result)
        if (is_separator(c))
            c = separator;
    return result;
}

std::string PathFileName(const std::string& path, bool withoutExtension)
{
    const std::size_t separator = last_separator(path);
    std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    if (withoutExtension) {
        // A name whose only dot comes first, such as ".cfg", becomes empty.
        const std::size_t dot = name.rfind('.');
        if (dot != std::string::npos)
            name.resize(dot);
    }
    return name;
}

std::string PathFolder(const std::string& path, bool withSeparator)
{
    const std::size_t separator = last_separator(path);
    if (separator == std::string::npos)
        return {};
    // For "/x" without the separator this is empty, the same answer as for a path that has no
    // folder.
    return path.substr(0, withSeparator ? separator + 1 : separator);
}

std::string StripTrailingSeparator(const std::string& path)
{
    // Only one separator goes: "a//" becomes "a/", and "/" becomes empty.
    if (!path.empty() && is_separator(path.back()))
        return path.substr(0, path.size() - 1);
    return path;
}

std::string EnsureTrailingSeparator(const std::string& path, bool backslash)
{
    if (path.empty() || is_separator(path.back()))
        return path;
    return path + (backslash ? '\\' : '/');
}

}  // namespace Tulo
