#pragma once
// One drum of the combination lock. A click turns it on by one symbol: the drum's frame
// animation plays while the shown symbol scrolls down over the curved face and the next one
// follows from above. The symbols are the characters of the roller's text in the current
// language, each rendered once into a picture. A roller without symbols shows nothing, ignores
// clicks and never matches.

#include "corvel/controls/animation_spot.h"

#include "base/math/rect2.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::combination_lock {

class CombinationLock;
struct CombinationLockSettings;

// The character in white in the font, in a transparent picture sized to the text.
[[nodiscard]] std::shared_ptr<Tulo::MemoryImage> make_symbol_image(Tulo::Font* font, char16_t symbol);

class CombinationLockRoller {
public:
    enum State : int { idle = 0, turning = 1 };

    // Roller n of the settings with the symbols of text.
    CombinationLockRoller(CombinationLock& owner, int n, std::u16string text);

    // Starts a one-symbol turn unless one is playing; posts the activity notification either way.
    void turn();
    void update(float dt);
    void draw(Tulo::Graphics* g);

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] int symbol_index() const { return m_symbol_index; }
    [[nodiscard]] const std::u16string& symbols() const { return m_text; }
    [[nodiscard]] float angle() const { return m_angle; }
    // The roller spot's place with the size of its frames.
    [[nodiscard]] math::Rect2i rect() const;
    // The drum angle between two symbols: 2 asin(symbol_ly_for_init_pos / 2R), the argument
    // held to 1 when the symbol is taller than the drum (reported once, as the drum is made).
    [[nodiscard]] float step() const { return m_step; }
    // The angle at which symbol k stands centred on the drum's middle.
    [[nodiscard]] float rest_angle(int k) const;

private:
    [[nodiscard]] const CombinationLockSettings& settings() const;

    CombinationLock& m_owner;
    State m_state = idle;
    std::u16string m_text;
    std::vector<std::shared_ptr<Tulo::MemoryImage>> m_symbols;
    std::vector<std::shared_ptr<Tulo::Image>> m_pictures;  // what the spots point to
    corvel::AnimationSpot m_roller_spot;
    corvel::AnimationSpot m_shadow_spot;
    corvel::AnimationSpot m_reflex_spot;
    int m_symbol_index = -1;
    float m_angle = 0.0f;
    float m_radius = 0.0f;
    float m_step = 0.0f;
};

}  // namespace kovra::combination_lock
