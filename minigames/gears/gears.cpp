/*
 * Runs the board: it builds axes and gears from the settings, passes mouse presses on to the
 * gears, and decides where a gear may attach and which gears mesh. The axes form a graph whose
 * links are worked out from their distances and the tooth counts of the gears on them; completion,
 * driving and the ban on rings are searches over that graph. The list of gears owns them, while an
 * axis refers to its gear weakly. Nothing is updated or drawn until create has succeeded, and
 * clear takes that back.
 */
#include "minigames/gears/gears.h"

#include "minigames/common/minigame_config.h"

#include "corvel/skins/skin.h"

#include "framework/image/font.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"

#include "base/log/log.h"
#include "base/debug/profiler.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <locale>
#include <map>
#include <sstream>

namespace kovra::gears {

struct Gears::Impl {
    // The cover's slide from 0 to 1: speeds up, keeps under its top speed, brakes onto 1.
    struct CoverSlide {
        float value = 0.0f;
        float speed = 0.0f;
        SlideParams params;
        // True until start is called, so without a slide no cover is drawn.
        bool finished = true;

        void start(const SlideParams& p)
        {
            value = 0.0f;
            speed = 0.0f;
            params = p;
            finished = false;
        }

        void update(float dt)
        {
            // A zero dt would be a division by zero below.
            if (finished || dt == 0.0f)
                return;
            bool brake = false;
            if (params.back_accel_abs != 0.0f && speed > 0.0f) {
                // The braking way is summed in whole frames, as the loop will really travel it. A
                // speed of 1 with a braking of 2 and a dt of 0.1 needs 5 frames and covers 0.5 -
                // 0.3 = 0.2, so the braking starts at 0.8.
                const float steps = speed / params.back_accel_abs / dt;
                const float distance = std::fabs(speed * dt * steps -
                                                 params.back_accel_abs * dt * dt * ((steps + 1.0f) * steps) / 2.0f);
                brake = 1.0f - value <= distance;
            }
            if (brake) {
                // The speed stops at zero rather than turning back. At zero the test above no
                // longer brakes, so a slide that came to rest short of 1 picks up speed again.
                speed = std::max(0.0f, speed - params.back_accel_abs * dt);
            } else {
                speed = std::min(speed + params.accel_abs * dt, params.speed_max_abs);
            }
            value += speed * dt;
            if (value >= 1.0f) {
                value = 1.0f;
                finished = true;
            }
        }
    };

    Impl(Gears& facade, minigames::GameMedia game_media) : owner(facade), media(std::move(game_media)) {}

    Gears& owner;
    minigames::GameMedia media;
    int mode = 0;
    bool outlines = false;
    bool ready = false;
    std::shared_ptr<GearsSettings> settings;
    std::vector<GearShape> shapes;
    std::vector<std::shared_ptr<Gear>> gears;
    std::vector<Axis> axes;
    std::shared_ptr<Tulo::Image> axis_image;
    std::shared_ptr<Tulo::Image> axis_busy_image;
    unsigned start_point = 0;
    unsigned finish_point = 0;
    float start_speed = 0.0f;
    // Values above zero are taken as a sound that can be stopped.
    int rotation_sound = -1;
    std::shared_ptr<Tulo::Image> border;
    std::shared_ptr<Tulo::Image> cover_image;
    CoverSlide cover;

    // Gives null for an index out of range as well as for an empty axis, so callers may pass the
    // -1 of a failed search.
    [[nodiscard]] std::shared_ptr<Gear> gear_on(int axis) const
    {
        return axis >= 0 && axis < static_cast<int>(axes.size()) ? axes[axis].gear.lock() : nullptr;
    }

    // The order of this list is also the drawing order within a group, and gear_under_mouse walks
    // it backwards to find the topmost gear.
    std::shared_ptr<Gear> make_gear(unsigned type)
    {
        auto gear = std::make_shared<Gear>(owner, type);
        gears.push_back(gear);
        return gear;
    }

