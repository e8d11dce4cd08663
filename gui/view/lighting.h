#pragma once
// The level lighting: one screen-sized image laid over the drawn scene once per frame. With 3-D
// acceleration it is a light map (white lit, black dark) multiplied over the scene, built from
// the level's light map, the rain's darkenings and the light sources added on; without it, a
// dark veil in which the lights punch clear holes. Switched-on light-source objects, light spots
// of the tutorial and, for a player who owns a "torch", a torch at the mouse light it. The image
// is rebuilt only when something changed. The torch is laid into the same image, the pixels it
// covers kept aside, so that neither a rebuild nor a moved torch copies the whole image. The play
// desktop owns one and reaches it through LightingHost.

#include "base/math/dimensions2.h"
#include "base/math/point2.h"
#include "framework/image/rect.h"
#include "gui/lib/image_cache.h"
#include "corvel/corvel_fwd.h"
#include "framework/framework_fwd.h"
#include "logic/logic_fwd.h"

#include <array>
#include <list>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kovra::game::gui {

class InputControl;

namespace lighting {
class Darkening;
}

// What the lighting asks of the play desktop that owns it.
class LightingHost {
public:
    // The light an object's renderer shows this frame: the index of its light-source animation
    // (-1 without one) and its intensity.
    struct LightFrame {
        int animation_index = -1;
        float lighting_factor = 0.0f;
    };

    virtual ~LightingHost() = default;
    // The level's game; null before a level is set up.
    [[nodiscard]] virtual logic::Game* game() const = 0;
    [[nodiscard]] virtual math::Dimensions2i dimensions() const = 0;
    [[nodiscard]] virtual math::Point2i mouse_position() const = 0;
    [[nodiscard]] virtual bool is_acceleration_3d() const = 0;
    // The display the lighting's images are drawn on; null: they are memory images.
    [[nodiscard]] virtual Tulo::DDInterface* display() const = 0;
    // The image table of the desktop's object visuals cache (darkening pictures and their inverses).
    [[nodiscard]] virtual lib::ImageCache& visuals_images() = 0;
    // The desktop's control, the parent of the lighting's key control; may be null.
    [[nodiscard]] virtual corvel::Control* control() = 0;
    // Empty when the object has no renderer on the desktop.
    [[nodiscard]] virtual std::optional<LightFrame> light_frame(const logic::MaterialObj& obj) const = 0;
};

class Lighting {
public:
    enum Mode : int { hardware = 0, software = 1 };

    // Loads the software veil "data//Gui//Images//darkening_software" and listens for the
    // developer key on the host's control.
    explicit Lighting(LightingHost& host);
    ~Lighting();
    Lighting(const Lighting&) = delete;
    Lighting& operator=(const Lighting&) = delete;

    // The level's light map (empty or missing path: none); checked against the veil's size.
    void load_level_lighting(const std::string& path);
    // The level's objects exist: registers every object whose shown presentation has a light.
    void on_init_game_objs();
    // A light was switched: registers the object when it is new; marks the lighting dirty.
    void on_light_source_changed(const std::weak_ptr<logic::MaterialObj>& obj);
    void add_darkening(const std::weak_ptr<lighting::Darkening>& darkening);
    void add_light_spot(math::Point2i point);
    // Removes the first equal point; marks the lighting dirty either way.
    void remove_light_spot(math::Point2i point);
    // Lays the lighting over the frame (recalculated first when needed).
    void draw(Tulo::Graphics* g);
    // A key press (with Shift, Ctrl and Alt as held): lighting_keys.h's key hides or shows the
    // lighting.
    void on_key_press(std::uint32_t key_code, unsigned held);

    // A level light map, or a live darkening above 0.
    [[nodiscard]] bool has_lighting() const;
    [[nodiscard]] bool is_dirty() const { return m_dirty; }
    [[nodiscard]] bool is_software() const { return m_software; }
    // The image the last draw laid over the frame (null when it drew nothing).
    [[nodiscard]] Tulo::Image* drawn_image() const { return m_drawn; }
    // The lighting image (null before the first rebuild); the torch is laid into it where it shines.
    [[nodiscard]] const std::shared_ptr<Tulo::DDImage>& lighting_image() const { return m_lighting; }
    // Whether the torch is laid into the lighting image now.
    [[nodiscard]] bool torch_laid() const { return m_torch_laid; }
    [[nodiscard]] std::size_t light_source_count() const { return m_light_sources.size(); }
    // The process-wide switch the developer key flips; true at start.
    [[nodiscard]] static bool lighting_shown();
    static void set_lighting_shown(bool shown);

private:
    struct LightSourceState {
        std::weak_ptr<logic::MaterialObj> obj;
        math::Point2i position;  // top-left of the light image as last applied
        float intensity = 0.0f;  // as last applied
        math::Point2i size;      // of the light image as last applied; (0, 0): none was
    };

