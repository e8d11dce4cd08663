/*
 * Builds the lesson tooltips and keeps their size, place and closing in step. The make functions
 * construct a tooltip, give it its text and only then position it, because the size they centre or
 * fit to the screen comes from layout. The setters for text and width end in layout, which resizes
 * the box without placing it. A light point or a pause is taken when it is set and given back in
 * close, not in the destructor, so the owner has to close a tooltip that holds either.
 */
#include "gui/tutor/tutor_tooltip.h"

#include "base/config/config_store.h"
#include "base/config/config_value.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/controls/static_controls.h"
#include "corvel/skins/skin.h"
#include "framework/image/font.h"
#include "framework/image/memory_image.h"
#include "gui/view/desktop_context.h"
#include "gui/view/lighting.h"

#include <algorithm>
#include <optional>

namespace kovra::game::gui {

namespace {

const char* const tutor_tooltip_path = "menu/tutor/tooltip";
const char* const tutor_pointer_tooltip_path = "menu/tutor/tooltip_with_pointer";
// Applies to x alone: an unmirrored tooltip ends this far to the right of its target, and one
// mirrored horizontally starts this far to the left of it.
constexpr int tutor_pointer_offset = 20;

// The configured design size, read at each use so that a changed setting takes effect.
math::Dimensions2i design_size()
{
    const corvel::ConfigStore& store = corvel::application_config();
    return {corvel::ConfigValueReadOnly<int>::read(store, "screen/@lx", 1024),
            corvel::ConfigValueReadOnly<int>::read(store, "screen/@ly", 768)};
}

}  // namespace

struct TutorTooltip::Impl {
    std::shared_ptr<corvel::StaticText> text = std::make_shared<corvel::StaticText>();
    std::unique_ptr<corvel::ImageTextPushButton> ok_button;
    // Handed to tooltip_font for the text's font. Members are destroyed in reverse order, so it
    // goes before the text, which is why the destructor detaches the text first.
    std::unique_ptr<Tulo::Font> fallback_font;
    int text_width = 0;
    // Borrowed, as is the tutor below: both must stay alive until close has used them.
    DesktopContext* light_desktop = nullptr;
    std::optional<math::Point2i> light_point;
    bool holds_pause = false;
    TutorGamePause* pause_tutor = nullptr;
    std::function<void()> on_close;
    TutorRegion region;
    bool closed = false;
};

TutorTooltip::TutorTooltip(const std::string& skin_path, const corvel::AppHost* app)
    : Tooltip(skin_path, app), m(std::make_unique<Impl>())
{
    m->ok_button = std::make_unique<corvel::ImageTextPushButton>(this, std::string(tutor_tooltip_path) + "/ok");
    m->ok_button->set_on_activate([this] { close(); });
    m->text->set_position({padding_left(), padding_top()});
    corvel::Skin* skin = corvel::Skin::instance();
    if (skin)
        m->text->set_text(skin->text(skin_path + "/text"));
    m->text->set_font(corvel::tooltip_font(skin_path, m->fallback_font));
    m->text->set_color(skin ? skin->color(skin_path + "/text") : Tulo::Color(0, 0, 0, 255));
    // Comes last, because fitting needs the text and the font set above.
    layout();
}

TutorTooltip::~TutorTooltip()
{
    // The children leave before their font and the button go.
    m->text->detach();
    m->ok_button->detach();
}

void TutorTooltip::set_text(const std::u16string& text)
{
    m->text->set_text(text);
    layout();
}

void TutorTooltip::set_width(int width)
{
    m->text_width = width;
    layout();
}

void TutorTooltip::layout()
{
    corvel::StaticText& text = *m->text;
    text.set_dimensions({m->text_width != 0 ? m->text_width : application_width() / 3, 0});
    text.fit_to_text();
    set_content(m->text);
    text.set_position({padding_left(), padding_top()});
    const math::Dimensions2i text_size = text.dimensions();
    const math::Dimensions2i button_size = m->ok_button->dimensions();
    // With padding 10 on each side, a text of 200 by 60 and a button of 80 by 30, the box becomes
    // 220 by 120 and the button sits at (70, 80). The bottom padding counts twice: between text
    // and button, and under the button.
    const int width = std::max(text_size.width(), button_size.width()) + padding_left() + padding_right();
    const int height = padding_top() + text_size.height() + padding_bottom() + button_size.height() + padding_bottom();
    set_dimensions({width, height});
    m->ok_button->set_position({(width - button_size.width()) / 2, text.position().y() + text_size.height() + padding_bottom()});
}

void TutorTooltip::set_region(TutorRegion region)
{
    m->region = std::move(region);
}

const TutorRegion& TutorTooltip::region() const
{
    return m->region;
}

void TutorTooltip::set_light_point(DesktopContext& desktop, math::Point2i point)
{
    m->light_desktop = &desktop;
    m->light_point = point;
    if (Lighting* lighting = desktop.lighting())
        lighting->add_light_spot(point);
}

void TutorTooltip::hold_game_pause(TutorGamePause& tutor)
{
    m->holds_pause = true;
    m->pause_tutor = &tutor;
    tutor.pause_game();
}

void TutorTooltip::set_on_close(std::function<void()> on_close)
{
    m->on_close = std::move(on_close);
}

void TutorTooltip::close()
{
    // A second close would take away a light point or a pause that is someone else's.
    if (m->closed)
        return;
    // Set before the callbacks, so that a close called from within on_close returns at once.
    m->closed = true;
    if (m->light_desktop && m->light_point)
        if (Lighting* lighting = m->light_desktop->lighting())
            lighting->remove_light_spot(*m->light_point);
    if (m->holds_pause && m->pause_tutor)
        m->pause_tutor->resume_game();
    // The lesson is told before the tooltip is hidden and detached, though is_closed already
    // answers true.
    if (m->on_close)
        m->on_close();
    set_enabled(false);
    set_visible(false);
    detach();
}

bool TutorTooltip::is_closed() const
{
    return m->closed;
}

corvel::StaticText& TutorTooltip::text() const
{
    return *m->text;
}

corvel::ImageTextPushButton& TutorTooltip::ok_button() const
{
    return *m->ok_button;
}

void place_tutor_tooltip(TutorTooltip& tooltip, math::Point2i target, int d, math::Rect2i bounds)
{
    const int x = target.x(), y = target.y();
    // Another pass comes only after mirroring, and a tooltip that reports itself mirrored is
    // placed and returned without a look at the bounds' edges.
    for (;;) {
        // Within a height of 768, a tooltip 400 high is refitted to a text width of 512. This
        // changes the size, so width and height are read afterwards.
        if (2 * tooltip.dimensions().height() > bounds.height())
            tooltip.set_width(2 * bounds.height() / 3);
        const int w = tooltip.dimensions().width(), h = tooltip.dimensions().height();
        const bool mirrored_x = tooltip.is_mirrored_horizontally(), mirrored_y = tooltip.is_mirrored_vertically();
        if (mirrored_x || mirrored_y) {
            // With d 20, target (100, 300) and a size of 300 by 100, the unmirrored x would be
            // -180; mirrored horizontally, the box starts at (80, 200).
            tooltip.set_position({mirrored_x ? x - d : x - w + d, mirrored_y ? y : y - h});
            return;
        }
        math::Point2i p{x - w + d, y - h};
        bool moved_left = false;
        // Target (1010, 300) with d 20 and the same size puts the right edge at 1030, so in bounds
        // ending at 1024 the left edge becomes 724.
        if (p.x() + w > bounds.right()) {
            p = {bounds.right() - w, p.y()};
            moved_left = true;
        }
        // Here p.y() + h is the target's own y, so this fires only for a target below the bounds.
        // It keeps an x shifted just above and skips the left and top checks.
        if (p.y() + h > bounds.bottom()) {
            tooltip.set_position({p.x(), bounds.bottom() - h});
            return;
        }
        if (moved_left) {
            tooltip.set_position(p);
            return;
        }
        // Both axes may be mirrored in the same pass, so a target near the top left corner needs
        // just one more.
        bool mirrored = false;
        if (p.x() < bounds.left()) {
            tooltip.mirror_horizontally();
            tooltip.layout();
            mirrored = true;
        }
        if (p.y() < bounds.top()) {
            tooltip.mirror_vertically();
            tooltip.layout();
            mirrored = true;
        }
        if (!mirrored) {
            tooltip.set_position(p);
            return;
        }
    }
}

std::shared_ptr<TutorTooltip> make_tutor_tooltip(const std::u16string& text, math::Rect2i area,
                                                 const corvel::AppHost* app)
{
    auto tooltip = std::make_shared<TutorTooltip>(tutor_tooltip_path, app);
    tooltip->set_text(text);
    const math::Dimensions2i size = tooltip->dimensions();
    tooltip->set_position({area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2});
    return tooltip;
}

std::shared_ptr<TutorTooltip> make_tutor_tooltip_with_pointer(const std::u16string& text, math::Point2i target,
                                                              TutorRegion region, const corvel::AppHost* app)
{
    auto tooltip = std::make_shared<TutorTooltip>(tutor_pointer_tooltip_path, app);
    tooltip->set_region(std::move(region));
    tooltip->set_text(text);
    const math::Dimensions2i screen = design_size();
    place_tutor_tooltip(*tooltip, target, tutor_pointer_offset, {0, 0, screen.width(), screen.height()});
    // Checked once more, since a mirrored placement is not held to the screen.
    const math::Point2i p = tooltip->position();
    const math::Dimensions2i size = tooltip->dimensions();
    // A tooltip shifted to end exactly at the screen's edge fits: the edge is exclusive.
    if (!(p.x() >= 0 && p.x() + size.width() <= screen.width() && p.y() >= 0 &&
          p.y() + size.height() <= screen.height()))
        tooltip->set_position({0, 0});
    return tooltip;
}

std::shared_ptr<TutorTooltip> make_tutor_tooltip_at_object(const std::u16string& text, DesktopContext& desktop,
                                                           math::Point2i target, TutorRegion region)
{
    auto tooltip = make_tutor_tooltip_with_pointer(text, target, std::move(region), desktop.app_host());
    // The spot is lit at the target itself, even when the tooltip had to go to (0, 0).
    tooltip->set_light_point(desktop, target);
    return tooltip;
}

std::shared_ptr<TutorTooltip> make_tutor_tooltip_at_light(const std::u16string& text, math::Point2i target,
                                                          const std::shared_ptr<Tulo::Image>& light, math::Rect2i area,
                                                          const corvel::AppHost* app)
{
    // The cast gives null for a null light as well as for another kind of image, so one test
    // covers both.
    auto mask = std::dynamic_pointer_cast<Tulo::MemoryImage>(light);
    if (!mask)
        return make_tutor_tooltip(text, area, app);
    // For a target x of 100 and a mask 65 wide, the region starts at 68. Worked out ahead of the
    // call, because the mask is moved away there.
    const math::Point2i position{target.x() - mask->GetWidth() / 2, target.y() - mask->GetHeight() / 2};
    return make_tutor_tooltip_with_pointer(text, target, {position, std::move(mask)}, app);
}

}  // namespace kovra::game::gui
