#pragma once
// Draws many small images cut from shared textures (frames, star and rain sprites) in few calls:
// consecutive items of one texture form a packet, and each packet is drawn as one list of
// textured triangles for its normal items and one for its additive items. Filled afresh every
// frame: clear, reserve, add_item per sprite, draw. Main thread only.

#include "base/math/point2.h"
#include "gui/lib/textured_vertex.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <vector>

namespace kovra::game::gui {

class ImagesFromOneTextureDrawer {
public:
    struct Item {
        std::shared_ptr<void> holder;    // keeps what the texture belongs to alive; optional
        Tulo::Image* texture = nullptr;  // not owned; an item without texture is never drawn
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the texture's pixels to draw
        math::Point2<float> position;    // top-left on the destination
        math::Point2<float> pivot;       // rotation point relative to the (scaled) top-left
        float angle = 0.0f;              // radians; 0 is none
        float scale = 1.0f;
        int alpha = 255;
        bool additive = false;
    };
    struct Packet {
        Tulo::Image* texture = nullptr;
        std::vector<Item> items;
    };

    ImagesFromOneTextureDrawer();
    ~ImagesFromOneTextureDrawer();
    ImagesFromOneTextureDrawer(const ImagesFromOneTextureDrawer&) = delete;
    ImagesFromOneTextureDrawer& operator=(const ImagesFromOneTextureDrawer&) = delete;

    void clear();
    void reserve(std::size_t n);
    void add_item(const Item& item);
    // Packets in item order; per packet the normal triangles, then the additive ones in the
    // additive mode (the context's mode is put back). Software destinations ignore the mode.
    void draw(Tulo::Graphics& g);

    [[nodiscard]] const std::vector<Item>& items() const;
    // The packets the last draw made.
    [[nodiscard]] const std::vector<Packet>& packets() const;

    // The triangles of one packet: six vertices per item, into the normal or the additive list.
    // Vertex colour 0 (the context's colour) for opaque items, else white with the item's alpha.
    static void create_triangles(const Packet& packet, std::vector<lib::TexturedVertex>& normal,
                                 std::vector<lib::TexturedVertex>& additive);

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

namespace images_drawer {

// What an animation spot shows now: the stand-in for the spot control until it exists here.
struct SpotState {
    Tulo::Image* animation = nullptr;  // the frames' image; null when the spot has none
    int frame_x = 0, frame_y = 0, frame_width = 0, frame_height = 0;  // the current frame's rectangle
    math::Point2<float> draw_position;  // the frame's offset plus the spot's sub-pixel position
    float angle = 0.0f;                 // radians
    float scale = 1.0f;
    float alpha = 1.0f;                 // colour alpha / 255
    bool additive = false;
};

// Fills the item from the spot: rectangle, position, texture (holder emptied), for a turned
// spot the angle and the frame's centre as pivot, scale, alpha when below 1, additive. A spot
// without image leaves the item unchanged.
void init_item(ImagesFromOneTextureDrawer::Item& item, const SpotState& spot);

}  // namespace images_drawer

}  // namespace kovra::game::gui
