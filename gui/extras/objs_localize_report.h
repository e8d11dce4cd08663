#pragma once
// A developer's check of the object titles: a page "items.html" in the current folder that
// lists every object presentation the language file names, with its key, title, pair title and
// a JPEG picture of it under "./ObjsLocalizeImages/".

#include "core/core_fwd.h"
#include "logic/logic_fwd.h"

#include <string>
#include <vector>

namespace kovra::game::gui {

struct ObjLocalizeInfo {
    std::string title_key;
    std::u16string title;
    std::u16string pair_title;  // empty when the language file has none
    std::string image_name;  // below "ObjsLocalizeImages/", "/"-separated, without extension
};

// Reads into the reader the object files of every hidden-object level of the campaign, then
// writes the page and the pictures that are missing (an existing picture is kept). The records
// of the listed presentations, in the order of their names. A page that cannot be written is
// reported; the records are returned all the same.
std::vector<ObjLocalizeInfo> objs_localize_report(core::ObjsDataReader& reader, const core::CampaignBase& campaign);

// The picture's name for an image file path: its folder, then its file name without extension,
// confined below the report's folder ("\" and "/" both separate; "." , ".." and roots dropped).
//   "Objects\lamp.png" -> "Objects/lamp"
[[nodiscard]] std::string localize_image_name(const std::string& image_path);

// Text for the page: "&", "<", ">" and '"' as entities, in UTF-8.
[[nodiscard]] std::string html_text(const std::u16string& text);

}  // namespace kovra::game::gui
