/*
 * Builds and runs the play screen's panel with its buttons, task panels, clock, score, tip
 * progress and ghosts. The constructor makes the controls and reads the skin. draw runs each
 * frame: it retries connect until the game's packets can be subscribed to, paints the panel and
 * sets the buttons' visibility and enabled state from the current game. update_ghost_meter adds
 * ghosts, draw_ghost_meter paints them and take_ghost hands them out. The remaining calls report
 * places and values to other parts of the game.
 */
#include "gui/interface/interface.h"

#include "base/config/config_value.h"
#include "base/log/report.h"
#include "core/campaign/campaign_progress_data.h"
#include "core/game_lib_strings.h"
#include "core/skin/skin_attributes.h"
#include "corvel/controls/animation_spot.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/controls/string_spot.h"
#include "corvel/skins/skin.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/fouls/ghost.h"
#include "gui/interface/bonus_task_interface.h"
#include "gui/interface/brush_effect_replay.h"
#include "gui/interface/game_tip_button.h"
#include "gui/interface/interface_clock.h"
#include "gui/interface/interface_desktop.h"
#include "gui/interface/interface_element_renderers.h"
#include "gui/interface/task_element_interface.h"
#include "gui/interface/task_list_interface.h"
#include "gui/interface/task_list_object_picture.h"
#include "gui/lib/image_cache.h"
#include "gui/view/obj_visuals_cache.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/game_packet_client.h"
#include "logic/game/bad_clicks_meter.h"
#include "logic/game/game.h"
#include "logic/game/mission.h"
#include "logic/objects/dynamic_obj.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace kovra::game::gui {

namespace {

const std::string interface_skin = "menu/game/interface";
const corvel::ConfigValueReadOnly<float> interface_clock_speed_max("game_interface/@clock_speed_max", 5.0f);

corvel::Skin* interface_main_skin() { return corvel::Skin::instance(); }

math::Point2i interface_position(const std::string& path)
{
    corvel::Skin* skin = interface_main_skin();
    return skin ? skin->position(path) : math::Point2i{};
}

math::Rect2<int> interface_rect_of(math::Point2i at, int width, int height)
{
    return {at.x(), at.y(), at.x() + width, at.y() + height};
}

void interface_read_text_spot(corvel::StringSpot& spot, const std::string& path)
{
    corvel::Skin* skin = interface_main_skin();
    if (!skin)
        return;
    spot.set_font(skin->font_at(path + "/font"));
    spot.set_color(skin->color(path));
    spot.set_position(skin->position(path));
    spot.center();
}

// The frame picture's four quarters put at the rectangle's corners; nothing for a rectangle
// wider or taller than the picture.
void interface_frame_by_corners(Tulo::Graphics& g, Tulo::Image& frame, math::Rect2<int> r)
{
    const int w = frame.GetWidth(), h = frame.GetHeight();
    const int rw = r.right() - r.left(), rh = r.bottom() - r.top();
    if (rw > w || rh > h || rw < 0 || rh < 0)
        return;
    // The right and lower parts take the odd pixel, so the quarters meet without a gap. For a
    // width of 101 the parts are 50 and 51; with a picture 200 wide the right part is read from
    // column 149 to its edge.
    const int hw = rw / 2, hh = rh / 2;
    g.DrawImage(&frame, r.left(), r.top(), Tulo::Rect{0, 0, hw, hh});
    g.DrawImage(&frame, r.left() + hw, r.top(), Tulo::Rect{w - (rw - hw), 0, rw - hw, hh});
    g.DrawImage(&frame, r.left(), r.top() + hh, Tulo::Rect{0, h - (rh - hh), hw, rh - hh});
    g.DrawImage(&frame, r.left() + hw, r.top() + hh, Tulo::Rect{w - (rw - hw), h - (rh - hh), rw - hw, rh - hh});
}

// The buttons shown with the interface (the close button follows the separate window), and those a
// ghost on the field locks.
constexpr int interface_four_buttons[] = {Interface::menu_button, Interface::campaign_button, Interface::restart_button,
                                          Interface::tip_button_index};
// The menu button is left out, so the menu stays within reach while a ghost is on the field.
constexpr int interface_ghost_locked_buttons[] = {Interface::campaign_button, Interface::restart_button,
                                                  Interface::tip_button_index};

}  // namespace

