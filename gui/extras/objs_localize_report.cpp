/*
 * Builds an HTML page of object titles with a JPEG picture for each. The campaign's level files
 * are first read into the reader, whose presentations are then walked one by one; those with a
 * title in the skin are rendered, saved if no picture exists yet, and added both to the page and
 * to the returned records. The page is collected in a temporary file and takes its final name only
 * in Page::finish.
 */
#include "gui/extras/objs_localize_report.h"

#include "base/log/log.h"
#include "base/log/report.h"
#include "core/campaign/campaign_base.h"
#include "core/campaign/level_action_data.h"
#include "corvel/skins/skin.h"
#include "framework/image/memory_image.h"
#include "framework/image_files/image_lib.h"
#include "gui/level/level_files.h"
#include "gui/lib/path_functions.h"
#include "gui/view/obj_drawer.h"
#include "gui/view/presentation.h"
#include "gui/view/presentation_images.h"
#include "logic/geometry/position_drawing_params.h"
#include "logic/level/level_marking.h"
#include "logic/objects_data/objs_data_reader.h"
#include "logic/objects_data/presentation_data.h"
#include "platform/text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace kovra::game::gui {

namespace {

namespace fs = std::filesystem;

constexpr const char* page_path = "items.html";
constexpr const char* images_folder = "ObjsLocalizeImages";

// Only actions of the game type count, and the cast also skips an action whose data is null or of
// another class.
void read_campaign_levels(core::ObjsDataReader& reader, const core::CampaignBase& campaign)
{
    for (const core::LevelId id : campaign.levels_ids())
        for (const core::LevelActionDescriptor& action : campaign.level_actions(id)) {
            if (action.type != core::level_action_game)
                continue;
            const auto* game = dynamic_cast<const core::LevelActionData_Game*>(action.data.get());
            if (!game)
                continue;
            const LevelFiles files(game->fname);
            reader.read_objs_files(logic::LevelMarking::level_data_files(files.base_path()));
        }
}

// Returns null when no presentation could be created, which the caller reports before skipping the
// object. The data itself must not be null.
std::shared_ptr<Tulo::MemoryImage> picture_of(const std::shared_ptr<logic::PresentationData>& data)
{
    // Every part of a presentation made of parts is shown.
    const obj_drawer::ObjDrawer::CompoundStats stats(
        data->out_type == logic::out_compound ? data->compound_out_data.parts.size() : 0, true);
    const auto presentation =
        obj_drawer::ObjDrawer::create_presentation_cache(data, logic::PositionDrawingParams{}, stats);
    return presentation ? obj_drawer::render_presentation_to_image(*presentation) : nullptr;
}

bool save_jpeg(const std::string& path, Tulo::MemoryImage& picture)
{
    ImageLib::Image image(picture.GetWidth(), picture.GetHeight());
    // Copies as many pixels as the new image holds, which is right only because it was made with
    // the picture's own width and height.
    std::copy_n(picture.GetBits(), image.PixelCount(), image.bits.get());
    return ImageLib::SaveJpeg(path, image, 80);
}

// Writes the page beside its final name first, so a failed run leaves the old page whole.
class Page {
public:
    // Truncating discards whatever an interrupted run left in the temporary file.
    Page() : m_out(temp_path(), std::ios::binary | std::ios::trunc) { m_out << "<BODY>\n"; }
    void add(const std::string& key, const ObjLocalizeInfo& info)
    {
        // The key is in the ANSI code page, while html_text takes UTF-16, so it is converted by
        // way of UTF-8. The titles are UTF-16 already.
        m_out << "Language file path: " << html_text(platform::utf8_to_utf16(platform::ansi_to_utf8(key))) << "<BR>\n"
              << "Title: " << html_text(info.title) << "<BR>\n"
              << "Pair title: " << html_text(info.pair_title) << "<BR>\n"
              << "<img src=\"./" << images_folder << "/" << html_text(platform::utf8_to_utf16(platform::ansi_to_utf8(info.image_name)))
              << ".jpg\">\n"
              << "<BR>\n";
    }
    void finish()
    {
        m_out << "</BODY>\n";
        // Closing flushes the last buffered text, so the stream is tested only afterwards; a full
        // disk may not show until this point.
        m_out.close();
        std::error_code error;
        if (m_out)
            fs::rename(temp_path(), page_path, error);
        // Either a failed write or a failed rename ends here: the temporary file is removed and
        // the previous page stays.
        if (!m_out || error) {
            error_log << "cannot write the object report \"" << page_path << "\"" << std::endl;
            fs::remove(temp_path(), error);
        }
    }

private:
    static std::string temp_path() { return std::string(page_path) + ".tmp"; }
    std::ofstream m_out;
};

}  // namespace

