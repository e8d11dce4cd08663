/*
 * Paints a screen's picture in along a recorded brush track while a veil darkens what lies
 * beneath. on_start captures the screen, takes the box named by the skin or else the whole
 * picture, and hands it to BrushEffect together with the track. Each step feeds the brush the
 * stage's frame time until the brush reports that it has finished, and on_draw composes the frame
 * from the brush's current state. enabled() guards all three, so a disabled effect captures
 * nothing and ends at its first step. on_stop drops the pictures again.
 */
#include "gui/extras/brush_push_screen_effect.h"

#include "base/config/config_value.h"
#include "base/exception.h"
#include "base/log/log.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "core/game_lib_strings.h"
#include "corvel/screens/corvel_basic_screen.h"
#include "corvel/screens/screen_capture.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/skin.h"
#include "corvel/skins/skin_sounds.h"
#include "framework/image/draw_mode.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/brush/brush_effect.h"
#include "gui/lib/drawing_functions.h"
#include "gui/lib/image_cache.h"
#include "gui/lib/image_from_parts.h"
#include "gui/lib/triangle_grid.h"

#include <utility>

namespace kovra::game::gui {

namespace {

const corvel::ConfigValueReadOnly<bool> brush_push_disable("debug/@BrushPushScreenEffect_disable", false);
const corvel::ConfigValueReadOnly<bool> brush_push_draw_control_rect("debug/@draw_control_rect", false);
const corvel::ConfigValueReadOnly<bool> brush_push_debug_out("debug/@debug_out", false);

// The index of a name is used directly as BrushEffect's image type, so the order here has to agree
// with the image_type_ constants.
constexpr const char* image_type_names[] = {"simple", "from_parts", "regular_triangles"};
constexpr int default_mesh_width = 10;

int image_type_of(const std::string& name)
{
    if (name.empty())
        return BrushEffect::image_type_simple;
    // The 3 is the length of image_type_names and has to grow with it, or a name added at the end
    // is never found.
    return lib::find_string_index(image_type_names, 3, name);
}

// The part of the snapshot inside the box, opaque, on a picture of its own.
std::shared_ptr<Tulo::MemoryImage> box_part(Tulo::MemoryImage& snapshot, math::Rect2<int> box)
{
    auto part = std::make_shared<Tulo::MemoryImage>(nullptr);
    part->SetSize(box.width(), box.height());
    part->ClearToTransparent();
    // The box's corner lands on the new picture's origin: for a 200 by 80 box at (100, 50), pixel
    // (0, 0) of the part is pixel (100, 50) of the snapshot.
    part->Blit(&snapshot, 0, 0, {box.left(), box.top(), box.width(), box.height()}, Tulo::Color(255, 255, 255, 255),
               Tulo::DrawMode::normal);
    return part;
}

}  // namespace

BrushPushScreenEffect::BrushPushScreenEffect(corvel::BasicScreen* owner, PushEffectStage stage,
                                             std::string brush_skin_path)
    : PushScreenEffect(owner),
      m_stage(std::move(stage)),
      m_skin_path(std::move(brush_skin_path)),
      m_brush_effect(std::make_unique<BrushEffect>())
{
}

// Defined here because the header only forward-declares BrushEffect, and unique_ptr needs the
// complete type to delete it.
BrushPushScreenEffect::~BrushPushScreenEffect() = default;

bool BrushPushScreenEffect::enabled() const { return !brush_push_disable.value() && m_stage.accelerated(); }

void BrushPushScreenEffect::on_start()
{
    if (!enabled())
        return;
    corvel::Skin& skin = *corvel::Skin::second_instance();
    m_snapshot = corvel::create_screen_image(*screen());
    m_screen_background_image = screen()->control().background_image();
    (void)KOVRA_EXPECT(m_snapshot);
    if (!m_screen_background_image)
        report_expectation("m_screen_background_image");
    // Without a snapshot the size counts as 0 by 0, so a box that reaches right of or below the
    // origin fails the fit test and the null snapshot is not dereferenced.
    const int width = m_snapshot ? m_snapshot->GetWidth() : 0;
    const int height = m_snapshot ? m_snapshot->GetHeight() : 0;

    const std::string box_path = m_skin_path + "/box_for_brush";
    // A box that does not fit leaves this pointer null, so a picture from an earlier start must
    // not linger here.
    m_brushed_image.reset();
    if (skin.attribute_exist(box_path, "position")) {
        m_box_for_brush = math::Rect2<int>(skin.position(box_path), skin.dimensions(box_path));
        // Touching the edge still fits: on a screen 800 wide, a box at 700 may be 100 wide but not
        // 101.
        if (m_box_for_brush.right() <= width && m_box_for_brush.bottom() <= height) {
            m_brushed_image = box_part(*m_snapshot, m_box_for_brush);
        } else {
            report_expectation("m_box_for_brush.position().x() + m_box_for_brush.dimensions().lx() <= "
                               "screen_image->GetWidth() && m_box_for_brush.position().y() + "
                               "m_box_for_brush.dimensions().ly() <= screen_image->GetHeight()");
        }
    } else {
        m_box_for_brush = math::Rect2<int>(0, 0, width, height);
        // The whole snapshot is handed over without copying its pixels. m_snapshot is null from
        // here on, so the code below has to use m_brushed_image.
        m_brushed_image = std::shared_ptr<Tulo::MemoryImage>(std::move(m_snapshot));
    }

    const int image_type = image_type_of(skin.string_value(common_skin_path, "image_type"));
    const int mesh_width = skin.attribute_exist(common_skin_path, "regular_triangles_mesh_width")
                               ? skin.int_value(common_skin_path, "regular_triangles_mesh_width")
                               : default_mesh_width;
    m_brush_shift = lib::str_to_vector2i(skin.string_value(common_skin_path, "brush_shift"));
    // The picture may be null here, after a failed capture or a box that does not fit; on_draw
    // therefore tests the brush's image before it draws the simple and triangle kinds.
    m_brush_effect->init(m_brushed_image, image_type, mesh_width);
    const std::string track = skin.string_value(m_skin_path, "brush_data_fname");
    try {
        m_brush_effect->load(track);
    } catch (const Exception& failure) {
        // Without its track the brush has nothing to paint: the screen shows at the first update.
        error_log << "The brush push effect of \"" << m_skin_path << "\" has no track: " << failure.what()
                  << std::endl;
    }
    // Reached after a failed load too, so the brush always leaves on_start with a play begun. The
    // duration comes from this effect's own skin path, while the image type and shift above come
    // from the path common to these effects.
    m_brush_effect->start_play(BrushEffect::mode_appearance, skin.float_value(m_skin_path, "time"));
    (void)corvel::play_sound(screen()->sound_levels(), start_sound_path, false);
}

bool BrushPushScreenEffect::step()
{
    if (!enabled())
        return false;
    // Time is added only in the playing state; the result below depends on is_finished() alone,
    // and false tells the caller that the effect is over.
    if (m_brush_effect->state() == BrushEffect::state_playing)
        m_brush_effect->update_play(m_stage.dt);
    return !m_brush_effect->is_finished();
}

float BrushPushScreenEffect::brush_progress() const
{
    // A play time of zero or less cannot be divided by: it counts as full progress while the brush
    // plays and as none otherwise. With a play time of 2 s, 0.5 s played gives 0.25.
    const float play_time = m_brush_effect->play_time();
    if (play_time <= 0.0f)
        return m_brush_effect->state() == BrushEffect::state_playing ? 1.0f : 0.0f;
    return m_brush_effect->played_time() / play_time;
}

void BrushPushScreenEffect::on_draw(Tulo::Graphics* g)
{
    if (!enabled())
        return;
    ProfileScope scope("BrushPushScreenEffect::on_draw");
    {
        ProfileScope veil("затемнение нижних");
        // The veil goes first, so everything drawn after it keeps its full brightness. Its
        // strength follows the brush's progress.
        draw_push_effect_veil(*g, m_stage, screen()->shade_alpha(), brush_progress());
    }
    const math::Point2<int> pos = screen()->control().position();
    // The brushed picture starts at the box's corner inside the control: a control at (50, 20)
    // with its box at (100, 60) gives (150, 80).
    const math::Point2<int> d{pos.x() + m_box_for_brush.left(), pos.y() + m_box_for_brush.top()};
    if (m_screen_background_image) {
        ProfileScope background("m_screen_background_image");
        // The background belongs to the whole control, hence pos and not d.
        g->DrawImage(m_screen_background_image, pos.x(), pos.y());
    }
    BrushEffect& brush = *m_brush_effect;
    switch (brush.image_type()) {
    case BrushEffect::image_type_simple:
        if (brush.image()) {
            ProfileScope image("m_brush_effect.image");
            g->DrawImage(brush.image().get(), d.x(), d.y());
        }
        break;
    case BrushEffect::image_type_from_parts:
        brush.image_from_parts().draw(*g, d);
        break;
    case BrushEffect::image_type_with_regular_triangles:
        if (brush.image()) {
            lib::TriangleGrid& grid = brush.regular_triangles();
            const math::Point2<float> at{static_cast<float>(d.x()) + 0.5f, static_cast<float>(d.y()) + 0.5f};
            // The grid keeps its position between frames and is moved only when the control or box
            // has moved. Exact comparison works because the same integers give the same floats.
            // The move has to come before triangles() is read for drawing.
            if (grid.position() != at)
                grid.set_position(at);
            const lib::TexturedVertex* triangles = grid.triangles();
            {
                ProfileScope draw("g->DrawTrianglesTex");
                // The count is in triangles, not vertices; triangle i takes the vertices i * 3 to
                // i * 3 + 2, so triangle 2 uses 6, 7 and 8.
                g->DrawTrianglesTex(brush.image().get(), triangles, static_cast<int>(grid.triangles_count()));
            }
            if (brush_push_debug_out.value()) {
                // The colour belongs to the shared graphics object, so it is put back after the
                // red outlines.
                const Tulo::Color before = g->GetColor();
                for (unsigned i = 0; i < grid.triangles_count(); ++i)
                    lib::draw_triangle_outline(*g, {triangles[i * 3], triangles[i * 3 + 1], triangles[i * 3 + 2]},
                                               Tulo::Color(255, 0, 0));
                g->SetColor(before);
            }
        }
        break;
    default:
        // A brush without an image (its box did not fit the screen) has nothing to show.
        if (brush.image_type() != -1)
            report_expectation("false");
        break;
    }
    if (brush_push_draw_control_rect.value() && m_brushed_image) {
        ProfileScope rect("draw_control_rect");
        const Tulo::Color before = g->GetColor();
        g->SetColor(Tulo::Color(255, 0, 0));
        g->DrawRect(d.x(), d.y(), m_brushed_image->GetWidth(), m_brushed_image->GetHeight());
        g->SetColor(before);
    }
    if (brush.state() == BrushEffect::state_playing) {
        ProfileScope draw_brush("brush");
        const std::shared_ptr<Tulo::Image> brush_image = lib::get_image(m_images, brush_image_path);
        if (brush_image) {
            const math::Point2<float> b = brush.brush_position();
            // The track position is relative to the box, and its fraction is cut off before the
            // shift is added: with d.x() 150, b.x() 12.7 and a shift of -5, the picture is drawn
            // at x 157.
            g->DrawImage(brush_image.get(), d.x() + static_cast<int>(b.x()) + m_brush_shift.x(),
                         d.y() + static_cast<int>(b.y()) + m_brush_shift.y());
        }
    }
}

void BrushPushScreenEffect::on_stop()
{
    // Runs without asking enabled(), so the pictures are released even if the effect was switched
    // off after its start. The background is only forgotten, since the screen owns it.
    m_images.clear();
    m_brush_effect->clear();
    m_brushed_image.reset();
    m_snapshot.reset();
    m_screen_background_image = nullptr;
}

}  // namespace kovra::game::gui