    void put_end(unsigned point, unsigned type)
    {
        auto gear = make_gear(type);
        gear->place_attached(axes[point].position);
        axes[point].gear = gear;
    }

    // Stacks the loose gears in one column in the middle of the field, largest first. In a field
    // 400 high with radii from 20 to 60, five gears stand 80 apart, their centres from 60 to 380
    // below the top, so the first and the last just touch the field's edges.
    void lay_out_loose_gears()
    {
        // A multimap, because different types may share a radius and none may be lost.
        std::multimap<float, unsigned> by_radius;
        unsigned total = 0;
        for (unsigned type = 0; type < settings->gear_counts.size(); ++type) {
            if (settings->gear_counts[type] > 0) {
                by_radius.emplace(shapes[type].R, type);
                total += settings->gear_counts[type];
            }
        }
        if (by_radius.empty())
            return;
        const float r_min = by_radius.begin()->first;
        const float r_max = by_radius.rbegin()->first;
        const math::Point2<int> lo = settings->game_field_min;
        const math::Point2<int> hi = settings->game_field_max;
        float x = static_cast<float>(lo.x() + hi.x()) * 0.5f;
        float y = static_cast<float>(lo.y()) + r_max;
        const float height = static_cast<float>(hi.y() - lo.y());
        // A single gear counts as two here, which avoids a division by zero.
        const float step = (height - r_max - r_min) / static_cast<float>(std::max(total, 2u) - 1);
        for (auto it = by_radius.rbegin(); it != by_radius.rend(); ++it) {
            for (unsigned i = 0; i < settings->gear_counts[it->second]; ++i) {
                make_gear(it->second)->place_free({x, y});
                y += step;
            }
        }
    }

    // Both pictures are required, since draw_axes uses them without a check; create gives up when
    // one is missing.
    bool load_axis_images()
    {
        const std::string dir = settings->gears_images_dir;
        axis_image = media.image(dir + "/axis", false);
        axis_busy_image = media.image(dir + "/axis_busy", false);
        for (const auto& [image, name] : {std::pair{axis_image, "/axis"}, std::pair{axis_busy_image, "/axis_busy"}}) {
            if (!image) {
                error_log << "Gears \"" << settings->prefix << "\": Could not load image: " << dir << name << std::endl;
                return false;
            }
        }
        return true;
    }

    // Drops the axes without a gear, except the start and finish. The last axis fills the hole, so
    // indices change and the two end points must follow: with five axes, a free one at 1 and the
    // finish at 4, the finish becomes 1.
    void remove_free_axes()
    {
        for (std::size_t i = 0; i < axes.size();) {
            // The index stays where it is after a removal, because the axis moved into the hole
            // has not been looked at yet.
            if (axes[i].gear.lock() || i == start_point || i == finish_point) {
                ++i;
                continue;
            }
            const std::size_t last = axes.size() - 1;
            axes[i] = axes[last];
            axes.pop_back();
            if (start_point == last)
                start_point = static_cast<unsigned>(i);
            if (finish_point == last)
                finish_point = static_cast<unsigned>(i);
        }
    }

