/*
 * Draws one level object with its shadow, light and debug marks, and advances its animations. The
 * object is held weakly, so updating and drawing do nothing once it is gone. An update advances
 * the drawer first, then picks and advances the light animation at the drawer's fire point, and
 * last derives the lighting factor from the light's time. Drawing uses the light player and
 * position which that update left behind. Image caches can be prepared beforehand under the
 * drawer's build lock, and ObjShape answers geometry questions from the same drawer.
 */
#include "gui/view/obj_renderer.h"

#include "base/config/config_value.h"
#include "base/log/log.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "corvel/a3d/animation.h"
#include "corvel/a3d/animation_render.h"
#include "corvel/controls/animation_spot.h"
#include "corvel/skins/animation_data.h"
#include "corvel/skins/skin.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/view/desktop_context.h"
#include "gui/view/level_positions.h"
#include "gui/view/obj_drawer_support.h"
#include "gui/view/obj_visuals_cache.h"
#include "gui/view/presentation_images.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/game_action_payloads.h"
#include "logic/game/game.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/objects/material_obj.h"
#include "logic/objects_data/light_source_presentation_data.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/objects_data/shadow_data.h"
#include "platform/random.h"

#include <cmath>
#include <utility>

namespace kovra::game::gui {

using math::Point2;

namespace {

// With the defaults a start gives three bursts of stars, at least 1.0 of play time apart.
const corvel::ConfigValueReadOnly<unsigned> tips_lights_num("game-tips_lights/@tips_lights_num", 3);
const corvel::ConfigValueReadOnly<float> tips_lights_dtime("game-tips_lights/@tips_lights_dtime", 1.0f);
const corvel::ConfigValueReadOnly<bool> draw_contours("debug/@draw_contours", false);
const corvel::ConfigValueReadOnly<bool> draw_titles_keys("debug/@draw_titles_keys", false);
const corvel::ConfigValueReadOnly<bool> draw_objs_map_bounds("debug/@draw_objs_map_bounds", false);

// Each char becomes one char16_t without any decoding, so only ASCII text comes out as itself.
std::u16string widen(const std::string& text) { return {text.begin(), text.end()}; }

// A non-null game implies a non-null desktop, which is why code that has checked the game uses
// m_desktop without a check of its own.
logic::Game* game_of(DesktopContext* desktop) { return desktop ? desktop->game() : nullptr; }

// Asked for every object in every frame: no pointer copied.
const logic::PresentationData* presentation_data_of(logic::Game* game, BasicStrDup<char> name)
{
    // The result is borrowed from the game's data manager: use it within the current call and do
    // not store it.
    const logic::ObjsDataManager* manager = game ? game->objs_data_manager().get() : nullptr;
    return manager ? manager->find_presentation_data(name) : nullptr;
}

// A uniform number of cycles in [min, max]; a pair the wrong way round is reported and turned.
unsigned random_cycles(int min, int max)
{
    // Turning the pair keeps max - min + 1 at 1 or more, so the remainder below never divides by
    // zero for the usual small counts.
    if (min > max) {
        report_expectation("min <= max");
        std::swap(min, max);
    }
    // Both ends can occur: for 2 and 4 the remainder by 3 is 0 to 2, which gives 2, 3 or 4.
    return static_cast<unsigned>(min + platform::rand() % (max - min + 1));
}

}  // namespace

BasicObjRenderer::BasicObjRenderer(DesktopContext* desktop, std::weak_ptr<logic::MaterialObj> obj)
    : BasicGameRenderer(desktop, 0), m_obj(std::move(obj))
{
    // Plane and level are taken at once, so they are right before the first update; an object
    // already gone leaves them as they were.
    if (const auto o = m_obj.lock()) {
        m_plane_index = o->position.plane();
        m_level = static_cast<std::int32_t>(o->position.level());
    }
}

void BasicObjRenderer::update(float)
{
    const auto o = m_obj.lock();
    if (!o)
        return;
    // Read again at each update, because the object's position may change plane or level during
    // play. A level above the object range is reported but kept, not clamped.
    m_plane_index = o->position.plane();
    m_level = static_cast<std::int32_t>(o->position.level());
    if (m_level > levels_drawing::obj_max)
        report_expectation("level() <= levels_drawing::obj_max");
}

LightSourceAnimator::LightSourceAnimator() = default;
LightSourceAnimator::~LightSourceAnimator() = default;

// Drops the player and its picture together, after which advance_light_animator builds a player
// for the current record. The cycle count m_cycles is left running, so switch targets must be set
// relative to it and not to zero.
void LightSourceAnimator::release()
{
    m_animation_spot.reset();
    m_animation_a3d_drawer.reset();
    m_image.reset();
}

// Gives the time at which the lighting curve is read. The spot's own time is used as it is, while
// a3d time is folded into one cycle: time 5.5 with duration 2.0 gives 1.5. Without a player the
// answer is 0.
float LightSourceAnimator::current_time() const
{
    if (m_animation_spot)
        return m_animation_spot->time();
    if (m_animation_a3d_drawer) {
        const auto& animation = m_animation_a3d_drawer->animation();
        // Written as a negated comparison so that a NaN duration is caught along with zero and
        // negative ones; fmod by zero would pass NaN on to the lighting factor.
        if (!animation || !(animation->duration() > 0)) {
            report_expectation("m_animation_a3d_drawer->animation() && m_animation_a3d_drawer->animation()->play_time() > 0");
            return 0.0f;
        }
        return std::fmod(m_animation_a3d_drawer->time(), animation->duration());
    }
    return 0.0f;
}

// The spot draws at the subpixel position it was given and the a3d player at m_position. Both are
// set in advance_light_animator, so that must have run first for the light to sit on the object.
void LightSourceAnimator::draw(Tulo::Graphics& g)
{
    if (m_animation_spot)
        m_animation_spot->draw(&g);
    else if (m_animation_a3d_drawer)
        m_animation_a3d_drawer->render(&g, m_position.x(), m_position.y());
}

ObjRenderer::ObjRenderer(DesktopContext* desktop, std::weak_ptr<logic::MaterialObj> obj)
    : BasicObjRenderer(desktop, std::move(obj)), m_drawer(desktop)
{
    if (const auto o = m_obj.lock())
        m_drawer.set_obj_name(o->name.str());
}

ObjRenderer::~ObjRenderer() = default;

// Looks up the data by the object's current presentation name, so the answer changes with the
// presentation. The result is non-null only when a light source is present, which lets draw read
// light_source without checking it.
const logic::PresentationData* ObjRenderer::light_data(logic::MaterialObj& obj)
{
    const auto data = presentation_data_of(game_of(m_desktop), obj.presentation_curr_name());
    if (!data || !data->light_source) {
        report_expectation("presentation_data && presentation_data->light_source");
        return nullptr;
    }
    return data;
}

// The order of steps matters. The drawer advances before the light is placed, since the light is
// anchored to the drawer's geometry; the light animation is selected before it is advanced; and
// the lighting factor comes after both, so it matches the light's new time.
void ObjRenderer::update(float dt)
{
    const ProfileScope scope("ObjRenderer::update");
    BasicObjRenderer::update(dt);
    const auto obj = m_obj.lock();
    if (!obj)
        return;
    logic::Game* game = game_of(m_desktop);
    const BasicStrDup<char> name = obj->presentation_curr_name();
    const logic::PresentationData* data = presentation_data_of(game, name);
    if (!data && !m_data_reported && obj->game() && !name.empty()) {
        // Without data there is no light and no shadow to work on; said once per renderer. An
        // object gone from the level (a taken item whose effect still plays) has none to find, nor
        // one that shows nothing (an animated object while its animation plays).
        m_data_reported = true;
        report_expectation("presentation_data");
    }
    // Two records describe a light: the presentation's own one has the fire point and an id, and
    // the id leads to the shared record with the animations.
    const logic::LightSourcePresentationData* light = nullptr;
    if (data && data->light_source && game && game->objs_data_manager())
        light = game->objs_data_manager()->find_light_source_presentation_data(data->light_source->presentation_id);

    m_drawer.update(dt);

    const obj_drawer::Presentation* current = m_drawer.presentation_last();
    // Tells the game that the current animation is not playing. The condition is tested at each
    // update, so the action is posted again for as long as the stopped animation stays current. It
    // carries the weak pointer, so a pending action does not keep the object alive.
    if (current && current->has_animation() && !current->animation_drawer.is_playing() && game)
        game->post_action(logic::GameAction::with<logic::GameActionId::obj_pointer>(
            std::make_shared<logic::GameActionData_Value<std::weak_ptr<logic::MaterialObj>>>(m_obj)));

    select_light_animation(*obj, light);
    advance_light_animator(*obj, data, light, dt);

    // An unlit object counts as 0 and a lit one without curve keys as 1; otherwise the curve is
    // read at the light player's current time.
    if (!obj->lit)
        m_lighting_factor = 0.0f;
    else if (m_lighting_curve.empty())
        m_lighting_factor = 1.0f;
    else
        m_lighting_factor = curve_value(m_lighting_curve, m_light_source_animator.current_time());

    update_tips_lights();
}

// Keeps m_light_animation_index in step with the light: -1 means none chosen, so an object lit
// again starts from animation 0. A running animation gives way to the next one when the cycle
// count reaches the switch target.
void ObjRenderer::select_light_animation(const logic::MaterialObj& obj, const logic::LightSourcePresentationData* light)
{
    if (!obj.lit || !light) {
        m_light_animation_index = -1;
        return;
    }
    if (m_light_animation_index < 0) {
        make_light_animation_current(0, light);
        set_light_switch_cycle(light);
    }
    // The index goes round: with three animations, 2 is followed by 3, which wraps to 0. With a
    // single animation the wrap returns the same index, and the running player is kept.
    if (m_light_switch_cycle <= m_light_source_animator.cycles()) {
        const int count = static_cast<int>(light->light_source_animations.size());
        make_light_animation_current(obj_drawer::wrap_index(m_light_animation_index + 1, 0, count), light);
        set_light_switch_cycle(light);
    }
}

// Does nothing for the index already current. Otherwise the curve is rebuilt from the keys, where
// the last of several keys with equal time wins, and the old player is released because it still
// shows the previous record. An index without a record leaves the curve empty, which update takes
// as factor 1.
void ObjRenderer::make_light_animation_current(int index, const logic::LightSourcePresentationData* light)
{
    if (index == m_light_animation_index)
        return;
    m_light_animation_index = index;
    m_lighting_curve.clear();
    if (static_cast<std::size_t>(index) < light->light_source_animations.size())
        for (const logic::AnimationKey& key :
             light->light_source_animations[static_cast<std::size_t>(index)].lighting_animation.keys)
            m_lighting_curve[key.time] = key.value;
    m_light_source_animator.release();
}

// The target is an absolute cycle count: with 5 cycles done and 3 drawn it is 8. The limits are
// used only when there is one entry per animation, since both lists share the index. Otherwise the
// target is 0, which any count has already reached.
void ObjRenderer::set_light_switch_cycle(const logic::LightSourcePresentationData* light)
{
    const auto& changes = light->animations_changing;
    const auto index = static_cast<std::size_t>(m_light_animation_index);
    if (index < changes.size() && changes.size() == light->light_source_animations.size())
        m_light_switch_cycle = m_light_source_animator.cycles() + random_cycles(changes[index].times_min, changes[index].times_max);
    else
        m_light_switch_cycle = 0;
}

void ObjRenderer::advance_light_animator(logic::MaterialObj& obj, const logic::PresentationData* data,
                                         const logic::LightSourcePresentationData* light, float dt)
{
    LightSourceAnimator& animator = m_light_source_animator;
    // Stays null without a light or with an index outside the list; the code below tests this
    // pointer instead of the index.
    const logic::LightSourcePresentationData::LightingAnimation* record = nullptr;
    if (light && m_light_animation_index >= 0 &&
        static_cast<std::size_t>(m_light_animation_index) < light->light_source_animations.size())
        record = &light->light_source_animations[static_cast<std::size_t>(m_light_animation_index)];
    if (!obj.lit) {
        animator.release();
        return;
    }
    // A player is built only when there is none, so a file that failed to load is asked for again
    // at the next update. The remembered file name limits the report to once until another file
    // fails.
    if (!animator.has_player()) {
        if (!record) {
            report_expectation("light_source_animation");
        } else if (m_desktop) {
            // The picture is named from the game's folder, an a3d animation below the objects'
            // pictures. A picture is never read as an a3d file: the a3d is asked for only when no
            // picture loads.
            ObjVisualsCache& cache = m_desktop->obj_visuals_cache();
            auto image = cache.image(record->file_name);
            auto a3d = image ? nullptr : cache.a3d_animation(objects_images_folder() + "/" + record->file_name);
            if (a3d) {
                animator.m_animation_a3d_drawer = std::make_shared<corvel::a3d::AnimationRender>();
                animator.m_animation_a3d_drawer->set_animation(std::move(a3d));
            } else if (image) {
                // The picture is shared with the cache: the rows go into this spot's own frames.
                auto spot = std::make_shared<corvel::AnimationSpot>();
                spot->set_animation(image.get(),
                                    std::make_shared<corvel::AnimationRegularData>(*image, record->num_rows));
                spot->set_play_time(record->play_time);
                if (record->additive)
                    spot->enable_additive();
                spot->set_draw_factor_b(obj.position.drawing_params(0).scale);
                spot->set_loop(true);
                spot->play();
                animator.m_animation_spot = std::move(spot);
                // The spot was handed only the raw picture pointer. The shared pointer kept beside
                // it holds the picture alive for as long as the spot is in use, and release drops
                // both.
                animator.m_image = std::move(image);
            } else if (m_light_file_reported != record->file_name) {
                m_light_file_reported = record->file_name;
                report_expectation(("Не загрузилась ни картинка ни a3d по пути: " + record->file_name).c_str());
            }
        }
    }
    // Without a record there is no junction point, and without a light source no fire point, so
    // the player is neither moved nor advanced.
    if (!record || !data || !data->light_source)
        return;
    // The fire point is a pixel of the object's frame; converting it through the drawer makes the
    // light follow the object on the screen.
    const Point2<float> fire = m_drawer.texture_point_to_screen(data->light_source->fire_point);
    const Point2<float> junction = record->junction_point;
    if (auto& spot = animator.m_animation_spot) {
        const float scale = obj.position.drawing_params(0).scale;
        const auto frame = spot->animation_data() ? spot->animation_data()->frame_size() : math::Dimensions2i();
        // The extra shift is half of the size lost by scaling. With a frame 100 wide, scale and
        // factor 0.5, junction 40 and fire at 300, k is 0.25 and x is 300 - 20 - 25 = 255. At
        // factor 1 the shift is zero.
        const float k = (1.0f - spot->draw_factor_b()) * 0.5f;
        spot->set_subpixel_position({fire.x() - junction.x() * scale - static_cast<float>(frame.width()) * k,
                                     fire.y() - junction.y() * scale - static_cast<float>(frame.height()) * k});
        const float t0 = spot->time();
        spot->advance(dt);
        // The spot loops, so a time that went down, for example from 1.9 to 0.1, marks a finished
        // cycle. At most one is counted per update, however long dt is.
        if (spot->time() < t0)
            ++animator.m_cycles;
    } else if (auto& player = animator.m_animation_a3d_drawer) {
        const float t0 = player->time();
        const float cycle = player->animation() ? player->animation()->duration() : 0.0f;
        if (!(cycle > 0))
            report_expectation("cycle_time > 0");
        animator.m_position = {fire.x() - junction.x(), fire.y() - junction.y()};
        player->advance(dt);
        const float t1 = player->time();
        // The a3d time may run on past the duration, so whole cycles are compared: with duration
        // 2.0, going from 3.9 to 4.1 changes the quotient from 1 to 2. The test of cycle first
        // keeps a zero duration out of the division. A time that went down counts as well.
        const bool new_cycle =
            cycle > 0 && static_cast<long long>(t1 / cycle) != static_cast<long long>(t0 / cycle);
        if (t1 < t0 || new_cycle)
            ++animator.m_cycles;
    }
}

// Shows at most one burst per update and only once its time has come. The zero test comes first,
// so the counter is not taken below zero.
void ObjRenderer::update_tips_lights()
{
    logic::Game* game = game_of(m_desktop);
    if (m_tips_lights_left == 0 || !game || !(m_next_tips_light_time <= game->play_time()))
        return;
    const auto picture = obj_drawer::obj_presentation(m_drawer);
    if (!picture)
        return;  // tried again at the next update
    --m_tips_lights_left;
    // Counted from the present play time and not from the planned one, so a late burst delays
    // those after it and none are bunched together.
    m_next_tips_light_time = game->play_time() + tips_lights_dtime.value();
    if (const auto obj = m_obj.lock())
        m_desktop->add_tip_stars(picture, obj->position.drawing_params(0), *this);
}

// Starts the series of bursts, or restarts it: a call during a running series sets the full count
// again and does not add to it. For an object whose position flag is 0 the call is passed to its
// owner's renderer, which may pass it on in the same way, and it ends without effect when there is
// no such owner.
void ObjRenderer::start_tips_lights()
{
    const auto obj = m_obj.lock();
    logic::Game* game = game_of(m_desktop);
    if (!obj || !game)
        return;
    if (obj->position.flag() != 0) {
        m_tips_lights_left = tips_lights_num.value();
        m_next_tips_light_time = game->play_time();
        return;
    }
    // An object kept inside a dynamic object shows the sparkles on its container.
    if (const auto owner = obj->owner().lock())
        if (auto* container = dynamic_cast<ObjRenderer*>(m_desktop->renderer_obj(*owner).get()))
            container->start_tips_lights();
}

// Draws the object between its two possible light layers, then the debug marks on top. An object
// with position flag 0 or an empty presentation name shows nothing, its light included.
void ObjRenderer::draw(Tulo::Graphics* g)
{
    const ProfileScope scope("ObjRenderer::draw");
    const auto obj = m_obj.lock();
    logic::Game* game = game_of(m_desktop);
    if (!obj || !game || !g)
        return;
    const BasicStrDup<char> name = obj->presentation_curr_name();
    if (obj->position.flag() == 0 || name.empty())
        return;
    const Point2<float> position = absolute_position(*game, obj->position);
    // In the pairs search the selected object gets its outline. Since obj is not null here, a
    // selection that has expired cannot compare equal to it.
    const bool contour = draw_contours.value() ||
                         (game->play_mode() == logic::PlayMode::search_pairs &&
                          game->play_mode_clicks().selected().lock() == obj);

    // "above_obj" lights go under the object and "below_obj" ones over it, as the data expect.
    const logic::PresentationData* lit = obj->lit ? light_data(*obj) : nullptr;
    if (lit && lit->light_source->draw_order == logic::above_obj)
        m_light_source_animator.draw(*g);
    {
        const ProfileScope step("m_drawer.draw()");
        m_drawer.draw(*g, name, position, obj->position.drawing_params(0),
                      obj->presentation_curr_stats().compound_parts_stats, contour);
    }
    if (lit && lit->light_source->draw_order == logic::below_obj)
        m_light_source_animator.draw(*g);

    if (draw_titles_keys.value()) {
        if (const auto data = presentation_data_of(game, name)) {
            corvel::Skin* skin = corvel::Skin::instance();
            if (Tulo::Font* font = skin ? skin->try_font("DebugFont") : nullptr) {
                g->SetColor(Tulo::Color(255, 255, 255));
                g->SetFont(font);
                g->DrawString(widen(data->title_key.str()), static_cast<int>(position.x()), static_cast<int>(position.y()));
            }
        }
    }
    if (draw_objs_map_bounds.value()) {
        const math::Rect2<float> box = obj->plane_box();
        const Point2<float> corner =
            absolute_position(*game, obj->position.window(), obj->position.plane(), {box.left(), box.top()});
        g->SetColor(Tulo::Color(0, 0, 255));
        g->DrawRect(static_cast<int>(corner.x()), static_cast<int>(corner.y()), static_cast<int>(box.width()),
                    static_cast<int>(box.height()));
    }
}

// Draws the shadow in a call separate from draw, so that it can go below other things. An object
// without shadow data is a normal case and is passed over silently.
void ObjRenderer::draw_under(Tulo::Graphics* g)
{
    const auto obj = m_obj.lock();
    logic::Game* game = game_of(m_desktop);
    if (!obj || !game || !g || obj->position.flag() == 0 || obj->presentation_curr_name().empty())
        return;
    const logic::ObjsDataManager* manager = game->objs_data_manager().get();
    const logic::ShadowData* shadow = manager ? manager->find_shadow_data(obj->shadow_name) : nullptr;
    if (!shadow)
        return;
    const Point2<float> at = absolute_position(*game, obj->position);
    // The shadow is placed by its top-left corner: x of 200 with junction 30 and shift 5 gives
    // 175. It takes the drawing parameters of index 1, while the object and its light use index 0.
    m_drawer.draw_shadow(*g, obj->shadow_name,
                         {at.x() - shadow->junction_point.x() + obj->shadow_shift.x(),
                          at.y() - shadow->junction_point.y() + obj->shadow_shift.y()},
                         obj->position.drawing_params(1));
}

// Prepares the presentations before they are first drawn. The two messages at the top only log;
// the check of obj and manager below is what ends the call.
void ObjRenderer::create_images_cache()
{
    if (is_finished())
        error_log << "ObjRenderer::create_images_cache(): expired()" << std::endl;
    if (m_obj.expired())
        error_log << "ObjRenderer::create_images_cache(): m_obj.expired()" << std::endl;
    const auto obj = m_obj.lock();
    logic::Game* game = game_of(m_desktop);
    const auto& manager = game ? game->objs_data_manager() : nullptr;
    if (!obj || !manager)
        return;
    // Held until the function returns, so it covers each build and each addition to the drawer's
    // map. A std::mutex cannot be locked twice by one thread, so nothing called below may ask for
    // this lock again.
    const auto lock = m_drawer.lock_for_build();
    const obj_drawer::ObjDrawer::CompoundStats no_stats;
    auto build = [&](BasicStrDup<char> name, const logic::PositionDrawingParams& params) {
        const auto data = manager->presentation_data(name);
        // Missing data and a failed build both end as an empty cache: nothing is added, and the
        // loop goes on with the next name.
        auto cache = data ? m_drawer.create_own_presentation(data, params, no_stats) : nullptr;
        if (KOVRA_EXPECT(cache))
            m_drawer.add_presentation(cache);
    };
    // A dynamic object is prepared from its states, each naming its own presentation and position,
    // so the general lists below are not used for it.
    if (const auto* dynamic = dynamic_cast<const logic::DynamicObj*>(obj.get())) {
        for (const logic::DynObjState& state : dynamic->states())
            build(state.obj_name, state.position.drawing_params(0));
        return;
    }
    const auto obj_data = obj->obj_data();
    if (!obj_data)
        return;
    // The drawer keeps one entry per name, so with several positions in use the parameters of the
    // last one stay prepared. Drawing refreshes the entry when it needs others.
    const auto positions = obj->positions();
    for (const BasicStrDup<char> name : obj_data->presentations_names())
        for (const logic::Position& position : positions)
            if (position.flag() != 0)
                build(name, position.drawing_params(0));
}

// The shape gets a plain pointer to this renderer's drawer along with m_alive. Its methods fetch
// the drawer through drawer() and accept null, so they give empty answers when there is none.
std::shared_ptr<logic::Shape> ObjRenderer::shape() { return std::make_shared<ObjShape>(&m_drawer, m_alive); }

// Tells whether the geometry answers can be relied on, which depends on the kind of presentation.
// Picture kinds need an image cache, its shift and a known object position; an a3d one needs only
// its animation; a compound one also needs consistent parts. Other kinds are not ready.
bool ObjShape::is_ready() const
{
    obj_drawer::ObjDrawer* d = drawer();
    const obj_drawer::Presentation* p = d ? d->presentation_last() : nullptr;
    if (!p || !p->presentation_data)
        return false;
    const bool ready = d->obj_position_inited() && p->image_cache_shift_inited;
    switch (p->presentation_data->out_type) {
    case logic::out_usual:
    case logic::out_cyclic:
    case logic::out_rain:
        return p->image_cache && ready;
    case logic::out_animation_3d:
        return p->animation_3d != nullptr;
    case logic::out_compound:
        return p->image_cache && ready && p->parts_consistent();
    default:
        return false;
    }
}

math::Rect2<float> ObjShape::bounding_box() const
{
    obj_drawer::ObjDrawer* d = drawer();
    return d ? d->bounding_rect() : math::Rect2<float>();
}

math::Rect2<float> ObjShape::visible_box() const
{
    obj_drawer::ObjDrawer* d = drawer();
    return d ? d->visible_box() : math::Rect2<float>();
}

// Tests visible pixels and not the bounding box, so a point on a transparent part of the picture
// misses.
bool ObjShape::contains(math::Point2f point) const
{
    obj_drawer::ObjDrawer* d = drawer();
    return d && d->pixel_hit(point);
}

math::Point2f ObjShape::image_to_level(math::Point2f image_point) const
{
    obj_drawer::ObjDrawer* d = drawer();
    return d ? d->texture_point_to_screen(image_point) : math::Point2f();
}

// Only the current presentation is forgotten; the prepared caches stay with the drawer. Until
// another becomes current, is_ready answers false.
void ObjShape::release()
{
    if (obj_drawer::ObjDrawer* d = drawer())
        d->reset_presentation_last();
}

}  // namespace kovra::game::gui
