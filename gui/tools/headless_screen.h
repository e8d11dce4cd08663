#pragma once
// A 1024 by 768 headless display with its application, drawn into through the Direct3D-shaped
// device (the 3D road) or the surfaces' software loops (the software road), for programs and
// tests that draw the game view without a window.

#include "framework/framework_fwd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui::demo {

class HeadlessScreen {
public:
    static constexpr int width = 1024;
    static constexpr int height = 768;

    // Throws kovra::Exception with the display's error when it does not start.
    explicit HeadlessScreen(bool software);
    ~HeadlessScreen();
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;

    [[nodiscard]] Tulo::DDInterface* display();
    // The display's frame image, what is drawn into.
    [[nodiscard]] Tulo::DDImage& frame();
    // The frame's pixels as 32-bit ARGB, row by row.
    [[nodiscard]] std::vector<std::uint32_t> pixels();
    [[nodiscard]] bool is_3d() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace kovra::game::gui::demo
