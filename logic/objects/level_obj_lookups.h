#pragma once
// Lookups over the material objects of a running level that several kinds of objects share.

#include <cstdint>
#include <memory>
#include <string>

namespace kovra::game::logic {

class GameContext;
class MaterialObj;

// The material object of that name; with several, the last in list order (each further match
// is reported as "!res"); empty when none.
[[nodiscard]] std::shared_ptr<MaterialObj> find_material_obj_by_name(const GameContext& game, const std::string& name);

// Makes room above a drawing level: every position of every material object (its own, its
// parts' and its states') whose level is above `level` moves one level up.
void raise_levels_above(GameContext& game, std::uint32_t level);

}  // namespace kovra::game::logic
