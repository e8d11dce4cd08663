#pragma once
// The skin demo's scene: the shell's start-up of the skins for one language (language file,
// layout properties, main and common skin) from an assembled data folder, then one screen's
// controls built from its skin path and drawn headless into a picture. The test screen shows
// static pictures, texts and an animation; the controls screen every skinned control, with the
// resource group "Controls" loaded for their pictures and fonts.

#include "corvel/controls/animation_spot.h"
#include "corvel/controls/control.h"
#include "corvel/controls/static_controls.h"
#include "corvel/controls/text_spot_prop.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::corvel {

struct SkinDemoOptions {
    std::string data_folder;  // the assembled data folder (the build's "data")
    std::string language;     // empty: the one named by "language_id.xml"
    std::string screen = "menu/test_screen";
    bool controls = false;    // the screen is a controls screen (default path "menu/controls_screen")
    float time = 0.25f;       // how far the screen's animations have run
};

// The test screen as a game screen would build it: pictures and a band as static controls,
// texts as editable text spots and a frame animation, drawn by a layer above the pictures.
class SkinDemoScreen {
public:
    explicit SkinDemoScreen(const std::string& path);
    ~SkinDemoScreen();
    SkinDemoScreen(const SkinDemoScreen&) = delete;
    SkinDemoScreen& operator=(const SkinDemoScreen&) = delete;

    void advance(float seconds) { m_flame.update(seconds); }
    [[nodiscard]] Control& root() { return m_root; }

private:
    // Draws spots in its own coordinates, above the controls attached before it.
    class SpotLayer final : public Control {
    public:
        SpotLayer(Control* parent, const std::string&) : Control(parent, std::string()) {}
        void draw(Tulo::Graphics* g) override;
        std::vector<BasicSpot*> spots;
    };

    Control m_root;
    StaticImage m_background;
    StaticImage m_icon;
    StaticImage m_missing;
    StaticFillRect m_band;
    SpotLayer m_spots;
    TextSpotProp m_title;
    TextSpotProp m_body;
    std::shared_ptr<Tulo::Image> m_flame_image;
    AnimationSpot m_flame;
};

// The drawn screen, or null with the reason in error.
[[nodiscard]] std::unique_ptr<Tulo::MemoryImage> draw_skin_demo(const SkinDemoOptions& options, std::string& error);

}  // namespace kovra::corvel
