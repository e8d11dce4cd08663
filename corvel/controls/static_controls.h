#pragma once
// Controls that show something and take no input, so events pass through them: the base
// BasicStatic; StaticText (wrapped text through a text spot, with a typewriter reveal);
// StaticImage (a skin image through an image spot); StaticFillRect (a rectangle of one colour,
// such as the shade behind a modal screen). Each draws at the widget's origin.

#include "corvel/controls/control.h"
#include "corvel/controls/image_spot.h"
#include "corvel/controls/text_spot.h"

#include "framework/image/color.h"
#include "framework/image/rect.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>

namespace kovra::corvel {

class BasicStatic : public Control {
public:
    BasicStatic() = default;
    explicit BasicStatic(const std::string& skin_path) : Control(skin_path) {}
    BasicStatic(Control* parent, const std::string& skin_path) : Control(parent, skin_path) {}

};

class StaticText : public BasicStatic {
public:
    StaticText();
    explicit StaticText(Control* parent);
    // With a skin path: size, text, font ("<path>/font") and colour from the skin.
    explicit StaticText(const std::string& skin_path);
    StaticText(Control* parent, const std::string& skin_path);

    // Restarts a running reveal.
    void set_text(const std::u16string& text);
    void set_font(Tulo::Font* font) { m_spot.set_font(font); }
    void set_color(const Tulo::Color& color) { m_spot.set_color(color); }
    [[nodiscard]] const std::u16string& text() const { return m_spot.text(); }
    [[nodiscard]] TextSpot& text_spot() { return m_spot; }
    // Shrinks the control to its text: the widest line and the text's height.
    void fit_to_text();

    // Every period another step characters become fully visible while the next step fade in.
    // A period of 0 or less reveals nothing: the text shows whole.
    void start_reveal(int step, float period);
    // Driven by the owner; runs on past the end (see is_revealed).
    void advance_reveal(float seconds);
    [[nodiscard]] bool is_revealed() const { return static_cast<int>(text().size()) <= m_revealed; }
    [[nodiscard]] int revealed_count() const { return m_revealed; }

    void draw(Tulo::Graphics* g) override { m_spot.draw_if_visible(g); }
    void on_set_dimensions(math::Dimensions2i& size) override { m_spot.set_dimensions(size); }

private:
    void read_skin();
    void restart_reveal();

    TextSpot m_spot;
    bool m_revealing = false;
    int m_step = 0;
    int m_revealed = 0;
    int m_tail = 0;
    float m_fraction = 0.0f;
    float m_time = 0.0f;
    float m_period = 0.0f;
};

class StaticImage : public BasicStatic {
public:
    // The path is the skin path (position, size) and names the image: the file at the skin's
    // "path" value, else the image resource of that id. A missing image is logged and drawn
    // as nothing.
    explicit StaticImage(const std::string& image_path);
    explicit StaticImage(Control* parent);
    StaticImage(Control* parent, const std::string& image_path);

    [[nodiscard]] const std::string& image_path() const { return m_image_path; }
    // Not owned; a non-null image also sizes the control.
    void set_image(Tulo::Image* image);
    [[nodiscard]] Tulo::Image* image() const { return m_spot.image(); }
    void set_scale(float scale) { m_spot.set_scale(scale); }
    [[nodiscard]] float scale() const { return m_spot.scale(); }
    [[nodiscard]] math::Dimensions2i image_size() const { return m_spot.image_size(); }

    void draw(Tulo::Graphics* g) override { m_spot.draw_if_visible(g); }
    void on_dimensions_changed() override;

private:
    void load_image();

    std::string m_image_path;
    std::shared_ptr<Tulo::Image> m_file_image;  // keeps an image file alive while it is shown
    ImageSpot m_spot;
};

class StaticFillRect : public BasicStatic {
public:
    explicit StaticFillRect(const std::string& skin_path) : BasicStatic(skin_path) {}
    explicit StaticFillRect(Control* parent) : BasicStatic(parent, std::string()) {}
    StaticFillRect(Control* parent, const std::string& skin_path) : BasicStatic(parent, skin_path) {}

    void set_color(const Tulo::Color& color);
    // Relative to the widget; also sizes the control. The fill is not clipped to the control.
    void set_rect(const Tulo::Rect& rect);
    [[nodiscard]] const Tulo::Color& color() const { return m_color; }

    void draw(Tulo::Graphics* g) override;

private:
    Tulo::Color m_color{0, 0, 0, 255};
    Tulo::Rect m_rect;
};

}  // namespace kovra::corvel
