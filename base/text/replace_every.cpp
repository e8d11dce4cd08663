/*
 * Edits strings in place by repeated search and replace; the bracket escaping is two such passes
 * over a copy.
 */
#include "base/text/replace_every.h"

namespace kovra {

void replace_every(std::string_view replacement, std::string_view target, std::string& text)
{
    // An empty target matches at every position, so the loop below would never end.
    if (target.empty())
        return;
    for (std::size_t at = text.find(target); at != std::string::npos;
         at = text.find(target, at + replacement.size()))
        text.replace(at, target.size(), replacement);
}

std::string escape_angle_brackets(std::string_view text)
{
    std::string result(text);
    replace_every("&lt;", "<", result);
    replace_every("&gt;", ">", result);
    return result;
}

}  // namespace kovra
