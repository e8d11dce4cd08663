/*
 * Turns a name into its lookup key: separator runs become one "\" and leading ones vanish, so
 * "/a//b.ogg" gives "A\B.OGG".
 */
#include "framework/pak/pak_format.h"

namespace Tulo {

std::string PakEntryKey(const std::string& name)
{
    std::string key;
    for (char c : name) {
        if (c == '/' || c == '\\') {
            if (!key.empty() && key.back() != '\\')
                key.push_back('\\');
            continue;
        }
        key.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return key;
}

}  // namespace Tulo
