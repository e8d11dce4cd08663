#pragma once
// A spot that draws one image (not owned) at its position: at scale 1 the part that fits the
// spot's size, else the whole image stretched into the spot's size times the scale.

#include "corvel/controls/basic_spot.h"
#include "framework/framework_fwd.h"

namespace kovra::corvel {

class ImageSpot : public BasicSpot {
public:
    ImageSpot() = default;

    void set_image(Tulo::Image* image) { m_image = image; }
    [[nodiscard]] Tulo::Image* image() const { return m_image; }
    void set_scale(float scale) { m_scale = scale; }
    [[nodiscard]] float scale() const { return m_scale; }
    // The image's size; (0, 0) without one.
    [[nodiscard]] math::Dimensions2i image_size() const;

    void draw(Tulo::Graphics* g) override;

private:
    Tulo::Image* m_image = nullptr;
    float m_scale = 1.0f;
};

}  // namespace kovra::corvel
