#pragma once
// The display asks the application by free functions that only the application defines.

namespace Tulo {

class TuloAppBase;

[[nodiscard]] int AppWindowWidth(const TuloAppBase& app);

}  // namespace Tulo
