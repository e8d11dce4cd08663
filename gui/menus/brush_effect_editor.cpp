/*
 * Runs a screen on which a brush stroke is recorded with the cursor, played back, saved and
 * loaded. Keys and the select button start and stop the brush effect; the tick then feeds it the
 * time step and, while recording, the cursor. Drawing shows the effect's image with the brush mask
 * on top. The last cursor position, renewed at the end of each tick, is where a new recording
 * starts and what cursor() falls back on.
 */
#include "gui/menus/brush_effect_editor.h"

#include "gui/lib/input_control.h"
#include "gui/menus/brush_editor_keys.h"
#include "corvel/utils/app_host.h"
#include "gui/session/game_application.h"
#include "gui/session/session_accessors.h"

#include "base/exception.h"
#include "base/log/log.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "base/xml/xml_attributes_reader.h"
#include "core/game_lib_strings.h"
#include "corvel/screens/screen_control.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include <algorithm>
#include <string>

namespace kovra::game::gui {

namespace {

// Without readable settings the brush is a 1-pixel dab rather than undefined.
constexpr lib::BrushParams fallback_brush{1.0f, 255.0f, 0.5f};

// An unreadable file or a missing size gives a 0 x 0 canvas, and negative values are raised to 0,
// so the pixel count taken from this cannot be negative.
math::Point2<int> read_dimensions()
{
    corvel::XmlAttributesReader reader;
    const std::string size_key = "BrushEffectEditor/@dimensions";
    if (!reader.load(BrushEffectEditor::properties_file) || !KOVRA_EXPECT(reader.exists(size_key)))
        return {0, 0};
    const math::Vector2<int> size = lib::str_to_vector2i(reader.value(size_key));
    return {std::max(size.x(), 0), std::max(size.y(), 0)};
}

}  // namespace

BrushEffectEditor::BrushEffectEditor(ScreenSystem* system)
    : BasicScreen(system, "menu/BrushEffectEditor"), m_app(game_app(system)), m_input(std::make_unique<InputControl>())
{
    // The tick time is divided by 1000 for the effect's updates; a tick of 20 gives 0.02. Without
    // an application the step is 0 and updates advance no time.
    m_time_step = m_app ? static_cast<float>(m_app->tick_time()) / 1000.0f : 0.0f;
    m_input->add_to_parent(&control());
    m_input->set_on_key_press([this](std::uint32_t key, unsigned held) { on_key(key, held); });
    m_input->set_on_select_press([this] { on_select_press(); });
    m_input->set_on_select_release([this] { on_select_release(); });

    m_dimensions = read_dimensions();
    control().set_dimensions({m_dimensions.x(), m_dimensions.y()});
    const bool brush_params_loaded = m_brush_params.read_file(properties_file, "BrushEffectEditor/BrushParams");
    // The fallback has to be in place before the mask is built from the parameters.
    if (!KOVRA_EXPECT(brush_params_loaded))
        m_brush_params = fallback_brush;
    m_brush_mask = lib::create_brush_mask(m_brush_params);

    m_canvas = std::make_shared<Tulo::MemoryImage>(nullptr);
    m_canvas->SetSize(m_dimensions.x(), m_dimensions.y());
    m_canvas->ClearToTransparent();
    // Opaque black in every pixel, replacing the transparent start.
    std::fill_n(m_canvas->GetBits(), static_cast<std::size_t>(m_dimensions.x()) * m_dimensions.y(), 0xFF000000u);
    m_canvas->MarkBitsChanged();
    // The effect gets the canvas after it has been sized and filled.
    m_brush_effect.init(m_canvas, BrushEffect::image_type_simple, 10);
    m_last_cursor = cursor();
}

BrushEffectEditor::~BrushEffectEditor() = default;

// The pointer in this control's own coordinates: client (500, 300) with the control at (100, 50)
// gives (400, 250). With no pointer position the previous one stands, so the brush does not jump.
math::Point2<int> BrushEffectEditor::cursor() const
{
    const auto pointer = m_app ? m_app->pointer_in_client() : std::nullopt;
    if (!pointer)
        return m_last_cursor;
    const math::Point2i origin = control().global_position();
    return {pointer->x() - origin.x(), pointer->y() - origin.y()};
}

void BrushEffectEditor::start_record()
{
    // Starts where the cursor was at the last tick, for the R key and the select button alike.
    m_brush_effect.start_record({static_cast<float>(m_last_cursor.x()), static_cast<float>(m_last_cursor.y())},
                                m_brush_params, BrushEffect::mode_appearance);
}

void BrushEffectEditor::on_key(std::uint32_t key, unsigned held)
{
    // Tells the lookup whether the developer keys are on, since the F2 and F3 bindings give way to
    // them.
    const unsigned switches = app_host() && app_host()->developer_keys_on() ? Tulo::kDeveloperKeys : 0;
    const Tulo::KeyBinding<BrushEditorKeyAction>* bound = Tulo::FindKeyBinding(brush_editor_keys(), key, held, switches);
    if (!bound)
        return;
    try {
        switch (bound->action) {
        case BrushEditorKeyAction::stop: m_brush_effect.stop(); break;
        case BrushEditorKeyAction::record: start_record(); break;
        case BrushEditorKeyAction::play:
            // Passes the track's own duration as the playing time.
            m_brush_effect.start_play(BrushEffect::mode_appearance, m_brush_effect.track_duration());
            break;
        case BrushEditorKeyAction::save: m_brush_effect.save(data_file); break;
        case BrushEditorKeyAction::load: m_brush_effect.load(data_file); break;
        }
    } catch (const Exception& failure) {
        error_log << failure.what() << std::endl;
    }
}

void BrushEffectEditor::on_select_press() { start_record(); }

// Recording by mouse lasts as long as the button is held; this also stops a playback in progress.
void BrushEffectEditor::on_select_release() { m_brush_effect.stop(); }

void BrushEffectEditor::on_calculate()
{
    BasicScreen::on_calculate();
    const math::Point2<int> now = cursor();
    if (m_brush_effect.state() == BrushEffect::state_recording)
        m_brush_effect.update_record(m_time_step, {static_cast<float>(now.x()), static_cast<float>(now.y())});
    else if (m_brush_effect.state() == BrushEffect::state_playing)
        m_brush_effect.update_play(m_time_step);
    // Stored last, so a press arriving before the next tick starts recording from this position.
    m_last_cursor = now;
}

void BrushEffectEditor::on_screen_control_draw(Tulo::Graphics* g)
{
    const ProfileScope scope("BrushEffectEditor::on_draw");
    BasicScreen::on_screen_control_draw(g);
    if (!g)
        return;
    g->SetColor(Tulo::Color(255, 255, 255));
    // A white ground under the image, visible wherever the image is not opaque.
    g->FillRect(0, 0, m_dimensions.x(), m_dimensions.y());
    if (m_brush_effect.has_image())
        g->DrawImage(m_brush_effect.image().get(), 0, 0);
    math::Point2<int> at = cursor();
    // While playing, the mask follows the recorded track instead of the cursor, its position cut
    // to whole pixels.
    if (m_brush_effect.state() == BrushEffect::state_playing) {
        const math::Point2<float> brush = m_brush_effect.brush_position();
        at = {static_cast<int>(brush.x()), static_cast<int>(brush.y())};
    }
    if (!m_brush_mask)
        return;
    // Paints the mask as single white pixels around that position, each with its own alpha, onto
    // the screen and not into the canvas.
    for (const auto& dab : m_brush_mask->points) {
        g->SetColor(Tulo::Color(255, 255, 255, dab.alpha));
        g->FillRect(at.x() + dab.dx, at.y() + dab.dy, 1, 1);
    }
}

}  // namespace kovra::game::gui
