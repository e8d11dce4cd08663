/*
 * Decides when a lesson may point at a part of the in-game interface and builds the tooltip that
 * does so. Each lesson supplies its rectangle through element_rect(); target() takes the centre,
 * and make_items() joins text, pointer and bright region and routes the closing to on_closed().
 * teach() is the gate in front: it returns nothing until the lesson's own conditions hold, or
 * while an item is visible. The task list and the hint button keep a next time in m_next, which
 * events and closings reset, so they can return; the others are marked learned on closing.
 */
#include "gui/tutor/interface_lessons.h"

#include "base/log/report.h"
#include "core/campaign/campaign_player.h"
#include "corvel/skins/skin.h"
#include "framework/image/memory_image.h"
#include "gui/interface/game_tip_button.h"
#include "gui/interface/interface.h"
#include "gui/interface/task_list_interface.h"
#include "gui/lib/text_images.h"
#include "gui/tutor/tutor.h"
#include "gui/tutor/tutor_config.h"
#include "gui/tutor/tutor_tooltip.h"
#include "logic/game/game.h"

namespace kovra::game {

namespace {

using Id = logic::GameActionId;

bool non_empty(const math::Rect2i& r)
{
    // Both sides must reach one pixel, so a rectangle of 40 by 0 counts as empty even though it
    // has a position.
    return r.width() >= 1 && r.height() >= 1;
}

std::shared_ptr<Tulo::MemoryImage> element_region_mask(const std::string& file)
{
    corvel::Skin* skin = corvel::Skin::instance();
    // Null without a skin, and also when the picture is not a memory image, because the cast then
    // fails.
    return skin ? std::dynamic_pointer_cast<Tulo::MemoryImage>(skin->get_image(file)) : nullptr;
}

float common_skin_float(const std::string& path, const std::string& name)
{
    corvel::Skin* common = corvel::Skin::second_instance();
    // A missing common skin gives 0, which the lessons below read as no delay.
    return common ? common->float_value(path, name, 0.0f) : 0.0f;
}

}  // namespace

const char* tasks_list_mode_name(int mode)
{
    static const char* const names[] = {"search_by_title", "search_pairs", "search_differences", "search_by_image",
                                        "search_by_keys"};
    // Out of range gives an empty string rather than null, since the task-list constructor appends
    // the result to a std::string. Lesson id 1 asks for mode 0 and gets "search_by_title".
    return mode >= 0 && mode < 5 ? names[mode] : "";
}

// The shared element lesson.

std::u16string TutorLesson_InterfaceElement::text() const
{
    const corvel::Skin* skin = corvel::Skin::instance();
    // Without a skin the key itself becomes the text, widened character by character, which suits
    // plain ASCII keys.
    return skin ? skin->text(m_look.text_key) : std::u16string(m_look.text_key.begin(), m_look.text_key.end());
}

std::optional<math::Point2i> TutorLesson_InterfaceElement::target() const
{
    const std::optional<math::Rect2i> r = element_rect();
    if (!r)
        return std::nullopt;
    // Integer division drops the half: left 100 and right 141 give 120.
    return math::Point2i{(r->left() + r->right()) / 2, (r->top() + r->bottom()) / 2};
}

TutorItems TutorLesson_InterfaceElement::make_items()
{
    const std::optional<math::Point2i> at = target();
    if (!at)
        return {};
    gui::TutorRegion region;
    if (m_look.region_key.empty()) {
        // Dereferenced without a check because target() had a value, and it has one only when
        // element_rect() does. An override of target() must keep that link.
        const math::Rect2i r = *element_rect();
        region.position = {r.left(), r.top()};
    } else if (corvel::Skin* common = corvel::Skin::second_instance()) {
        // The position comes from the common skin, while the mask below comes from the main one.
        // Without a common skin the region keeps its initial position.
        region.position = common->position(m_look.region_key);
    }
    region.mask = element_region_mask(m_look.mask_file);
    auto tooltip = gui::make_tutor_tooltip_with_pointer(text(), *at, std::move(region),
                                                             tutor() ? tutor()->app_host() : nullptr);
    // The callback holds a bare pointer to the lesson, so the lesson must still exist whenever the
    // tooltip closes. on_closed() is virtual, which lets a lesson postpone itself instead of being
    // marked learned.
    tooltip->set_on_close([this] { on_closed(); });
    return {tooltip};
}

gui::Interface* TutorLesson_InterfaceElement::interface() const
{
    return tutor() ? tutor()->interface() : nullptr;
}

bool TutorLesson_InterfaceElement::element_shown() const
{
    const std::optional<math::Rect2i> r = element_rect();
    // An interface can exist while its element has no area, so having a rectangle is not enough.
    return r && non_empty(*r);
}

// The task list.

TutorLesson_TasksList::TutorLesson_TasksList(int id)
    : TutorLesson_InterfaceElement(id, {std::string("menu/tutor/") + tasks_list_mode_name(id - 1),
                                        "menu/game/interface/tasks_list/region_without_dark",
                                        "data\\Gui\\Images\\tasks_list_region_without_dark"}),
      m_mode(id - 1)
{
}

void TutorLesson_TasksList::on_attach()
{
    client().subscribe(Id::take_obj, [this](logic::GameAction&) {
        const logic::Game* game = tutor() ? tutor()->game() : nullptr;
        // Every task-list lesson that is attached hears this event; the comparison lets only the
        // one for the current play mode be learned.
        if (game && static_cast<int>(game->play_mode()) == m_mode)
            hide_items_and_mark_learned();
    });
}

std::optional<math::Rect2i> TutorLesson_TasksList::element_rect() const
{
    const gui::Interface* in = interface();
    return in ? std::optional(in->task_list_rect()) : std::nullopt;
}

TutorItems TutorLesson_TasksList::teach()
{
    const logic::Game* game = tutor() ? tutor()->game() : nullptr;
    const gui::Interface* in = interface();
    // The element count is tested before the alpha of element 0 is read, so an empty list is never
    // indexed. m_next starts at 0, so the first showing waits only for the other conditions.
    if (!game || !in || time() < m_next || static_cast<int>(game->play_mode()) != m_mode || !in->is_shown() ||
        in->task_elements_count() < 1 || in->task_element_alpha(0) != 255 || any_item_visible())
        return {};
    return make_items();
}

void TutorLesson_TasksList::on_closed()
{
    // Closing only postpones the lesson; taking an object is what marks it learned. With an
    // interval of 20, closing at time 50 allows the next showing from 70.
    m_next = time() + tutor_config::remind_interval.value();
}

// The hint button.

TutorLesson_Tip::TutorLesson_Tip() : TutorLesson_InterfaceElement(21, {"menu/tutor/tip", {}, {}}) {}

void TutorLesson_Tip::on_attach()
{
    // The handlers overwrite m_next rather than keep the later time, so the latest event decides.
    // With a first delay of 60 and a remind interval of 30, objects created at 0 set 60, and
    // taking one at 5 brings it forward to 35.
    client().subscribe(Id::level_objs_created,
                       [this](logic::GameAction&) { m_next = time() + tutor_config::tip_time_to_teach.value(); });
    client().subscribe(Id::take_obj,
                       [this](logic::GameAction&) { m_next = time() + tutor_config::tip_remind_interval.value(); });
    // Using the hint takes the tooltip down and restarts the wait, but does not mark the lesson
    // learned; only the count in teach() does.
    client().subscribe(Id::tip_used, [this](logic::GameAction&) {
        hide_items();
        m_next = time() + tutor_config::tip_remind_interval.value();
    });
}

std::optional<math::Rect2i> TutorLesson_Tip::element_rect() const
{
    const gui::Interface* in = interface();
    return in ? std::optional(in->tip_button_rect()) : std::nullopt;
}

TutorItems TutorLesson_Tip::teach()
{
    const core::CampaignPlayer* player = tutor() ? tutor()->player() : nullptr;
    const std::int32_t shown = player ? player->lesson_count(static_cast<std::uint32_t>(id())) : 0;
    // The sign is tested first because a negative count cast to unsigned would become huge and end
    // the lesson at once. With a limit of 3, a count of 2 still teaches and 3 marks it learned.
    // Without a player the count is 0.
    if (shown >= 0 && static_cast<unsigned>(shown) >= tutor_config::tip_teach_times.value()) {
        mark_learned();
        return {};
    }
    if (!interface() || time() < m_next || any_item_visible())
        return {};
    return make_items();
}

TutorItems TutorLesson_Tip::make_items()
{
    const std::optional<math::Point2i> at = target();
    if (!at)
        return {};
    gui::TutorRegion region;
    // The interface is not null here: element_rect() yields no rectangle without one, and target()
    // would then have returned nothing.
    gui::GameTipButton* button = interface()->tip_button();
    Tulo::Image* image = button ? button->state_image(0) : nullptr;
    if (!image) {
        // A missing picture is reported, yet the tooltip is still made, with its region left as
        // constructed.
        report_expectation("image");
    } else {
        const math::Rect2i r = *element_rect();
        region.position = {r.left(), r.top()};
        // The button's own picture serves as the mask, so the bright area follows its shape. The
        // button gives a bare pointer to a general image, and the region needs a memory image,
        // hence the copy.
        region.mask = lib::copy_image(*image);
    }
    auto tooltip = gui::make_tutor_tooltip_with_pointer(text(), *at, std::move(region),
                                                             tutor() ? tutor()->app_host() : nullptr);
    tooltip->set_on_close([this] { on_closed(); });
    return {tooltip};
}

void TutorLesson_Tip::on_closed()
{
    m_next = time() + tutor_config::tip_remind_interval.value();
}

// The time.

TutorLesson_Time::TutorLesson_Time()
    : TutorLesson_InterfaceElement(28, {"menu/tutor/time", "menu/game/interface/time/region_without_dark",
                                        "data\\Gui\\Images\\game_time_region_without_dark"})
{
}

bool TutorLesson_Time::may_start()
{
    // The element is checked first, so the base is not asked while the time has no area on screen.
    return element_shown() && TutorLesson::may_start();
}

std::optional<math::Rect2i> TutorLesson_Time::element_rect() const
{
    const gui::Interface* in = interface();
    return in ? std::optional(in->time_rect()) : std::nullopt;
}

TutorItems TutorLesson_Time::teach()
{
    // Nothing here tests for an interface; without one, make_items() finds no target and returns
    // an empty list.
    if (time() < tutor_config::time_time_to_teach.value() || any_item_visible())
        return {};
    return make_items();
}

// The ghost counter.

TutorLesson_Ghosts::TutorLesson_Ghosts()
    : TutorLesson_InterfaceElement(29, {"menu/tutor/ghosts", "menu/game/interface/ghosts/region_without_dark",
                                        "data\\Gui\\Images\\ghosts_region_without_dark"})
{
}

bool TutorLesson_Ghosts::may_start()
{
    return element_shown() && TutorLesson::may_start();
}

std::optional<math::Rect2i> TutorLesson_Ghosts::element_rect() const
{
    const gui::Interface* in = interface();
    // The bright region and pointer follow the interface's fouls rectangle.
    return in ? std::optional(in->fouls_rect()) : std::nullopt;
}

TutorItems TutorLesson_Ghosts::teach()
{
    if (time() < tutor_config::ghosts_time_to_teach.value() || any_item_visible())
        return {};
    return make_items();
}

// The score.

TutorLesson_Score::TutorLesson_Score()
    : TutorLesson_InterfaceElement(31, {"menu/tutor/score", "menu/game/interface/score/region_without_dark",
                                        "data\\Gui\\Images\\score_region_without_dark"}),
      m_time_to_teach(common_skin_float("menu/tutor/TutorLesson_Score", "time_to_teach"))
{
}

std::optional<math::Rect2i> TutorLesson_Score::element_rect() const
{
    const gui::Interface* in = interface();
    return in ? std::optional(in->score_rect()) : std::nullopt;
}

TutorItems TutorLesson_Score::teach()
{
    // The delay was read once, when the lesson was built, so a common skin that arrives later does
    // not change it.
    if (!interface() || time() < m_time_to_teach || any_item_visible())
        return {};
    return make_items();
}

TutorItems TutorLesson_Score::make_items()
{
    // The mask is loaded here only to report its absence; the base loads it again and makes the
    // tooltip either way.
    if (!element_region_mask(look().mask_file))
        report_expectation("region_without_dark.mask");
    return TutorLesson_InterfaceElement::make_items();
}

// The task element's hint picture.

TutorLesson_TaskElementHintImage::TutorLesson_TaskElementHintImage()
    : TutorLesson_InterfaceElement(41, {"menu/tutor/TutorLesson_TaskElementHintImage",
                                        "menu/tutor/TutorLesson_TaskElementHintImage/region_without_dark",
                                        "data\\Gui\\Images\\task_element_hint_image_region_without_dark"})
{
}

bool TutorLesson_TaskElementHintImage::may_start()
{
    return element_shown() && TutorLesson::may_start();
}

std::optional<math::Rect2i> TutorLesson_TaskElementHintImage::element_rect() const
{
    const gui::Interface* in = interface();
    gui::TaskListInterface* list = in ? in->task_list_interface() : nullptr;
    // A missing interface and a missing task list both give no rectangle, which keeps may_start()
    // false.
    return list ? std::optional(list->hint_image().rect()) : std::nullopt;
}

TutorItems TutorLesson_TaskElementHintImage::teach()
{
    // Unlike the score's, this delay is read from the skin at each call.
    if (time() < common_skin_float("menu/tutor/TutorLesson_TaskElementHintImage", "time_to_teach") ||
        any_item_visible())
        return {};
    return make_items();
}

// The bonus task.

TutorLesson_BonusTask::TutorLesson_BonusTask()
    : TutorLesson_InterfaceElement(33, {"menu/tutor/TutorLesson_BonusTask", {},
                                        "data\\Gui\\Images\\bonus_task_region_without_dark"})
{
}

std::optional<math::Rect2i> TutorLesson_BonusTask::element_rect() const
{
    const gui::Interface* in = interface();
    return in ? std::optional(in->bonus_task_rect()) : std::nullopt;
}

TutorItems TutorLesson_BonusTask::teach()
{
    const gui::Interface* in = interface();
    // No delay applies: the bonus task's waiting state alone opens the lesson, so it can appear as
    // soon as the task waits.
    if (!in || !in->bonus_task_waiting() || any_item_visible())
        return {};
    return make_items();
}

}  // namespace kovra::game
