#pragma once
// The credits screen's slides: pictures "<images_dir>/slide<i>" shown one after another, each
// fading in over the previous one with its caption (the skin text path + "/slide<i>").

#include "gui/view/obj_visuals_cache.h"

#include "base/math/point2.h"
#include "base/math/rect2.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui {

class CreditsSlideShow {
public:
    // Reads the show from the main skin; an element without "slide_time" gives an empty show.
    explicit CreditsSlideShow(const std::string& skin_path);

    // Fades the current slide in and moves to the next one every slide time (seconds).
    void update(float dt);
    void draw(Tulo::Graphics& g);

    [[nodiscard]] std::size_t slide_count() const { return m_slides.size(); }
    [[nodiscard]] int current_index() const { return m_current; }
    [[nodiscard]] int previous_index() const { return m_previous; }
    [[nodiscard]] float slide_alpha() const { return m_slide_alpha; }

private:
    void draw_slide(Tulo::Graphics& g, int index, int alpha);

    ObjVisualsCache m_cache;
    std::string m_images_dir;
    float m_alpha_inc_time = 0;
    float m_slide_time = 0;
    math::Point2i m_image_position;
    math::Rect2i m_text_rect;
    std::vector<std::shared_ptr<Tulo::MemoryImage>> m_captions;
    std::vector<std::shared_ptr<Tulo::Image>> m_slides;
    int m_current = 0;
    int m_previous = -1;
    float m_slide_alpha = 0;
    float m_slide_clock = 0;
};

}  // namespace kovra::game::gui
