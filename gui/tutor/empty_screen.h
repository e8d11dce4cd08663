#pragma once
// The tutorial overlay: the modal screen the tutor pushes over the screen it teaches on. Its
// controls are the lesson's tooltips; it dims everything below except the regions the tooltips
// name, either with a translucent black layer or with a black-and-white copy of the screen below
// that fades in over a colour copy (the skin chooses). For a moment after it comes up the input
// still reaches the screen below (a click the player was making is theirs); then it takes the
// input and has the tutor pause the game. While a press made in that moment plays on, the game
// shows as it plays, and the copies are taken again once the overlay takes the input, so they
// hold what the press changed. It pops itself once every tooltip is closed and tells the tutor,
// which resumes the game.

#include "gui/session/game_basic_screen.h"

#include "base/math/point2.h"
#include "corvel/corvel_fwd.h"
#include "framework/framework_fwd.h"
#include "gui/gui_fwd.h"

#include <memory>
#include <vector>

namespace kovra::game::gui {

class TutorTooltip;

class EmptyScreen final : public BasicScreen {
public:
    enum class FadeType { dark_layer = 0, black_and_white = 1 };

    // alpha: the opacity of the dark layer, 0 to 255. The tutor is not owned and outlives the
    // overlay; the black-and-white copies are taken of the screen on top now.
    EmptyScreen(ScreenSystem* system, Tutor* tutor, int alpha);
    // Detaches every tooltip still attached.
    ~EmptyScreen() override;

    // Makes the tooltip a child of the overlay and keeps its region (when it has a mask) bright.
    void add_item(const std::shared_ptr<TutorTooltip>& item);
    // The base's step: takes the input once its grace is over; with no tooltip enabled, queues its
    // own pop and ends the lesson (once).
    void on_calculate() override;
    void on_screen_control_draw(Tulo::Graphics* g) override;

    [[nodiscard]] FadeType fade_type() const { return m_fade_type; }
    [[nodiscard]] const std::vector<std::shared_ptr<TutorTooltip>>& items() const { return m_items; }
    [[nodiscard]] const Tulo::MemoryImage* dark_layer() const { return m_dark_layer.get(); }
    [[nodiscard]] const Tulo::MemoryImage* gray_image() const { return m_gray_image.get(); }
    [[nodiscard]] float gray_alpha() const { return m_alpha; }
    // The tutor whose lesson this overlay shows.
    [[nodiscard]] Tutor* tutor() const { return m_tutor; }
    // Whether the overlay takes the input yet.
    [[nodiscard]] bool takes_input() const { return m_armed; }

private:
    void capture_screen_below(corvel::BasicScreen& top);
    void keep_bright(const TutorTooltip& item);

    Tutor* m_tutor;
    corvel::BasicScreen* m_below = nullptr;  // the screen on top when the overlay was made
    std::vector<std::shared_ptr<TutorTooltip>> m_items;
    FadeType m_fade_type = FadeType::dark_layer;
    math::Point2i m_top_position{0, 0};
    std::shared_ptr<Tulo::MemoryImage> m_dark_layer;
    float m_fade_time = 1.0f;
    std::shared_ptr<Tulo::MemoryImage> m_gray_image;
    std::shared_ptr<Tulo::MemoryImage> m_color_image;
    float m_alpha = 0.0f;
    float m_shown_time = 0.0f;  // seconds since the overlay came up, until it takes the input
    bool m_armed = false;        // the overlay takes the input and the tutor's game is paused
    bool m_press_played = false; // a press made before that played on below
    bool m_ended = false;
};

// Blends the source into the destination under the mask placed at position, clipped to the
// destination: mask opacity 0 keeps the destination, 255 copies the source, otherwise each channel
// becomes (d * (255 - m) + s * m) >> 8. Images of different sizes: logged, nothing changes.
void copy_under_mask(Tulo::MemoryImage& destination, Tulo::MemoryImage& source, math::Point2i position,
                     Tulo::MemoryImage& mask);

}  // namespace kovra::game::gui
