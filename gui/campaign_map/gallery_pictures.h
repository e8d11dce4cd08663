#pragma once
// The galleries' pictures: the scenes of the hidden-object levels a player has completed, in
// completion order, one per completed "game" action whose level window is exactly the screen.
// A picture is the image of the object standing at the level's lowest marking place.

#include "gui/campaign_map/map_player.h"
#include "framework/framework_fwd.h"
#include "logic/logic_fwd.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kovra::game::gui {

struct GalleryPicture {
    std::string level_id;  // empty: no such picture
    std::uint32_t action_index = 0;
};

class GalleryPictures {
public:
    explicit GalleryPictures(MapPlayer player) : m_player(std::move(player)) {}

    // Picture k (from 0) of the chapter (-1: every chapter).
    [[nodiscard]] GalleryPicture picture_level(int chapter, int k) const;
    // The file name of that picture's level; empty when there is none.
    [[nodiscard]] std::string level_name(int chapter, int k) const;
    [[nodiscard]] bool no_pictures(int chapter) const { return level_name(chapter, 0).empty(); }

private:
    MapPlayer m_player;
};

// The level's lowest-place object drawn as one image (its object files are read into the
// reader first); empty, reported, when the level, its marking or the object cannot give one.
[[nodiscard]] std::shared_ptr<Tulo::MemoryImage> build_level_picture(core::ObjsDataReader* reader,
                                                                     const std::string& level_name);

}  // namespace kovra::game::gui
