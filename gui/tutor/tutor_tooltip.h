#pragma once
// The tutorial's tooltip: a framed box with a text and an OK button, centred in a rectangle or
// placed beside a target point with its pointer corner (mirrored to stay on the screen). It
// carries the lesson's bright region for the overlay, can light a point of a dark level and hold
// an extra pause of the game while shown, and calls the lesson back when it is closed.

#include "corvel/controls/tooltip.h"

#include "base/math/point2.h"
#include "base/math/rect2.h"
#include "framework/framework_fwd.h"

#include <functional>
#include <memory>
#include <string>

namespace kovra::corvel {
class ImageTextPushButton;
class StaticText;
}  // namespace kovra::corvel

namespace kovra::game::gui {

class DesktopContext;

// The bright region of a lesson: the mask's opacity says how bright each pixel stays (255 fully);
// position is the screen place of its top-left pixel. No mask: no region.
struct TutorRegion {
    math::Point2i position;
    std::shared_ptr<Tulo::MemoryImage> mask;
};

// What a tooltip that holds an extra pause asks of the tutor whose game it pauses.
class TutorGamePause {
public:
    virtual ~TutorGamePause() = default;
    virtual void pause_game() = 0;
    virtual void resume_game() = 0;
};

class TutorTooltip : public corvel::Tooltip {
public:
    // Frame from the common skin at the path; text, its colour (path + "/text") and font
    // (path + "/font", else the system's "SansSerif" at 14 points) from the main skin; the OK
    // button at "menu/tutor/tooltip/ok" closes the tooltip.
    // The application (none: null) gives the default text width.
    explicit TutorTooltip(const std::string& skin_path, const corvel::AppHost* app = nullptr);
    ~TutorTooltip() override;

    void set_text(const std::u16string& text);
    // The width the text is fitted to; 0: a third of the application's width.
    void set_width(int width);
    // Text at the padding, the button centred under it; the tooltip sized around both.
    void layout();
    void update_layout() override { layout(); }

    void set_region(TutorRegion region);
    [[nodiscard]] const TutorRegion& region() const;
    // Lights the point in the desktop's lighting while the tooltip is shown (replacing a point
    // set before).
    void set_light_point(DesktopContext& desktop, math::Point2i point);
    // Pauses the tutor's game until the tooltip closes.
    void hold_game_pause(TutorGamePause& tutor);
    void set_on_close(std::function<void()> on_close);
    // Removes the light point, resumes a held pause, calls the close callback, then disables,
    // hides and detaches the tooltip. Only the first call does so: the OK button and the lesson
    // may both close it.
    void close();
    [[nodiscard]] bool is_closed() const;

    [[nodiscard]] corvel::StaticText& text() const;
    [[nodiscard]] corvel::ImageTextPushButton& ok_button() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// Places the tooltip with its pointer corner at target, offset d, inside bounds: above-left of
// the point; shifted left or up when its right or bottom edge would pass the bounds; mirrored
// (and placed again) when its left or top edge would. A tooltip taller than half the bounds gets
// the text width two thirds of the bounds' height first.
void place_tutor_tooltip(TutorTooltip& tooltip, math::Point2i target, int d, math::Rect2i bounds);

// Each of these is made for the application (none: null) whose width the text wraps at.
// Centred in the area (integer halves toward zero).
[[nodiscard]] std::shared_ptr<TutorTooltip> make_tutor_tooltip(const std::u16string& text, math::Rect2i area,
                                                              const corvel::AppHost* app = nullptr);
// With its pointer at target inside the configured screen ("screen/@lx", "screen/@ly"); a tooltip
// that still does not fit goes to (0, 0).
[[nodiscard]] std::shared_ptr<TutorTooltip> make_tutor_tooltip_with_pointer(const std::u16string& text,
                                                                           math::Point2i target, TutorRegion region,
                                                                           const corvel::AppHost* app = nullptr);
// The previous, lighting the target point on the desktop as well (the desktop's application).
[[nodiscard]] std::shared_ptr<TutorTooltip> make_tutor_tooltip_at_object(const std::u16string& text,
                                                                        DesktopContext& desktop,
                                                                        math::Point2i target, TutorRegion region);
// A pointer tooltip whose bright region is the light image centred on target; when the image is
// missing or not in memory there is no mask to place, and the tooltip is centred in area instead.
[[nodiscard]] std::shared_ptr<TutorTooltip> make_tutor_tooltip_at_light(const std::u16string& text,
                                                                       math::Point2i target,
                                                                       const std::shared_ptr<Tulo::Image>& light,
                                                                       math::Rect2i area,
                                                                       const corvel::AppHost* app = nullptr);

}  // namespace kovra::game::gui
