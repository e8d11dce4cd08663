/*
 * Turns a font name and style into a source that can be opened: bytes read through the pack layer,
 * or a disk path with a face index. FindFontFace tries the data folder first and takes the lock
 * only when that fails. It then searches a list of installed faces, which IndexInstalledFonts
 * builds with FreeType on first need, and BestFace picks the nearest style. The list and the set
 * of names already logged are statics inside FindFontFace, guarded by g_lock.
 */
#include "framework/fonts/font_face_lookup.h"

#include "framework/pak/whole_file.h"
#include "framework/util/buffer.h"

#include "base/log/log.h"
#include "framework/util/text_utils.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <tuple>

namespace Tulo {

namespace {

// An index of the installed fonts is built once, on the first name the data folder lacks.
constexpr std::size_t kMaxIndexedFiles = 4000;

// Path and index together identify a face, since one .ttc collection can hold several.
struct InstalledFace {
    std::string family;  // lower case
    std::string path;
    long index = 0;
    bool bold = false;
    bool italic = false;
};


// The per-user folders are added only when HOME is set and not empty. Order matters only for the
// file limit, which earlier folders use up first, because the finished index is sorted.
std::vector<std::string> FontFolders()
{
    std::vector<std::string> folders = {"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME"); home && *home) {
        folders.push_back(std::string(home) + "/.local/share/fonts");
        folders.push_back(std::string(home) + "/.fonts");
    }
    return folders;
}

std::vector<InstalledFace> IndexInstalledFonts()
{
    std::vector<InstalledFace> faces;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return faces;
    std::size_t files = 0;
    for (const std::string& folder : FontFolders()) {
        std::error_code error;
        // A missing or unreadable folder sets the error code instead of throwing and ends only its
        // own walk. The file count runs on across all folders.
        for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
             !error && it != std::filesystem::recursive_directory_iterator() && files < kMaxIndexedFiles; it.increment(error)) {
            const std::string extension = LowerCase(it->path().extension().string());
            if (extension != ".ttf" && extension != ".otf" && extension != ".ttc")
                continue;
            ++files;
            const std::string path = it->path().string();
            // The true count is known only after a face has been opened, so it starts at 1 to let
            // index 0 through. A collection of four then runs through indexes 0 to 3, and no file
            // gives more than 16 faces.
            FT_Long count = 1;
            for (FT_Long index = 0; index < count && index < 16; ++index) {
                FT_Face face = nullptr;
                if (FT_New_Face(library, path.c_str(), index, &face) != 0)
                    break;
                count = face->num_faces;
                if (face->family_name)
                    faces.push_back({LowerCase(face->family_name), path, index, (face->style_flags & FT_STYLE_FLAG_BOLD) != 0,
                                     (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0});
                FT_Done_Face(face);
            }
        }
    }
    FT_Done_FreeType(library);
    // A stable order, so that the same machine always picks the same file.
    std::sort(faces.begin(), faces.end(), [](const InstalledFace& a, const InstalledFace& b) {
        return std::tie(a.family, a.path, a.index) < std::tie(b.family, b.path, b.index);
    });
    return faces;
}

// The face of the family closest to the style asked for; null when the family is absent.
const InstalledFace* BestFace(const std::vector<InstalledFace>& faces, const std::string& family, bool bold, bool italic)
{
    // Starting below zero lets a face that matches neither trait, scoring 0, still win when it is
    // all the family has.
    const InstalledFace* best = nullptr;
    int bestScore = -1;
    for (const InstalledFace& face : faces) {
        if (face.family != family)
            continue;
        // Weight counts double. For an upright bold request, a bold italic face scores 2 and a
        // regular upright one scores 1, so the bold italic is taken. Equal scores keep the earlier
        // face in the sorted index.
        const int score = (face.bold == bold ? 2 : 0) + (face.italic == italic ? 1 : 0);
        if (score > bestScore) {
            best = &face;
            bestScore = score;
        }
    }
    return best;
}

std::mutex g_lock;

}  // namespace

bool FindFontFace(const std::string& name, bool bold, bool italic, FontFaceSource& out)
{
    // Cleared first, so a false return leaves no path or bytes from an earlier call.
    out = {};
    for (const char* extension : {".ttf", ".otf"}) {
        Buffer file;
        // The style plays no part here: a file in the data folder is taken for any bold or italic
        // request, with face index 0. An empty file counts as missing.
        if (ReadWholeFile("fonts/" + name + extension, file) && file.ByteLength() > 0) {
            out.bytes = std::make_shared<std::vector<unsigned char>>(file.Data(), file.Data() + file.ByteLength());
            return true;
        }
    }
    std::lock_guard<std::mutex> lock(g_lock);
    // Built once per process, so fonts installed later are not seen. The vector never changes
    // afterwards, which keeps the pointers from BestFace valid.
    static const std::vector<InstalledFace> installed = IndexInstalledFonts();
    static std::set<std::string> reported;
    const InstalledFace* face = BestFace(installed, LowerCase(name), bold, italic);
    if (!face) {
        face = BestFace(installed, LowerCase(kStandInFontFamily), bold, italic);
        // The insertion succeeds only the first time a name comes by. Names are kept as spelled,
        // so two spellings that differ in case are logged separately.
        if (reported.insert(name).second) {
            if (face)
                kovra::warning_log << "font \"" << name << "\" is not installed; " << kStandInFontFamily << " stands in for it"
                                   << std::endl;
            else
                kovra::error_log << "font \"" << name << "\" is not installed, nor is " << kStandInFontFamily
                                 << ": its text is not drawn" << std::endl;
        }
    }
    if (!face)
        return false;
    out.path = face->path;
    out.faceIndex = face->index;
    return true;
}

}  // namespace Tulo
