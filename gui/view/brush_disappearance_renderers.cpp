/*
 * Plays the brush take effect in two stages. The contour renderer is built from the taken object's
 * drawer, makes an outline around the object's image and fades it in while the object stays in
 * place. When the fade ends, its update merges outline and object into one picture and adds two
 * more renderers to the desktop: one erases the picture along a recorded track, the other draws
 * the brush at the track's current point. The brush holds the eraser weakly, so it ends with it.
 * If the outline cannot be prepared, the second stage starts from the constructor.
 */
#include "gui/view/brush_disappearance_renderers.h"

#include "base/exception.h"
#include "base/log/log.h"
#include "base/log/report.h"
#include "core/skin/contour.h"
#include "core/game_lib_strings.h"
#include "core/skin/skin_attributes.h"
#include "corvel/skins/skin.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/brush/brush_effect.h"
#include "gui/lib/alpha_fades.h"
#include "gui/lib/image_cache.h"
#include "gui/view/desktop_context.h"
#include "gui/view/obj_drawer.h"
#include "gui/view/obj_renderer.h"
#include "gui/view/obj_visuals_cache.h"
#include "gui/view/presentation.h"
#include "gui/view/presentation_images.h"

#include <cmath>

namespace kovra::game::gui {

namespace {

// The erasing mesh's cell, pixels.
constexpr int brush_disappearance_mesh_step = 10;

// Truncation makes this hold for negative whole coordinates too: (12, -3) is whole, (12.5, -3) is
// not.
bool brush_whole_point(math::Point2<float> p)
{
    return std::trunc(p.x()) == p.x() && std::trunc(p.y()) == p.y();
}

// Whole positions draw pixel for pixel, fractional ones between pixels.
void brush_draw_image(Tulo::Graphics& g, Tulo::Image* image, math::Point2<float> at)
{
    if (!image)
        return;
    if (brush_whole_point(at))
        g.DrawImage(image, static_cast<int>(at.x()), static_cast<int>(at.y()));
    else
        g.DrawImageFloat(image, at.x(), at.y());
}

}  // namespace

// The plane index is set in the body because the base constructor takes just the level and leaves
// the plane at -1. An io::Failure from the track is caught here, so the renderer is still built
// and start_play runs either way; other exceptions pass to the caller.
DisappearanceByBrushRenderer::DisappearanceByBrushRenderer(DesktopContext* desktop, std::int32_t plane_index,
                                                           std::int32_t level,
                                                           const std::shared_ptr<Tulo::MemoryImage>& image,
                                                           math::Point2<float> position, const std::string& data_path,
                                                           float playing_time)
    : BasicGameRenderer(desktop, level), m_position(position), m_brush(std::make_unique<BrushEffect>())
{
    m_plane_index = plane_index;
    m_brush->init(image, BrushEffect::image_type_simple, brush_disappearance_mesh_step);
    try {
        m_brush->load(data_path);
    } catch (const io::Failure& failure) {
        // Without its track the stroke has no length: the image goes at its first update.
        error_log << "The brush take effect has no track: " << failure.what() << std::endl;
    }
    m_brush->start_play(BrushEffect::mode_disappearance, playing_time);
}

DisappearanceByBrushRenderer::~DisappearanceByBrushRenderer() = default;

bool DisappearanceByBrushRenderer::is_finished() const { return m_brush->is_finished(); }

void DisappearanceByBrushRenderer::update(float dt) { m_brush->update_play(dt); }

// Asks the effect for its image on each draw instead of keeping the constructor's, so what appears
// is the picture as the stroke has left it.
void DisappearanceByBrushRenderer::draw(Tulo::Graphics* g)
{
    if (g)
        brush_draw_image(*g, m_brush->image().get(), m_position);
}

// A track point of (30, 12) on an image placed at (100, 50) gives (130, 62).
math::Point2<float> DisappearanceByBrushRenderer::brush_position() const
{
    const math::Point2<float> p = m_brush->brush_position();
    return {p.x() + m_position.x(), p.y() + m_position.y()};
}

// The level is fixed instead of being taken from the object: brush_level, 525000000, lies above
// obj_max, 499999999, so on the shared plane the brush is drawn over level objects and over the
// picture it erases.
BrushRenderer::BrushRenderer(DesktopContext* desktop, std::int32_t plane_index,
                             std::weak_ptr<DisappearanceByBrushRenderer> effect, std::shared_ptr<Tulo::Image> image,
                             math::Point2<int> offset)
    : BasicGameRenderer(desktop, brush_level), m_effect(std::move(effect)), m_image(std::move(image)), m_offset(offset)
{
    m_plane_index = plane_index;
}

// The lock keeps the effect alive for the length of the check. An effect already dropped and one
// that is done count the same, so the brush never outlasts its stroke.
bool BrushRenderer::is_finished() const
{
    const std::shared_ptr<DisappearanceByBrushRenderer> effect = m_effect.lock();
    return !effect || effect->is_finished();
}

void BrushRenderer::draw(Tulo::Graphics* g)
{
    const std::shared_ptr<DisappearanceByBrushRenderer> effect = m_effect.lock();
    // is_finished is already true without the effect, and a finished renderer gets no draw, so
    // coming here with an expired effect is reported as unexpected and nothing is drawn.
    if (!effect) {
        report_expectation("!m_disappearance_renderer.expired()");
        return;
    }
    if (!g || !m_image)
        return;
    const math::Point2<float> at = effect->brush_position();
    g->DrawImageFloat(m_image.get(), at.x() + static_cast<float>(m_offset.x()), at.y() + static_cast<float>(m_offset.y()));
}

DisappearanceByBrushWithContourRenderer::DisappearanceByBrushWithContourRenderer(DesktopContext* desktop,
                                                                                 std::int32_t plane_index,
                                                                                 std::int32_t level,
                                                                                 obj_drawer::ObjDrawer& drawer,
                                                                                 std::string skin_path)
    : ObjDisappearanceBasicRenderer(desktop, plane_index, level, drawer),
      m_skin_path(std::move(skin_path)),
      m_obj_image(obj_drawer::obj_presentation(drawer))
{
    // Without a presentation or an image there is no outline to fade. m_contour_appearance then
    // stays null, which makes is_finished true from the start, so the brush stage is started here
    // rather than left to update.
    obj_drawer::Presentation* presentation = drawer.presentation_last();
    if (!presentation || !m_obj_image) {
        report_expectation("obj_drawer_cache");
        start_brush();
        return;
    }
    m_obj_position = drawer.drawn_position();
    AppearanceByAlphaParams appearance;
    const core::SkinAttributes* common = core::common_skin_attributes();
    // Missing parameters are reported but do not stop the effect; the fade runs with the values
    // that appearance holds.
    if (!common || !appearance.read(*common, m_skin_path + "/contour_appearance_params"))
        report_expectation("loaded");
    core::ContourParams contour;
    core::read_contour_params(contour, m_skin_path + "/contour_params");
    // Set after the skin's values are read, so the outline is smooth whatever the skin says.
    contour.smooth = true;
    const auto outline = core::create_contour(obj_drawer::MemoryImagePixels(*m_obj_image),
                                              {0, 0, m_obj_image->GetWidth(), m_obj_image->GetHeight()},
                                              presentation->params.alpha, contour);
    // The outline may come back empty. The fade object is made even so, because update needs it to
    // reach the brush stage; start_brush then erases the object's image alone.
    m_contour_image = outline ? obj_drawer::to_memory_image(*outline) : nullptr;
    m_contour_appearance = std::make_shared<AppearanceByAlpha>(m_contour_image, 0.0f, appearance);
    // The outline's picture begins one contour width to the left of and above the object: for an
    // object at (200, 120) and a width of 3 it is placed at (197, 117).
    const float width = static_cast<float>(contour.width);
    m_contour_position = {m_obj_position.x() - width, m_obj_position.y() - width};
}

DisappearanceByBrushWithContourRenderer::~DisappearanceByBrushWithContourRenderer() = default;

// Finishing takes two updates. The one that ends the fade starts the brush and sets the flag; the
// next resets m_contour_appearance, which turns is_finished true. The reset must not come before
// start_brush, which tests that pointer to decide whether the outline belongs in the erased
// picture.
void DisappearanceByBrushWithContourRenderer::update(float dt)
{
    ObjDisappearanceBasicRenderer::update(dt);
    if (!m_contour_appearance)
        return;
    m_contour_appearance->update(dt);
    if (!m_contour_appearance->is_finished())
        return;
    // The whole outline shows for one frame before the brush takes over.
    if (m_brush_started) {
        m_contour_appearance.reset();
    } else {
        start_brush();
        m_brush_started = true;
    }
}

// The outline goes first and the object over it, the same order in which start_brush merges them,
// so the picture does not change when the eraser takes over.
void DisappearanceByBrushWithContourRenderer::draw(Tulo::Graphics* g)
{
    if (!g)
        return;
    if (m_contour_appearance)
        m_contour_appearance->draw(*g, math::Point2<int>{static_cast<int>(m_contour_position.x()),
                                                         static_cast<int>(m_contour_position.y())});
    brush_draw_image(*g, m_obj_image.get(), m_obj_position);
}

// Picks the picture to erase and its position, then adds the eraser and the brush. It may run
// inside this renderer's update, so the desktop has to accept new renderers at that point.
void DisappearanceByBrushWithContourRenderer::start_brush()
{
    std::shared_ptr<Tulo::MemoryImage> image = m_obj_image;
    math::Point2<float> position = m_obj_position;
    if (m_contour_appearance && m_contour_image) {
        // The outline and the object erased together as one picture.
        image = std::make_shared<Tulo::MemoryImage>();
        image->SetSize(m_contour_image->GetWidth(), m_contour_image->GetHeight());
        image->ClearToTransparent();
        Tulo::Graphics g(image.get());
        g.DrawImage(m_contour_image.get(), 0, 0);
        // Undoes the shift made in the constructor: with the object at (200, 120) and the outline
        // at (197, 117) it lands at (3, 3) in the merged picture.
        if (m_obj_image)
            g.DrawImage(m_obj_image.get(), static_cast<int>(m_obj_position.x() - m_contour_position.x()),
                        static_cast<int>(m_obj_position.y() - m_contour_position.y()));
        position = m_contour_position;
    }
    corvel::Skin* common = corvel::Skin::second_instance();
    // With no picture, common skin or desktop nothing is added; the object then disappears without
    // a stroke.
    if (!image || !common || !m_desktop)
        return;
    // data_path names a folder that holds both the recorded track and the brush's picture.
    const std::string folder = common->string_value(m_skin_path, "data_path");
    auto erasing = std::make_shared<DisappearanceByBrushRenderer>(m_desktop, m_plane_index, m_level, image, position,
                                                                  folder + "/brush_data.dat",
                                                                  common->float_value(m_skin_path, "playing_time"));
    const math::Vector2<int> shift =
        lib::str_to_vector2i(common->string_value(m_skin_path, "brush_shift_from_center"), true);
    auto brush = std::make_shared<BrushRenderer>(
        m_desktop, m_plane_index, erasing, lib::get_image(m_desktop->obj_visuals_cache().images(), folder + "/brush"),
        math::Point2<int>{shift.x(), shift.y()});
    // The desktop has to hold the eraser: the brush has just a weak pointer to it, and the local
    // pointer ends with this method.
    m_desktop->add_renderer(erasing);
    m_desktop->add_renderer(brush);
}

void create_brush_disappearance(DesktopContext* desktop, ObjRenderer& obj_renderer, const std::string& skin_path)
{
    if (!desktop)
        return;
    desktop->add_renderer(std::make_shared<DisappearanceByBrushWithContourRenderer>(
        desktop, obj_renderer.plane_index(), obj_renderer.level(), obj_renderer.drawer(), skin_path));
}

}  // namespace kovra::game::gui
