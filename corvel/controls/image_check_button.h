#pragma once
// A check box drawn with skin images: an unchecked and a checked image per visual state
// ("/normal" ... and "/checked-normal" ...). A press released while the cursor is still over
// the button flips the checked flag and tells on_check; the images are drawn at their own size.

#include "corvel/controls/basic_button.h"
#include "framework/framework_fwd.h"

#include <functional>
#include <memory>
#include <string>

namespace kovra::corvel {

class ImageCheckButton : public BasicButton {
public:
    ImageCheckButton(Control* parent, const std::string& skin_path);
    ~ImageCheckButton() override;

    void draw(Tulo::Graphics* g) override;
    void on_selected() override;
    void on_deselected() override;
    void on_activated() override;
    void on_deactivated() override;

    void set_normal_image(Tulo::Image* image);  // also shown when nothing is yet
    [[nodiscard]] Tulo::Image* current_image() const;

    // Runs with the new value whenever the checked flag changes.
    void set_on_check(std::function<void(bool)> callback);
    [[nodiscard]] bool is_checked() const;
    void set_checked(bool checked);

private:
    struct Impl;
    void show(Tulo::Image* image);

    std::unique_ptr<Impl> m;
};

}  // namespace kovra::corvel