    void calc_lighting_static();
    // Whether the darkenings can be laid over the rest of the lighting by themselves: in hardware
    // mode over a level light map, on an image drawn in memory (a 3D display's), where their
    // multiplying part draws nothing and their inverses and the lights only add, in any order.
    [[nodiscard]] bool darkenings_apart() const;
    // The image the level light map and the lights are laid into: the kept rest of the lighting
    // when the darkenings are apart, else the lighting image itself.
    [[nodiscard]] Tulo::MemoryImage& lights_target();
    // Lays the darkenings over the kept rest into the lighting image, within the area.
    void lay_darkenings(Tulo::Rect area);
    // Lays the lighting again in the area only, as the whole rebuild would lay it there: a light
    // that flickers or moves changes no more than where it shines. Apart, without lay, only the
    // rest is laid there (the darkenings are laid over the whole next).
    void calc_lighting_area(Tulo::Rect area, bool lay = true);
    // The lights of the level and the spots, each clipped to the area.
    void apply_lights(Tulo::Rect area);
    // Puts back the lighting's pixels the torch covered: the image is the lighting alone again.
    void lift_torch();
    // Lays the torch into the lighting image at the mouse, keeping the pixels it covers.
    void lay_torch(math::Point2i mouse);
    void create_lighting_images();
    void apply_light_sources(Tulo::Rect area);
    void apply_light_spots(Tulo::Rect area);
    // Adds the light image at position in hardware mode (white whole times, then the rest in grey),
    // within the area, or clears the veil under it in software mode (clearing twice changes nothing).
    void apply_light(Tulo::Image& light, math::Point2i position, float intensity, Tulo::Rect area);
    [[nodiscard]] bool darkenings_changed() const;
    // Where each light that moved or changed its intensity shone and shines now, a rectangle per
    // light (maybe empty: a light without image); none when none did. Each is laid again whole
    // from the level light map, so rectangles that overlap come out as one would.
    [[nodiscard]] std::vector<Tulo::Rect> changed_lights_areas();
    [[nodiscard]] Tulo::Rect whole_image() const;
    [[nodiscard]] bool torch_enabled() const;
    // The object, when it is alive, switched on, and shows an existing presentation.
    [[nodiscard]] std::shared_ptr<logic::MaterialObj> lit_obj(const LightSourceState& state) const;
    [[nodiscard]] std::shared_ptr<Tulo::Image> light_image(logic::MaterialObj& obj);
    [[nodiscard]] math::Point2i light_position(logic::MaterialObj& obj, const Tulo::Image* image) const;
    [[nodiscard]] float lighting_factor(const logic::MaterialObj& obj) const;
    [[nodiscard]] std::shared_ptr<Tulo::Image> light_spot_image();
    [[nodiscard]] Mode mode() const { return m_software ? software : hardware; }

    LightingHost& m_host;
    std::unique_ptr<InputControl> m_key_control;
    bool m_software = false;
    std::vector<std::weak_ptr<lighting::Darkening>> m_darkenings;
    std::array<std::shared_ptr<Tulo::Image>, 2> m_lighting_original;
    bool m_dirty = false;
    std::shared_ptr<Tulo::DDImage> m_lighting;
    // With the darkenings apart (m_apart), the lighting without them: the level light map and the
    // lights. A darkening that changes is then laid over it alone, not the whole rebuilt.
    bool m_apart = false;
    std::shared_ptr<Tulo::DDImage> m_rest;
    // The torch laid into the lighting image: at the mouse position, over the area (cut to the
    // image), whose pixels of the lighting alone are kept row after row.
    bool m_torch_laid = false;
    math::Point2i m_torch_position;
    Tulo::Rect m_torch_area{0, 0, 0, 0};
    std::vector<std::uint32_t> m_under_torch;
    // While the lighting's sum waits to be laid, the torch is laid into this patch of it.
    std::shared_ptr<Tulo::DDImage> m_torch_patch;
    // The last rebuild laid a level or darkening image (else the image was cleared).
    bool m_applied = false;
    lib::ImageCache m_images;
    std::vector<LightSourceState> m_light_sources;
    std::list<math::Point2i> m_light_spots;
    Tulo::Image* m_drawn = nullptr;
};

}  // namespace kovra::game::gui
