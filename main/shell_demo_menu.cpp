/*
 * Builds the menu as nested controls: the screen's own control holds the backdrop, the backdrop
 * holds the centred demo screen and the play button, and the demo screen holds the spark layer.
 * Skin, sprite and particle file may each be absent, and the menu is still built without what they
 * provide. On each clock step on_calculate moves the animation on and asks for a redraw.
 */
#include "main/shell_demo_menu.h"

#include "corvel/controls/image_text_push_button.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/skin.h"
#include "corvel/tools/skin_demo_scene.h"

#include "framework/image/graphics.h"
#include "framework/image/image.h"

namespace kovra::game {

namespace {

// Serves both as the button's description path and as the key of its caption.
constexpr const char* play_level_path = "menu/shell_demo_menu/play_level";
constexpr const char* play_level_resources = "Controls";  // the pictures and font of its kind of button

}  // namespace

// The whole area in the common skin's screen colour.
class ShellDemoMenu::Backdrop : public corvel::Control {
public:
    void draw(Tulo::Graphics* g) override
    {
        // Without a second skin a fixed dark colour fills the area.
        corvel::Skin* common = corvel::Skin::second_instance();
        g->SetColor(common ? common->color("common/screen") : Tulo::Color(24, 28, 40));
        g->FillRect(0, 0, dimensions().width(), dimensions().height());
    }
};

// Draws the sparks above the screen's controls.
class ShellDemoMenu::SparkLayer : public corvel::Control {
public:
    // The emitter is borrowed from the menu and may be null, in which case the layer draws
    // nothing.
    SparkLayer(corvel::Control* parent, corvel::ParticleEmitter* sparks) : Control(parent, std::string()), m_sparks(sparks) {}
    void draw(Tulo::Graphics* g) override
    {
        if (m_sparks)
            m_sparks->draw(g);
    }

private:
    corvel::ParticleEmitter* m_sparks;
};

ShellDemoMenu::ShellDemoMenu(corvel::ScreenSystem* system, int width, int height, float step,
                             const std::string& particles, const std::string& sprite)
    : BasicScreen(system, std::string()), m_step(step), m_backdrop(std::make_unique<Backdrop>()),
      m_screen(std::make_unique<corvel::SkinDemoScreen>("menu/test_screen"))
{
    control().set_position({0, 0});
    control().set_dimensions({width, height});
    control().attach_to(m_backdrop.get());
    m_backdrop->set_position({0, 0});
    m_backdrop->set_dimensions({width, height});
    corvel::Control& screen = m_screen->root();
    m_backdrop->attach_to(&screen);
    // Centres the demo screen in the area: 400 x 300 in 640 x 480 lands at (120, 90). A screen
    // larger than the area gets a negative offset and overhangs evenly.
    screen.set_position({(width - screen.dimensions().width()) / 2, (height - screen.dimensions().height()) / 2});

    if (corvel::Skin* skin = corvel::Skin::instance())
        m_sprite = skin->get_image(sprite);
    if (m_sprite) {
        // Tried as a local first and copied to the heap only when it has loaded, so a non-null
        // m_sparks means usable sparks. The emitter gets a raw sprite pointer; m_sprite keeps the
        // picture alive and is declared earlier, so it is destroyed later.
        const corvel::ParticleEmitter sparks(particles, m_sprite.get(), 0.0f);
        if (sparks.loaded()) {
            m_sparks = std::make_unique<corvel::ParticleEmitter>(sparks);
            m_sparks->set_additive(true);
            const math::Point2i icon = m_screen->icon_position();
            const math::Dimensions2i size = m_screen->icon_dimensions();
            // The sparks start at the icon's centre: an icon at (100, 60) of 32 x 32 gives (116,
            // 76).
            m_sparks->start_at(static_cast<float>(icon.x() + size.width() / 2),
                               static_cast<float>(icon.y() + size.height() / 2));
        }
    }
    m_spark_layer = std::make_unique<SparkLayer>(&screen, m_sparks.get());
    m_spark_layer->set_position({0, 0});
    m_spark_layer->set_dimensions(screen.dimensions());

    corvel::Skin* skin = corvel::Skin::instance();
    // Loaded before the button is built, which needs these resources.
    if (skin)
        skin->load_resources(play_level_resources);
    m_play_level = std::make_unique<corvel::ImageTextPushButton>(m_backdrop.get(), play_level_path);
    // Without a skin the button still exists, only with no caption set, so play_level_button() can
    // dereference it.
    if (skin)
        m_play_level->set_text(skin->text(play_level_path));
}

ShellDemoMenu::~ShellDemoMenu()
{
    // The button and the spark layer go first, while the controls they hang on and the emitter the
    // layer points to still exist.
    m_play_level.reset();
    m_spark_layer.reset();
}

void ShellDemoMenu::set_on_play_level(std::function<void()> callback) { m_play_level->set_on_activate(std::move(callback)); }

// Advances by the fixed step given at construction, not by measured time, so equal step counts
// move the animation equally far. The backdrop is marked dirty every time because the picture
// changes with each step.
void ShellDemoMenu::on_calculate()
{
    BasicScreen::on_calculate();
    m_screen->advance(m_step);
    if (m_sparks)
        m_sparks->advance(m_step);
    m_backdrop->mark_dirty();
}

}  // namespace kovra::game
