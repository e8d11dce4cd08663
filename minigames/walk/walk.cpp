/*
 * Runs the walk as one object that owns the persons, walls, editor and finish animation, and is
 * also the world the persons ask for settings, pictures and input. create() loads walls and paths,
 * then restart() puts the hero at index 0 and one enemy per path after it, an order other methods
 * rely on. Each update moves the persons before the editor, and draw() paints from the background
 * up. Button events reach the persons before the editor, which hears them in edit mode only.
 * Without settings, updating and drawing do nothing.
 */
#include "minigames/walk/walk.h"

#include "minigames/walk/walk_debug_text.h"
#include "minigames/walk/walk_enemy_path.h"

#include "minigames/common/game_image_cache.h"
#include "minigames/common/minigame_config.h"

#include "corvel/controls/animation_spot.h"
#include "corvel/events/input.h"

#include "framework/image/graphics.h"
#include "framework/image/image.h"

#include "base/config/config_value.h"
#include "base/log/log.h"
#include "base/debug/profiler.h"
#include "base/files/pak_interface.h"
#include "base/files/replace_file.h"
#include "base/log/report.h"

#include <cmath>
#include <cstdio>

namespace kovra::walk {

namespace {

corvel::ConfigValueReadOnly<bool> draw_hero_vision("debug/@walk__draw_hero_vision", false);

// The developer display's memory: once seen, seen for the rest of the run.
bool was_seen = false;

// Lives as long as the program, so person_settings() can return a reference even when no settings
// are loaded.
const WalkPersonSettings no_person_settings{};

}  // namespace

struct Walk::Impl {
    explicit Impl(Walk& game) : owner(game), editor(game) {}

    Walk& owner;
    minigames::GameImageCache images;
    std::shared_ptr<WalkSettings> settings;
    WalkCollisions collisions;
    std::vector<std::shared_ptr<WalkPerson>> persons;
    int mode = Walk::play;
    WalkEditor editor;
    corvel::AnimationSpot finish;
    bool files_read = false;
};

Walk::Walk() : m(std::make_unique<Impl>(*this)) {}

// Defined here because the unique_ptr can delete Impl only where Impl is a complete type.
Walk::~Walk() = default;

void Walk::create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings)
{
    clear();
    m->settings = std::dynamic_pointer_cast<WalkSettings>(settings);
    if (!KOVRA_EXPECT(m->settings))
        return;
    m->collisions.set_graphics_dir(m->settings->graphics_dir());
    // Both loads run before their results are combined, so a damaged walls file does not keep the
    // paths file from being read.
    const bool walls_read = m->collisions.load();
    const bool paths_read = m->editor.load();
    m->files_read = walls_read && paths_read;
    // Without them the walk has no walls and no guards, and looks right all the same.
    for (const std::string& file : {m->collisions.file_path(), enemies_file_path(m->settings->graphics_dir())})
        if (!pak_interface().file_exists(file.c_str()))
            error_log << "The walk's \"" << file << "\" is missing: it plays without it" << std::endl;
    // Comes after the loads because the enemies are built from the editor's paths.
    restart();

    const auto finish = image(m->settings->path("finish"));
    if (!finish) {
        report_expectation("image");
        return;
    }
    m->finish.set_animation(finish.get());
    const math::Dimensions2i frame = m->finish.dimensions();
    const math::Point2<float> at = m->settings->hero_finish_position;
    // The settings give the circle's centre, while the animation is placed by its top left corner.
    // A 64 by 32 frame with its centre at (100, 80) goes to (68, 64).
    m->finish.set_position({static_cast<int>(at.x() - static_cast<float>(frame.width()) * 0.5f),
                            static_cast<int>(at.y() - static_cast<float>(frame.height()) * 0.5f)});
    m->finish.set_play_time(m->settings->hero_finish_animation_play_time);
    m->finish.set_loop(true);
    m->finish.play();
}

// The mode, the walls and the editor's paths stay as they are; dropping the settings is what makes
// ready() false.
void Walk::clear()
{
    m->settings.reset();
    m->persons.clear();
    m->files_read = false;
}

bool Walk::ready() const { return m->settings && m->files_read; }