    void draw_axes(Tulo::Graphics* g)
    {
        // An axis also looks busy while a gear is close enough to attach there, which shows the
        // player where it would go when let go.
        std::vector<bool> marked(axes.size(), false);
        for (const auto& gear : gears) {
            const int axis = owner.find_attach_axis(*gear);
            if (axis >= 0)
                marked[axis] = true;
        }
        for (std::size_t i = 0; i < axes.size(); ++i) {
            Tulo::Image* image = axes[i].gear.lock() || marked[i] ? axis_busy_image.get() : axis_image.get();
            g->DrawImageFloat(image, axes[i].position.x() - static_cast<float>(image->GetWidth()) / 2.0f,
                              axes[i].position.y() - static_cast<float>(image->GetHeight()) / 2.0f);
        }
    }
};

Gears::Gears(minigames::GameMedia media) : m(std::make_unique<Impl>(*this, std::move(media))) {}

Gears::~Gears()
{
    // The sound belongs to the media, so it has to be stopped here by its number.
    if (m->rotation_sound > 0)
        m->media.stop(m->rotation_sound);
}

void Gears::create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings)
{
    // Clearing first means that a failure further down leaves the game not ready instead of half
    // old and half new.
    clear();
    auto own = std::dynamic_pointer_cast<GearsSettings>(settings);
    if (!own) {
        error_log << "Gears: the settings are not gears settings" << std::endl;
        return;
    }
    if (const std::string problem = own->problem(); !problem.empty()) {
        error_log << "Gears: " << problem << std::endl;
        return;
    }
    // From here the order matters: a gear's constructor reads the settings and the shapes, and
    // put_end needs the axes.
    m->settings = std::move(own);
    const GearsSettings& s = *m->settings;
    m->shapes.clear();
    for (const GearType& type : s.gear_types)
        m->shapes.push_back(gear_shape(s.tooth, type.n));
    m->axes.clear();
    for (const math::Point2<float> point : s.points)
        m->axes.push_back({point, {}});
    m->start_point = s.start.point;
    m->finish_point = s.finish.point;
    m->start_speed = s.start.speed;
    m->put_end(s.start.point, s.start.gear);
    m->put_end(s.finish.point, s.finish.gear);
    m->lay_out_loose_gears();
    if (!m->load_axis_images()) {
        clear();
        return;
    }
    // The earlier sound is stopped before its number is overwritten, or nothing could stop it any
    // more.
    if (m->rotation_sound > 0)
        m->media.stop(m->rotation_sound);
    m->rotation_sound = m->media.sound("data//sound//game//gears//gears_rotation", true);
    m->border = m->media.image(s.game_field_border, true);
    m->cover_image = m->media.image(s.gears_images_dir + "/cover", true);
    // A mismatch is logged without giving up: draw skips a cover that has no picture.
    if (static_cast<bool>(m->cover_image) != s.has_cover)
        error_log << "EXPECT: " << "!((m_image.get() != NULL) ^ settings().cover_params.inited)" << std::endl;
    if (s.has_cover)
        m->cover.start(s.cover_move);
    m->ready = true;
}

void Gears::clear()
{
    // Dropping the gears also empties the axes, whose weak references expire. With the settings
    // gone, methods that read them must not be called until create has succeeded again.
    m->gears.clear();
    m->settings.reset();
    m->ready = false;
}

bool Gears::ready() const
{
    return m->ready;
}

bool Gears::is_complete()
{
    // Gears still sliding onto their axes count too, so the chain is complete as soon as the last
    // gear is let go, before it arrives.
    return m->ready && reachable(static_cast<int>(m->start_point), static_cast<int>(m->finish_point), false);
}

void Gears::set_mode(int mode)
{
    m->mode = mode;
}

int Gears::mode() const
{
    return m->mode;
}

void Gears::toggle_outlines()
{
    m->outlines = !m->outlines;
}

bool Gears::outlines() const
{
    return m->outlines;
}

