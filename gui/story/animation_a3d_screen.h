#pragma once
// The screen of an a3d animation level action: the animation plays full screen while its
// captions appear one after the other, each in its own rectangle for its own life time, and a
// "close" button ends the screen. After the last caption the animation plays on to its end and
// the screen closes then; an animation without captions is shown the same way.

#include "gui/session/game_basic_screen.h"

#include "corvel/a3d/animation_render.h"
#include "framework/image/rect.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kovra::corvel {
class ImageTextPushButton;
class StaticText;
}  // namespace kovra::corvel

namespace kovra::game::gui {

class AnimationA3D_Screen : public BasicScreen {
public:
    static constexpr const char* skin_path = "menu/AnimationA3D_Screen";

    struct TextFragment {
        std::u16string text;
        Tulo::Rect rect;          // the caption's place and size
        float life_time = 0.0f;   // seconds
    };

    // name: the action's animation, "data/Gui/LevelsActions/AnimationsA3D/" + name +
    // "/animation.a3d", with its captions under "menu/level_actions/animation_a3d/" + name. A file
    // that does not load leaves nothing drawn; captions and the button still work.
    AnimationA3D_Screen(ScreenSystem* system, const std::string& name, const std::function<void()>& end_callback);
    ~AnimationA3D_Screen() override;

    [[nodiscard]] static std::string animation_path(const std::string& name);
    [[nodiscard]] static std::string texts_path(const std::string& name);
    // The captions at the texts path, up to the first "text_fragment_<i>" without "life_time".
    [[nodiscard]] static std::vector<TextFragment> read_fragments(const std::string& texts_path);

    // An index past the last caption does nothing.
    void show_fragment(std::size_t index);
    // Pops the screen (once) and calls the end callback when set.
    void finish();

    void start_push_effect() override;
    void on_calculate() override;
    void on_screen_control_draw(Tulo::Graphics* g) override;

    [[nodiscard]] const std::vector<TextFragment>& fragments() const { return m_fragments; }
    [[nodiscard]] std::size_t fragment_index() const { return m_fragment_index; }
    [[nodiscard]] corvel::StaticText& caption() const { return *m_caption; }
    [[nodiscard]] corvel::ImageTextPushButton& close_button() const { return *m_close; }
    [[nodiscard]] const corvel::a3d::AnimationRender& player() const { return m_player; }
    [[nodiscard]] bool is_finished() const { return m_finished; }

private:
    [[nodiscard]] bool caption_shown() const;
    // Played to its end, or nothing to play.
    [[nodiscard]] bool animation_played() const;

    std::function<void()> m_end_callback;
    std::unique_ptr<corvel::ImageTextPushButton> m_close;
    corvel::a3d::AnimationRender m_player;
    std::unique_ptr<corvel::StaticText> m_caption;
    std::vector<TextFragment> m_fragments;
    std::size_t m_fragment_index = 0;
    float m_fragment_time_left = 0.0f;
    bool m_finished = false;
};

}  // namespace kovra::game::gui