// Holds all the state of Interface behind its m pointer. ~Interface disconnects the client before
// these members are destroyed.
class Interface::Impl_ {
public:
    // The ghost meter: the ghosts the player holds drift about the fouls area, oldest first, until a
    // foul releases the newest. Its values are read once; none without "speed_average".
    struct InterfaceGhostMeter {
        struct Held {
            std::shared_ptr<Ghost> ghost;
            float error = 0.0f;  // the bad-click value it last received
        };

        // While this is false the fields below keep their defaults, and the meter is neither
        // updated nor drawn.
        bool enabled = false;
        math::Rect2<int> area;
        math::Vector2<float> p0, p1, p2;
        int num_rows = 1;
        float time_animation = 0.0f;
        float speed_average = 0.0f;
        float scale_time = 0.0f;
        float wait_time_min = 0.0f;
        float wait_time_max = 0.0f;
        std::vector<Held> ghosts;

        void read(corvel::Skin* skin, const std::string& fouls_path)
        {
            const std::string ghost_path = fouls_path + "/ghost";
            enabled = skin && skin->attribute_exist(ghost_path, "speed_average");
            if (!enabled)
                return;
            area = interface_rect_of(skin->position(fouls_path), skin->dimensions(fouls_path).width(),
                                     skin->dimensions(fouls_path).height());
            const auto corner = [&](const char* name) {
                const math::Vector2<int> v = lib::str_to_vector2i(skin->string_value(fouls_path, name));
                return math::Vector2<float>(static_cast<float>(v.x()), static_cast<float>(v.y()));
            };
            p0 = corner("p0");
            p1 = corner("p1");
            p2 = corner("p2");
            num_rows = skin->int_value(ghost_path, "num_rows", 1);
            time_animation = skin->float_value(ghost_path, "time_animation", 0.0f);
            speed_average = skin->float_value(ghost_path, "speed_average");
            scale_time = skin->float_value(ghost_path, "scale_time", 0.0f);
            wait_time_min = skin->float_value(ghost_path, "wait_time_min", 0.0f);
            wait_time_max = skin->float_value(ghost_path, "wait_time_max", 0.0f);
        }
    };

    explicit Impl_(InterfaceDesktop* d) : desktop(d) {}

    InterfaceDesktop* desktop = nullptr;
    corvel::Control* band = nullptr;  // the buttons' parent; null: they stand on the screen itself
    std::vector<std::unique_ptr<corvel::ImageTextPushButton>> buttons;  // by ButtonIndex
    // Points at the button owned by the list above, kept with its own type for set_on_tip.
    GameTipButton* tip = nullptr;
    corvel::AnimationSpot tip_progress;
    std::function<void()> on_menu;
    std::function<void()> on_campaign;
    corvel::StringSpot time_spot;
    InterfaceClock clock;
    corvel::StringSpot score_spot;
    bool draw_enabled = true;
    std::shared_ptr<TaskListInterface> task_list;
    std::shared_ptr<BonusTaskInterface> bonus_task;
    InterfaceGhostMeter fouls;
    Corners coins{};
    math::Point2i position;
    std::shared_ptr<Tulo::Image> background;
    std::shared_ptr<Tulo::Image> frame;
    std::shared_ptr<Tulo::Image> dyn_obj_frame;
    ObjVisualsCache cache;
    logic::GamePacketClient client;
    // Set when the subscriptions are made; nothing here clears it, so they are made once.
    bool connected = false;

    // Asked of the desktop at each call and not stored, because the game may appear after the
    // interface was made. Callers have to expect null.
    [[nodiscard]] logic::Game* game() const { return desktop ? desktop->game() : nullptr; }
    // The index is not checked here; the public button(int) does that and returns null when it is
    // out of range.
    [[nodiscard]] corvel::ImageTextPushButton& button(int i) const { return *buttons[static_cast<std::size_t>(i)]; }
};

