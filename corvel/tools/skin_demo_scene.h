#pragma once
// The skin demo's scene: the shell's start-up of the skins for one language (language file,
// layout properties, main and common skin) from an assembled data folder, then one screen's
// controls built from its skin path and drawn headless into a picture. The test screen shows
// static pictures, texts and an animation; the controls screen every skinned control, with the
// resource group "Controls" loaded for their pictures and fonts.

#include <memory>
#include <string>

namespace Tulo {
class MemoryImage;
}

namespace kovra::corvel {

struct SkinDemoOptions {
    std::string data_folder;  // the assembled data folder (the build's "data")
    std::string language;     // empty: the one named by "language_id.xml"
    std::string screen = "menu/test_screen";
    bool controls = false;    // the screen is a controls screen (default path "menu/controls_screen")
    float time = 0.25f;       // how far the screen's animations have run
};

// The drawn screen, or null with the reason in error.
[[nodiscard]] std::unique_ptr<Tulo::MemoryImage> draw_skin_demo(const SkinDemoOptions& options, std::string& error);

}  // namespace kovra::corvel
