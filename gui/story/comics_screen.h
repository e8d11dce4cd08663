#pragma once
// The comics level action: panels shown one at a time, large and fading in on black, their
// captions revealed letter by letter, one caption per press of next; after the last caption
// the panel flies into its place on the page, where it stays dimmed under the next one. When
// every panel is placed, one more press of next ends the screen.

#include "gui/session/game_basic_screen.h"

#include "corvel/controls/image_text_push_button.h"
#include "corvel/controls/static_controls.h"
#include "framework/framework_fwd.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui {

class ComicsScreen : public BasicScreen {
public:
    struct Fragment {
        std::shared_ptr<Tulo::Image> image;
        int left = 0, top = 0, right = 0, bottom = 0;  // the panel's place on the page
        std::vector<std::u16string> texts;
    };
    enum State { captions = 0, flying = 1, placed = 2 };

    // images_folder: picture i is its main-skin path + "/image" + i; fragments_path: the skin
    // path of the panels' places (common skin) and captions (main skin).
    ComicsScreen(ScreenSystem* system, const std::string& images_folder, const std::string& fragments_path,
                 const std::function<void()>& on_end);
    ~ComicsScreen() override;

    void show_fragment(std::size_t index);
    void show_text(std::size_t index);
    void on_next();
    void finish();

    void on_calculate() override;
    void on_activated() override;
    void on_screen_control_draw(Tulo::Graphics* g) override;
    // Escape does nothing: the comic ends only through finish, which its owner waits for.
    void on_back() override {}

    [[nodiscard]] const std::vector<Fragment>& fragments() const { return m_fragments; }
    [[nodiscard]] std::size_t fragment_index() const { return m_fragment_index; }
    [[nodiscard]] std::size_t text_index() const { return m_text_index; }
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] int fade() const { return m_fade; }
    [[nodiscard]] const corvel::StaticText& caption() const { return m_caption; }
    [[nodiscard]] corvel::ImageTextPushButton& next_button() { return m_next; }

private:
    void read_fragments(const std::string& images_folder, const std::string& fragments_path);

    corvel::ImageTextPushButton m_next;
    corvel::StaticText m_caption;
    std::vector<Fragment> m_fragments;
    std::size_t m_fragment_index = 0;
    std::size_t m_text_index = 0;
    State m_state = captions;
    int m_fade = 0;
    float m_fly_progress = 0.0f;
    std::function<void()> m_on_end;
};

// Allocates the screen for a caller that keeps it in a shared pointer.
[[nodiscard]] std::shared_ptr<ComicsScreen> make_comics_screen(ScreenSystem* system, const std::string& images_folder,
                                                               const std::string& fragments_path,
                                                               const std::function<void()>& on_end);

}  // namespace kovra::game::gui
