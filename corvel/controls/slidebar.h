#pragma once
// The skinned slider (the options screen's volume sliders): the framework's slider with its
// track and thumb images, place and size from the skin, reporting its value to the owner as a
// whole percentage while dragged and at every release. All slidebars share one listener that
// finds the slidebar by its widget id.

#include "framework/widgets/slider.h"
#include "framework/framework_fwd.h"

#include <functional>
#include <memory>
#include <string>

namespace kovra::corvel {

class Slidebar : public Tulo::Slider {
public:
    // Skin keys at the path: position and dimensions, the images "/track" (optional) and
    // "/thumb" (required: a missing one stops with the skin's error). Puts itself into the
    // parent, which must outlive it.
    Slidebar(Tulo::WidgetContainer* parent, const std::string& skin_path);
    ~Slidebar() override;

    // Clamped to 0..1; moves the thumb without a report.
    void set_fraction(float fraction) { SetFraction(fraction); }
    void set_percent(int percent) { SetFraction(percent / 100.0); }
    // The fraction as a whole percentage, truncated (a percentage set reads back unchanged).
    [[nodiscard]] int percent() const;
    void set_change_callback(std::function<void(int)> callback);
    // Calls the change callback, when set, with the percentage of the fraction.
    void report(double fraction) const;

private:
    struct Images {
        Tulo::Image* track = nullptr;
        Tulo::Image* thumb = nullptr;
    };
    [[nodiscard]] static Images images_of(const std::string& skin_path);
    Slidebar(Tulo::WidgetContainer* parent, const std::string& skin_path, Images images);

    std::string m_skin_path;
    std::function<void(int)> m_on_change;
    Tulo::WidgetContainer* m_parent;
};

}  // namespace kovra::corvel