// Replaces every person, so a pointer obtained earlier from hero() must not be used afterwards.
void Walk::restart()
{
    m->persons.clear();
    m->persons.reserve(m->editor.paths().size() + 1);
    m->persons.push_back(std::make_shared<WalkHero>());
    for (const auto& path : m->editor.paths())
        m->persons.push_back(std::make_shared<WalkEnemy>(*path));
    // Binding waits until the list is complete, so hero() already works for a person that asks
    // during bind().
    for (const auto& person : m->persons)
        person->bind(this);
}

int Walk::mode() const { return m->mode; }

void Walk::set_mode(int mode)
{
    // Stored before restart(), so the new persons see the new mode. Entering edit mode keeps the
    // present persons where they stand.
    m->mode = mode;
    if (mode == play)
        restart();
}

WalkPerson* Walk::hero()
{
    // Checks the rule that restart() sets up, the hero in front. An empty list, as after clear(),
    // is reported and gives null, so callers test the result.
    if (m->persons.empty() || !dynamic_cast<WalkHero*>(m->persons.front().get())) {
        report_expectation("!persons.empty() && dynamic_cast<WalkHero*>(persons[0].get())");
        return nullptr;
    }
    return m->persons.front().get();
}

const std::vector<std::shared_ptr<WalkPerson>>& Walk::persons() const { return m->persons; }

const WalkSettings* Walk::settings() const { return m->settings.get(); }

const WalkPersonSettings& Walk::person_settings() const
{
    return m->settings ? m->settings->persons : no_person_settings;
}

WalkCollisions& Walk::collisions() { return m->collisions; }

WalkEditor& Walk::editor() { return m->editor; }

std::shared_ptr<Tulo::Image> Walk::image(const std::string& path) { return m->images.get(path); }

math::Point2i Walk::mouse() const { return m->settings ? m->settings->mouse() : math::Point2i{}; }

void Walk::post_action_23()
{
    if (m->settings)
        m->settings->post_action_23();
}

bool Walk::is_key_down(std::uint32_t virtual_key) const
{
    const corvel::Input* input = owner_value();
    return input && input->is_key_down(virtual_key);
}

bool Walk::any_enemy_sees_hero()
{
    WalkPerson* the_hero = hero();
    if (!the_hero)
        return false;
    // Starts at 1 to skip the hero, whose own vision must not count.
    for (std::size_t i = 1; i < m->persons.size(); ++i) {
        if (m->persons[i]->vision().sees(the_hero->position()))
            return true;
    }
    return false;
}

void Walk::toggle_editor_mode() { m->editor.set_mode(m->editor.mode() == 0 ? 1 : 0); }

bool Walk::save_obstacles() { return m->collisions.save(); }

bool Walk::save_enemies_and_hero()
{
    // The enemies go first: if they fail, hero.txt is left untouched. If only hero.txt fails, the
    // result is false although the enemies are already written.
    if (!m->editor.save())
        return false;
    WalkPerson* the_hero = hero();
    if (!the_hero)
        return false;
    const std::string text = "Hero\n" + hero_file_line(the_hero->position(), the_hero->angle()) + "\n";
    if (!replace_file("hero.txt", text)) {
        error_log << "Could not write \"hero.txt\"" << std::endl;
        return false;
    }
    return true;
}

bool Walk::is_complete()
{
    if (!m->settings)
        return false;
    WalkPerson* the_hero = hero();
    if (!the_hero) {
        report_expectation("m->hero()");
        return false;
    }
    // Compares squares to avoid a root. With radius 5, a hero 3 across and 4 down from the centre
    // gives 25 <= 25 and has arrived.
    const float r = m->settings->hero_finish_radius;
    return (the_hero->position() - m->settings->hero_finish_position).length_squared() <= r * r;
}

void Walk::on_update(float dt)
{
    ProfileScope scope("Walk::on_update()");
    if (!m->settings)
        return;
    // The persons are updated in edit mode too; what they do there is up to them, through mode().
    for (const auto& person : m->persons)
        person->update(dt);
    if (m->mode == edit)
        m->editor.update();
    m->finish.update(dt);
}

void Walk::on_lbutton_down()
{
    for (const auto& person : m->persons)
        person->lbutton_down();
    if (m->mode == edit)
        m->editor.lbutton_down();
}