Interface::Interface(InterfaceDesktop* desktop) : m(std::make_unique<Impl_>(desktop))
{
    corvel::Control* parent = desktop ? desktop->interface_parent() : nullptr;
    m->band = parent;
    // The close button stands at a separate window anywhere on the field, not on the band.
    corvel::Control* field = desktop && desktop->control() ? desktop->control() : parent;
    // The order has to match ButtonIndex: i picks the suffix, is compared with the index constants
    // and becomes the button's place in the list. A new button needs a suffix, an index and a
    // higher loop bound.
    const char* suffixes[] = {"/menu", "/campaign", "/restart", "/tip", "/close_dyn_obj"};
    for (int i = 0; i < 5; ++i) {
        if (i == tip_button_index) {
            auto tip = std::make_unique<GameTipButton>(parent, interface_skin + suffixes[i], desktop);
            // The plain pointer is taken before the move, which leaves the local one null.
            m->tip = tip.get();
            m->buttons.push_back(std::move(tip));
        } else {
            m->buttons.push_back(std::make_unique<corvel::ImageTextPushButton>(i == close_button ? field : parent,
                                                                               interface_skin + suffixes[i]));
        }
    }
    TaskListHooks hooks;
    // The hook keeps a plain pointer to this object, so the panel may ask it only while the
    // Interface lives. The same holds for the bonus panel's hook below.
    hooks.is_shown = [this] { return is_shown(); };
    hooks.make_brush_replay = make_brush_effect_replay;
    hooks.build_object_picture = object_picture_builder(desktop);
    if (desktop)
        hooks.layout_text = desktop->text_layouter();
    m->task_list = std::make_shared<TaskListInterface>(desktop, interface_skin + "/tasks_list", std::move(hooks));
    m->bonus_task = std::make_shared<BonusTaskInterface>(desktop, desktop ? desktop->text_layouter() : lib::TextLayouter{});
    m->bonus_task->set_interface_shown([this] { return is_shown(); });

    corvel::Skin* skin = interface_main_skin();
    m->fouls.read(skin, interface_skin + "/fouls");

    m->button(menu_button).set_on_activate([this] { on_menu_button(); });
    m->button(campaign_button).set_on_activate([this] { on_campaign_button(); });
    m->button(restart_button).set_on_activate([this] { on_restart_button(); });
    m->tip->set_on_tip([this] { on_tip_button(); });
    m->button(close_button).set_on_activate([this] { on_close_button(); });
    // Hidden until draw finds a separate window to put it at.
    m->button(close_button).hide();

    // The interface's own cache: the rows set here change no other user's picture.
    if (const auto progress = lib::get_image(m->cache.images(), "data\\Gui\\Buttons\\tip-progress")) {
        progress->SetCelRows(skin ? skin->int_value(interface_skin + "/tip", "animation_rows", 1) : 1);
        m->tip_progress.set_animation(progress.get());
        // With a playing time of 1, draw can pass the tip charge itself as the time: a charge of
        // 0.25 shows the picture a quarter of the way through.
        m->tip_progress.set_play_time(1.0f);
        m->tip_progress.set_loop(true);
        // Over the hint button, which stands in the band: the band's place plus the button's.
        const math::Point2i band = interface_position(interface_skin);
        const math::Point2i button = interface_position(interface_skin + "/tip");
        m->tip_progress.set_position({band.x() + button.x(), band.y() + button.y()});
        m->tip_progress.play();
    }

    // Skin values.
    m->position = interface_position(interface_skin);
    if (skin)
        m->background = lib::get_image(m->cache.images(), skin->string_value(interface_skin, "background"));
    m->frame = lib::get_image(m->cache.images(), "data/Gui/backgrounds/frame");
    interface_read_text_spot(m->score_spot, interface_skin + "/score");
    interface_read_text_spot(m->time_spot, interface_skin + "/time");
    if (const core::SkinAttributes* common = core::common_skin_attributes()) {
        const std::string coins = interface_skin + "/rectangle_for_coins";
        const auto corner = [&](const char* name) {
            const math::Vector2<float> v = lib::str_to_vector2f(common->string_value(coins, name), true);
            return math::Point2<float>{v.x(), v.y()};
        };
        const math::Point2<float> p0 = corner("p0"), p1 = corner("p1"), p2 = corner("p2");
        // The skin gives three corners and the fourth completes the parallelogram as p0 + (p2 -
        // p1). For (10, 10), (110, 10) and (110, 60) it is (10, 60).
        m->coins = {p0, p1, p2, {p0.x() + (p2.x() - p1.x()), p0.y() + (p2.y() - p1.y())}};
    }
}

Interface::~Interface()
{
    // The subscribed handlers hold a pointer to this object, so they must be gone before it is.
    m->client.disconnect_all();
}

void Interface::set_on_menu(std::function<void()> callback) { m->on_menu = std::move(callback); }
void Interface::set_on_campaign(std::function<void()> callback) { m->on_campaign = std::move(callback); }

