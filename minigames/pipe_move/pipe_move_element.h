#pragma once
// One element of the pipe_move game: a piece of the pipe picture with its shadow, which the
// player picks up, drags, attaches to the pipe, welds and pulls off again. It runs its own
// state machine, moves with two accelerated shift movements and two mouse followers, fades its
// tint toward the colour of its connection state and owns the welding sparks of its joints.
// Where it fits and how it is joined is the board's business (pipe_board.h).

#include "base/math/movement.h"

#include "corvel/controls/animation_spot.h"

#include "base/math/point2.h"
#include "framework/image/color.h"
#include "framework/framework_fwd.h"

#include <map>
#include <memory>
#include <vector>

namespace kovra::pipe_move {

class PipeBoard;

class PipeMoveElement : public std::enable_shared_from_this<PipeMoveElement> {
public:
    enum ImageState : int {
        image_state_not_attached = 0,
        image_state_attached = 1,
        image_state_attaching = 2,
        image_state_detaching = 3,
    };
    // Sides in this order: top, left, bottom, right; (i + 2) % 4 is the facing side.
    static constexpr int side_count = 4;
    [[nodiscard]] static math::Point2<int> side_direction(int side);

    // Names one connection of one element; ids stay valid (connections are never removed).
    struct ConnectionId {
        std::weak_ptr<PipeMoveElement> element;
        int side = 0;
        int index = 0;
    };
    // One pixel strip along a side: its outer edge line in element-image pixels, its marking
    // colour and the connection it is welded to (none: free).
    struct Connection {
        math::Point2<int> begin;
        math::Point2<int> end;
        Tulo::Color color;
        ConnectionId partner;
        [[nodiscard]] bool is_free() const { return partner.element.expired(); }
    };
    struct Side {
        math::Point2<int> direction;
        std::vector<Connection> connections;
    };
    // first: a connection of the element that moves; second: the one it joins.
    struct ConnectionPair {
        ConnectionId first;
        ConnectionId second;
    };
    // A place the element would take and the joints made there.
    struct AttachTarget {
        math::Point2<int> place;
        std::vector<ConnectionPair> pairs;
    };

    PipeMoveElement(PipeBoard& owner, std::shared_ptr<Tulo::MemoryImage> image,
                    std::shared_ptr<Tulo::MemoryImage> shadow, math::Point2<int> position, int order);
    ~PipeMoveElement();
    PipeMoveElement(const PipeMoveElement&) = delete;
    PipeMoveElement& operator=(const PipeMoveElement&) = delete;

    void update(float dt);
    void draw(Tulo::Graphics* g);
    void draw_shadow(Tulo::Graphics* g);
    void draw_effects(Tulo::Graphics* g);
    void grab();
    void release();

    // An opaque pixel (alpha at least 10) of the image under the point.
    [[nodiscard]] bool contains(math::Point2<int> point) const;
    [[nodiscard]] int order() const { return m_order; }
    // Stores the order, then lets the board check the draw order.
    void set_order(int order);
    // The begin or end element: attached, welded and never moving.
    void set_fixed();
    void set_position(math::Point2<int> p);
    void set_shadow_position(math::Point2<int> p);
    void set_color(const Tulo::Color& color) { m_color = color; }
    [[nodiscard]] const Tulo::Color& color() const { return m_color; }

    [[nodiscard]] const std::shared_ptr<Tulo::MemoryImage>& image() const { return m_image; }
    [[nodiscard]] ImageState image_state() const { return m_image_state; }
    [[nodiscard]] bool is_catched() const { return m_catched; }
    [[nodiscard]] bool is_attached() const { return m_attached; }
    [[nodiscard]] bool is_fixed() const { return m_fixed; }
    [[nodiscard]] bool is_welding() const { return !m_sparks.empty(); }
    [[nodiscard]] float weld_progress() const { return m_weld_progress; }
    [[nodiscard]] math::Point2<float> position() const { return m_position; }
    [[nodiscard]] math::Point2<float> shadow_position() const { return m_shadow_position; }
    // Each coordinate + 0.5, truncated toward zero.
    [[nodiscard]] math::Point2<int> pixel_position() const;
    [[nodiscard]] math::Point2<int> shadow_pixel_position() const;
    [[nodiscard]] Tulo::Color target_color() const;
    [[nodiscard]] float draw_scale() const;

