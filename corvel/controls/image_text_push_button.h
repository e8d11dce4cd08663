#pragma once
// The menu button: per visual state an image stretched over the button, an optional a3d
// animation and a centred text line in the state's font and colour, all from the skin (the
// button's own path, or a shared type under "menu/buttons/" named by its "type"). A button
// whose skin gives no size takes the size of its current content and keeps its centre.

#include "corvel/controls/basic_button.h"

#include "framework/image/color.h"
#include "framework/framework_fwd.h"

#include <array>
#include <memory>
#include <string>

namespace kovra::corvel {

namespace a3d {
class AnimationRender;
}

class ImageTextPushButton : public BasicButton {
public:
    ImageTextPushButton(Control* parent, const std::string& skin_path);
    ~ImageTextPushButton() override;

    [[nodiscard]] bool contains(const math::Point2i& point) const override;
    [[nodiscard]] bool is_editable() const override { return !is_multi_instance(); }
    void update(float seconds) override;
    void draw(Tulo::Graphics* g) override;
    // Its state's image and text, until a state, the text or an image changes; not while an
    // animation plays or the button sizes itself as it draws.
    [[nodiscard]] bool keeps_picture() const override;
    void on_set_position(math::Point2i& position) override;
    void on_selected() override;
    void on_deselected() override;
    void on_activated() override;
    void on_deactivated() override;

    // An auto-sized button takes the new text's size at its next draw.
    void set_text(const std::u16string& text);
    [[nodiscard]] const std::u16string& text() const;
    // Null (and nothing set) for a state outside 0..3.
    [[nodiscard]] Tulo::Image* state_image(int state) const;
    void set_state_image(Tulo::Image* image, int state);
    [[nodiscard]] Tulo::Font* state_font(int state) const;
    [[nodiscard]] Tulo::Color state_color(int state) const;
    [[nodiscard]] bool is_auto_size() const;

private:
    struct State {
        std::shared_ptr<a3d::AnimationRender> animation;
        Tulo::Image* image = nullptr;  // the skin's resources own it
        Tulo::Font* font = nullptr;
        Tulo::Color color{255, 255, 255, 255};
    };
    struct Impl;

    void read_skin(const std::string& skin_path);
    [[nodiscard]] const State& current() const;
    [[nodiscard]] math::Dimensions2i content_size() const;

    std::unique_ptr<Impl> m;
};

}  // namespace kovra::corvel