bool Interface::draw_enabled() const { return m->draw_enabled; }

bool Interface::is_shown() const
{
    // Without a desktop nothing forbids the interface, and the switch alone decides.
    return m->draw_enabled && (!m->desktop || m->desktop->interface_allowed());
}

void Interface::hide_buttons()
{
    // Includes the close button, which draw shows again only while a separate window is open.
    for (auto& b : m->buttons)
        b->hide();
}

void Interface::on_menu_button()
{
    if (m->on_menu)
        m->on_menu();
}

void Interface::on_campaign_button()
{
    if (!m->desktop || !m->desktop->may_leave_level())
        return;
    logic::Game* game = m->game();
    // Only a mission in progress is saved; one in another state is left without saving. The save
    // comes before the callback, while the level is still the current one.
    if (game && game->mission() && game->mission()->state() == logic::Mission::State::in_progress)
        m->desktop->save_level_for_restart();
    if (m->on_campaign)
        m->on_campaign();
}

void Interface::on_restart_button()
{
    if (m->desktop && m->desktop->may_leave_level())
        m->desktop->confirm_level_restart();
}

void Interface::on_tip_button()
{
    logic::Game* game = m->game();
    if (!game || !m->desktop)
        return;
    m->desktop->show_tip(game->use_tip());
}

void Interface::on_close_button()
{
    logic::Game* game = m->game();
    if (!game)
        return;
    // The window's object is held weakly and may be gone by the time of the press; then nothing
    // happens.
    if (const auto obj = game->dyn_obj_in_separate_window().lock())
        obj->change_state();
}

// May be called again and again: draw does so each frame without a sender. Once connected, it
// returns true and ignores any sender passed in.
bool Interface::connect(logic::GamePacketSender* sender)
{
    logic::Game* game = m->game();
    if (!m->connected) {
        // Without a registry given, the game's is asked for: it may come after the desktop made
        // the interface, so the subscriptions wait until it can be reached.
        if (sender)
            m->client.set_sender(sender);
        else if (game)
            logic::connect_to_registry(*game, m->client);
        // Nothing has been subscribed at this point, so a later call can start over without
        // doubling a handler.
        if (!m->client.sender())
            return false;
        m->connected = true;
        m->client.subscribe(logic::GameActionId::on_click, [this](logic::GameAction&) {
            // The point is the desktop's mouse position when the packet arrives, not a value from
            // the packet. Both panels get the same point.
            const math::Point2i at = m->desktop->mouse_position();
            m->bonus_task->on_click(at);
            m->task_list->on_click(at);
        });
        // A new list hides the bonus panel and makes the task panel take up the change.
        m->client.subscribe(logic::GameActionId::tasks_list_set, [this](logic::GameAction&) {
            m->bonus_task->hide();
            m->task_list->on_change_task_list();
        });
        m->client.subscribe(logic::GameActionId::level_prepared, [this](logic::GameAction&) {
            if (auto upper = lib::get_image(m->cache.images(), "data/Gui/backgrounds/interface1"))
                m->desktop->add_renderer(std::make_shared<InterfaceUpper>(m->desktop, -1, 100000000, upper, m->position,
                                                                          [this] { return is_shown(); }));
            // Handed over at each prepared level and not once on connecting. The two panels are
            // the same shared objects each time, while the upper picture gets a new renderer.
            m->desktop->add_renderer(m->bonus_task);
            m->desktop->add_renderer(m->task_list);
        });
    }
    return m->connected;
}

