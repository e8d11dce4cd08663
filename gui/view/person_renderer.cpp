/*
 * Draws a level person and, while that person is shown, darkens the area behind it and puts up a
 * tooltip whose button answers it. The first update that finds the person shown builds the tooltip
 * and pauses the game, and m_paused_game records that this renderer holds the pause. The button,
 * the leaving state and the destructor end in resume_game, which gives the pause back at most
 * once. The person is held weakly, so it may disappear while the renderer still exists.
 */
#include "gui/view/person_renderer.h"

#include "base/config/config_value.h"
#include "base/log/report.h"
#include "corvel/skins/skin.h"
#include "corvel/utils/app_host.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"
#include "gui/lib/drawing_functions.h"
#include "gui/lib/tooltip_text_button.h"
#include "gui/view/desktop_context.h"
#include "logic/game/game.h"
#include "logic/persons/person.h"

#include <cmath>

namespace kovra::game::gui {

namespace {

const corvel::ConfigValueReadOnly<int> person_dark_alpha("draw/@dyn_obj_in_separate_window__dark_alpha", 150);

// Prefers the host's window size; without a desktop or a host the skin's screen dimensions serve,
// so the tooltip can still be placed.
math::Dimensions2i screen_size(const DesktopContext* desktop)
{
    if (const corvel::AppHost* app = desktop ? desktop->app_host() : nullptr)
        return app->window_size();
    return corvel::Skin::screen_dimensions();
}

bool whole(float v)
{
    return std::floor(v) == v;
}

}  // namespace

// For example, with anchor (100, 50), margin 20 and a 300 x 200 tooltip, the first round gets
// (-180, -150) and mirrors both ways. The second round then places it at (80, 50), if the new
// layout keeps the size.
void place_person_tooltip(lib::Tooltip_Text_Button& tooltip, int x, int y, int margin, int screen_w, int screen_h)
{
    // Each turn changes a flag that is never turned back, so this ends after two rounds at most.
    for (;;) {
        if (2 * tooltip.dimensions().height() > screen_h)
            tooltip.set_width(2 * screen_w / 3);
        const int w = tooltip.dimensions().width();
        const int h = tooltip.dimensions().height();
        const bool left_right = tooltip.is_mirrored_horizontally();
        const bool top_bottom = tooltip.is_mirrored_vertically();
        if (left_right || top_bottom) {
            tooltip.set_position({left_right ? x - margin : x - w + margin, top_bottom ? y : y - h});
            return;
        }
        int px = x - w + margin;
        int py = y - h;
        bool clamped = false;
        // With a screen 1024 wide, x 1015, margin 20 and w 300, px is 735 and the right edge 1035,
        // so px becomes 724.
        if (px + w > screen_w) {
            px = screen_w - w;
            clamped = true;
        }
        if (py + h > screen_h) {
            py = screen_h - h;
            clamped = true;
        }
        if (clamped || (px >= 0 && py >= 0)) {
            tooltip.set_position({px, py});
            return;
        }
        if (px < 0)
            tooltip.mirror_horizontally();
        if (py < 0)
            tooltip.mirror_vertically();
        // The next round reads width and height again, so the layout has to follow the changed
        // flags first.
        tooltip.update_layout();
    }
}

PersonRenderer::PersonRenderer(DesktopContext* desktop, std::weak_ptr<logic::Person> person)
    : BasicGameRenderer(desktop, 1000000000), m_person(std::move(person))
{
    m_plane_index = 0;
    // The early returns below leave m_image null, which draw takes as nothing to draw.
    const auto locked = m_person.lock();
    if (!locked) {
        report_expectation("!person.expired()");
        return;
    }
    if (locked->finished())
        return;
    // A person who only speaks through a dialogue has no picture to miss.
    const std::string& path = locked->params().image_path;
    if (path.empty() && !locked->params().dialog_before_task_id.empty())
        return;
    corvel::Skin* skin = corvel::Skin::instance();
    m_image = skin ? skin->get_image(path) : nullptr;
    KOVRA_EXPECT(m_image);
}

PersonRenderer::~PersonRenderer()
{
    resume_game();
}

// Callers get a reference in either case and need no null check: an expired person is reported and
// replaced by one default person shared by all renderers.
logic::Person& PersonRenderer::person() const
{
    if (const auto locked = m_person.lock())
        return *locked;
    report_expectation("!m_person.expired()");
    static logic::Person stand_in;
    return stand_in;
}

bool PersonRenderer::is_finished() const
{
    // Locks the pointer itself instead of calling person(), so a person that is gone simply ends
    // the renderer without a report.
    const auto locked = m_person.lock();
    return !locked || locked->finished();
}

void PersonRenderer::resume_game()
{
    if (!m_paused_game)
        return;
    // Cleared before the game is told, so a later call from the button, update or the destructor
    // does not resume a second time.
    m_paused_game = false;
    if (logic::Game* game = m_desktop ? m_desktop->game() : nullptr)
        game->resume();
}

void PersonRenderer::draw(Tulo::Graphics* g)
{
    if (!g || !m_image)
        return;
    const logic::Person& p = person();
    // The darkening comes before the picture, so the person stays bright on top of it.
    if (p.state() == logic::Person::State::shown) {
        corvel::Control* control = m_desktop ? m_desktop->control() : nullptr;
        const math::Rect2<int> rect = control ? math::Rect2<int>(control->position(), control->dimensions())
                                      : m_desktop ? m_desktop->field_rect()
                                                  : math::Rect2<int>{};
        lib::darken_rect(*g, rect, person_dark_alpha.value());
    }
    const math::Point2f at = p.position();
    if (whole(at.x()) && whole(at.y()))
        g->DrawImage(m_image.get(), static_cast<int>(at.x()), static_cast<int>(at.y()));
    else
        g->DrawImageFloat(m_image.get(), at.x(), at.y());
}

void PersonRenderer::update(float)
{
    const logic::Person& p = person();
    if (p.state() == logic::Person::State::leaving) {
        m_tooltip.reset();
        // Gone without a press: the level must not stay paused.
        resume_game();
    }
    // m_tooltip also marks that the tooltip was already made. on_button detaches it but keeps the
    // pointer, so a person still in the shown state gets no second tooltip and no second pause.
    if (p.state() != logic::Person::State::shown || m_tooltip)
        return;
    auto tooltip =
        std::make_shared<lib::Tooltip_Text_Button>(tooltip_skin_path, m_desktop ? m_desktop->app_host() : nullptr);
    // The callback captures this, so the tooltip must not be pressed after the renderer is gone.
    tooltip->set_on_button([this] { on_button(); });
    if (corvel::Control* parent = m_desktop ? m_desktop->control() : nullptr)
        parent->attach_to(tooltip.get());
    corvel::Skin* skin = corvel::Skin::instance();
    const std::string key = p.task_given() ? p.complete_task_key() : p.params().lang_xml_path;
    // Without a skin the key itself is shown, widened character by character.
    tooltip->set_text(skin ? skin->text(key) : std::u16string(key.begin(), key.end()));
    const math::Point2f at = p.position();
    const int x = static_cast<int>(at.x()) + p.params().tooltip_position.x();
    const int y = static_cast<int>(at.y()) + p.params().tooltip_position.y();
    const math::Dimensions2i screen = screen_size(m_desktop);
    place_person_tooltip(*tooltip, x, y, tooltip_margin, screen.width(), screen.height());
    m_tooltip = std::move(tooltip);
    if (logic::Game* game = m_desktop ? m_desktop->game() : nullptr) {
        game->pause();
        m_paused_game = true;
    }
}

void PersonRenderer::on_button()
{
    if (m_tooltip)
        m_tooltip->detach();
    // The person reacts while the game is still paused; the pause ends only afterwards.
    if (const auto locked = m_person.lock())
        locked->on_click();
    resume_game();
}

}  // namespace kovra::game::gui
