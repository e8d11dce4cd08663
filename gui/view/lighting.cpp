/*
 * Keeps the lighting image current and lays it over each frame. The methods that register lights,
 * spots and darkenings only note the change and set m_dirty; draw then picks the cheapest update:
 * a whole rebuild, a patch per changed light, or the darkenings alone laid again over m_rest. Each
 * of these lifts the torch before it writes, and draw lays the torch last, so the kept pixels
 * under it are from the current lighting. The states stored while lights are applied are what the
 * next frame compares with to find changes.
 */
#include "gui/view/lighting.h"

#include "base/config/config_value.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "framework/image/draw_mode.h"
#include "framework/display/display_interface.h"
#include "framework/image/graphics.h"
#include "framework/surface/dd_image.h"
#include "gui/lib/input_control.h"
#include "gui/view/darkening.h"
#include "gui/view/lighting_image_ops.h"
#include "gui/view/lighting_keys.h"
#include "logic/game/game.h"
#include "logic/geometry/shape.h"
#include "logic/objects/material_obj.h"
#include "logic/objects_data/light_source_presentation_data.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/presentation_data.h"

#include <algorithm>

namespace kovra::game::gui {

namespace {

const corvel::ConfigValueReadOnly<bool> darkening_disable("debug/@darkening_disable", false);
const corvel::ConfigValueReadOnly<bool> cheating("debug/@cheating", false);
const corvel::ConfigValueReadOnly<std::string> data_folder("data/@path", "Data/");


// Shared by every Lighting in the process, so a level loaded later starts with the switch as it
// was left.
bool g_lighting_shown = true;

// The configured data folder before a relative path.
std::string data_path(const std::string& relative)
{
    return data_folder.value() + relative;
}

// The main skin's loading, without keeping the image in any cache.
std::shared_ptr<Tulo::Image> load_uncached(const std::string& path)
{
    if (path.empty())
        return nullptr;
    lib::ImageCache once;
    return lib::get_image(once, path);
}

// Null both for a null image and for one whose pixels are not in memory; callers test the result
// before touching pixels.
Tulo::MemoryImage* memory(const std::shared_ptr<Tulo::Image>& image)
{
    return dynamic_cast<Tulo::MemoryImage*>(image.get());
}

// A darkening's picture and its inverse as the desktop's cache holds them (the whole rebuild makes
// the inverse once); either null where the cache has none.
struct CachedDarkening {
    std::shared_ptr<Tulo::MemoryImage> picture;
    std::shared_ptr<Tulo::MemoryImage> inverted;
};
CachedDarkening cached_darkening(lib::ImageCache& cache, const std::string& path)
{
    const std::string inverted_path = path + "-invert";
    return {std::dynamic_pointer_cast<Tulo::MemoryImage>(lib::get_image(cache, path)),
            lib::has_image(cache, inverted_path)
                ? std::dynamic_pointer_cast<Tulo::MemoryImage>(lib::get_image(cache, inverted_path))
                : nullptr};
}

math::Point2i cel_size(const Tulo::Image& image)
{
    return {image.GetCelWidth(), image.GetCelHeight()};
}

// Adds the light at position to the target, cut to the target and to the area.
void add_clipped(Tulo::Image& target, Tulo::Image& light, math::Point2i position, Tulo::Color colour, Tulo::Rect area)
{
    // A copy, because clip_rect may move the point when the light sticks out of the target.
    math::Point2<int> at = position;
    const Tulo::Rect part = clip_rect(at, cel_size(light), target);
    const Tulo::Rect cut = Tulo::Intersect({at.x(), at.y(), part.width, part.height}, area);
    if (cut.width <= 0 || cut.height <= 0)
        return;
    // The source rectangle shifts by as much as the area cuts off the left and top. With at (0,
    // 10), part (20, 0, 80, 100) and area (30, 0, 200, 200), cut is (30, 10, 50, 100) and the
    // source starts at x = 20 + 30 - 0 = 50, y = 0 + 10 - 10 = 0.
    target.Blit(&light, cut.x, cut.y, {part.x + cut.x - at.x(), part.y + cut.y - at.y(), cut.width, cut.height}, colour,
                Tulo::DrawMode::additive);
}

}  // namespace

Lighting::Lighting(LightingHost& host) : m_host(host), m_key_control(std::make_unique<InputControl>())
{
    m_lighting_original[software] = load_uncached("data//Gui//Images//darkening_software");
    m_software = !m_host.is_acceleration_3d();
    m_key_control->add_to_parent(m_host.control());
    // The callback captures this; the control that holds it is owned by this object through
    // m_key_control.
    m_key_control->set_on_key_press([this](std::uint32_t key, unsigned held) { on_key_press(key, held); });
}

// Defined here and not in the header, where InputControl is only declared: unique_ptr needs the
// complete type to delete it.
Lighting::~Lighting() = default;

bool Lighting::lighting_shown()
{
    return g_lighting_shown;
}

void Lighting::set_lighting_shown(bool shown)
{
    g_lighting_shown = shown;
}

void Lighting::on_key_press(std::uint32_t key_code, unsigned held)
{
    // With the cheating setting on, the extra flag goes into the key search. The flip doesn't
    // touch m_dirty: changes made while the lighting is hidden stay noted until draw gets past its
    // early return.
    if (Tulo::FindKeyBinding(lighting_keys(), key_code, held, cheating.value() ? Tulo::kCheating : 0))
        g_lighting_shown = !g_lighting_shown;  // the table's one action
}

void Lighting::load_level_lighting(const std::string& path)
{
    m_lighting_original[hardware] = load_uncached(path);
    // Set before the null check, so that going from a level with a map to one without also counts
    // as a change.
    m_dirty = true;
    const auto& level = m_lighting_original[hardware];
    if (!level)
        return;
    const auto& veil = m_lighting_original[software];
    // The veil is missed only when there is a level map. A missing or wrongly sized veil is
    // reported and loading carries on, with the map kept.
    if (!veil) {
        report_expectation("m_lighting_original[software]");
        return;
    }
    if (veil->GetWidth() != level->GetWidth())
        report_expectation("m_lighting_original[software]->GetWidth() == m_lighting_original[hardware]->GetWidth()");
    if (veil->GetHeight() != level->GetHeight())
        report_expectation("m_lighting_original[software]->GetHeight() == m_lighting_original[hardware]->GetHeight()");
}

void Lighting::on_init_game_objs()
{
    const ProfileScope scope("Lighting::on_init_game_objs()");
    logic::Game* game = m_host.game();
    if (!m_lighting_original[hardware] || !game)
        return;
    // Emptied first, so calling this again for new objects neither doubles lights nor keeps those
    // of the old level.
    m_light_sources.clear();
    const auto& data = game->objs_data_manager();
    for (const auto& obj : game->objects()) {
        auto material = std::dynamic_pointer_cast<logic::MaterialObj>(obj);
        if (!material || !data)
            continue;
        const auto name = material->presentation_curr_name();
        if (!data->presentation_exists(name))
            continue;
        const auto presentation = data->presentation_data(name);
        // Registered whether switched on or not, since lit_obj tests that each time the lights are
        // applied. The zeros are placeholders until apply_light_sources stores the real place,
        // intensity and size.
        if (presentation && presentation->light_source)
            m_light_sources.push_back({material, {0, 0}, 0.0f, {0, 0}});
    }
    m_dirty = true;
}

void Lighting::on_light_source_changed(const std::weak_ptr<logic::MaterialObj>& obj)
{
    if (!m_lighting_original[hardware])
        return;
    // Two weak pointers are the same object when neither is ordered before the other. This
    // compares ownership without locking, so it also works when an object has already died.
    const auto same = [&](const LightSourceState& s) { return !s.obj.owner_before(obj) && !obj.owner_before(s.obj); };
    if (std::none_of(m_light_sources.begin(), m_light_sources.end(), same))
        m_light_sources.push_back({obj, {0, 0}, 0.0f, {0, 0}});
    // Also set for an object already in the list: changed_lights_areas skips lights that are off,
    // so switching one off would otherwise leave its glow in the image.
    m_dirty = true;
}

void Lighting::add_darkening(const std::weak_ptr<lighting::Darkening>& darkening)
{
    m_darkenings.push_back(darkening);
    m_dirty = true;
}

void Lighting::add_light_spot(math::Point2i point)
{
    // The same point may be held twice. In hardware mode its light is then added twice, and each
    // removal takes one of them away.
    m_light_spots.push_back(point);
    m_dirty = true;
}

void Lighting::remove_light_spot(math::Point2i point)
{
    if (const auto it = std::find(m_light_spots.begin(), m_light_spots.end(), point); it != m_light_spots.end())
        m_light_spots.erase(it);
    m_dirty = true;
}

bool Lighting::has_lighting() const
{
    if (m_lighting_original[hardware])
        return true;
    // Dead darkenings and those at exactly 0 don't count, so a level without a map and with only
    // idle darkenings draws no lighting.
    return std::any_of(m_darkenings.begin(), m_darkenings.end(), [](const auto& weak) {
        const auto darkening = weak.lock();
        return darkening && darkening->intensity() != 0.0f;
    });
}

std::shared_ptr<logic::MaterialObj> Lighting::lit_obj(const LightSourceState& state) const
{
    // The locked pointer is what gets returned, so the object stays alive while the caller works
    // with it.
    auto obj = state.obj.lock();
    logic::Game* game = m_host.game();
    if (!obj || !obj->lit || !game || !game->objs_data_manager())
        return nullptr;
    return game->objs_data_manager()->presentation_exists(obj->presentation_curr_name()) ? obj : nullptr;
}

namespace {

// The light-source presentation the object's shown presentation names; null when there is none
// (such a registered light lights nothing).
std::shared_ptr<logic::LightSourcePresentationData> light_source_data(logic::Game& game, logic::MaterialObj& obj)
{
    const auto& data = game.objs_data_manager();
    const auto presentation = data ? data->presentation_data(obj.presentation_curr_name()) : nullptr;
    if (!presentation || !presentation->light_source)
        return nullptr;
    return data->light_source_presentation_data(presentation->light_source->presentation_id);
}

}  // namespace

std::shared_ptr<Tulo::Image> Lighting::light_image(logic::MaterialObj& obj)
{
    // A presentation named by the object's position wins over the light source's default image.
    // With the default data folder, the name "lamp" gives "Data/gui/lightings/lamp".
    if (!obj.position.presentation_name().empty())
        return lib::get_image(m_images, data_path("gui/lightings/" + obj.position.presentation_name()));
    logic::Game* game = m_host.game();
    const auto source = game ? light_source_data(*game, obj) : nullptr;
    if (!source)
        return nullptr;
    return lib::get_image(m_images, data_path("gui/lightings/" + source->lighting_image_default));
}

math::Point2i Lighting::light_position(logic::MaterialObj& obj, const Tulo::Image* image) const
{
    // Goes with the first branch of light_image: an image picked by the position's presentation
    // name is laid from the level's top-left corner, not centred on the object.
    if (!obj.position.presentation_name().empty())
        return {0, 0};
    logic::Game* game = m_host.game();
    const auto source = game ? light_source_data(*game, obj) : nullptr;
    if (!source || source->lighting_default_center_pos_missing || !image)
        return {0, 0};
    math::Point2f centre{0.0f, 0.0f};
    const int index = m_host.light_frame(obj).value_or(LightingHost::LightFrame{}).animation_index;
    // An index of -1, for no animation, becomes the largest unsigned value and fails this test.
    // The centre then stays (0, 0), and the image is centred on the level's corner.
    if (static_cast<unsigned>(index) < source->light_source_animations.size() && obj.shape()) {
        // The game and the presentation need no further null check: light_source_data returned a
        // source, which it does only after finding both.
        const auto presentation = game->objs_data_manager()->presentation_data(obj.presentation_curr_name());
        const math::Point2f fire = obj.shape()->image_to_level(presentation->light_source->fire_point);
        const math::Point2f junction = source->light_source_animations[static_cast<std::size_t>(index)].junction_point;
        const float scale = obj.position.drawing_params(0).scale;
        // The fire point, moved by the scaled distance from the animation's junction to the
        // image's default centre. Fire (400, 300), default centre (50, 40), junction (30, 20) and
        // scale 2 give (440, 340); a 100 by 80 image then has its corner at (390, 300).
        centre = {fire.x() + (source->lighting_default_center_pos.x() - junction.x()) * scale,
                  fire.y() + (source->lighting_default_center_pos.y() - junction.y()) * scale};
    }
    return {static_cast<int>(centre.x()) - image->GetCelWidth() / 2,
            static_cast<int>(centre.y()) - image->GetCelHeight() / 2};
}

float Lighting::lighting_factor(const logic::MaterialObj& obj) const
{
    // An object without a renderer gets factor 0, with which apply_light adds nothing in hardware
    // mode.
    return m_host.light_frame(obj).value_or(LightingHost::LightFrame{}).lighting_factor;
}

std::shared_ptr<Tulo::Image> Lighting::light_spot_image()
{
    return lib::get_image(m_images, data_path("gui//images//LightSource"));
}

void Lighting::create_lighting_images()
{
    const math::Dimensions2i size = m_host.dimensions();
    const auto fits = [&](const std::shared_ptr<Tulo::Image>& image) {
        return image->GetWidth() == size.width() && image->GetHeight() == size.height();
    };
    // Wrong sizes are only reported. The lighting image takes the host's dimensions whatever the
    // loaded pictures measure.
    if (!m_lighting_original[software] || !fits(m_lighting_original[software]))
        report_expectation("image_size(*m_lighting_original[software]) == m_game_desktop.dimensions().vector()");
    if (m_lighting_original[hardware] && !fits(m_lighting_original[hardware]))
        report_expectation(
            "!m_lighting_original[hardware] || image_size(*m_lighting_original[hardware]) == m_game_desktop.dimensions().vector()");
    m_lighting = std::make_shared<Tulo::DDImage>(m_host.display());
    m_lighting->SetSize(size.width(), size.height());
    // The new image has no torch in it, so lift_torch must not copy old pixels into it.
    m_torch_laid = false;
}

Tulo::Rect Lighting::whole_image() const
{
    return {0, 0, m_lighting->GetWidth(), m_lighting->GetHeight()};
}

void Lighting::apply_light(Tulo::Image& light, math::Point2i position, float intensity, Tulo::Rect area)
{
    auto* light_pixels = dynamic_cast<Tulo::MemoryImage*>(&light);
    if (m_software) {
        // The intensity and the area play no part here: a light either opens the veil or doesn't,
        // and opening it again outside the area changes nothing.
        if (light_pixels)
            apply_torch_to_alpha(*m_lighting, *light_pixels, position);
        return;
    }
    Tulo::MemoryImage& target = lights_target();
    // One pass can add no more than the light's own colours, so stronger lights take several. An
    // intensity of 2.5 gives two white passes and one with grey 127 (0.5 * 255, cut to a whole
    // number). Zero or less gives none.
    for (float a = intensity; a > 0.0f;) {
        Tulo::Color colour(255, 255, 255, 255);
        if (a >= 1.0f) {
            a -= 1.0f;
        } else {
            const int grey = static_cast<int>(a * 255.0f);
            colour = Tulo::Color(grey, grey, grey, 255);
            a = 0.0f;
        }
        add_clipped(target, light, position, colour, area);
    }
}

void Lighting::apply_light_sources(Tulo::Rect area)
{
    for (auto& state : m_light_sources) {
        const auto obj = lit_obj(state);
        if (!obj)
            continue;
        const auto image = light_image(*obj);
        // Stored even when the image is missing or the light lies outside the area:
        // changed_lights_areas compares the next frame with these values, and a stale one would
        // report the same light at every frame.
        state.position = light_position(*obj, image.get());
        state.intensity = lighting_factor(*obj);
        state.size = image ? cel_size(*image) : math::Point2i{0, 0};
        if (image)
            apply_light(*image, state.position, state.intensity, area);
    }
}

void Lighting::apply_light_spots(Tulo::Rect area)
{
    const auto image = light_spot_image();
    if (!image)
        return;
    const math::Point2i size = cel_size(*image);
    // Spots are centred on their point and added once at full strength. They have no stored state,
    // so a change to them shows only through m_dirty and a whole rebuild.
    for (const math::Point2i p : m_light_spots)
        apply_light(*image, {p.x() - size.x() / 2, p.y() - size.y() / 2}, 1.0f, area);
}

void Lighting::apply_lights(Tulo::Rect area)
{
    apply_light_sources(area);
    apply_light_spots(area);
}

void Lighting::calc_lighting_static()
{
    const ProfileScope scope("Lighting::calc_lighting_static");
    // Cleared before the early return as well: when there is nothing to light, the request counts
    // as answered.
    m_dirty = false;
    if (!has_lighting())
        return;
    if (!m_lighting)
        create_lighting_images();
    // Must come before any new pixels are written. Lifted later, the torch would put a rectangle
    // of the old lighting back over the new one.
    lift_torch();
    const bool is_hardware = !m_software;
    // Decided before the first call of lights_target, which picks the image to write by it. It is
    // set nowhere else, so the patches between rebuilds keep to the same layout.
    m_apart = darkenings_apart();
    if (m_apart && !m_rest) {
        m_rest = std::make_shared<Tulo::DDImage>(m_host.display());
        m_rest->SetSize(m_lighting->GetWidth(), m_lighting->GetHeight());
    }
    // Without separate darkenings everything goes into m_lighting, and the second screen-sized
    // image is let go.
    if (!m_apart)
        m_rest.reset();
    bool applied = false;
    if (m_lighting_original[hardware]) {
        const ProfileScope level_scope("apply level darkening old");
        if (Tulo::MemoryImage* level = memory(m_lighting_original[mode()])) {
            // The true marks the first layer, which starts the image anew; the darkenings below
            // pass !applied in the same place, so the first of them takes that role when no level
            // map was laid.
            apply_darkening(lights_target(), *level, level, 1.0f, true, is_hardware);
            applied = true;
        }
    }
    if (is_hardware) {
        const ProfileScope darkenings_scope("apply level m_darkenings");
        lib::ImageCache& cache = m_host.visuals_images();
        for (const auto& weak : m_darkenings) {
            const auto darkening = weak.lock();
            if (!darkening)
                continue;
            const std::string& path = darkening->image_path();
            const auto image = lib::get_image(cache, path, true);
            const std::string inverted_path = path + "-invert";
            std::shared_ptr<Tulo::Image> inverted;
            // A missing inverse is made here, in the whole rebuild. lay_darkenings and
            // calc_lighting_area only read it from the cache, so a new darkening has to pass
            // through here before they can lay it.
            if (lib::has_image(cache, inverted_path)) {
                inverted = lib::get_image(cache, inverted_path);
            } else if (Tulo::MemoryImage* source = memory(image)) {
                // Built once per path and kept in the desktop's cache under the "-invert" name.
                auto made = make_inverted_image(*source, std::make_shared<Tulo::DDImage>(m_host.display()));
                made->SetFilePath(inverted_path);
                inverted = made;
                lib::store_image(cache, inverted);
            }
            if (Tulo::MemoryImage* picture = memory(image)) {
                // Apart, it is laid below with the lights; what is wrong with it is told here.
                if (!m_apart)
                    apply_darkening(*m_lighting, *picture, memory(inverted), darkening->intensity(), !applied,
                                    is_hardware);
                else if (picture->GetWidth() != m_lighting->GetWidth() || picture->GetHeight() != m_lighting->GetHeight())
                    report_expectation("image_size(lighting) == image_size(darkening)");
                else if (darkening_effect(darkening->intensity()) > 256 && !memory(inverted))
                    report_expectation("(&darkening_invert) != 0");
                applied = true;
            } else {
                report_expectation("darkening_image");
            }
            // The darkening is given the effect now in the image; darkenings_changed compares
            // later effects with applied_effect and ignores changes that make no difference.
            darkening->clear_changed(darkening_effect(darkening->intensity()));
        }
    } else {
        // The software roads lay no darkening, but its change is taken all the same: otherwise a
        // darkening changed once (every new one is) asks for a rebuild at every frame.
        for (const auto& weak : m_darkenings)
            if (const auto darkening = weak.lock())
                darkening->clear_changed(darkening_effect(darkening->intensity()));
    }
    // Remembered for draw: an image that was only cleared has no base to patch, so the next
    // changed light leads to a whole rebuild.
    m_applied = applied;
    if (!applied) {
        m_lighting->ClearToTransparent();
        return;
    }
    // The lights go in before the darkenings are laid, because lay_darkenings reads m_rest as the
    // finished sum of level map and lights.
    apply_lights(whole_image());
    if (m_apart)
        lay_darkenings(whole_image());
}

bool Lighting::darkenings_apart() const
{
    Tulo::DDInterface* display = m_host.display();
    // Follows m_software, so draw must store the new mode before a rebuild asks this.
    return !m_software && memory(m_lighting_original[hardware]) != nullptr && display != nullptr && display->Is3D();
}

Tulo::MemoryImage& Lighting::lights_target()
{
    if (m_apart && m_rest)
        return *m_rest;
    return *m_lighting;
}

void Lighting::lay_darkenings(Tulo::Rect area)
{
    const ProfileScope scope("Lighting::lay_darkenings");
    lib::ImageCache& cache = m_host.visuals_images();
    // The picture the next darkening is laid over: the rest for the first one, then the lighting
    // image itself. With two darkenings, the first reads m_rest and writes m_lighting, and the
    // second reads and writes m_lighting, so their effects add up.
    Tulo::MemoryImage* below = m_rest.get();
    // Over the whole image, the first darkening waits to be laid until the lighting is read: its
    // multiply over the scene reads the rest and the inverse instead, and the lighting is not
    // written at all while the rain's darkening changes every frame.
    const bool whole = area == whole_image();
    bool laid = false;
    for (const auto& weak : m_darkenings) {
        const auto darkening = weak.lock();
        if (!darkening)
            continue;
        const auto [picture, inverted] = cached_darkening(cache, darkening->image_path());
        // Laid as the whole rebuild lays it: one whose picture is missing or of another size not.
        if (!picture || picture->GetWidth() != m_lighting->GetWidth() || picture->GetHeight() != m_lighting->GetHeight() ||
            !inverted)
            continue;
        // Only the first darkening can wait, while below is still the rest: a later one needs the
        // finished pixels of the one before it.
        if (whole && below == m_rest.get() && lay_darkening_over_when_read(*m_lighting, m_rest, inverted, darkening->intensity())) {
            below = m_lighting.get();
            laid = true;
            continue;
        }
        if (lay_darkening_over(*m_lighting, *below, *inverted, darkening->intensity(), area)) {
            below = m_lighting.get();
            laid = true;
        }
    }
    // With no darkening laid, the lighting still has to take over the rest, or it would go on
    // showing the lights and darkenings of the last time.
    if (!laid && whole)
        m_lighting->AddOverWhenRead(m_rest, nullptr, Tulo::Color(255, 255, 255, 255));
    else if (!laid)
        m_lighting->AddOver(*m_rest, nullptr, area, Tulo::Color(255, 255, 255, 255));
}

void Lighting::calc_lighting_area(Tulo::Rect area, bool lay)
{
    const ProfileScope scope("Lighting::calc_lighting_area");
    // An empty area still takes the lights' new states.
    area = Tulo::Intersect(area, whole_image());
    // The area is laid again here from the rest as it becomes: the sum waiting on the rest goes in
    // first. Without lay, the whole is laid again after and replaces it.
    if (lay && m_lighting)
        m_lighting->LayWaitingSum();
    // Whether the torch was laid in the image or in a patch, m_under_torch was filled before its
    // light was added, so the copy back has plain lighting to restore even when the waiting sum
    // has just been laid.
    lift_torch();
    const bool is_hardware = !m_software;
    // Laying the level map again wipes the old lights from the area before they are added anew.
    // Without this, a lamp going from 0.5 to 0.6 would add up to 1.1.
    if (m_lighting_original[hardware])
        if (Tulo::MemoryImage* level = memory(m_lighting_original[mode()]))
            apply_darkening(lights_target(), *level, level, 1.0f, true, is_hardware, area);
    if (m_apart) {
        apply_lights(area);
        if (lay)
            lay_darkenings(area);
        return;
    }
    // The counterpart of !applied in the rebuild: true while no level map has been laid, so that
    // the first darkening starts the area anew and doesn't pile onto its old pixels.
    bool first = !m_lighting_original[hardware] || !memory(m_lighting_original[mode()]);
    if (is_hardware) {
        // Laid again as the rebuild laid them; none changed since (a change rebuilds the whole).
        lib::ImageCache& cache = m_host.visuals_images();
        for (const auto& weak : m_darkenings) {
            const auto darkening = weak.lock();
            if (!darkening)
                continue;
            const auto [picture, inverted] = cached_darkening(cache, darkening->image_path());
            if (!picture)
                continue;
            apply_darkening(*m_lighting, *picture, inverted.get(), darkening->intensity(), first, is_hardware, area);
            first = false;
        }
    }
    // Last, as in the rebuild: here the lights are added over the darkened image, so a darkening
    // doesn't dim them.
    apply_lights(area);
}

bool Lighting::darkenings_changed() const
{
    // A change that lays the same pixels (a rain's darkening moving by less than a step of its
    // grey or its inverse's alpha) leaves the lighting as it is.
    for (const auto& weak : m_darkenings)
        if (const auto darkening = weak.lock();
            darkening && darkening->changed() && darkening_effect(darkening->intensity()) != darkening->applied_effect())
            return true;
    return false;
}

std::vector<Tulo::Rect> Lighting::changed_lights_areas()
{
    std::vector<Tulo::Rect> areas;
    for (const auto& state : m_light_sources) {
        // A light that is off or dead is passed over, so its old glow is not reported here;
        // removing it takes a whole rebuild.
        const auto obj = lit_obj(state);
        if (!obj)
            continue;
        const auto image = light_image(*obj);
        const math::Point2i position = light_position(*obj, image.get());
        // Compared with what was last applied, not with the last frame, so a light that holds
        // still costs no relaying.
        if (position == state.position && lighting_factor(*obj) == state.intensity)
            continue;
        const math::Point2i size = image ? cel_size(*image) : math::Point2i{0, 0};
        // Covers the old place as well as the new, since the old glow has to be wiped too. A 40 by
        // 40 light moving from (100, 50) to (110, 50) gives (100, 50, 50, 40).
        areas.push_back(Tulo::Bounding({state.position.x(), state.position.y(), state.size.x(), state.size.y()},
                                       {position.x(), position.y(), size.x(), size.y()}));
    }
    return areas;
}

bool Lighting::torch_enabled() const
{
    logic::Game* game = m_host.game();
    // A pause turns the torch off as well; draw then lifts it from the image and lays it again
    // when play goes on.
    return m_lighting_original[hardware] && game && !game->is_paused() &&
           logic::player_has_item(*game, BasicStrDup<char>(std::string("torch")));
}

namespace {

// Copies height rows of width pixels between two pictures of their own pitches (the torch's
// rectangle of the lighting and the packed copy of what lies under it).
void copy_rows(const std::uint32_t* from, std::size_t from_pitch, std::uint32_t* to, std::size_t to_pitch,
               std::size_t width, int height)
{
    // Both pitches count pixels, not bytes, because the pointers step over 32-bit values.
    for (int row = 0; row < height; ++row, from += from_pitch, to += to_pitch)
        std::copy_n(from, width, to);
}

}  // namespace

void Lighting::lift_torch()
{
    if (!m_torch_laid)
        return;
    // Cleared at once, so a second call does nothing. Several steps of one frame call this without
    // asking whether another already has.
    m_torch_laid = false;
    if (m_lighting->HasWaitingSum()) {
        // The torch lies in a patch of the sum, or was laid before the sum replaced it all.
        m_lighting->PatchWaitingSum(nullptr, 0, 0);
        return;
    }
    const Tulo::Rect area = m_torch_area;
    // Nothing was kept when the torch had no image or lay wholly outside the lighting.
    if (area.width <= 0 || area.height <= 0)
        return;
    std::uint32_t* bits = m_lighting->GetBits();
    const auto pitch = static_cast<std::size_t>(m_lighting->GetWidth());
    const auto width = static_cast<std::size_t>(area.width);
    // The first pixel is found as row times pitch plus column: with an 800 pixel wide image and an
    // area at (10, 2), it is 2 * 800 + 10 = 1610.
    copy_rows(m_under_torch.data(), width, bits + static_cast<std::size_t>(area.y) * pitch + static_cast<std::size_t>(area.x),
              pitch, width, area.height);
    // The torch added to the colours alone: put back, every alpha is as it was, and so are the
    // image's alpha flags (a later draw onto it need not scan every pixel for them).
    m_lighting->MarkColoursChanged();
}

void Lighting::lay_torch(math::Point2i mouse)
{
    // The old torch has to go before pixels are kept for the new one. Otherwise overlapping glow
    // would be saved as plain lighting and stay behind as a trail.
    lift_torch();
    const auto torch = light_spot_image();
    // Set even if no image is found or the mouse is outside, so that draw doesn't try again until
    // the mouse moves or the lighting is laid anew.
    m_torch_laid = true;
    m_torch_position = mouse;
    m_torch_area = {0, 0, 0, 0};
    if (!torch)
        return;
    const math::Point2i size = cel_size(*torch);
    const math::Point2i corner{mouse.x() - size.x() / 2, mouse.y() - size.y() / 2};
    // Only the part inside the image is kept and restored. A 40 by 40 torch with the mouse at (5,
    // 5) has its corner at (-15, -15) and its area at (0, 0, 25, 25).
    m_torch_area = Tulo::Intersect({corner.x(), corner.y(), size.x(), size.y()}, whole_image());
    const Tulo::Rect area = m_torch_area;
    if (area.width <= 0 || area.height <= 0)
        return;
    const auto width = static_cast<std::size_t>(area.width);
    m_under_torch.resize(width * static_cast<std::size_t>(area.height));
    if (m_lighting->HasWaitingSum() && !m_software) {
        // The lighting's sum still waits to be laid: the torch goes into a patch of it, the sum's
        // pixels there with the torch added, and the lighting is still not written whole.
        for (int row = 0; row < area.height; ++row) {
            std::uint32_t* under = m_under_torch.data() + static_cast<std::size_t>(row) * width;
            const std::uint32_t* sum = m_lighting->WaitingSumRow(area.x, area.y + row, area.width, under);
            // The row may come back as a pointer to pixels elsewhere or as the buffer passed in;
            // only the first needs copying.
            if (sum != under)
                std::copy_n(sum, width, under);
        }
        if (!m_torch_patch)
            m_torch_patch = std::make_shared<Tulo::DDImage>(m_host.display());
        m_torch_patch->AssignBits(m_under_torch.data(), area.width, area.height, false);
        // The patch has its own origin, so the corner is taken relative to the area. In the case
        // of a corner at (-15, -15) and an area at (0, 0) it stays negative, and add_clipped cuts
        // off the part outside.
        add_clipped(*m_torch_patch, *torch, {corner.x() - area.x, corner.y() - area.y}, Tulo::Color(255, 255, 255, 255),
                    {0, 0, area.width, area.height});
        m_lighting->PatchWaitingSum(m_torch_patch, area.x, area.y);
        return;
    }
    const std::uint32_t* bits = m_lighting->GetBits();
    const auto pitch = static_cast<std::size_t>(m_lighting->GetWidth());
    // Kept before the torch is added, in both modes, since lift_torch has nothing else to restore
    // from.
    copy_rows(bits + static_cast<std::size_t>(area.y) * pitch + static_cast<std::size_t>(area.x), pitch,
              m_under_torch.data(), width, width, area.height);
    if (m_software) {
        if (auto* light = memory(torch))
            apply_torch_to_alpha(*m_lighting, *light, corner);
        return;
    }
    add_clipped(*m_lighting, *torch, corner, Tulo::Color(255, 255, 255, 255), area);
}

void Lighting::draw(Tulo::Graphics* g)
{
    const ProfileScope scope("Lighting::draw");
    // Reset first, so that every early return below leaves drawn_image null.
    m_drawn = nullptr;
    if (darkening_disable.value() || !g_lighting_shown)
        return;
    // Walks from the end, so erasing an entry doesn't shift those still to be checked.
    for (auto i = m_darkenings.size(); i-- > 0;)
        if (m_darkenings[i].expired())
            m_darkenings.erase(m_darkenings.begin() + static_cast<std::ptrdiff_t>(i));
    if (!has_lighting())
        return;
    const bool no_acceleration = !m_host.is_acceleration_3d();
    // A changed darkening forces a whole rebuild only when it is mixed into the image with the
    // lights; apart, it is laid again below. A switch of acceleration always rebuilds, as the two
    // modes build different kinds of image.
    const bool rebuild = m_dirty || m_software != no_acceleration || (darkenings_changed() && !m_apart);
    // Stored before the rebuild, which picks its source picture and its layout by this mode.
    m_software = no_acceleration;
    if (rebuild) {
        calc_lighting_static();
    } else {
        // Apart, a darkening that changed is laid again alone over the rest, once the lights that
        // changed are in the rest.
        bool relay = darkenings_changed();
        if (relay) {
            // lay_darkenings doesn't lift the torch itself, so it is done here, even when no light
            // has changed.
            lift_torch();
            for (const auto& weak : m_darkenings)
                if (const auto darkening = weak.lock())
                    darkening->clear_changed(darkening_effect(darkening->intensity()));
        }
        // Each light laid again where it changed alone: two lamps flickering at the far sides of
        // the level relay two patches, not the frame between them.
        if (const auto areas = changed_lights_areas(); !areas.empty() && m_applied) {
            // The areas are all gathered before the first one is laid, because laying one stores
            // the new state of every light and would hide the changes of the rest. When the
            // darkenings follow anyway, only m_rest is patched here.
            for (const Tulo::Rect& area : areas)
                calc_lighting_area(area, !relay);
        } else if (!areas.empty()) {
            calc_lighting_static();
            // The rebuild has dealt with the darkenings too, so laying them again would be wasted.
            relay = false;
        }
        if (relay)
            lay_darkenings(whole_image());
    }
    if (!m_lighting)
        return;

    Tulo::DDImage* image = m_lighting.get();
    if (torch_enabled()) {
        const ProfileScope torch_scope("apply torch");
        const math::Point2i mouse = m_host.mouse_position();
        // A torch that stays put costs nothing. Any update above has lifted it, which clears
        // m_torch_laid and so brings it back here over the new lighting.
        if (!m_torch_laid || mouse != m_torch_position)
            lay_torch(mouse);
    } else {
        lift_torch();
    }

    const ProfileScope draw_scope("draw lighting");
    if (m_software) {
        g->DrawImage(image, 0, 0);
    } else {
        // The mode belongs to the shared Graphics, so it is put back for whatever is drawn after
        // the lighting.
        const Tulo::DrawMode saved = g->GetDrawMode();
        g->SetDrawMode(Tulo::DrawMode::multiply);
        g->DrawImage(image, 0, 0);
        g->SetDrawMode(saved);
    }
    m_drawn = image;
}

}  // namespace kovra::game::gui