void Interface::draw(Tulo::Graphics& g, float dt, float level_dt)
{
    logic::Game* game = m->game();
    // Comes before the visibility test, so the subscriptions are made even while the interface is
    // hidden.
    connect();

    // A hidden interface skips all that follows: the clock is not advanced and no flag packet is
    // sent.
    if (!is_shown()) {
        hide_buttons();
        return;
    }
    for (const int i : interface_four_buttons)
        m->button(i).set_visible(true);

    // The frame goes first, so the panel's background and everything after it lie on top.
    if (game && game->play_mode() == logic::PlayMode::search_differences && m->frame)
        g.DrawImage(m->frame.get(), 0, 0);
    if (m->background)
        g.DrawImage(m->background.get(), m->position.x(), m->position.y());
    draw_ghost_meter(g);

    // The clock gets the longer of the two time steps: with dt 0.02 and level_dt 0 it moves by
    // 0.02. Without a desktop it is given a play time of 0.
    m->clock.update(m->desktop ? m->desktop->total_play_time() : 0.0f, std::max(dt, level_dt),
                    interface_clock_speed_max.value());
    const std::string clock = m->clock.text();
    // Each char becomes one UTF-16 unit, which holds for ASCII clock text; other characters would
    // need a real conversion.
    m->time_spot.set_text(std::u16string(clock.begin(), clock.end()));
    // The size follows the new text, and time_rect reports it from here.
    m->time_spot.set_dimensions(m->time_spot.text_size());
    m->time_spot.draw(&g);

    // No game counts as a full charge, so no progress is drawn.
    const float p = game ? game->tip_charge() : 1.0f;
    if (p != 1.0f) {
        if (m->tip_progress.image()) {
            m->tip_progress.set_time(p);
            // A missing picture is reported only while charging is under way; at a charge of
            // exactly 0 it passes silently.
            m->tip_progress.draw(&g);
        } else if (p != 0.0f) {
            report_expectation("game_desktop.game().tip_progress() == 0 || game_desktop.game().tip_progress() == 1 || "
                               "tip_progress.image()");
        }
    }

    const bool failed = game && game->mission() && game->mission()->state() == logic::Mission::State::failed;
    logic::CampaignProgressData* progress = m->desktop ? m->desktop->campaign_progress() : nullptr;
    corvel::Skin* skin = interface_main_skin();
    // Without a skin the template is the bare placeholder, so the score appears without
    // surrounding words.
    const std::u16string score_template = skin ? skin->text(interface_skin + "/score") : u"%value%";
    // The gui:: prefix is needed: inside this class a plain score_text would find the member
    // function and not the free one.
    m->score_spot.set_text(gui::score_text(score_template, progress ? progress->score(0) : 0, failed));
    m->score_spot.set_dimensions(m->score_spot.text_size());
    m->score_spot.draw(&g);

    corvel::ImageTextPushButton& close = m->button(close_button);
    const auto window = m->desktop ? m->desktop->separate_window_rect() : std::nullopt;
    if (window) {
        const int left = static_cast<int>(window->left()), top = static_cast<int>(window->top());
        const int right = static_cast<int>(window->right()), bottom = static_cast<int>(window->bottom());
        // Loaded when the first window opens. If that yields nothing, it is tried again on each
        // frame with a window.
        if (!m->dyn_obj_frame)
            m->dyn_obj_frame = lib::get_image(m->cache.images(), "data//gui//backgrounds//dyn_obj_frame");
        if (m->dyn_obj_frame)
            interface_frame_by_corners(g, *m->dyn_obj_frame, {left, top, right, bottom});
        const math::Point2i offset = skin ? skin->offset(close.skin_path()) : math::Point2i{};
        // The window is in screen pixels; the button stands relative to its parent.
        const math::Point2i origin = close.parent() ? close.parent()->global_position() : math::Point2i{};
        // The offset is counted inwards from the window's upper right corner. With a right edge at
        // 500, an offset of (4, 6), a 20-pixel button, a top at 100 and the parent at (0, 0), the
        // button goes to (476, 106).
        close.set_position({right - offset.x() - close.dimensions().width() - origin.x(), top + offset.y() - origin.y()});
        close.set_visible(true);
    } else {
        close.hide();
    }

    // All four are switched on first, and each lock below only switches off. The order matters:
    // enabling later would undo a lock. A hidden cursor locks the menu button too.
    for (const int i : interface_four_buttons)
        m->button(i).set_enabled(true);
    if (m->desktop && m->desktop->has_ghost_renderer())
        for (const int i : interface_ghost_locked_buttons)
            m->button(i).set_enabled(false);
    if (m->desktop && !m->desktop->is_cursor_shown())
        for (const int i : interface_four_buttons)
            m->button(i).set_enabled(false);

    // A question put to the subscribers: the flag goes out true, and one of them may set the
    // shared value to false. It is read right after send, so an answer has to arrive during that
    // call. Unconnected, it stays true.
    auto flag = std::make_shared<logic::GameActionData_Value<bool>>(true);
    auto action = logic::GameAction::with<logic::GameActionId::interface_flag>(flag);
    if (m->connected)
        m->client.send(action);
    if (!flag->value)
        m->button(campaign_button).set_enabled(false);
}

