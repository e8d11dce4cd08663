#pragma once
// The animated picture a loading screen shows while it loads: on black, pieces of art (pictures
// or texts, each an animated sprite) appear at skin-given times by fading in, by a wipe from the
// left or at once, play, then fade out or stay; a progress caption changes its font along a
// sweep line as the progress grows. It also imposes a minimum loading time so that the
// animation can run to its end. Driven by its owner: set_progress once a frame, then draw.

#include "gui/app/stopwatch.h"
#include "gui/lib/image_cache.h"
#include "corvel/corvel_fwd.h"
#include "framework/framework_fwd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui {

class HiddenArtLoading {
public:
    struct AnimationData {
        int appear_type = 0;     // 0 at once, 1 "by_alpha", 2 "left_to_right"
        int play_time_type = 0;  // 0 "play_time_constant", 1 "play_while_loading"
        std::shared_ptr<corvel::AnimationSpot> spot;
        int level = 0;  // lower levels are drawn first
        float start_time = 0;
        float appear_time = 0;
        float alpha_dec_time = 0;
        bool hide_at_end = true;
        bool started = false;
        float play_time = 0;
    };

    // Reads the entries under the main skin's path (e.g. "menu/HiddenArtLoading") and starts
    // the stopwatch; the source is what the stopwatch reads (the system clock by default).
    explicit HiddenArtLoading(const std::string& skin_path,
                              const StopwatchSource& clock = system_stopwatch_source());
    ~HiddenArtLoading();
    HiddenArtLoading(const HiddenArtLoading&) = delete;
    HiddenArtLoading& operator=(const HiddenArtLoading&) = delete;

    // Seconds; left-to-right wipes end and play-while-loading entries play until then.
    void set_loading_time_min(float seconds);
    [[nodiscard]] float loading_time_min() const { return m_loading_time_min; }
    // The end of the last entry's last phase; 0 without entries.
    [[nodiscard]] float all_animations_one_cycle_done_time() const;
    [[nodiscard]] bool has_left_to_right() const;

    // The fraction of resources loaded (0..1); marks the picture finished once the minimum
    // loading time has passed.
    void set_progress(float load_progress);
    [[nodiscard]] bool is_finished() const { return m_finished; }
    [[nodiscard]] const std::vector<AnimationData>& animations() const { return m_animations; }

    void draw(Tulo::Graphics& g);

private:
    void read_entries();
    std::shared_ptr<Tulo::Image> entry_art(const std::string& key, int index);
    void draw_entry(Tulo::Graphics& g, AnimationData& entry, float t);
    void draw_caption(Tulo::Graphics& g, int split_x);

    std::string m_skin_path;
    lib::ImageCache m_image_cache;
    std::vector<AnimationData> m_animations;
    float m_loading_time_min = 0;
    bool m_finished = false;
    float m_time_progress = 0;
    float m_load_progress = 0;
    int m_split_x = -1;
    Stopwatch m_stopwatch;
    bool m_first_draw = true;
    std::uint64_t m_last_draw = 0;
};

}  // namespace kovra::game::gui
