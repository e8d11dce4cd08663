#pragma once
// Lookups over the material objects of a running level that several kinds of objects share.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic {

class ObjContext;
class MaterialObj;
class Obj;
class Position;

// The material object of that name; with several, the last in list order (each further match
// is reported as "!res"); empty when none.
[[nodiscard]] std::shared_ptr<MaterialObj> find_material_obj_by_name(const ObjContext& game, const std::string& name);

// Makes room above a drawing level: every position of every material object (its own, its
// parts' and its states') whose level is above `level` moves one level up.
void raise_levels_above(ObjContext& game, std::uint32_t level);

// Some material object of the list has the name and stands in the window at the position's
// plane and exact coordinates.
[[nodiscard]] bool twin_exists(const std::vector<std::shared_ptr<Obj>>& objs, std::uint32_t window,
                               const Position& position, const std::string& name);

}  // namespace kovra::game::logic
