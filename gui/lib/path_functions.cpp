/*
 * Each result is a copy cut at one or two offsets: where the last path component starts and where
 * the last dot in it stands.
 */
#include "gui/lib/path_functions.h"

namespace kovra::game::lib {

namespace {

std::size_t name_start(std::string_view path)
{
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string_view::npos ? 0 : separator + 1;
}

std::size_t extension_start(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    // The dot is sought in the name alone, so a.b\c has no extension; .cfg is all extension with
    // an empty title.
    return dot == std::string_view::npos ? name.size() : dot;
}

}  // namespace

std::string folder_of(std::string_view path)
{
    return std::string(path.substr(0, name_start(path)));
}

std::string file_name(std::string_view path)
{
    return std::string(path.substr(name_start(path)));
}

std::string file_name_without_ext(std::string_view path)
{
    const std::string_view name = path.substr(name_start(path));
    return std::string(name.substr(0, extension_start(name)));
}

std::string file_ext(std::string_view path)
{
    const std::string_view name = path.substr(name_start(path));
    return std::string(name.substr(extension_start(name)));
}

}  // namespace kovra::game::lib
