/*
 * Shows a tooltip as a picture that fades in, stays for its life time and fades out. The
 * constructor draws a temporary control once into an image, and both fades and the steady phase
 * reuse that image. The update and draw methods pick the phase by the same tests in the same
 * order, so they must be changed together. Setting the life time to zero, by a click on the
 * picture or through the interface given to the requester, leads on to the fade-out.
 */
#include "gui/view/tooltip_renderer.h"

#include "base/config/config_value.h"
#include "base/log/report.h"
#include "core/skin/skin_attributes.h"
#include "corvel/controls/tooltip.h"
#include "corvel/skins/skin.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/lib/alpha_fades.h"
#include "gui/lib/place_tooltip.h"
#include "gui/view/desktop_context.h"
#include "gui/view/effect_renderer.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/game/game.h"
#include "logic/game/game_context.h"
#include "logic/objects/tooltip_interface.h"

#include <string>

namespace kovra::game::gui {

namespace {

const corvel::ConfigValueReadOnly<bool> tooltip_debug_out("debug/@debug_out", false);

int g_living_tooltips = 0;

}  // namespace

int TooltipRenderer::living_count() { return g_living_tooltips; }

TooltipRenderer::TooltipRenderer(DesktopContext* desktop, logic::GameActionCreateTooltip& request)
    : BasicGameRenderer(desktop, 900000000)
{
    // Closing does not cut off a running fade-in: update finishes that first, then finds no life
    // time left and goes on to the fade-out.
    m_interface = std::make_shared<logic::TooltipInterface>([this] { m_life_time = 0.0f; });
    ++g_living_tooltips;
    // Held weakly, so the requester has to keep the callback alive to be told of the end.
    m_gone = request.on_closed;
    request.tooltip_intertface = m_interface;

    const core::SkinAttributes* main_skin = core::main_skin_attributes();
    m_life_time = main_skin ? main_skin->float_value(request.skin_path, "life_time", 10.0f) : 10.0f;
    // Without a main skin the key itself is shown, widened character by character, which suits
    // plain ASCII keys.
    const std::u16string text =
        main_skin ? main_skin->text(request.text_key) : std::u16string(request.text_key.begin(), request.text_key.end());
    const auto control = corvel::make_text_tooltip(request.skin_path, text, desktop ? desktop->app_host() : nullptr);
    lib::place_tooltip(*control, request.x, request.y, gap, desktop ? desktop->field_rect() : math::Rect2<int>{});
    if (corvel::Control* parent = desktop ? desktop->control() : nullptr)
        parent->attach_to(control.get());
    // Read after placing and attaching, because the control is dropped at the end of the
    // constructor and only its position and picture remain.
    m_position = control->position();
    const math::Dimensions2i size = control->dimensions();
    m_picture = std::make_shared<Tulo::MemoryImage>();
    m_picture->SetSize(size.width(), size.height());
    m_picture->ClearToTransparent();
    {
        Tulo::Graphics g(m_picture.get());
        control->draw_at(&g, 0, 0);
    }
    control->detach();

    AppearanceByAlphaParams appear;
    DisappearanceByAlphaParams disappear;
    const core::SkinAttributes* common = core::common_skin_attributes();
    // Without the common skin both flags are false and the expectation below fails.
    const bool loaded0 = common && appear.read(*common, request.skin_path + "/AppearanceByAlphaParams");
    const bool loaded1 = common && disappear.read(*common, request.skin_path + "/DisappearanceByAlphaParams");
    KOVRA_EXPECT(loaded0 && loaded1);
    m_appearance_alpha_dst = appear.alpha_dst;
    m_appearance = std::make_shared<AppearanceByAlpha>(m_picture, 0.0f, appear);
    // Starts at the alpha where the fade-in ends, so the brightness does not jump between the
    // phases.
    m_disappearance = std::make_shared<DisappearanceByAlpha>(m_picture, appear.alpha_dst, disappear);

    hold_level_completion(desktop, m_client, [this] { return !m_ignore_effects_query; });
    if (m_client.sender())
        m_client.subscribe(logic::GameActionId::on_click, [this](logic::GameAction&) { on_press(); });
}

TooltipRenderer::~TooltipRenderer()
{
    --g_living_tooltips;
}

bool TooltipRenderer::appearing() const
{
    return !m_appearance->is_finished();
}

void TooltipRenderer::on_press()
{
    const math::Point2<int> m = m_desktop ? m_desktop->mouse_position() : math::Point2<int>{};
    const int w = m_picture ? m_picture->GetWidth() : 0;
    const int h = m_picture ? m_picture->GetHeight() : 0;
    // The right and bottom edges are excluded: at x = 10 with a width of 50, the columns 10 to 59
    // count.
    if (m_position.x() <= m.x() && m.x() < m_position.x() + w && m_position.y() <= m.y() && m.y() < m_position.y() + h)
        m_life_time = 0.0f;
}

// One phase advances per call and left-over time is not passed on. With 0.05 seconds of life left,
// a step of 0.1 only ends the life; the fade-out starts with the next call.
void TooltipRenderer::update(float dt)
{
    if (!m_appearance->is_finished())
        m_appearance->update(dt);
    else if (m_life_time > 0.0f)
        m_life_time -= dt;
    else if (!m_disappearance->is_finished())
        m_disappearance->update(dt);
}

bool TooltipRenderer::is_finished() const
{
    if (!m_disappearance->is_finished())
        return false;
    // Once only, whoever asks again.
    if (!m_gone_called) {
        // Set before the call, so a callback that asks is_finished() again does not trigger itself
        // a second time.
        m_gone_called = true;
        // Locking keeps the callback alive while it runs; an expired or empty one is skipped.
        if (const auto gone = m_gone.lock(); gone && *gone)
            (*gone)();
    }
    return true;
}

void TooltipRenderer::draw(Tulo::Graphics* g)
{
    if (!g)
        return;
    if (!m_appearance->is_finished()) {
        m_appearance->draw(*g, m_position);
    } else if (m_life_time > 0.0f) {
        // The steady phase draws the picture without an alpha of its own, so a fade-in ending
        // anywhere but at 255 would show a jump; that setting is reported.
        if (m_appearance_alpha_dst != 255.0f)
            report_expectation("m_appearance->params().alpha_dst == 255");
        g->DrawImage(m_picture.get(), m_position.x(), m_position.y());
    } else if (!m_disappearance->is_finished()) {
        m_disappearance->draw(*g, m_position);
    }
    // The count covers all living tooltips, not just this one, and is left out when the skin or
    // the font is missing.
    if (tooltip_debug_out.value()) {
        corvel::Skin* skin = corvel::Skin::instance();
        if (Tulo::Font* font = skin ? skin->try_font("DebugFont") : nullptr) {
            g->SetFont(font);
            g->SetColor(Tulo::Color(255, 255, 255));
            const std::string line = "n = " + std::to_string(g_living_tooltips);
            g->DrawString(std::u16string(line.begin(), line.end()), m_position.x(), m_position.y());
        }
    }
}

}  // namespace kovra::game::gui