    // Transitions of the state machine.
    void start_attaching(const AttachTarget& entry);
    void on_attached(const AttachTarget& entry);
    void start_welding(AttachTarget entry);
    void on_welded(AttachTarget entry);
    void start_detaching();
    void on_detached(math::Point2<int> p);
    void drop_off(math::Point2<int> p);
    void set_weld_pending() { m_weld_pending = true; }

    // Adds a connection to the first side with that outward direction; any other direction is
    // reported ("success") and nothing is added.
    void add_connection(math::Point2<int> begin, math::Point2<int> end, const Tulo::Color& color,
                        math::Point2<int> direction);
    [[nodiscard]] Side& side(int i) { return m_sides[static_cast<std::size_t>(i)]; }
    [[nodiscard]] const Side& side(int i) const { return m_sides[static_cast<std::size_t>(i)]; }
    [[nodiscard]] Connection& connection(int side, int index);

    // A shift of a point by a vector along an accelerated movement from 0 to 1.
    class ShiftMover {
    public:
        explicit ShiftMover(math::Point2<float>& point) : m_point(point) {}
        void start(math::Point2<float> vector, const game::lib::MovementParams& params);
        void update(float dt);
        [[nodiscard]] bool finished() const { return m_movement.finished; }
        [[nodiscard]] float progress() const { return m_last; }

    private:
        math::Point2<float>& m_point;
        math::Point2<float> m_vector;
        game::lib::Movement m_movement;
        float m_last = 0.0f;
    };
    // Moves a point by the mouse's movement while active.
    class Follower {
    public:
        Follower(PipeBoard& board, math::Point2<float>& point) : m_board(board), m_point(point) {}
        void set_active(bool active);
        void update();

    private:
        PipeBoard& m_board;
        math::Point2<float>& m_point;
        bool m_active = false;
        math::Point2<int> m_last_mouse;
    };
    // The sparks running along one joint while its element is welded.
    class AttachingEffect {
    public:
        AttachingEffect(PipeMoveElement& element, const ConnectionPair& pair);
        void update(float dt);
        void draw(Tulo::Graphics* g);

    private:
        PipeMoveElement& m_element;
        int m_side = 0;
        int m_index = 0;
        corvel::AnimationSpot m_spot;
    };

private:
    void set_order_of_partner(const AttachTarget& entry);
    void rest_at(math::Point2<int> place);
    void set_followers_active(bool active);
    void update_color(float dt);

    PipeBoard& m_owner;
    ImageState m_image_state = image_state_not_attached;
    bool m_attached = false;
    bool m_catched = false;
    bool m_fixed = false;
    bool m_weld_pending = false;
    std::shared_ptr<Tulo::MemoryImage> m_image;
    Tulo::Color m_color{255, 255, 255, 255};
    std::shared_ptr<Tulo::MemoryImage> m_shadow;
    corvel::AnimationSpot m_image_spot;
    corvel::AnimationSpot m_shadow_spot;
    math::Point2<float> m_position;
    math::Point2<float> m_shadow_position;
    int m_order = 0;
    Side m_sides[side_count];
    AttachTarget m_attach_target;
    math::Point2<int> m_catch_point;
    float m_weld_progress = 0.0f;
    std::vector<std::shared_ptr<AttachingEffect>> m_sparks;
    ShiftMover m_position_mover{m_position};
    ShiftMover m_shadow_mover{m_shadow_position};
    Follower m_position_follower;
    Follower m_shadow_follower;
};

// Target places ordered by x, then y: the element takes the first one.
struct PlaceOrder {
    bool operator()(math::Point2<int> a, math::Point2<int> b) const
    {
        return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y();
    }
};
using AttachResult = std::map<math::Point2<int>, std::vector<PipeMoveElement::ConnectionPair>, PlaceOrder>;

}  // namespace kovra::pipe_move
