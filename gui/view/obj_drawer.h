#pragma once
// Draws one level object (or one animation action) from its presentation data, keeping a
// prepared Presentation per presentation name that it has drawn or been given, and one prepared
// shadow. Caches are built once (by the level loading worker, or at the first draw) and rebuilt
// only when the drawing parameters change. Every renderer that shows a level object owns one.
//
// Threads: a build (create_presentation_cache) may run on the level loading worker; the drawer's
// own state is used on one thread at a time, and draw and update refuse to run while a build on
// another thread holds the drawer.

#include "base/math/point2.h"
#include "base/math/rect2.h"
#include "base/text/str_dup.h"
#include "corvel/controls/animation_spot.h"
#include "gui/view/presentation.h"
#include "logic/geometry/position_drawing_params.h"
#include "framework/framework_fwd.h"
#include "gui/gui_fwd.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace kovra::game::logic {
class PresentationData;
}  // namespace kovra::game::logic

namespace kovra::game::gui::obj_drawer {

class ObjDrawer {
public:
    using CompoundStats = std::vector<bool>;

    // The desktop gives the game (object data and play time), the lighting and the visuals
    // cache; it may be null for a drawer that only draws prepared presentations.
    explicit ObjDrawer(DesktopContext* desktop);
    ~ObjDrawer();
    ObjDrawer(const ObjDrawer&) = delete;
    ObjDrawer& operator=(const ObjDrawer&) = delete;

    // Draws the presentation of that name at the object position with the parameters, building
    // or refreshing its cache first; with draw_contour also its outline.
    void draw(Tulo::Graphics& g, BasicStrDup<char> presentation_name, math::Point2<float> position,
              const logic::PositionDrawingParams& params, const CompoundStats& stats, bool draw_contour);
    // Advances the current presentation's animations (and the shadow) by dt seconds.
    void update(float dt);
    // Keeps the prepared presentation under its own name, replacing any entry of that name.
    void add_presentation(const std::shared_ptr<Presentation>& presentation);
    // Forgets every presentation and the prepared shadow (its name and parameters too).
    void clear();

    // Draws the shadow of that name with its top-left at position, preparing it when the name or
    // the parameters changed (Part of the drawer: one shadow at a time).
    void draw_shadow(Tulo::Graphics& g, BasicStrDup<char> shadow_name, math::Point2<float> position,
                     const logic::PositionDrawingParams& params);

    // A new prepared presentation of the data for the parameters; empty (reported) without data.
    // Safe on the level loading worker. play_time_override, when positive, replaces the data's
    // play time for this cache (the data is shared and never written); obj_name is named when a
    // file of the presentation is missing.
    [[nodiscard]] static std::shared_ptr<Presentation> create_presentation_cache(
        const std::shared_ptr<const logic::PresentationData>& data, const logic::PositionDrawingParams& params,
        const CompoundStats& stats, float play_time_override = 0.0f, const std::string& obj_name = {});
    // A prepared presentation of the data for this drawer's object: from its picture file, or, for
    // the presentation of a mask of the session's object data (which has no file), the mask's
    // painted image where the mask lies. Empty (reported) without data.
    [[nodiscard]] std::shared_ptr<Presentation> create_own_presentation(
        const std::shared_ptr<const logic::PresentationData>& data, const logic::PositionDrawingParams& params,
        const CompoundStats& stats) const;
    // Fills or refreshes the presentation for the parameters; with rebuild_test, only when the
    // parameters differ from those it was built for.
    static void update_presentation(Presentation& p, const logic::PositionDrawingParams& params,
                                    const CompoundStats& stats, bool rebuild_test, float play_time_override = 0.0f);
    // Shrinks the texture of a still image drawn at less than 95 % of its size.
    static void scale_image(Presentation& p);
    // Builds the outline of every frame (usual) or of the rendered picture (a3d, compound).
    static void create_contours(Presentation& p);

    // Geometry of the current presentation (none: zero answers).
    // The object position minus the image cache shift.
    [[nodiscard]] math::Point2<float> drawn_position() const;
    [[nodiscard]] math::Rect2<float> bounding_rect() const;
    // The box of the non-transparent pixels of the current frame, on the screen.
    [[nodiscard]] math::Rect2<float> visible_box() const;
    // Where a pixel of the presentation's frame is drawn on the screen.
    [[nodiscard]] math::Point2<float> texture_point_to_screen(math::Point2<float> t) const;
    // The screen point lies on a visible pixel of the current presentation.
    [[nodiscard]] bool pixel_hit(math::Point2<float> s) const;

    [[nodiscard]] Presentation* presentation_last() const { return m_presentation_last; }
    // Forgets the current presentation (it stays in the map).
    void reset_presentation_last() { m_presentation_last = nullptr; }
    [[nodiscard]] math::Point2<float> obj_position() const;
    [[nodiscard]] bool obj_position_inited() const { return m_obj_position_inited; }
    [[nodiscard]] std::shared_ptr<Presentation> presentation(BasicStrDup<char> name) const;
    // The object whose presentations this drawer builds, named in reports.
    void set_obj_name(std::string name) { m_obj_name = std::move(name); }

    [[nodiscard]] const std::shared_ptr<Tulo::MemoryImage>& shadow_image() const { return m_shadow_image; }
    [[nodiscard]] const corvel::AnimationSpot& shadow_spot() const { return m_shadow_spot; }

    // Held by a build on the loading worker: draw and update must not run meanwhile.
    [[nodiscard]] std::unique_lock<std::mutex> lock_for_build() { return std::unique_lock(m_build_mutex); }

private:
    // Draws a presentation's outline at its current frame.
    void draw_contour(Tulo::Graphics& g, Presentation& p);

    DesktopContext* m_desktop = nullptr;
    std::string m_obj_name;
    std::map<BasicStrDup<char>, std::shared_ptr<Presentation>> m_presentations;
    Presentation* m_presentation_last = nullptr;
    math::Point2<float> m_obj_position;
    bool m_obj_position_inited = false;
    std::string m_shadow_name;
    logic::PositionDrawingParams m_shadow_params;
    std::shared_ptr<Tulo::MemoryImage> m_shadow_image;
    corvel::AnimationSpot m_shadow_spot;
    // Names without presentation data, reported once each.
    std::set<BasicStrDup<char>> m_reported_names;
    std::mutex m_build_mutex;
};

// Range [low, high): adds or subtracts (high - low) until i lies in it; i as it is for a range
// narrower than 1.
[[nodiscard]] int wrap_index(int i, const int& low, const int& high);

}  // namespace kovra::game::gui::obj_drawer