bool Gears::dump_points(const std::string& path) const
{
    if (!m->settings)
        return false;
    std::ostringstream out;
    // The classic locale keeps the decimal point a dot, whatever the global locale is.
    out.imbue(std::locale::classic());
    out << "<points\n";
    for (std::size_t i = 0; i < m->axes.size(); ++i)
        out << "  point" << i << " = \"" << m->axes[i].position.x() << "; " << m->axes[i].position.y() << "\"\n";
    out << "/>\n\n<ends>\n";
    const GearsSettings& s = *m->settings;
    // The point indices come from the running game, because removing axes in edit mode can shift
    // them; the gear and the speed do not change and come from the settings.
    out << "  <start point=\"" << m->start_point << "\" gear=\"" << s.start.gear << "\" speed = \"" << s.start.speed
        << "\"/>\n";
    out << "  <finish point=\"" << m->finish_point << "\" gear=\"" << s.finish.gear << "\"/>\n";
    out << "</ends>\n";
    // A half-written file would lose the designer's points: write beside it, then replace.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << out.str();
        if (!file.flush()) {
            error_log << "Cannot write \"" << path << "\"" << std::endl;
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code error;
    // The inner block has closed the file by now, as an open file cannot be renamed on some
    // systems. The temporary file lies in the same folder, so the rename does not have to cross
    // file systems.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        error_log << "Cannot write \"" << path << "\": " << error.message() << std::endl;
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

const GearsSettings& Gears::settings() const
{
    return *m->settings;
}

math::Point2<float> Gears::mouse() const
{
    const math::Point2i p = m->settings->mouse();
    return {static_cast<float>(p.x()), static_cast<float>(p.y())};
}

std::shared_ptr<Gear> Gears::gear_under_mouse() const
{
    const math::Point2<float> p = mouse();
    // Free gears are drawn above the others, so they are tried first, and within each group the
    // one drawn last wins. A press on overlapping gears thus takes the one the player sees.
    for (const bool free_ones : {true, false}) {
        for (auto it = m->gears.rbegin(); it != m->gears.rend(); ++it) {
            if (((*it)->state() == gear_free) == free_ones && (*it)->contains(p))
                return *it;
        }
    }
    return nullptr;
}

int Gears::axis_of(const Gear& gear) const
{
    // A free or lifting gear sits on no axis. This is why detach has to ask before it calls lift.
    if (gear.state() != gear_attaching && gear.state() != gear_attached)
        return -1;
    for (std::size_t i = 0; i < m->axes.size(); ++i) {
        if (m->axes[i].gear.lock().get() == &gear)
            return static_cast<int>(i);
    }
    return -1;
}

// Works with the places of the axes, not of the gears, so a gear still on its way counts as if it
// had arrived unless attached_only is set.
bool Gears::axes_mesh(int i, int j, bool attached_only) const
{
    if (i == j)
        return false;
    const auto a = m->gear_on(i);
    const auto b = m->gear_on(j);
    if (!a || !b)
        return false;
    if (attached_only && (a->state() != gear_attached || b->state() != gear_attached))
        return false;
    const float d2 = squared_distance(m->axes[i].position, m->axes[j].position);
    return meshes_at(m->settings->tooth, a->shape().n, b->shape().n, d2);
}

std::vector<int> Gears::meshing_axes(int i, bool attached_only) const
{
    std::vector<int> found;
    for (int j = 0; j < static_cast<int>(m->axes.size()); ++j) {
        if (axes_mesh(i, j, attached_only))
            found.push_back(j);
    }
    return found;
}

// A breadth-first search along meshing gears. An axis is marked when it is queued, so it enters
// the queue once and the search ends even if the gears form a ring. An axis in range reaches
// itself, with or without a gear.
bool Gears::reachable(int from, int to, bool attached_only) const
{
    const int count = static_cast<int>(m->axes.size());
    if (from < 0 || from >= count || to < 0 || to >= count)
        return false;
    std::vector<bool> visited(m->axes.size(), false);
    std::deque<int> queue{from};
    visited[from] = true;
    while (!queue.empty()) {
        const int axis = queue.front();
        queue.pop_front();
        if (axis == to)
            return true;
        for (const int next : meshing_axes(axis, attached_only)) {
            if (!visited[next]) {
                visited[next] = true;
                queue.push_back(next);
            }
        }
    }
    return false;
}

std::vector<std::shared_ptr<Gear>> Gears::neighbours(const Gear& gear, bool attached_only) const
{
    std::vector<std::shared_ptr<Gear>> found;
    const int axis = axis_of(gear);
    if (axis < 0)
        return found;
    // axes_mesh has checked that both axes hold a gear, so no null gets into the list.
    for (const int j : meshing_axes(axis, attached_only))
        found.push_back(m->gear_on(j));
    return found;
}

// Returns the first axis by index that is free, within reach and allowed, which need not be the
// nearest, or -1. The axes are few enough to test them one by one, as the ring check compares
// pairs and searches the graph for each.
int Gears::find_attach_axis(const Gear& gear) const
{
    const GearsSettings& s = *m->settings;
    const float reach2 = s.attach_distance * s.attach_distance;
    const float own_r2 = gear.shape().R * gear.shape().R;
    const int count = static_cast<int>(m->axes.size());
    for (int i = 0; i < count; ++i) {
        const math::Point2<float> at = m->axes[i].position;
        if (m->gear_on(i))
            continue;
        // Either the gear or its shadow may be within reach, so the player can aim with whichever
        // of them seems to touch the axis.
        if (squared_distance(gear.position(), at) > reach2 && squared_distance(gear.shadow_position(), at) > reach2)
            continue;
        bool rejected = false;
        for (int j = 0; j < count && !rejected; ++j) {
            if (j == i)
                continue;
            // This test also covers empty axes: with a tip radius of 40, another axis 35 pixels
            // away rules this one out, even when nothing sits there.
            const float d2 = squared_distance(at, m->axes[j].position);
            if (d2 < own_r2) {
                rejected = true;  // the gear would cover that axis
            } else if (const auto other = m->gear_on(j)) {
                const float mesh = mesh_distance(s.tooth, gear.shape().n, other->shape().n);
                rejected = d2 < mesh * mesh;  // deeper than one tooth
            }
        }
        // Meshing with two gears that a chain already joins would close a ring.
        for (int k = 0; k < count && !rejected; ++k) {
            const auto gk = m->gear_on(k);
            if (k == i || !gk || !meshes_at(s.tooth, gear.shape().n, gk->shape().n, squared_distance(at, m->axes[k].position)))
                continue;
            for (int j = 0; j < count && !rejected; ++j) {
                const auto gj = m->gear_on(j);
                if (j == i || j == k || !gj)
                    continue;
                // With A, B and C meshing in a row, a place touching both A and C is refused,
                // since C can be reached from A. Joining two separate trains is allowed.
                rejected = meshes_at(s.tooth, gear.shape().n, gj->shape().n, squared_distance(at, m->axes[j].position)) &&
                           reachable(k, j, false);
            }
        }
        if (!rejected)
            return i;
    }
    return -1;
}

// Looks at the distance alone, without the rules for attaching; update_alpha uses it for fading.
// Gives -1 when no axis is free, and the lower index on a tie.
int Gears::nearest_free_axis(const Gear& gear) const
{
    int best = -1;
    float best_d2 = 0.0f;
    for (int i = 0; i < static_cast<int>(m->axes.size()); ++i) {
        if (m->gear_on(i))
            continue;
        const float d2 = squared_distance(gear.position(), m->axes[i].position);
        if (best < 0 || d2 < best_d2) {
            best = i;
            best_d2 = d2;
        }
    }
    return best;
}

bool Gears::is_driven(const Gear& gear) const
{
    // With the start gear at rest nothing is driven, and a whole train may be turned to fit a
    // newcomer.
    if (gear.state() != gear_attached || m->start_speed == 0.0f)
        return false;
    return reachable(axis_of(gear), static_cast<int>(m->start_point), true);
}

bool Gears::is_end_axis(int axis) const
{
    return axis >= 0 && (axis == static_cast<int>(m->start_point) || axis == static_cast<int>(m->finish_point));
}

void Gears::attach(Gear& gear)
{
    const int axis = find_attach_axis(gear);
    if (axis < 0)
        return;
    // The axis is taken as soon as the slide begins, so no other gear can choose it meanwhile. The
    // callback below therefore also runs at the start of the slide, not on arrival.
    m->axes[axis].gear = gear.shared_from_this();
    gear.start_attach(m->axes[axis].position);
    if (m->settings->attached_callback)
        m->settings->attached_callback();
}

void Gears::detach(Gear& gear)
{
    // The lookup comes before the lift. Once the gear is lifting axis_of gives -1, and the axis
    // would stay occupied.
    const int axis = axis_of(gear);
    if (axis >= 0)
        m->axes[axis].gear.reset();
    gear.lift();
}

const std::vector<Axis>& Gears::axes() const
{
    return m->axes;
}

const std::vector<std::shared_ptr<Gear>>& Gears::gears() const
{
    return m->gears;
}

const GearShape& Gears::shape_of(unsigned type) const
{
    // An index out of range throws instead of reading past the end.
    return m->shapes.at(type);
}

std::shared_ptr<Tulo::Image> Gears::image(const std::string& path, bool no_cache) const
{
    return m->media.image(path, no_cache);
}

void Gears::sound(const std::string& path) const
{
    m->media.sound(path, false);
}

unsigned Gears::gear_count() const
{
    return static_cast<unsigned>(m->gears.size());
}

void Gears::on_update(float dt)
{
    if (!m->ready)
        return;
    ProfileScope scope("Gears::on_update()");
    // The gears are updated before the start gear turns, so contacts with moved gears are gone and
    // arrivals are attached when the turn runs through the train.
    for (const auto& gear : m->gears)
        gear->update(dt);
    if (const auto start = m->gear_on(static_cast<int>(m->start_point)); start && m->start_speed != 0.0f)
        start->rotate(m->start_speed * dt);
    m->cover.update(dt);
}

void Gears::on_lbutton_down()
{
    if (!m->ready)
        return;
    if (const auto gear = gear_under_mouse())
        gear->catch_it();
    // The press comes first: a gear lifted off has just freed its axis, which is then removed
    // along with the other empty ones. In edit mode an axis therefore moves with its gear.
    if (m->mode == 1)
        m->remove_free_axes();
}

void Gears::on_lbutton_up()
{
    if (!m->ready)
        return;
    for (const auto& gear : m->gears) {
        if (!gear->is_caught())
            continue;
        // In edit mode a gear let go where it cannot attach gets a new axis under it. This must
        // come before release, which looks for an axis to attach to.
        if (m->mode == 1 && find_attach_axis(*gear) < 0)
            m->axes.push_back({gear->position(), {}});
        gear->release();
        // A single button drags a single gear, so the search ends with the first caught one.
        return;
    }
}

void Gears::draw(Tulo::Graphics* g)
{
    if (!m->ready)
        return;
    if (minigames::cheating.value()) {
        corvel::Skin* skin = corvel::Skin::instance();
        if (Tulo::Font* font = skin ? skin->try_font("DebugFont") : nullptr) {
            const Tulo::Color saved = g->GetColor();
            g->SetFont(font);
            g->SetColor(Tulo::Color(255, 255, 255, 255));
            g->DrawString(m->mode == 0 ? u"play" : u"edit", 0, font->GetHeight());
            g->SetColor(saved);
        }
    }
    m->draw_axes(g);
    // The shadows of the gears on the board go first in a pass of their own, so that none falls
    // onto a neighbour's picture.
    for (const auto& gear : m->gears) {
        if (gear->state() != gear_free)
            gear->draw_shadow(g);
    }
    for (const auto& gear : m->gears) {
        if (gear->state() != gear_free)
            gear->draw(g);
    }
    if (m->border)
        g->DrawImage(m->border.get(), 0, 0);
    // Loose gears come after the border and so lie over it. Each is drawn with its own shadow,
    // which can therefore fall on the loose gears drawn before it.
    for (const auto& gear : m->gears) {
        if (gear->state() == gear_free) {
            gear->draw_shadow(g);
            gear->draw(g);
        }
    }
    // The cover goes on top and is drawn while it slides; once it has arrived it vanishes. Sliding
    // from x = 0 to x = -800, it stands at -200 when the value is 0.25.
    if (m->cover_image && !m->cover.finished) {
        const GearsSettings& s = *m->settings;
        const float v = m->cover.value;
        g->DrawImageFloat(m->cover_image.get(),
                          static_cast<float>(s.cover_src.x()) + static_cast<float>(s.cover_dst.x() - s.cover_src.x()) * v,
                          static_cast<float>(s.cover_src.y()) + static_cast<float>(s.cover_dst.y() - s.cover_src.y()) * v);
    }
}

}  // namespace kovra::gears
