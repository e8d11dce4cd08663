#pragma once
// One piece of the puzzle: the picture's pixels of one mask region with its shadow, where it
// lies on the screen and where it belongs. A piece is loose, held by the player, attaching
// (snapping home with an accelerating motion) or settled on its place; attached pieces no
// longer take the mouse.

#include "base/math/point2.h"
#include "framework/framework_fwd.h"

#include <memory>

namespace kovra::puzzle {

class Puzzle;

class Piece {
public:
    // Takes the images the cutter made (the same size): the region's pixels and its shadow.
    Piece(Puzzle& owner, math::Point2<int> home_offset, std::shared_ptr<Tulo::MemoryImage> image,
          std::shared_ptr<Tulo::MemoryImage> shadow);

    void set_position(math::Point2<int> position) { m_position = position; }
    // Taken by the player (not when attached); keeps the offset to the mouse.
    void catch_piece();
    // Dropped: snaps home when near enough (calls the settings' attach callback), else stays.
    void release_piece();
    void update(float dt);
    void draw(Tulo::Graphics* g) const;
    // The point lies on a pixel of the piece whose alpha is at least 10.
    [[nodiscard]] bool hit_test(math::Point2<int> point) const;
    // The corner lies within the attach distance of home (the edge included).
    [[nodiscard]] bool is_near_home() const;
    void settle();

    [[nodiscard]] bool is_caught() const { return m_caught; }
    [[nodiscard]] bool is_attached() const { return m_attached; }
    [[nodiscard]] bool is_settled() const { return m_settled; }
    [[nodiscard]] float progress() const { return m_progress; }
    [[nodiscard]] math::Point2<int> position() const { return m_position; }
    [[nodiscard]] math::Point2<int> home_offset() const { return m_home_offset; }
    // image_pos + home offset: the place on the screen.
    [[nodiscard]] math::Point2<int> home() const;
    [[nodiscard]] const std::shared_ptr<Tulo::MemoryImage>& image() const { return m_image; }
    [[nodiscard]] const std::shared_ptr<Tulo::MemoryImage>& shadow_image() const { return m_shadow; }

private:
    Puzzle& m_owner;
    math::Point2<int> m_home_offset;
    math::Point2<int> m_position;
    std::shared_ptr<Tulo::MemoryImage> m_image;
    std::shared_ptr<Tulo::MemoryImage> m_shadow;
    bool m_caught = false;
    math::Point2<int> m_grab_offset;
    bool m_attached = false;
    bool m_settled = false;
    float m_progress = 0.0f;
    float m_speed = 0.0f;
};

}  // namespace kovra::puzzle
