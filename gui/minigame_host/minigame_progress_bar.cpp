/*
 * Turns a count of done and needed elements into a bar picture that slides sideways. set_up reads
 * the place and the motion values and must come before update, which needs the picture's width to
 * work out the shift. update moves the value toward the target share and places the bar; draw
 * paints the result.
 */
#include "gui/minigame_host/minigame_progress_bar.h"

#include "corvel/skins/skin.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"

#include <algorithm>

namespace kovra::game::gui {

namespace {

constexpr const char* progress_image_path = "data\\Gui\\MiniGames\\progress";
constexpr const char* progress_patch_path = "data\\Gui\\MiniGames\\progress_patch";

std::shared_ptr<Tulo::Image> main_skin_image(const std::string& path)
{
    // Without a main skin both pictures are null, which set_up and draw check for.
    corvel::Skin* skin = corvel::Skin::instance();
    return skin ? skin->get_image(path) : nullptr;
}

}  // namespace

MiniGameProgressBar::MiniGameProgressBar()
    : m_image(main_skin_image(progress_image_path)), m_patch(main_skin_image(progress_patch_path))
{
}

MiniGameProgressBar::~MiniGameProgressBar() = default;

void MiniGameProgressBar::set_up(const std::string& skin_path)
{
    const std::string path = skin_path + "/progress";
    float speed_max = 0.0f;
    float accel = 0.0f;
    float back_accel_path = 0.0f;
    // Without a common skin the speeds stay 0 and the position keeps its earlier value.
    if (corvel::Skin* common = corvel::Skin::second_instance()) {
        m_position = common->position(path);
        speed_max = common->float_value(path, "speed_max", 0.0f);
        accel = common->float_value(path, "accel", 0.0f);
        back_accel_path = common->float_value(path, "back_accel_path", 0.0f);
    }
    // The spot gets a plain pointer; m_image keeps the picture alive.
    m_spot.set_image(m_image.get());
    if (m_image)
        m_spot.set_dimensions({m_image->GetWidth(), m_image->GetHeight()});
    m_value = 0.0f;
    m_motion.start(0.0f, speed_max, accel, back_accel_path);
    // Puts the bar at its empty place at once. Needed is 1 because 0 would count as full.
    update(0.0f, 0, 1);
}

void MiniGameProgressBar::update(float dt, unsigned done, unsigned needed)
{
    // A game that needs nothing is complete from the start: a 0 / 0 share would never fill.
    const float target =
        needed == 0 ? 1.0f : std::min(static_cast<float>(done) / static_cast<float>(needed), 1.0f);
    m_value = m_motion.step(dt, m_value, target);
    // At a value of 0.25 and a width of 200, 150 pixels are hidden, so the bar sits 150 to the
    // left of its slot.
    const int hidden = static_cast<int>((1.0f - m_value) * static_cast<float>(m_spot.dimensions().width()));
    m_spot.set_position({m_position.x() - hidden, m_position.y()});
}

void MiniGameProgressBar::draw(Tulo::Graphics* g)
{
    // An empty bar skips the patch too.
    if (m_value == 0.0f)
        return;
    m_spot.draw_if_visible(g);
    if (m_patch)
        g->DrawImage(m_patch.get(), 0, 0);
}

}  // namespace kovra::game::gui
