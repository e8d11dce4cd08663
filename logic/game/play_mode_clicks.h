#pragma once
// The clicks of the two play modes in which a click does not simply take the object under it:
// search pairs (pick an object, then its partner) and search differences (two windows with
// nearly the same picture; the player clicks what one of them lacks). The game hands every
// click of these modes here, with itself as the context to act on; the answer says whether the
// click was used. Only the selected object of a pair is kept between clicks.

#include "base/math/point2.h"
#include "base/base_fwd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic {

class GameContext;
class MaterialObj;
class Obj;
class Position;
class TasksListPairs;

class PlayModeClicks {
public:
    PlayModeClicks() = default;
    PlayModeClicks(const PlayModeClicks&) = delete;
    PlayModeClicks& operator=(const PlayModeClicks&) = delete;

    // Picks the first object of a pair, or takes the selected object and its partner; an item
    // is taken at once. False (and "tasks_list" reported) when the game has no pairs list.
    bool click_pairs(GameContext& game, math::Point2f p);
    // Samples nine points around p (the "game/@objs_box_search_size" square) and takes, at
    // each, the object one window shows and the other lacks. A click that no sample puts in a
    // window is not a miss.
    bool click_differences(GameContext& game, math::Point2f p);

    // u8 version 0 and the selected object as a shared reference (empty when it is gone).
    void save(io::OStream& out) const;
    void load(io::IStream& in);

    [[nodiscard]] std::weak_ptr<MaterialObj> selected() const { return m_selected; }

private:
    // An item found by a click joins the player's items and is taken.
    static bool take_if_item(GameContext& game, const std::shared_ptr<MaterialObj>& obj);

    std::weak_ptr<MaterialObj> m_selected;  // the first object of a pair
};

// Some material object of the game has the name and stands in the window at the position's
// plane and exact coordinates.
[[nodiscard]] bool twin_exists(const GameContext& game, std::uint32_t window, const Position& position,
                               const std::string& name);

}  // namespace kovra::game::logic
