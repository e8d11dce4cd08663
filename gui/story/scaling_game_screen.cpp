/*
 * Runs a transition through three states: the interface picture slides off, the snapshot shrinks
 * into a box, and the finished picture stays on the background. The constructor collects the
 * pictures, captions and box; on_calculate then advances the movement of the current state by one
 * tick and stores its result, which drawing only reads. Input can cut a movement short. The skin's
 * popping type decides how it ends: either the owner is called on completion and the screen is
 * popped once uncovered, or both wait for a click.
 */
#include "gui/story/scaling_game_screen.h"

#include "gui/session/game_screen_system.h"

#include "corvel/skins/skin.h"
#include "corvel/skins/skin_sounds.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include "base/log/log.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"

namespace kovra::game::gui {

namespace {

const std::string scaling_path = ScalingGameScreen::skin_path;

const char* const sound_interface_disappear = "data/sound/game/ScalingGameScreen/interface_disappear";
const char* const sound_scaling = "data/sound/game/ScalingGameScreen/scaling";
const char* const sound_complete = "data/sound/game/ScalingGameScreen/complete";

// Without a common skin the defaults of MovementParams apply; with one, an attribute that is
// absent counts as 0.
lib::MovementParams interface_movement_params()
{
    lib::MovementParams params;
    if (corvel::Skin* common = corvel::Skin::second_instance()) {
        const std::string path = scaling_path + "/interface/movement";
        params.accel_abs = common->float_value(path, "accel_abs", 0.0f);
        params.speed_max_abs = common->float_value(path, "speed_max_abs", 0.0f);
        params.back_accel_abs = common->float_value(path, "back_accel_abs", 0.0f);
    }
    return params;
}

// Place, size, colour, font and alignment of a caption from one skin's path.
void place_caption(corvel::TextSpot& caption, corvel::Skin& skin, const std::string& path)
{
    caption.set_split_long_words(false);
    caption.set_position(skin.position(path));
    caption.set_dimensions(skin.dimensions(path));
    caption.set_color(skin.color(path));
    caption.set_font(skin.font_at(path + "/font"));
    caption.set_alignment(1);
}

}  // namespace

// Gives the scale and place of the shrinking picture for movement value m. For an 800 x 600
// picture and a 200 x 150 box at (300, 200), s is 4. At m = 0.5, k is 1 / 2.5 = 0.4 and u is 0.8,
// so x is 240 - 240 = 0. At m = 1, k is 0.25, u is 1 and the result is (0, -25), which the
// centring shift in the drawing turns into the box's corner.
std::optional<ScalingFrame> scaling_frame(int w, int h, const Tulo::Rect& box, float m)
{
    if (box.width <= 0 || box.height <= 0)
        return std::nullopt;
    // The mean of the two ratios, so the picture keeps its proportions. It ends exactly in the box
    // only if both ratios are equal: 800 x 600 into 200 x 200 gives 3.5 and a final width of about
    // 229.
    const float s = (static_cast<float>(w) / static_cast<float>(box.width) +
                     static_cast<float>(h) / static_cast<float>(box.height)) / 2.0f;
    const float k = 1.0f / ((s - 1.0f) * m + 1.0f);
    // A box of the picture's own size: k stays 1 and u is m, the limit of the formula as s
    // nears 1, so the picture travels straight onto the box.
    const float u = s == 1.0f ? m : (k - 1.0f) * s / (1.0f - s);
    return ScalingFrame{k, static_cast<float>(box.x) * u + static_cast<float>(w) * (k - 1.0f) / 2.0f,
                        static_cast<float>(box.y) * u + static_cast<float>(h) * (k - 1.0f) / 2.0f};
}

ScalingGameScreen::ScalingGameScreen(ScreenSystem* system, ScalingGameSource& source,
                                     const std::function<void()>& end_callback)
    : BasicScreen(system, skin_path), m_end_callback(end_callback)
{
    corvel::Skin* common = corvel::Skin::second_instance();
    corvel::Skin* skin = corvel::Skin::instance();
    if (common) {
        const std::string background = common->string_value(scaling_path, "background_fname");
        if (!background.empty())
            m_background = lib::get_image(m_images, background);
    }

    m_snapshot = source.make_screenshot();
    m_interface = source.interface_picture();
    const float interface_width = m_interface ? static_cast<float>(m_interface->GetWidth()) : 0.0f;
    // The target is minus the picture's width, which puts it just past the left edge: a 1024 wide
    // picture ends at -1024. Without a picture both ends are 0.
    m_interface_movement.start(0.0f, -interface_width, interface_movement_params());

    const std::string box_path = scaling_path + "/game_image_box_dst";
    if (common) {
        // A missing attribute is only reported and the box is read all the same. If it comes out
        // empty, start_scaling goes straight to the end.
        if (!common->attribute_exist(box_path, "position"))
            (void)report_expectation(R"(common_skin().value_exist(base_ + "/game_image_box_dst", "position"))");
        if (!common->attribute_exist(box_path, "dimensions"))
            (void)report_expectation(R"(common_skin().value_exist(base_ + "/game_image_box_dst", "dimensions"))");
        const math::Point2i at = common->position(box_path);
        const math::Dimensions2i size = common->dimensions(box_path);
        m_box = Tulo::Rect{at.x(), at.y(), size.width(), size.height()};
    }
    // Compares the proportions by cross-multiplying, which avoids the rounding of integer
    // division; the wider type keeps the products from overflowing. For 800 x 600 and 200 x 150
    // both products are 120000. A mismatch shows as a jump, because the shrinking uses one scale
    // while the finished picture is stretched to the box.
    if (m_snapshot && static_cast<long long>(m_snapshot->GetWidth()) * m_box.height !=
                          static_cast<long long>(m_snapshot->GetHeight()) * m_box.width)
        error_log << "EXPECT: Прямоугольник картинки игры непропорционален game_image_box_dst. Будет скачок в конце"
                  << std::endl;

    if (skin && common) {
        // The level's caption takes its place and look from the common skin but its text from the
        // current one. A level without an entry leaves the caption unset.
        const std::string level_key = scaling_path + "/" + source.level_id();
        if (skin->element_exists(level_key)) {
            place_caption(m_level_caption, *common, scaling_path + "/text");
            m_level_caption.set_text(skin->text(level_key));
        }
        place_caption(m_second_caption, *skin, scaling_path + "/text_1");
        m_second_caption.set_text(skin->text(scaling_path + "/text_1"));
    }
}

ScalingGameScreen::~ScalingGameScreen() = default;

// Read from the skin at each call. When true, the end callback waits for a click on the finished
// picture; otherwise complete calls it and on_activated later asks for the pop.
bool ScalingGameScreen::poping_by_click()
{
    corvel::Skin* common = corvel::Skin::second_instance();
    return common && common->string_value(scaling_path, "poping_type") == "poping_by_click";
}

// The system's tick is in milliseconds, so 20 becomes 0.02. Without a system the result is 0.
float ScalingGameScreen::tick_seconds() const
{
    const ScreenSystem* system = screen_system();
    return system ? static_cast<float>(system->tick_time()) / 1000.0f : 0.0f;
}

void ScalingGameScreen::start_scaling()
{
    m_state = state_scaling;
    m_scaling.start(0.0f, 1.0f, lib::MovementParams{2.0f, 1.0f, 2.0f});
    // Back to full size at the origin, so a draw before the next tick shows the whole picture
    // where it was.
    m_frame = ScalingFrame{};
    (void)corvel::play_sound(corvel::BasicScreen::sound_levels(), sound_scaling, false);
    // With no box to shrink into there is nothing to show between the two ends.
    if (!scaling_frame(1, 1, m_box, 0.0f))
        complete();
}

void ScalingGameScreen::complete()
{
    // Set before the callback, because the owner may push its next screen there and on_activated
    // expects this state once that screen has gone.
    m_state = state_complete;
    if (!poping_by_click() && m_end_callback)
        m_end_callback();
    (void)corvel::play_sound(corvel::BasicScreen::sound_levels(), sound_complete, false);
}

// At most one movement advances per tick: when the interface has finished, the scaling gets its
// first update on the next tick.
void ScalingGameScreen::on_calculate()
{
    BasicScreen::on_calculate();
    const float dt = tick_seconds();
    if (m_state == state_interface) {
        m_interface_movement.update(dt);
        m_interface_x = m_interface_movement.value;
        if (m_interface_movement.finished)
            start_scaling();
    } else if (m_state == state_scaling) {
        m_scaling.update(dt);
        const int w = m_snapshot ? m_snapshot->GetWidth() : 0;
        const int h = m_snapshot ? m_snapshot->GetHeight() : 0;
        // With an empty box the last frame is kept.
        if (const auto frame = scaling_frame(w, h, m_box, m_scaling.value))
            m_frame = *frame;
        if (m_scaling.finished)
            complete();
    }
    corvel::ScreenSystem* system = corvel::BasicScreen::screen_system();
    screens::Screen* top = system ? system->top_screen() : nullptr;
    // Being covered is noticed only here, by a tick that finds another screen on top, and the flag
    // is not cleared afterwards. on_activated relies on it to tell the first showing from a
    // return.
    if (!top)
        (void)report_expectation("top_screen");
    else if (top != this)
        m_covered = true;
}

void ScalingGameScreen::on_activated()
{
    BasicScreen::on_activated();
    if (!m_covered) {
        (void)corvel::play_sound(corvel::BasicScreen::sound_levels(), sound_interface_disappear, false);
        return;
    }
    // Back on top after the owner's next screen: the transition has done its work. The owner may
    // push its following screen in the same tick (one mini-game after another), so the pop names
    // this screen: a plain pop of the top would take that new screen instead. When it is covered
    // again the pop is dropped and the next uncovering asks anew.
    if (poping_by_click())
        return;
    (void)KOVRA_EXPECT(m_state == state_complete);
    if (corvel::ScreenSystem* system = corvel::BasicScreen::screen_system())
        system->request_pop_of_screen(this);
    disable();
}

// During either movement this jumps straight to the finished picture, while a press of select goes
// on by one state at a time.
void ScalingGameScreen::on_back()
{
    corvel::BasicScreen::on_back();
    complete();
}

void ScalingGameScreen::on_forward()
{
    corvel::BasicScreen::on_forward();
    complete();
}

void ScalingGameScreen::on_select_press()
{
    corvel::BasicScreen::on_select_press();
    // A press while another screen is on top must not advance this one.
    if (!is_top())
        return;
    switch (m_state) {
    case state_interface:
        start_scaling();
        break;
    case state_scaling:
        complete();
        break;
    case state_complete:
        // A plain pop takes the top screen, so it is requested while this one is known to be on
        // top and before the callback can push another.
        if (corvel::ScreenSystem* system = corvel::BasicScreen::screen_system())
            system->request_pop_screen();
        if (poping_by_click() && m_end_callback)
            m_end_callback();
        break;
    }
}

void ScalingGameScreen::on_screen_control_draw(Tulo::Graphics* g)
{
    BasicScreen::on_screen_control_draw(g);
    if (!g)
        return;
    // The interface is drawn over the snapshot, so the scene is uncovered as it slides away. The
    // background and captions do not appear yet.
    if (m_state == state_interface) {
        if (m_snapshot)
            g->DrawImage(m_snapshot.get(), 0, 0);
        if (m_interface)
            g->DrawImageFloat(m_interface.get(), m_interface_x, m_interface_y);
        return;
    }
    if (m_background)
        g->DrawImage(m_background.get(), 0, 0);
    // Drawn before the snapshot, so the shrinking picture passes over the caption.
    m_level_caption.draw_if_visible(g);
    if (m_state == state_scaling) {
        if (m_snapshot) {
            // Scaled about its centre, as a spot draws a scaled picture.
            const float w = static_cast<float>(m_snapshot->GetWidth());
            const float h = static_cast<float>(m_snapshot->GetHeight());
            const float k = m_frame.scale;
            // The frame's position is for a drawing scaled about its centre, so half of the lost
            // size is added to get the left and top edges. With w = 800, k = 0.25 and x = 0 the
            // left edge is 300 and the width 200.
            g->DrawImage(m_snapshot.get(),
                         Tulo::Rect{static_cast<int>(m_frame.x + w * (1.0f - k) / 2.0f),
                                    static_cast<int>(m_frame.y + h * (1.0f - k) / 2.0f), static_cast<int>(w * k),
                                    static_cast<int>(h * k)},
                         Tulo::Rect{0, 0, m_snapshot->GetWidth(), m_snapshot->GetHeight()});
        }
        return;
    }
    m_second_caption.draw_if_visible(g);
    if (m_snapshot) {
        // The setting belongs to the shared graphics object, so its old value is put back after
        // the finished picture. That picture is drawn into m_box itself, not from m_frame.
        const bool quick = g->GetQuickStretch();
        g->SetQuickStretch(false);
        g->DrawImage(m_snapshot.get(), m_box, Tulo::Rect{0, 0, m_snapshot->GetWidth(), m_snapshot->GetHeight()});
        g->SetQuickStretch(quick);
    }
}

}  // namespace kovra::game::gui