std::string localize_image_name(const std::string& image_path)
{
    const std::string joined = lib::folder_of(image_path) + "/" + lib::file_name_without_ext(image_path);
    std::string name;
    std::string part;
    // Ends one path part. Empty parts vanish, so doubled or leading separators leave no trace, and
    // ".." is dropped, not resolved: "C:/a/../lamp" becomes "C/a/lamp".
    const auto flush = [&] {
        if (!part.empty() && part != "." && part != "..")
            name += (name.empty() ? "" : "/") + part;
        part.clear();
    };
    for (const char c : joined) {
        if (c == '/' || c == '\\' || c == ':')
            flush();
        else
            part += c;
    }
    // The last part has no separator after it and would be lost without this call.
    flush();
    return name;
}

std::string html_text(const std::u16string& text)
{
    std::string out;
    // Going byte by byte is sound in UTF-8, because the bytes of a multi-byte character are all
    // above the ASCII range and cannot match one of the four marks.
    for (const char c : platform::utf16_to_utf8(text)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::vector<ObjLocalizeInfo> objs_localize_report(core::ObjsDataReader& reader, const core::CampaignBase& campaign)
{
    read_campaign_levels(reader, campaign);
    corvel::Skin* skin = corvel::Skin::instance();
    std::vector<ObjLocalizeInfo> records;
    // Without a skin there are no titles to look up. Leaving before the Page is created keeps an
    // earlier page untouched.
    if (!KOVRA_EXPECT(skin))
        return records;
    Page page;
    for (const auto& [name, data] : reader.data()->presentations) {
        if (!data)
            continue;
        const std::string key = std::string("menu/objs/") + data->title_key.c_str();
        if (!skin->exists(key))
            continue;
        const auto picture = picture_of(data);
        if (!picture) {
            report_expectation("image");
            continue;
        }
        ObjLocalizeInfo info;
        info.title_key = data->title_key.c_str();
        info.title = skin->text(key);
        // The pair title is optional; without one the field stays empty and the object is still
        // listed.
        if (skin->exists(key + "/pair"))
            info.pair_title = skin->text(key + "/pair");
        info.image_name = localize_image_name(data->file_name);
        const fs::path picture_path = fs::path(images_folder) / (info.image_name + ".jpg");
        std::error_code error;
        // An existing picture is not written again, so after an object's art changes its old file
        // has to be deleted to get a new one. The error_code overloads keep file system failures
        // from throwing here.
        if (!fs::exists(picture_path, error)) {
            // The image name may contain folders, as in "Objects/lamp", so the picture's own
            // parent folder is created and not just the top one.
            fs::create_directories(picture_path.parent_path(), error);
            const bool ok = save_jpeg(picture_path.string(), *picture);
            KOVRA_EXPECT(ok);
        }
        // Looks at the disk again after the save: an object without a picture file goes neither on
        // the page nor into the records, which keeps the two in step.
        if (fs::exists(picture_path, error)) {
            // The page has to take the record first, since the next line moves its strings away.
            page.add(key, info);
            records.push_back(std::move(info));
        }
    }
    page.finish();
    return records;
}

}  // namespace kovra::game::gui
