/*
 * Turns a player's completed actions into gallery pictures in two stages. First picture_level
 * walks the progress in order, counting the actions that pass its filters, and level_name turns
 * the match into a level file name. Then build_level_picture reads that level's object files and
 * marking and paints one object's image over black. No result is kept between calls, so each
 * lookup walks the completed actions from the start.
 */
#include "gui/campaign_map/gallery_pictures.h"

#include "gui/level/level_files.h"
#include "gui/lib/image_cache.h"
#include "gui/view/obj_drawer.h"
#include "gui/view/presentation.h"

#include "base/config/config_value.h"
#include "base/files/pak_interface.h"
#include "base/log/report.h"
#include "core/campaign/campaign_base.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/campaign/level_action_data.h"
#include "base/io/pak_ifstream.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "logic/level/level_marking.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_manager_queries.h"
#include "logic/objects_data/objs_data_reader.h"

namespace kovra::game::gui {

namespace {

const corvel::ConfigValueReadOnly<int> gallery_screen_lx("screen/@lx", 1024);
const corvel::ConfigValueReadOnly<int> gallery_screen_ly("screen/@ly", 768);

// Checks the action's data by its real type; a mismatch is reported and comes back as null, which
// both callers treat as no picture.
const core::LevelActionData_Game* gallery_game_data(const core::LevelActionDescriptor& action)
{
    const auto* data = dynamic_cast<const core::LevelActionData_Game*>(action.data.get());
    if (!data)
        report_expectation("dynamic_cast<const LevelActionData_Game*>(level_action.data.get())");
    return data;
}

// Both sides must match exactly: on the default 1024 by 768 screen a level with a 1024 by 600
// window is left out.
bool gallery_window_fits(const std::string& fname)
{
    const math::Vector2i window = logic::LevelMarking::read_window(LevelFiles(fname).base_path() + ".xml");
    return window.x() == gallery_screen_lx.value() && window.y() == gallery_screen_ly.value();
}

}  // namespace

GalleryPicture GalleryPictures::picture_level(int chapter, int k) const
{
    const core::CampaignProgressBase* progress = m_player.progress();
    const core::CampaignBase* campaign = m_player.campaign;
    if (!progress || !campaign || k < 0)
        return {};
    int found = 0;
    for (const core::CompletedAction& done : progress->completed_actions()) {
        if (chapter >= 0 && campaign->chapter_index(done.level_id) != chapter)
            continue;
        const core::LevelActions& actions = campaign->level_actions(done.level_id);
        // A progress entry may name an action the campaign does not have. It is skipped before the
        // index is used and takes up no picture number, so later pictures move forward.
        if (done.action_index >= actions.size()) {
            report_expectation("level_action_index < campaign().level(level_id).actions.size()");
            continue;
        }
        const core::LevelActionDescriptor& action = actions[done.action_index];
        if (action.type != core::level_action_game)
            continue;
        const auto* data = gallery_game_data(action);
        if (!data || !gallery_window_fits(data->fname))
            continue;
        // Each match is counted whether or not it is the wanted one: with k = 1 the first match
        // compares 0 and goes on, the second compares 1 and is returned.
        if (found++ == k)
            return {done.level_id.str(), done.action_index};
    }
    return {};
}

std::string GalleryPictures::level_name(int chapter, int k) const
{
    const GalleryPicture picture = picture_level(chapter, k);
    if (picture.level_id.empty() || !m_player.campaign)
        return {};
    const core::LevelActions& actions = m_player.campaign->level_actions(core::LevelId(picture.level_id));
    // The picture carries just an id and an index, so the action is looked up again and its bound
    // and type are checked once more before use.
    const auto* data = picture.action_index < actions.size() ? gallery_game_data(actions[picture.action_index]) : nullptr;
    return data ? data->fname : std::string();
}

std::shared_ptr<Tulo::MemoryImage> build_level_picture(core::ObjsDataReader* reader, const std::string& level_name)
{
    if (!reader)
        return nullptr;
    const std::string level_path = LevelFiles(level_name).base_path();
    logic::LevelMarking marking;
    try {
        // Has to come before the object lookups below, which work on reader->data().
        reader->read_objs_files(logic::LevelMarking::level_data_files(level_path));
        const std::string marking_path = logic::LevelMarking::marking_file_path(level_path);
        // A missing marking file does not end the function here: marking stays empty, no place is
        // found, and the check on lowest returns null.
        if (!pak_interface().file_exists(marking_path.c_str())) {
            report_expectation("p_FileExists(level_marking_file_path.c_str())");
        } else {
            corvel::PakIFStream in(marking_path.c_str());
            if (in.is_open()) {
                in.set_exceptions(io::Stream::default_exceptions);
                marking.read_marking(in);
            }
        }
    } catch (const std::exception& e) {
        report_expectation(("level picture of \"" + level_name + "\": " + e.what()).c_str());
        return nullptr;
    }
    // The place whose first position lies lowest; on a tie the earlier place stays.
    const logic::Place* lowest = nullptr;
    for (const logic::Place& place : marking.places()) {
        // front() on an empty list is undefined, so such places are dropped first; whatever lowest
        // points to therefore has a first position, which is used again for the drawing
        // parameters.
        if (place.positions().empty())
            continue;
        if (!lowest || place.positions().front().level() < lowest->positions().front().level())
            lowest = &place;
    }
    if (!KOVRA_EXPECT(lowest))
        return nullptr;
    const logic::ObjsDataManager objs(reader->data());
    const auto obj_name = lowest->obj_creation_data().obj_name;
    if (!objs.obj_data_exists(obj_name)) {
        report_expectation("obj_data_it != objs_data_reader.data()->objs.end()");
        return nullptr;
    }
    const auto presentation_name = logic::first_presentation_name(objs, obj_name);
    const auto data = objs.presentation_data(presentation_name);
    if (!data) {
        report_expectation("presentation_data_it != objs_data_reader.data()->presentations.end()");
        return nullptr;
    }
    const auto presentation = obj_drawer::ObjDrawer::create_presentation_cache(
        data, lowest->positions().front().drawing_params(0), {}, 0.0f, obj_name.str());
    std::shared_ptr<Tulo::Image> image = presentation ? presentation->image_cache : nullptr;
    if (!KOVRA_EXPECT(image))
        return nullptr;
    // A wrong size is reported but the picture is still returned, because the copy below takes the
    // image's own size and not the screen's.
    if (image->GetWidth() != gallery_screen_lx.value() || image->GetHeight() != gallery_screen_ly.value())
        report_expectation(("размер подложки уровня не равен размеру экрана: level = " + level_name +
                            " width = " + std::to_string(image->GetWidth()) +
                            " height = " + std::to_string(image->GetHeight()))
                               .c_str());
    // Copied onto black: where the level's picture is see-through (a window onto a sky drawn
    // behind it in the level) the gallery has nothing behind it, and the picture filling the
    // screen must hide the room drawn before.
    auto copy = std::make_shared<Tulo::MemoryImage>(nullptr);
    copy->SetSize(image->GetWidth(), image->GetHeight());
    Tulo::Graphics g(copy.get());
    g.SetColor(Tulo::Color(0, 0, 0));
    g.FillRect(0, 0, image->GetWidth(), image->GetHeight());
    g.DrawImage(image.get(), 0, 0);
    return copy;
}

}  // namespace kovra::game::gui
