#pragma once
// What the display asks of its owner: a face of its own, which the owner implements.

namespace Tulo {

class DisplayHost {
public:
    virtual ~DisplayHost() = default;
    [[nodiscard]] virtual int WindowWidth() const = 0;
};

}  // namespace Tulo
