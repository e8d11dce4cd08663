#pragma once
// The application.

namespace Tulo {

class TuloAppBase {
public:
    int Width() const;
};

}  // namespace Tulo
