#pragma once
// Pictures of screens: one screen's controls drawn into a new image (push effects and the
// inactive-screen drawer take these), the frame the display shows copied into an image, and the
// grey conversion the drawer applies to its picture.

#include "framework/framework_fwd.h"

#include <memory>

namespace kovra::corvel {

class AppHost;
class BasicScreen;

// The screen's root control with its background and children drawn at (0, 0) into a new image
// of the screen's size that starts transparent; the control counts as visible meanwhile.
[[nodiscard]] std::unique_ptr<Tulo::MemoryImage> create_screen_image(BasicScreen& screen);

// Copies the frame the display shows into the target, which must be the application's size
// (otherwise a fatal error, nothing drawn). Nothing without a display.
void capture_screen(const AppHost& app, Tulo::MemoryImage& target);

// Every pixel becomes the grey (red + green + blue) / 3 in place; alpha is kept as it is, so a
// transparent part stays transparent.
void convert_to_grey(Tulo::MemoryImage& image);

}  // namespace kovra::corvel
