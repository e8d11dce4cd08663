#pragma once
// The application answers its display.
#include "framework/display/display_host.h"

namespace Tulo {

class AppDisplayHost final : public DisplayHost {
public:
    [[nodiscard]] int WindowWidth() const override;
};

}  // namespace Tulo
