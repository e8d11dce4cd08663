#pragma once
// A push button drawn with one skin image per visual state ("/normal", "/active", "/selected",
// "/disabled"), stretched over the button. The notifications pick the image to show.

#include "corvel/controls/basic_button.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>

namespace kovra::corvel {

class ImagePushButton : public BasicButton {
public:
    // An empty path reads nothing: the setters give the images.
    ImagePushButton(Control* parent, const std::string& skin_path);
    ~ImagePushButton() override;

    [[nodiscard]] bool is_editable() const override { return true; }
    void draw(Tulo::Graphics* g) override;
    void on_selected() override;
    void on_deselected() override;
    void on_activated() override;
    void on_deactivated() override;

    // Images are the skin's (or the caller's); the button only points to them.
    void set_normal_image(Tulo::Image* image);
    [[nodiscard]] Tulo::Image* current_image() const;

private:
    struct Impl;
    void show(Tulo::Image* image);

    std::unique_ptr<Impl> m;
};

}  // namespace kovra::corvel
