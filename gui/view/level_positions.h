#pragma once
// Where a position of a level object lies on the screen: its point moved by its plane and then by
// its level window.

#include "base/math/point2.h"
#include "logic/objects/place.h"
#include "logic/logic_fwd.h"

#include <cstdint>

namespace kovra::game::gui {

// The point through the plane of that index and the window of that index; a missing plane or
// window moves nothing.
[[nodiscard]] math::Point2<float> absolute_position(const logic::Game& game, std::uint32_t window,
                                                    std::int32_t plane, math::Point2<float> point);
[[nodiscard]] math::Point2<float> absolute_position(const logic::Game& game, const logic::Position& position);
// The reverse: a level point into the window of that index and then into the plane of that index.
[[nodiscard]] math::Point2<float> plane_local_position(const logic::Game& game, std::uint32_t window,
                                                       std::int32_t plane, math::Point2<float> point);
// The current state index of the game's dynamic object of an id, for Place::position; nothing
// for an id the game has no object of, and for every id without a game.
[[nodiscard]] logic::DynObjStateLookup parent_state_lookup(const logic::Game* game);

}  // namespace kovra::game::gui