void Interface::update_ghost_meter(float dt)
{
    Impl_::InterfaceGhostMeter& meter = m->fouls;
    if (!meter.enabled)
        return;
    logic::CampaignProgressData* progress = m->desktop ? m->desktop->campaign_progress() : nullptr;
    // Without campaign progress none are wanted, but ghosts already made are kept and updated.
    const std::size_t held = progress ? progress->fouls_left(0) : 0;  // a ghost per foul left
    // This only adds. If the fouls left drop from 3 to 2, the third ghost stays until take_ghost
    // removes it; if a ghost is taken while the count is still 3, the next update makes another.
    while (meter.ghosts.size() < held) {
        auto ghost = std::make_shared<Ghost>(m->desktop, meter.scale_time);
        ghost->set_image(lib::get_image(m->cache.images(), "data/gui/images/ghost"), meter.time_animation, meter.p0,
                         meter.p1, meter.p2, meter.num_rows);
        ghost->set_movement(meter.speed_average, meter.wait_time_min, meter.wait_time_max, 5);
        meter.ghosts.push_back({std::move(ghost), 0.0f});
    }
    logic::Game* game = m->game();
    const float error = game ? game->bad_clicks_meter().error() : 0.0f;
    for (Impl_::InterfaceGhostMeter::Held& held_ghost : meter.ghosts) {
        held_ghost.ghost->update(dt);
        // The speed factor is passed on only when the value changes. A new ghost starts at 0, so
        // it gets no call until the error differs from 0.
        if (held_ghost.error != error) {
            held_ghost.error = error;
            held_ghost.ghost->set_speed_factor(error);
        }
    }
}

void Interface::draw_ghost_meter(Tulo::Graphics& g)
{
    if (!m->fouls.enabled)
        return;
    for (const Impl_::InterfaceGhostMeter::Held& held_ghost : m->fouls.ghosts)
        held_ghost.ghost->draw(g);
}

std::shared_ptr<Ghost> Interface::take_ghost()
{
    std::vector<Impl_::InterfaceGhostMeter::Held>& ghosts = m->fouls.ghosts;
    if (ghosts.empty()) {
        report_expectation("!m_ghosts.empty()");
        return nullptr;
    }
    // The ghost is moved out before pop_back destroys its slot, so the caller receives the meter's
    // share of it.
    std::shared_ptr<Ghost> newest = std::move(ghosts.back().ghost);
    ghosts.pop_back();
    return newest;
}

std::size_t Interface::ghosts_held() const { return m->fouls.ghosts.size(); }

// Paints the interface into a picture of its own. It runs the real draw, so the buttons' states
// and the clock are updated as in a normal frame.
std::shared_ptr<Tulo::MemoryImage> Interface::capture()
{
    auto image = std::make_shared<Tulo::MemoryImage>(nullptr);
    // The picture reaches from the screen's origin to the background's lower right corner, so
    // screen coordinates hold inside it. A background of 1024 by 168 at (0, 600) gives 1024 by
    // 768.
    const int width = m->position.x() + (m->background ? m->background->GetWidth() : 0);
    const int height = m->position.y() + (m->background ? m->background->GetHeight() : 0);
    image->SetSize(std::max(width, 0), std::max(height, 0));
    image->ClearToTransparent();
    Tulo::Graphics g(image.get());
    draw(g, 0.0f);
    // The interface's element renderers in their drawing order.
    DrawList list = make_draw_list(10);
    if (m->bonus_task)
        list.push_back({m->bonus_task->plane_index(), m->bonus_task->level(), m->bonus_task.get()});
    list.push_back({m->task_list->plane_index(), m->task_list->level(), m->task_list.get()});
    // The panels are sorted together, so their planes and levels decide which lies on top, not the
    // order they were added in.
    for (const DrawOrderEntry& e : sort_draw_list(list, true))
        e.renderer->draw(&g);

    // Button positions are relative to the band, so the drawing is shifted by the band's place.
    // draw only sets the buttons' states; they are painted here.
    g.Translate(m->position.x(), m->position.y());
    for (const int i : interface_four_buttons) {
        corvel::ImageTextPushButton& b = m->button(i);
        const math::Point2i at = b.position();
        // The shift is added by hand for the containment test, which needs places in the picture.
        // A button that fails it is reported and still drawn.
        const int left = at.x() + m->position.x(), top = at.y() + m->position.y();
        const bool inside = left >= 0 && top >= 0 && left + b.dimensions().width() < image->GetWidth() &&
                            top + b.dimensions().height() < image->GetHeight();
        if (!inside)
            report_expectation("image_dst_box.contains(button_box)");
        // The clip is given in shifted coordinates, so minus the position is the picture's own
        // corner.
        g.SetClipRect(-m->position.x(), -m->position.y(), image->GetWidth(), image->GetHeight());
        b.draw_at(&g, at.x(), at.y());
    }
    return image;
}

