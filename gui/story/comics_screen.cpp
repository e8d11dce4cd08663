/*
 * Runs a comic as a small state machine: a panel goes from captions to flying, then the next panel
 * starts or, after the last, the page is placed. Both on_next and on_calculate move it on, the
 * first on a press and the second when a flight ends by time. Pictures and captions come from the
 * main skin, the panels' places from the common one. Drawing changes nothing and rebuilds the page
 * from the state, the panel index, the fade and the flight progress.
 */
#include "gui/story/comics_screen.h"

#include "gui/session/game_screen_system.h"

#include "base/config/config_value.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/skin.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"

#include <algorithm>

namespace kovra::game::gui {

namespace {

const std::string kComicsPath = "menu/comics";

const corvel::ConfigValueReadOnly<bool> comics_skip("debug/@skip_comics", false);

}  // namespace

ComicsScreen::ComicsScreen(ScreenSystem* system, const std::string& images_folder, const std::string& fragments_path,
                           const std::function<void()>& on_end)
    : BasicScreen(system, kComicsPath), m_next(&control(), kComicsPath + "/next"),
      m_caption(&control(), kComicsPath + "/text"), m_on_end(on_end)
{
    const ProfileScope scope("ComicsScreen::ComicsScreen()");
    m_next.set_on_activate([this] { on_next(); });
    float seconds_per_char = 0.0f;
    if (corvel::Skin* common = corvel::Skin::second_instance())
        seconds_per_char = common->float_value(kComicsPath + "/text", "char_appear_speed", 0.0f);
    m_caption.start_reveal(1, seconds_per_char);
    m_caption.text_spot().set_alignment(1);
    read_fragments(images_folder, fragments_path);
    // show_text indexes the current fragment without checking the list, so an empty one must not
    // get there; on_activated then ends the screen.
    if (!m_fragments.empty())
        show_text(0);
}

ComicsScreen::~ComicsScreen() { const ProfileScope scope("~ComicsScreen()"); }

void ComicsScreen::read_fragments(const std::string& images_folder, const std::string& fragments_path)
{
    corvel::Skin* skin = corvel::Skin::instance();
    corvel::Skin* common = corvel::Skin::second_instance();
    if (!skin)
        return;
    for (std::size_t i = 0;; ++i) {
        const std::string n = std::to_string(i);
        Fragment fragment;
        // The pictures set the length of the comic: the first number without one ends the list,
        // and places or captions with higher numbers are not read.
        fragment.image = skin->get_image(images_folder + "/image" + n);
        if (!fragment.image)
            break;
        if (common) {
            const math::Point2i at = common->position(fragments_path + "/fragment" + n);
            const math::Dimensions2i size = common->dimensions(fragments_path + "/fragment" + n);
            // Kept as edges, not as a size: a panel at 100, 50 measuring 300 x 200 gets right 400
            // and bottom 250, and drawing subtracts them again.
            fragment.left = at.x();
            fragment.top = at.y();
            fragment.right = at.x() + size.width();
            fragment.bottom = at.y() + size.height();
        }
        // Two ways to give captions are joined in one list. For panel 2 that is "@text2" if it
        // exists, then "@text2_0", "@text2_1" and so on up to the first missing number.
        const std::string text_key = fragments_path + "/@text" + n;
        if (skin->exists(text_key))
            fragment.texts.push_back(skin->text(text_key));
        for (std::size_t j = 0;; ++j) {
            const std::string key = text_key + "_" + std::to_string(j);
            if (!skin->exists(key))
                break;
            fragment.texts.push_back(skin->text(key));
        }
        KOVRA_EXPECT(!fragment.texts.empty());
        m_fragments.push_back(std::move(fragment));
    }
}

// An empty or skipped comic still goes through finish(), so its owner gets the end callback as
// usual.
void ComicsScreen::on_activated()
{
    BasicScreen::on_activated();
    if (m_fragments.empty() || comics_skip.value())
        finish();
}

void ComicsScreen::show_fragment(std::size_t index)
{
    if (index >= m_fragments.size())
        return;
    // The index comes first because show_text reads it. The fade restarts here and not in
    // show_text, so a further caption of the same panel does not make the picture fade in again.
    m_fragment_index = index;
    m_state = captions;
    m_fade = 0;
    show_text(0);
}

void ComicsScreen::show_text(std::size_t index)
{
    if (!KOVRA_EXPECT(index < m_fragments[m_fragment_index].texts.size()))
        return;
    m_text_index = index;
    if (corvel::Skin* skin = corvel::Skin::instance())
        m_caption.set_dimensions(skin->dimensions(kComicsPath + "/text"));
    m_caption.set_text(m_fragments[m_fragment_index].texts[index]);
}

void ComicsScreen::on_next()
{
    switch (m_state) {
    case captions:
        // With two captions the first press shows the second one, the next press starts the
        // flight, and a press during the flight cuts it short.
        if (m_text_index + 1 < m_fragments[m_fragment_index].texts.size()) {
            show_text(m_text_index + 1);
        } else {
            m_state = flying;
            // The last flight left its progress behind; without the reset the next panel would
            // start partway or land on its first step.
            m_fly_progress = 0.0f;
        }
        break;
    case flying:
        if (m_fragment_index + 1 < m_fragments.size())
            show_fragment(m_fragment_index + 1);
        else
            m_state = placed;
        break;
    case placed: finish(); break;
    }
}

void ComicsScreen::finish()
{
    profiler_reset();
    // The page is drawn complete and undimmed if it is still shown before the requested pop
    // happens.
    m_state = placed;
    if (corvel::ScreenSystem* system = corvel::BasicScreen::screen_system())
        system->request_pop_screen();
    if (m_on_end)
        m_on_end();
}

void ComicsScreen::on_calculate()
{
    const ProfileScope scope("ComicsScreen::on_calculate()");
    BasicScreen::on_calculate();
    const ScreenSystem* system = screen_system();
    const float dt = system ? static_cast<float>(system->tick_time()) / 1000.0f : 0.0f;
    switch (m_state) {
    case captions:
        // Needed after a flight, which hid the caption; show_fragment does not bring it back.
        m_caption.set_visible(true);
        m_caption.advance_reveal(dt);
        // Per update step, not per second: a panel fades in over 128 steps.
        m_fade = std::min(m_fade + 2, 255);
        break;
    case flying:
        m_caption.hide();
        // The factor makes the panel speed up. With 17 ms ticks the progress goes 0.0091, 0.0190,
        // 0.0295 and passes 1 on step 31, after about half a second. The factor works per step, so
        // the flight time depends on the tick length too.
        m_fly_progress = (m_fly_progress + dt * 0.5f) * 1.075f;
        // Leaving the state in the same step keeps the progress below 1 whenever a flying panel is
        // drawn, so the drawing needs no clamp.
        if (m_fly_progress >= 1.0f) {
            if (m_fragment_index + 1 < m_fragments.size())
                show_fragment(m_fragment_index + 1);
            else
                m_state = placed;
        }
        break;
    case placed: m_caption.hide(); break;
    }
}

void ComicsScreen::on_screen_control_draw(Tulo::Graphics* g)
{
    const ProfileScope scope("ComicsScreen::on_screen_control_draw");
    BasicScreen::on_screen_control_draw(g);
    const math::Dimensions2i screen = dimensions();
    g->PushState();
    g->SetColor(Tulo::Color(0, 0, 0, 255));
    g->FillRect(0, 0, screen.width(), screen.height());

    // With four panels and index 2, panels 0 and 1 lie on the page and 2 is drawn separately
    // below; once placed, all four are drawn here.
    const std::size_t placed_count =
        (m_state == placed || m_fragment_index >= m_fragments.size()) ? m_fragments.size() : m_fragment_index;
    for (std::size_t i = 0; i < placed_count; ++i) {
        const Fragment& f = m_fragments[i];
        Tulo::Image* image = f.image.get();
        g->DrawImage(image, Tulo::Rect{f.left, f.top, f.right - f.left, f.bottom - f.top},
                     Tulo::Rect{0, 0, image->GetCelWidth(), image->GetCelHeight()});
    }
    // Drawn after the placed panels and before the current one, so only the page behind it is
    // darkened; the finished page stays bright.
    if (m_state != placed) {
        g->SetColor(Tulo::Color(0, 0, 0, 128));
        g->FillRect(0, 0, screen.width(), screen.height());
    }
    if (m_state != placed && m_fragment_index < m_fragments.size()) {
        const Fragment& f = m_fragments[m_fragment_index];
        Tulo::Image* image = f.image.get();
        const int w0 = image->GetCelWidth();
        const int h0 = image->GetCelHeight();
        // Centred across the screen: a picture 600 wide on a screen of 1024 starts at 212.
        const int x0 = (screen.width() - w0) / 2;
        corvel::Skin* common = corvel::Skin::second_instance();
        const int y0 = common ? common->int_value(kComicsPath, "position_y", 0) : 0;
        const Tulo::Rect cel{0, 0, w0, h0};
        if (m_state == captions) {
            // Tinting lets the alpha of the colour act on the picture, so m_fade takes it from
            // invisible at 0 to opaque at 255.
            g->SetTintImages(true);
            g->SetColor(Tulo::Color(255, 255, 255, m_fade));
            g->DrawImage(image, Tulo::Rect{x0, y0, w0, h0}, cel);
        } else {
            // Blends place and size from the large picture at 0 to the panel's place at 1, so the
            // flight begins where the captions left it. Halfway from x 212 to 12 the panel is at
            // 112, and a width going from 600 to 300 is 450.
            const float t = m_fly_progress;
            const int rw = f.right - f.left;
            const int rh = f.bottom - f.top;
            const int x = static_cast<int>(x0 + (f.left - x0) * t);
            const int y = static_cast<int>(y0 + (f.top - y0) * t);
            const int w = static_cast<int>(w0 + (rw - w0) * t);
            const int h = static_cast<int>(h0 + (rh - h0) * t);
            g->DrawImage(image, Tulo::Rect{x, y, w, h}, cel);
        }
    }
    g->PopState();
}

std::shared_ptr<ComicsScreen> make_comics_screen(ScreenSystem* system, const std::string& images_folder,
                                                 const std::string& fragments_path,
                                                 const std::function<void()>& on_end)
{
    return std::make_shared<ComicsScreen>(system, images_folder, fragments_path, on_end);
}

}  // namespace kovra::game::gui
