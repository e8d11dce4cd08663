/*
 * Runs the panel as a state machine that polls the task list's current output group 1 on every
 * update: entries bring the panel in, an empty group sends it out. The items are laid out once per
 * appearance and then kept, so an object taken meanwhile stays on the panel and is only marked as
 * crossed by the erase action. Marked items progress in update, through their own effect or the
 * built-in crossing, and draw shows the result. Erase actions arrive only after connect has found
 * a started game, which is why update keeps trying.
 */
#include "gui/interface/bonus_task_interface.h"

#include "base/config/config_value.h"
#include "base/log/report.h"
#include "core/game_lib_strings.h"
#include "core/skin/skin_attributes.h"
#include "corvel/skins/skin.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/interface/disappearance_by_cross.h"
#include "gui/lib/image_cache.h"
#include "gui/view/desktop_context.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/game/game.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/tasks/task_element_queries.h"
#include "logic/tasks/tasks_list_groups.h"
#include "logic/tasks/tasks_list_images.h"
#include "logic/tasks/tasks_list_pairs.h"
#include "logic/tasks/tasks_list_titles.h"

#include <algorithm>
#include <cmath>

namespace kovra::game::gui {

namespace {

const std::string bonus_task_skin = "menu/game/interface/BonusTask";
const corvel::ConfigValueReadOnly<bool> bonus_task_cheating("debug/@cheating", false);
const corvel::ConfigValueReadOnly<bool> bonus_task_draw_control_rect("debug/@draw_control_rect", false);

const core::SkinAttributes* bonus_common_skin() { return core::common_skin_attributes(); }

// Reads a string of the common skin; without that skin it gives an empty string, so callers need
// no null check of their own.
std::string bonus_string(const std::string& path, const char* name)
{
    const core::SkinAttributes* skin = bonus_common_skin();
    return skin ? skin->string_value(path, name) : std::string();
}

bool bonus_has(const std::string& path, const char* name)
{
    const core::SkinAttributes* skin = bonus_common_skin();
    return skin && skin->attribute_exist(path, name);
}

math::Point2i bonus_pair(const std::string& text)
{
    const math::Vector2<int> v = lib::str_to_vector2i(text);
    return {v.x(), v.y()};
}

// Without the main skin the path itself is widened character by character and returned, so the
// panel shows the text's key instead of nothing.
std::u16string bonus_main_text(const std::string& path)
{
    const core::SkinAttributes* skin = core::main_skin_attributes();
    return skin ? skin->text(path) : std::u16string(path.begin(), path.end());
}

Tulo::Font* bonus_font(const std::string& id)
{
    corvel::Skin* skin = corvel::Skin::second_instance();
    return skin ? skin->try_font(id) : nullptr;
}

Tulo::Color bonus_color(const std::string& name)
{
    const lib::Rgb rgb = lib::str_to_rgb(bonus_string(bonus_task_skin, name.c_str()));
    return Tulo::Color(rgb.red, rgb.green, rgb.blue, 255);
}

// A missing image counts as 0 in both sizes, so height sums and centring still work when a picture
// or a line is null.
int bonus_cel_width(const Tulo::Image* image) { return image ? image->GetCelWidth() : 0; }
int bonus_cel_height(const Tulo::Image* image) { return image ? image->GetCelHeight() : 0; }

}  // namespace

// The parameters are read anew for each item the maker is called for. A missing skin or a failed
// read is only reported: the effect is still built, from params as it then stands.
BonusItemEffectMaker cross_out_effect()
{
    return [](math::Dimensions2i size, const std::vector<std::shared_ptr<Tulo::MemoryImage>>& lines,
              const std::shared_ptr<Tulo::Image>& cross, const std::shared_ptr<Tulo::Image>& instrument,
              const std::string& params_path) -> std::shared_ptr<ElementDisappearance> {
        DisappearanceByCrossParams params;
        corvel::Skin* skin = corvel::Skin::second_instance();
        if (!skin || !params.read(*skin, params_path))
            report_expectation("loaded");
        return std::make_shared<DisappearanceByCross>(
            size, DisappearanceByCross::Images(lines.begin(), lines.end()), cross, instrument, params);
    };
}

int BonusTaskInterface::Item::height() const
{
    int h = 0;
    for (const auto& line : lines)
        h += bonus_cel_height(line.get());
    return h;
}

// Reads the whole geometry from the skin once; later slides only interpolate between m_hidden and
// m_shown. The panel starts hidden and without items, and the first update that finds a bonus task
// brings it in.
BonusTaskInterface::BonusTaskInterface(DesktopContext* desktop, lib::TextLayouter layout, BonusItemEffectMaker effects)
    : InterfaceElementBasicRenderer(desktop, 0, 0), m_layout(std::move(layout)), m_effects(std::move(effects))
{
    connect();
    m_image = lib::get_image(m_cache.images(), "data/Gui/images/bonus_task");
    KOVRA_EXPECT(m_image);

    // Both ends of the slide must be given for them to be used; with just one of them the panel
    // falls back to "position".
    if (bonus_has(bonus_task_skin, "position_src") && bonus_has(bonus_task_skin, "position_dst")) {
        m_shown = bonus_pair(bonus_string(bonus_task_skin, "position_dst"));
        m_hidden = bonus_pair(bonus_string(bonus_task_skin, "position_src"));
    } else {
        m_shown = bonus_pair(bonus_string(bonus_task_skin, "position"));
        if (!m_image)
            report_expectation("m_image");
        // The hidden place is one image width to the left of the shown one: with x = 10 and an
        // image 200 wide the slide starts at x = -190. Without an image the two places coincide
        // and the panel does not move.
        m_hidden = {m_shown.x() - bonus_cel_width(m_image.get()), m_shown.y()};
    }
    const core::SkinAttributes* skin = bonus_common_skin();
    // -1 stands for a missing index, and a negative index selects the first of the two levels
    // below.
    m_plane_index = skin && skin->attribute_exist(bonus_task_skin, "plane_index")
                        ? skin->int_value(bonus_task_skin, "plane_index")
                        : -1;
    m_level = m_plane_index < 0 ? 99999999 : 550000000;
    m_current = {static_cast<float>(m_hidden.x()), static_cast<float>(m_hidden.y())};

    const std::string box = bonus_task_skin + "/elements_box";
    const math::Point2i origin = bonus_pair(bonus_string(box, "position"));
    const math::Point2i size = bonus_pair(bonus_string(box, "dimensions"));
    // The skin gives a position and a size, while the box keeps edges: position 20, 30 with size
    // 100, 50 becomes 20, 30, 120, 80.
    m_items_box = {origin.x(), origin.y(), origin.x() + size.x(), origin.y() + size.y()};

    m_cross_time = skin ? skin->float_value(bonus_task_skin, "cross_time", 0.0f) : 0.0f;
}

void BonusTaskInterface::connect()
{
    // The game's registry is there once its level runs: a panel made before waits for it.
    logic::Game* game = m_desktop ? m_desktop->game() : nullptr;
    // An existing sender means the subscription is already made, so the repeated calls from update
    // do not subscribe twice.
    if (!game || !game->started() || m_client.sender())
        return;
    logic::connect_to_registry(*game, m_client);
    if (m_client.sender())
        m_client.subscribe(logic::GameActionId::erase_from_task,
                           [this](logic::GameAction& action) { on_erase_from_task(action); });
}

void BonusTaskInterface::play(const std::string& sound) const
{
    if (m_desktop)
        m_desktop->play_sound(sound);
}

// This is the only place that rebuilds the items, so entries that join the list while the panel is
// out are not added until its next appearance.
void BonusTaskInterface::appear()
{
    m_state = appearing;
    m_movement.start(0.0f, 1.0f, {1.0f, 1.0f, 1.0f});
    rebuild_items();
    play("data/sound/game/BonusTask/appear");
}

// The items are kept during the slide out, so crossings still under way go on; hide drops them at
// the end.
void BonusTaskInterface::disappear()
{
    m_state = disappearing;
    m_movement.start(0.0f, 1.0f, {1.0f, 1.0f, 0.0f});
    play("data/sound/game/BonusTask/disappear");
}

// Called from outside while the list still has a bonus task, this does not last: the next update
// finds the hidden state and calls appear again.
void BonusTaskInterface::hide()
{
    m_state = hidden;
    m_items.clear();
}

void BonusTaskInterface::advance_slide(float dt, bool in)
{
    m_movement.update(dt);
    // The movement is started from 0 to 1 for both directions, so sliding out mirrors its value.
    // With hidden x = -200, shown x = 0 and a value of 0.25, sliding in gives -150 and sliding out
    // gives -50.
    const float t = in ? m_movement.value : 1.0f - m_movement.value;
    m_current = {static_cast<float>(m_hidden.x()) + static_cast<float>(m_shown.x() - m_hidden.x()) * t,
                 static_cast<float>(m_hidden.y()) + static_cast<float>(m_shown.y() - m_hidden.y()) * t};
}

void BonusTaskInterface::update(float dt)
{
    connect();
    logic::Game* game = m_desktop ? m_desktop->game() : nullptr;
    logic::TasksList* list = game ? game->tasks_list().get() : nullptr;
    // Without a list the state machine stands still, slides included, while the crossings below
    // still advance.
    if (list) {
        switch (m_state) {
        case appearing:
            advance_slide(dt, true);
            if (m_movement.finished)
                m_state = shown;
            break;
        case shown:
            if (list->output_group_1_cur().empty())
                disappear();
            break;
        case disappearing:
            advance_slide(dt, false);
            if (m_movement.finished)
                hide();
            break;
        // Hidden is the state that lands here; it waits for the group to get its first entry.
        default:
            if (!list->output_group_1_cur().empty())
                appear();
            break;
        }
    }
    for (Item& item : m_items) {
        if (!item.crossed)
            continue;
        // An item's own effect is advanced only once the item is crossed. Without an effect the
        // progress runs from 0 to 1 over m_cross_time: with a cross time of 2 an update of 0.5
        // adds 0.25.
        if (item.disappearance) {
            item.disappearance->update(dt);
        } else {
            report_expectation("disappearance");
            // A cross time of 0 crosses out at once rather than dividing by it.
            item.cross_progress =
                m_cross_time > 0.0f ? std::min(item.cross_progress + dt / m_cross_time, 1.0f) : 1.0f;
        }
    }
}

// The index is a position in a container that depends on the play mode, so each case first casts
// the list to the matching class. A list of another class, or an index past the end, gives an
// empty name, and the item then shows only its number.
std::u16string BonusTaskInterface::object_name(int task_index) const
{
    logic::Game* game = m_desktop ? m_desktop->game() : nullptr;
    if (!game)
        return {};
    // A negative index turns into a huge unsigned value here and so fails the range checks below.
    const auto index = static_cast<std::size_t>(task_index);
    switch (game->play_mode()) {
    case logic::PlayMode::by_title:
        if (const auto* titles = dynamic_cast<const logic::TasksListTitles*>(game->tasks_list().get())) {
            const std::vector<std::string> keys = titles->titles();
            if (index < keys.size())
                return bonus_main_text("menu/objs/" + keys[index]);
        }
        return {};
    case logic::PlayMode::search_pairs:
        if (const auto* pairs = dynamic_cast<const logic::TasksListPairs*>(game->tasks_list().get())) {
            if (pairs->task_mode() == logic::TasksListPairs::TaskMode::num) {
                report_expectation("play_mode == search_pairs && type == t_num");
                return {};
            }
            if (index < pairs->variants().size())
                return bonus_main_text("menu/objs/" + pairs->variants()[index] + "/pair");
        }
        return {};
    case logic::PlayMode::by_image:
        if (const auto* images = dynamic_cast<const logic::TasksListImages*>(game->tasks_list().get())) {
            if (index >= images->items().size())
                return {};
            // The item holds a presentation name, not a text key; the data manager turns it into
            // the title key, and is therefore asked first whether it knows the name.
            const BasicStrDup<char> name = images->items()[index].name;
            if (!game->objs_data_manager() || !game->objs_data_manager()->presentation_exists(name)) {
                report_expectation("m_game_desktop.game().objs_data_manager().presentation_exists(pres_name)");
                return {};
            }
            return bonus_main_text("menu/objs/" + game->objs_data_manager()->title_key_of_presentation(name));
        }
        return {};
    case logic::PlayMode::none:
        report_expectation("play_mode == none");
        return {};
    case logic::PlayMode::search_differences:
        report_expectation("play_mode == search_differences");
        return {};
    case logic::PlayMode::by_keys:
        // A person's bonus task by keys asks for entries of the list: each is named by its group's
        // title, as the task list names it (the count stays the list's).
        if (const auto* groups = dynamic_cast<const logic::TasksListGroups*>(game->tasks_list().get())) {
            if (index < groups->size())
                return bonus_main_text("menu/groups/" + groups->group(static_cast<std::uint32_t>(index)).title_key);
        }
        return {};
    default:
        report_expectation("play_mode == play_mode_size");
        return {};
    }
}

BonusTaskInterface::Item BonusTaskInterface::make_item(std::vector<std::shared_ptr<Tulo::MemoryImage>> lines,
                                                       int task_index, int y)
{
    Item item;
    // The lines must be in the item before the effect is made, because its size comes from
    // item.height(), which adds them up.
    item.lines = std::move(lines);
    item.task_index = task_index;
    item.y = y;
    item.cross_image = lib::get_image(m_cache.images(), "data/gui/images/bonus_task_item_cross");
    if (!item.cross_image)
        report_expectation("cross_image");
    const auto instrument = lib::get_image(m_cache.images(), "data/gui/images/bonus_task_item_cross_instrument");
    if (m_effects) {
        const math::Dimensions2i size{m_items_box.right() - m_items_box.left(), item.height()};
        item.disappearance =
            m_effects(size, item.lines, item.cross_image, instrument, bonus_task_skin + "/Element/DisappearanceByCrossParams");
    }
    return item;
}

void BonusTaskInterface::rebuild_items()
{
    m_items.clear();
    Tulo::Font* title_font = bonus_font(bonus_task_skin + "/title");
    Tulo::Font* items_font = bonus_font(bonus_task_skin + "/items");
    KOVRA_EXPECT(title_font);
    KOVRA_EXPECT(items_font);
    const int width = m_items_box.right() - m_items_box.left();
    const auto lines_of = [&](const std::u16string& text, Tulo::Font* font, const std::string& color, bool split) {
        // Without a layouter an item has no lines and a height of 0; the items are still made and
        // keep their task indices.
        if (!m_layout)
            return std::vector<std::shared_ptr<Tulo::MemoryImage>>{};
        return lib::make_line_images(m_layout, text, {font, bonus_color(color), width, split});
    };
    // The title goes in first, with index -1, even when there is no list. It gives the loop below
    // a previous item to measure from, and its negative index selects the title interval and keeps
    // on_click from treating it as an object.
    m_items.push_back(make_item(lines_of(bonus_main_text(bonus_task_skin + "/title"), title_font, "title_color", false), -1, 0));

    logic::Game* game = m_desktop ? m_desktop->game() : nullptr;
    logic::TasksList* list = game ? game->tasks_list().get() : nullptr;
    if (!list)
        return;
    const core::SkinAttributes* skin = bonus_common_skin();
    const std::string box = bonus_task_skin + "/elements_box";
    const int title_interval = skin ? skin->int_value(box, "title_interval_y") : 0;
    const int items_interval = skin ? skin->int_value(box, "items_interval_y") : 0;
    // The printed number counts positions on the panel and is separate from the task index:
    // entries 4 and 7 are shown as 1 and 2, while their items keep 4 and 7 for matching erase
    // actions.
    int n = 1;
    for (const std::uint32_t index : list->output_group_1_cur()) {
        const std::string number = std::to_string(n++) + ". ";
        const std::u16string text = std::u16string(number.begin(), number.end()) + object_name(static_cast<int>(index));
        const Item& previous = m_items.back();
        // Each item starts below the one before it. With a title 30 high, a title interval of 10,
        // an item 20 high and an items interval of 5, the first two items get y = 40 and y = 65.
        // This has to be worked out before push_back, which may move the items and leave the
        // reference to the previous one dangling.
        const int y = previous.y + previous.height() + (previous.task_index < 0 ? title_interval : items_interval);
        m_items.push_back(make_item(lines_of(text, items_font, "items_color", true), static_cast<int>(index), y));
        const Item& added = m_items.back();
        // The built-in crossing cuts its strip from the cross picture and cannot make it wider
        // than that picture, so a longer line is reported here.
        for (const auto& line : added.lines)
            if (bonus_cel_width(line.get()) > bonus_cel_width(added.cross_image.get()))
                report_expectation("Ширина картинки перечеркивания дожна быть не меньше ширины строк");
    }
}

void BonusTaskInterface::on_erase_from_task(logic::GameAction& action)
{
    const auto data = action.data<logic::GameActionId::erase_from_task>();
    if (!data)
        return;
    // The search does not stop at the first match, so items sharing an index are crossed together,
    // with the sound started for each. An element that is not on the panel changes nothing.
    for (Item& item : m_items) {
        if (item.task_index != static_cast<int>(data->element))
            continue;
        item.crossed = true;
        play("data/sound/game/BonusTask/element_cross");
    }
}

// This is the resting place and does not follow the slide: the result is the same while the panel
// is hidden or moving. Without an image the rectangle is empty.
math::Rect2<int> BonusTaskInterface::rect() const
{
    if (!m_image)
        report_expectation("m_image");
    return {m_shown.x(), m_shown.y(), m_shown.x() + bonus_cel_width(m_image.get()), m_shown.y() + bonus_cel_height(m_image.get())};
}

void BonusTaskInterface::on_click(math::Point2i point)
{
    logic::Game* game = m_desktop ? m_desktop->game() : nullptr;
    if (!bonus_task_cheating.value() || !game || !game->tasks_list())
        return;
    const int x = static_cast<int>(m_current.x()) + m_items_box.left();
    const int width = m_items_box.right() - m_items_box.left();
    for (const Item& item : m_items) {
        if (item.task_index < 0)
            continue;
        const int y = static_cast<int>(m_current.y()) + m_items_box.top() + item.y;
        // The target is the full width of the items box by the item's height, with right and
        // bottom edges excluded: a strip from x = 100 with width 200 takes 100 to 299. The
        // intervals between items hit nothing.
        if (x <= point.x() && point.x() < x + width && y <= point.y() && point.y() < y + item.height())
            logic::take_obj_for_task_element(*game, *game->tasks_list(), static_cast<std::uint32_t>(item.task_index));
    }
}

void BonusTaskInterface::draw_item(Tulo::Graphics& g, const Item& item, bool whole_pixels) const
{
    const float ox = whole_pixels ? 0.0f : -0.5f;  // sub-pixel drawing lands on pixel centres
    const float x = m_current.x() + static_cast<float>(m_items_box.left()) + ox;
    const float y = m_current.y() + static_cast<float>(m_items_box.top() + item.y) + ox;
    // An item with an effect leaves its whole picture to that effect, lines included; the rest of
    // the method is the fallback for items without one.
    if (item.disappearance) {
        if (whole_pixels)
            item.disappearance->draw(g, math::Point2i{static_cast<int>(x), static_cast<int>(y)});
        else
            item.disappearance->draw(g, math::Point2<float>{x, y});
        return;
    }
    report_expectation("disappearance");
    if (item.crossed && whole_pixels)
        report_expectation("!cross");
    const int width = m_items_box.right() - m_items_box.left();
    const float n = static_cast<float>(item.lines.size());
    float line_y = y;
    for (std::size_t i = 0; i < item.lines.size(); ++i) {
        Tulo::MemoryImage* line = item.lines[i].get();
        if (!line)
            continue;
        const float free = static_cast<float>(width - bonus_cel_width(line)) / 2.0f;
        const float line_x = x + (whole_pixels ? std::trunc(free) : free);
        if (whole_pixels)
            g.DrawImage(line, static_cast<int>(line_x), static_cast<int>(line_y));
        else
            g.DrawImageFloat(line, line_x, line_y);
        if (item.crossed && item.cross_image) {
            // The lines are crossed one after another, each taking an equal share of the progress.
            // With 3 lines and a progress of 0.5 the values are 1.5, 0.5 and -0.5, clamped to 1,
            // 0.5 and 0: the first line is done, the second is half crossed and the third is
            // untouched.
            const float t = std::clamp((item.cross_progress - static_cast<float>(i) / n) * n, 0.0f, 1.0f);
            const int w = std::min(static_cast<int>(static_cast<float>(bonus_cel_width(line)) * t), bonus_cel_width(item.cross_image.get()));
            const Tulo::Rect part{0, 0, w, bonus_cel_height(item.cross_image.get())};
            if (w > 0) {
                if (whole_pixels)
                    g.DrawImage(item.cross_image.get(), static_cast<int>(line_x), static_cast<int>(line_y), part);
                else
                    g.DrawImageFloat(item.cross_image.get(), line_x, line_y, part);
            }
        }
        line_y += static_cast<float>(bonus_cel_height(line));
    }
}

void BonusTaskInterface::draw(Tulo::Graphics* g)
{
    if (!g || (m_interface_shown && !m_interface_shown()))
        return;
    // At rest the panel is drawn on whole pixels; during a slide it uses float positions, so that
    // the movement is not rounded to pixel steps.
    if (m_state == shown) {
        if (m_image)
            g->DrawImage(m_image.get(), m_shown.x(), m_shown.y());
        for (const Item& item : m_items)
            draw_item(*g, item, true);
        if (bonus_task_draw_control_rect.value()) {
            g->SetColor(Tulo::Color(255, 255, 255, 255));
            g->DrawRect(m_shown.x() + m_items_box.left(), m_shown.y() + m_items_box.top(),
                        m_items_box.right() - m_items_box.left(), m_items_box.bottom() - m_items_box.top());
        }
    } else if (m_state != hidden) {
        if (m_image)
            g->DrawImageFloat(m_image.get(), m_current.x(), m_current.y());
        for (const Item& item : m_items)
            draw_item(*g, item, false);
    }
    // The instruments come in a pass of their own after the items, so a tool is not covered by an
    // item drawn later. In the hidden state nothing is drawn here, since hide has emptied the
    // list.
    for (const Item& item : m_items)
        if (item.disappearance)
            item.disappearance->draw_instrument(
                *g,
                {m_current.x() + static_cast<float>(m_items_box.left()),
                 m_current.y() + static_cast<float>(m_items_box.top() + item.y)},
                false);
}

}  // namespace kovra::game::gui
