#pragma once
// The private part of the pipe_move game: its elements, leaks and flags, the rules that fit
// elements together (attach scan, overlap test, the graph of welded connections) and the
// services the elements and leaks ask of the game. The facade (pipe_move.h) only forwards.

#include "minigames/common/image_cache.h"
#include "minigames/pipe_move/pipe_move_element.h"
#include "minigames/pipe_move/pipe_move_settings.h"
#include "framework/framework_fwd.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kovra::pipe_move {

class PipeLeak;

class PipeBoard {
public:
    using Elements = std::vector<std::shared_ptr<PipeMoveElement>>;
    using ConnectionId = PipeMoveElement::ConnectionId;
    using ConnectionPair = PipeMoveElement::ConnectionPair;

    // set_cursor: the facade's cursor request; sound_sink plays a sound by path. Either may be empty.
    PipeBoard(std::shared_ptr<PipeMoveSettings> settings, std::function<void(int)> set_cursor,
              std::function<void(const std::string&)> sound_sink = {});
    ~PipeBoard();

    // Loads the pipe, the cutting and the marking mask, cuts the elements, scatters the free
    // ones over the creation zones and fixes the white (begin) and black (end) pieces at their
    // places. Without one of the three images it reports and builds nothing.
    void build();

    void update(float dt);
    void draw(Tulo::Graphics* g);
    void lbutton_down();
    void lbutton_up();
    // On: leaks at every open connection the water reaches from the begin element, or complete
    // when there is none and the end element is reached. Off: the leaks go.
    void set_water_running(bool on);
    [[nodiscard]] bool is_water_running() const { return m_water_running; }
    [[nodiscard]] bool is_complete() const { return m_complete; }

    // Services of the elements and leaks.
    [[nodiscard]] const PipeMoveSettings& settings() const { return *m_settings; }
    [[nodiscard]] math::Point2<int> mouse_position() const { return m_settings->mouse(); }
    [[nodiscard]] std::shared_ptr<Tulo::Image> image(const std::string& path);
    void play_sound(const std::string& path);
    void set_cursor(int kind);
    void count_spark() { ++m_sparks_drawn; }
    [[nodiscard]] std::shared_ptr<PipeMoveElement> begin_element() const { return m_begin.lock(); }
    [[nodiscard]] std::shared_ptr<PipeMoveElement> end_element() const { return m_end.lock(); }
    [[nodiscard]] int top_order() const;
    [[nodiscard]] std::shared_ptr<PipeMoveElement> element_under_mouse() const;
    [[nodiscard]] bool is_busy() const;
    // Empty while the board is busy, else attach_scan.
    [[nodiscard]] AttachResult attach_candidates(const PipeMoveElement& x, unsigned radius) const;
    [[nodiscard]] AttachResult attach_scan(const PipeMoveElement& x, unsigned radius) const;
    [[nodiscard]] bool overlaps(const PipeMoveElement& x, math::Point2<int> place) const;
    [[nodiscard]] std::shared_ptr<PipeMoveElement> find_element(const PipeMoveElement* p) const;
    [[nodiscard]] std::vector<ConnectionId> free_connections_from(const std::shared_ptr<PipeMoveElement>& s) const;
    [[nodiscard]] bool are_connected(const std::shared_ptr<PipeMoveElement>& a,
                                     const std::shared_ptr<PipeMoveElement>& b) const;
    [[nodiscard]] bool is_joined_to_fixed(const std::shared_ptr<PipeMoveElement>& s) const;
    void weld_next_in_place(PipeMoveElement& w);
    void link_connections(PipeMoveElement& w, const std::vector<ConnectionPair>& pairs);
    void unlink_element(PipeMoveElement& d);
    // Reports elements drawn above the first free one that are neither free nor caught.
    void check_order() const;

    // The board's contents, for the facade's set-up and for tests that lay out a pipe by hand.
    [[nodiscard]] Elements& elements() { return m_elements; }
    void set_begin_element(const std::shared_ptr<PipeMoveElement>& e) { m_begin = e; }
    void set_end_element(const std::shared_ptr<PipeMoveElement>& e) { m_end = e; }
    [[nodiscard]] const std::vector<std::shared_ptr<PipeLeak>>& leaks() const { return m_leaks; }
    // Puts a picture in the board's cache, for tests that run without skins.
    void preload_image(const std::string& path, std::shared_ptr<Tulo::Image> image) { m_images[path] = std::move(image); }
    // Where sounds go (tests listen); the skin's sound service by default.
    void set_sound_sink(std::function<void(const std::string&)> sink) { m_sound_sink = std::move(sink); }

private:
    // Elements by order, equal orders in element order.
    [[nodiscard]] Elements sorted_by_order() const;
    // The first free element of the sorted ones (the last one when none is free): the sparks
    // are drawn right after it. end() only for an empty board.
    [[nodiscard]] static Elements::const_iterator welding_after(const Elements& elems);
    // Breadth-first walk over welded connections from s; stops when `found` says so.
    bool walk(const std::shared_ptr<PipeMoveElement>& s,
              const std::function<bool(const std::shared_ptr<PipeMoveElement>&)>& found) const;
    void draw_debug_texts(Tulo::Graphics* g, bool with_connections);

    std::shared_ptr<PipeMoveSettings> m_settings;
    std::function<void(int)> m_set_cursor;
    std::function<void(const std::string&)> m_sound_sink;
    minigames::ImageCache m_images;
    Elements m_elements;
    std::weak_ptr<PipeMoveElement> m_begin;
    std::weak_ptr<PipeMoveElement> m_end;
    std::weak_ptr<PipeMoveElement> m_caught;
    bool m_complete = false;
    bool m_water_running = false;
    std::vector<std::shared_ptr<PipeLeak>> m_leaks;
    int m_sparks_drawn = 0;
    mutable minigames::ReportOnce m_reports;
};

}  // namespace kovra::pipe_move
