#pragma once
// The blot foul: an ink blot of randomly chosen and placed blot pictures covers the play area, the
// play input is switched off and the player rubs the blot away with the eraser cursor; the blot
// ends once enough of its visible pixels are gone. A blot in progress is kept in the level's save
// (a record and its half-erased picture) and resumes when the save is read.

#include "base/math/point2.h"
#include "base/math/rect2.h"
#include "base/base_fwd.h"
#include "framework/framework_fwd.h"
#include "gui/gui_fwd.h"

#include <memory>
#include <string>

namespace kovra::game::gui {

class ObjVisualsCache;

// What the blot needs of the play desktop. Positions are in the coordinates the blot is drawn in.
class FoulBlotHost {
public:
    virtual ~FoulBlotHost() = default;
    // The play area: right and bottom exclusive.
    [[nodiscard]] virtual math::Rect2<int> play_area() const = 0;
    [[nodiscard]] virtual math::Point2<int> mouse_position() const = 0;
    // Where the blot pictures are loaded into.
    [[nodiscard]] virtual ObjVisualsCache& obj_visuals_cache() = 0;
    // The game's cursors; null where none are chosen.
    [[nodiscard]] virtual CursorManager* cursor_manager() = 0;
    // While clear the desktop passes no click on to the game.
    [[nodiscard]] virtual bool play_input_enabled() const = 0;
    virtual void set_play_input_enabled(bool enabled) = 0;
};

class FoulBlot {
public:
    static constexpr const char* desktop_skin_path = "menu/game/fouls/FoulBlot";
    static constexpr const char* pictures_path = "data/Gui/Game/Fouls/FoulBlot/blot_";
    static constexpr int foul_type_blot = 4;
    static constexpr int cursor_blot_eraser = 13;

    FoulBlot();
    ~FoulBlot();
    FoulBlot(const FoulBlot&) = delete;
    FoulBlot& operator=(const FoulBlot&) = delete;

    // Keeps the desktop (not owned) and the skin path; when the level's foul is the blot, reads
    // the eraser brush and the thresholds from the common skin.
    void init(int foul_type, FoulBlotHost* desktop, const std::string& skin_path);
    // A new blot over the play area (replacing one on screen). A blot with no visible pixel, or
    // none made at all, is over at once and leaves the play input alone.
    void start();
    // The frame step: resumes a blot read from a save, erases along the mouse's way, ends the blot
    // when enough is gone and shows the eraser cursor over the play area meanwhile.
    void update(float dt);
    void draw(Tulo::Graphics& g);
    // Gives back the cursor the eraser replaced, when it did.
    void restore_cursor();
    // Back to no blot and no blot started in the level (a level begun anew).
    void reset();

    // The record: u8 0, u32 blots started, s32 x, s32 y of the picture, s32 visible now, s32
    // visible at start; the picture goes to level_save_picture_path(game_save_path) as a PNG.
    void save(io::OStream& out, const std::string& game_save_path) const;
    // Reads the record and the picture (when its file is there); the next update resumes it.
    void load(io::IStream& in, const std::string& game_save_path);

    // Erasing: a blot is on screen and the player rubs it.
    [[nodiscard]] bool is_erasing() const;
    [[nodiscard]] bool is_finished() const;
    [[nodiscard]] unsigned blots_started() const;
    [[nodiscard]] int visible_now() const;
    [[nodiscard]] int visible_at_start() const;
    [[nodiscard]] math::Point2<int> image_position() const;
    // The blot as made (null without one) and as erased so far (null before any blot).
    [[nodiscard]] const std::shared_ptr<Tulo::MemoryImage>& image() const;
    [[nodiscard]] std::shared_ptr<Tulo::MemoryImage> erased_image() const;
    [[nodiscard]] const lib::BrushParams& brush_params() const;
    // How many pictures and at what scale the n-th blot of a level has.
    [[nodiscard]] int blots_num(unsigned n) const;
    [[nodiscard]] float blot_scale(unsigned n) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace kovra::game::gui