bool Interface::hit_test(math::Point2i point) const
{
    // A background that is not a memory image has no pixels to read here and counts as not hit,
    // like a missing one.
    auto* image = dynamic_cast<Tulo::MemoryImage*>(m->background.get());
    if (!image)
        return false;  // no background: nothing of the interface covers the field
    const int x = point.x() - m->position.x(), y = point.y() - m->position.y();
    // Has to come before the pixel is read, since the index below is not checked again.
    if (x < 0 || y < 0 || x >= image->GetWidth() || y >= image->GetHeight())
        return false;
    // Pixels lie row by row, so (5, 2) in a picture 100 wide is number 205. The top byte is the
    // alpha, and even the faintest nonzero alpha counts as a hit.
    return (image->GetBits()[y * image->GetWidth() + x] >> 24) > 0;
}

math::Rect2<int> Interface::background_rect() const
{
    if (!m->background)
        return {};
    return interface_rect_of(m->position, m->background->GetWidth(), m->background->GetHeight());
}

math::Rect2<int> Interface::fouls_rect() const { return m->fouls.enabled ? m->fouls.area : math::Rect2<int>{}; }
math::Rect2<int> Interface::task_list_rect() const
{
    const math::Point2<int> at = m->task_list->current_position();
    const math::Dimensions2i size = m->task_list->current_size();
    return interface_rect_of(at, size.width(), size.height());
}

math::Rect2<int> Interface::tip_button_rect() const
{
    // The button's position is the band's; its readers (the hint lesson, the fairy) point on the screen.
    math::Point2i at = m->tip->position();
    if (m->band)
        at = {at.x() + m->band->position().x(), at.y() + m->band->position().y()};
    return interface_rect_of(at, m->tip->dimensions().width(), m->tip->dimensions().height());
}

math::Rect2<int> Interface::time_rect() const
{
    // The size is that of the text last drawn, so the rectangle changes with it; score_rect works
    // the same way.
    return interface_rect_of(m->time_spot.position(), m->time_spot.dimensions().width(), m->time_spot.dimensions().height());
}

math::Rect2<int> Interface::score_rect() const
{
    return interface_rect_of(m->score_spot.position(), m->score_spot.dimensions().width(),
                             m->score_spot.dimensions().height());
}

math::Rect2<int> Interface::bonus_task_rect() const { return m->bonus_task->rect(); }
bool Interface::bonus_task_waiting() const { return m->bonus_task->is_waiting(); }
const Interface::Corners& Interface::coins_area() const { return m->coins; }
TaskListInterface* Interface::task_list_interface() const { return m->task_list.get(); }
GameTipButton* Interface::tip_button() const { return m->tip; }
int Interface::task_elements_count() const { return static_cast<int>(m->task_list->elements().size()); }

int Interface::task_element_alpha(int n) const
{
    if (n < 0 || n >= task_elements_count()) {
        report_expectation("n < task_elements_count()");
        return 0;
    }
    // The range was checked first because stepping past the end of the list is undefined. The
    // alpha is cut to a whole number: 127.9 gives 127.
    return static_cast<int>((*std::next(m->task_list->elements().begin(), n))->alpha());
}

void Interface::reset_task_panels()
{
    // Both panels are cleared together, so no entry of the old tasks stays on either.
    m->task_list->reset();
    m->bonus_task->hide();
}

BonusTaskInterface* Interface::bonus_task() const { return m->bonus_task.get(); }
float Interface::displayed_time() const { return m->clock.displayed(); }
std::u16string Interface::time_text() const { return m->time_spot.text(); }
std::u16string Interface::score_text() const { return m->score_spot.text(); }

corvel::ImageTextPushButton* Interface::button(int index) const
{
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    return index >= 0 && index < static_cast<int>(m->buttons.size()) ? m->buttons[static_cast<std::size_t>(index)].get()
                                                                      : nullptr;
}

}  // namespace kovra::game::gui
