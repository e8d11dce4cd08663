#pragma once
// The brush take effect: a taken object is outlined (the outline fades in), then a recorded brush
// stroke erases the object and its outline while the brush's picture travels with the stroke.
// DisappearanceByBrushWithContourRenderer holds the object's place during the outline stage and
// then hands over to a DisappearanceByBrushRenderer (the erasing) and a BrushRenderer (the brush).

#include "gui/view/basic_renderer.h"
#include "gui/view/obj_disappearance_renderer.h"

#include "base/math/point2.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>

namespace kovra::game::gui {

class AppearanceByAlpha;
class BrushEffect;
class ObjRenderer;

// Plays one recorded brush stroke over an image until the image is erased.
class DisappearanceByBrushRenderer final : public BasicGameRenderer {
public:
    // The track is read from data_path; one recorded for another image size is scaled to this
    // image. A track that cannot be read is logged and the image goes at once.
    DisappearanceByBrushRenderer(DesktopContext* desktop, std::int32_t plane_index, std::int32_t level,
                                 const std::shared_ptr<Tulo::MemoryImage>& image, math::Point2<float> position,
                                 const std::string& data_path, float playing_time);
    ~DisappearanceByBrushRenderer() override;

    [[nodiscard]] bool is_finished() const override;
    void draw(Tulo::Graphics* g) override;
    void draw_under(Tulo::Graphics*) override {}
    void update(float dt) override;
    [[nodiscard]] bool visible_in_pause() const override { return true; }

    // The brush's point on the screen: the track's point plus the image's position.
    [[nodiscard]] math::Point2<float> brush_position() const;
    [[nodiscard]] const BrushEffect& brush_effect() const { return *m_brush; }

private:
    math::Point2<float> m_position;
    std::unique_ptr<BrushEffect> m_brush;
};

// The brush's picture, drawn where the brush of its disappearance renderer is, as long as that
// renderer lives.
class BrushRenderer final : public BasicGameRenderer {
public:
    static constexpr std::int32_t brush_level = 525000000;

    BrushRenderer(DesktopContext* desktop, std::int32_t plane_index, std::weak_ptr<DisappearanceByBrushRenderer> effect,
                  std::shared_ptr<Tulo::Image> image, math::Point2<int> offset);

    [[nodiscard]] bool is_finished() const override;
    void draw(Tulo::Graphics* g) override;
    void draw_under(Tulo::Graphics*) override {}
    void update(float) override {}
    [[nodiscard]] bool visible_in_pause() const override { return true; }

private:
    std::weak_ptr<DisappearanceByBrushRenderer> m_effect;
    std::shared_ptr<Tulo::Image> m_image;
    math::Point2<int> m_offset;
};

// The taken object in its place while its outline fades in; then the brush stage starts and the
// renderer finishes one frame later. The skin path is the effect's in the common skin.
class DisappearanceByBrushWithContourRenderer final : public ObjDisappearanceBasicRenderer {
public:
    DisappearanceByBrushWithContourRenderer(DesktopContext* desktop, std::int32_t plane_index, std::int32_t level,
                                            obj_drawer::ObjDrawer& drawer, std::string skin_path);
    ~DisappearanceByBrushWithContourRenderer() override;

    [[nodiscard]] bool is_finished() const override { return !m_contour_appearance; }
    void draw(Tulo::Graphics* g) override;
    void update(float dt) override;

private:
    void start_brush();

    std::string m_skin_path;
    std::shared_ptr<Tulo::MemoryImage> m_obj_image;
    math::Point2<float> m_obj_position;
    math::Point2<float> m_contour_position;
    std::shared_ptr<Tulo::Image> m_contour_image;
    std::shared_ptr<AppearanceByAlpha> m_contour_appearance;
    bool m_brush_started = false;
};

// Builds the brush take effect for the taken object's renderer, on its plane and level, from the
// effect's skin path, and adds it to the desktop.
void create_brush_disappearance(DesktopContext* desktop, ObjRenderer& obj_renderer, const std::string& skin_path);

}  // namespace kovra::game::gui