void Walk::on_lbutton_up()
{
    for (const auto& person : m->persons)
        person->lbutton_up();
    if (m->mode == edit)
        m->editor.lbutton_up();
}

void Walk::on_rbutton_down()
{
    for (const auto& person : m->persons)
        person->rbutton_down();
}

void Walk::on_rbutton_up()
{
    for (const auto& person : m->persons)
        person->rbutton_up();
    if (m->mode == edit)
        m->editor.rbutton_up();
}

void Walk::draw(Tulo::Graphics* g)
{
    if (!m->settings)
        return;
    if (const auto background = image(m->settings->path("background")))
        g->DrawImage(background.get(), 0, 0);
    m->collisions.draw(g);
    for (std::size_t i = 0; i < m->persons.size(); ++i) {
        // Index 0 is the hero, whose sector appears only with the debug setting on.
        if (i > 0 || draw_hero_vision.value())
            m->persons[i]->vision().draw(g);
    }
    m->finish.draw_if_visible(g);
    if (minigames::cheating.value()) {
        draw_enemy_paths(g);
        if (KOVRA_EXPECT(0 <= m->mode && m->mode < 2))
            draw_debug_text(g, m->mode == play ? "play" : "edit", {50, 50}, Tulo::Color(255, 255, 255, 255));
    }
    if (m->mode == edit)
        m->editor.draw(g);
    // Drawn after the sectors, the finish and the editor's marks, so that none of these cover a
    // person.
    for (const auto& person : m->persons)
        person->draw(g);
    if (minigames::cheating.value())
        draw_developer_texts(g);
}

// Each pair of neighbouring points gets an arrow, so a path with a single point shows nothing. A
// closed path gets a darker arrow from its last point back to the first. The caller's colour is
// put back at the end.
void Walk::draw_enemy_paths(Tulo::Graphics* g)
{
    ProfileScope scope("draw enemies_marking");
    const Tulo::Color saved = g->GetColor();
    for (const auto& path : m->editor.paths()) {
        const auto& points = path->points;
        g->SetColor(Tulo::Color(255, 0, 0, 255));
        for (std::size_t i = 1; i < points.size(); ++i) {
            fill_marker_square(g, points[i - 1].pos);
            fill_marker_square(g, points[i].pos);
            draw_arrow(g, points[i - 1].pos, points[i].pos);
        }
        if (path->closed && points.size() > 1) {
            g->SetColor(Tulo::Color(155, 0, 0, 255));
            draw_arrow(g, points.back().pos, points.front().pos);
        }
    }
    g->SetColor(saved);
}

void Walk::draw_developer_texts(Tulo::Graphics* g)
{
    const bool see_now = any_enemy_sees_hero();
    // Updated only here, so a sighting is remembered only if this text was being drawn at that
    // moment.
    was_seen = was_seen || see_now;
    const Tulo::Color red(255, 0, 0, 255);
    draw_debug_text(g, std::string("was_seen = ") + (was_seen ? "true" : "false"), {200, 50}, red);
    draw_debug_text(g, see_now ? "see_now" : "", {200, 100}, red);
}

// Works on the magnitude and puts the sign in front, because a value such as -0.25 has a whole
// part of 0 that could not carry it.
std::string hero_file_number(float value)
{
    double v = value;
    std::string text;
    if (v < 0) {
        text = "-";
        v = -v;
    }
    const double whole = std::trunc(v) + 0.0;  // -0.0 becomes 0.0: no sign
    const auto fraction = static_cast<long long>((v - whole) * 100000000.0);
    char buffer[64];
    // The padding to eight digits keeps the zeros after the point: 10.0625 has the fraction
    // 6250000 and reads "10.06250000". The buffer holds even the largest finite float, with 39
    // digits before the point.
    std::snprintf(buffer, sizeof buffer, "%.0f.%08lld", whole, fraction);
    return text + buffer;
}

std::string hero_file_line(math::Point2<float> position, float angle)
{
    return "position = \"" + hero_file_number(position.x()) + ";" + hero_file_number(position.y()) + "\" angle = \"" +
           hero_file_number(angle) + "\"";
}

}  // namespace kovra::walk
