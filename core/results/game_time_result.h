#pragma once
// The time of a whole game; a shorter time ranks better. Only streams make one with a time.

#include "core/results/play_result.h"

#include <cstdint>

namespace kovra::game::core {

class GameTimeResult final : public PlayResultI {
public:
    GameTimeResult() = default;

    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;
    [[nodiscard]] bool equal_to(const PlayResultI& other) const override;
    [[nodiscard]] bool worse_than(const PlayResultI& other) const override;

private:
    std::int32_t m_time = 0;
};

}  // namespace kovra::game::core
