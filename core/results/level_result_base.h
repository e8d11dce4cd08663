#pragma once
// A result made in one level: it names its player and its level, so the results manager can
// keep it in the list of its level.

#include "base/text/str_dup.h"
#include "core/results/play_result.h"

namespace kovra::game::core {

class LevelResultBase : public PlayResultI {
public:
    LevelResultBase() = default;
    LevelResultBase(BasicStrDup<char> player_name, BasicStrDup<char> level_id)
        : m_player_name(player_name), m_level_id(level_id) {}

    void save(io::OStream& out) const override;
    // Reads the version word and, when it is 0, both names.
    void load(io::IStream& in) override;

    [[nodiscard]] BasicStrDup<char> player_name() const { return m_player_name; }
    [[nodiscard]] BasicStrDup<char> level_id() const { return m_level_id; }

private:
    BasicStrDup<char> m_player_name;
    BasicStrDup<char> m_level_id;
};

}  // namespace kovra::game::core
