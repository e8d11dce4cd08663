#pragma once
// The main menu's paint board: a box of the screen where the player paints with the mouse in the
// colour of the chosen tube (or erases with the eraser tube), limited to the pixels a mask marks
// paintable, with soft-edged strokes whose overlapping dabs do not darken each other. The
// picture belongs to the logged-in player: it is saved when the player leaves or the program
// ends and loaded when a player is logged in. Over the paintable area the tube's cursor picture
// replaces the system cursor. Every key is read from the common skin under the board's path.

#include "gui/lib/brush_params.h"
#include "gui/lib/image_cache.h"
#include "gui/menus/painter_strokes.h"
#include "logic/actions/game_packet_client.h"

#include "base/math/point2.h"
#include "core/core_fwd.h"
#include "framework/framework_fwd.h"
#include "gui/gui_fwd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kovra::corvel {
class Control;
class ImageTextPushButton;
}  // namespace kovra::corvel

namespace kovra::game::gui {

class BasicScreen;
class InputControl;

class Painter {
public:
    struct Tube {
        int red = 0;
        int green = 0;
        int blue = 0;
        int alpha = 255;  // read, not used in painting
        bool eraser = false;
        std::shared_ptr<Tulo::Image> cursor_image;
        math::Point2i cursor_shift{0, 0};
    };

    // Loads the common skin's resource group of the path and makes the clear button under the
    // parent; the rest waits for build.
    Painter(corvel::Control* parent, const std::string& skin_path);
    // Releases the resource group.
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Completes the board on the owner's root control, listening to the owner's session for the
    // player changes (42 load, 43 save and clear, 44 save). Once, right after construction.
    void build(BasicScreen& owner);
    // One frame: paints (or erases) the way the cursor went since the last frame while the
    // button is held.
    void update();
    void draw(Tulo::Graphics& g);
    // Shows the system cursor again when the board hid it.
    void on_screen_deactivated();

    // An index beyond the tubes selects nothing.
    void select_tube(std::size_t index);
    // Picture and stroke layer become transparent at once, also in the middle of a stroke.
    void clear();
    // Writes the logged-in player's picture (nothing without one). What stands in its place but
    // could not be read (a folder, a named pipe, a file without permission) is not replaced.
    void save_image();
    // Reads the logged-in player's picture; none, or one of another size, leaves the board empty.
    // A damaged picture (or a file far too large to be one) is moved to a numbered ".bad" name
    // first, and the log says where, so that saving the board cannot lose it.
    void load_picture();

    // The select button's press and release (bound to the input control by build).
    void on_select_press() { m_lbutton_pushed = true; }
    void on_select_release();

    // Where the player's picture is kept, relative to the user's data folder: "Painter/", one
    // folder named after the player, "/image.png". A name that could leave that folder or is no
    // plain file name ("", ".", "..", separators, control characters, a leading dot) is spelt
    // as "." + "~" + its bytes in hex instead, so no two players share a folder.
    [[nodiscard]] static std::string picture_path(const std::string& player_name);
    // A removed player's picture goes with him: the picture and then its folder, when nothing
    // else lies there, below the user's data folder (ending in a separator). Nothing is removed
    // through a symbolic link, which could lead out of that folder.
    static void remove_picture(const std::string& user_folder, const std::string& player_name);
    // The folder the picture paths start from (the user's data folder, ending in a separator;
    // build takes the application's).
    void set_user_folder(std::string folder) { m_user_folder = std::move(folder); }
    [[nodiscard]] const std::string& user_folder() const { return m_user_folder; }

    [[nodiscard]] const std::vector<Tube>& tubes() const { return m_tubes; }
    [[nodiscard]] math::Point2i box_position() const { return {m_left, m_top}; }
    [[nodiscard]] int width() const { return m_right - m_left; }
    [[nodiscard]] int height() const { return m_bottom - m_top; }
    [[nodiscard]] Tulo::MemoryImage& picture() const { return *m_picture; }
    [[nodiscard]] Tulo::MemoryImage& stroke_layer() const { return *m_paint_pred; }
    [[nodiscard]] const PaintableArea& paintable() const { return m_paintable; }
    [[nodiscard]] const lib::BrushParams& brush_params() const { return m_brush; }
    [[nodiscard]] const lib::BrushParams& eraser_params() const { return m_eraser; }
    [[nodiscard]] corvel::ImageTextPushButton& clear_button() const { return *m_clear_button; }

private:
    [[nodiscard]] bool current_is_eraser() const;
    // The erased picture becomes the next stroke's source, or the stroke is blended onto it.
    void commit_stroke();
    [[nodiscard]] math::Point2i cursor_position() const;
    [[nodiscard]] core::Session* session() const;
    void show_system_cursor(bool shown);
    void keep_damaged_picture(const std::string& path, const std::string& why);

    BasicScreen* m_owner = nullptr;
    std::string m_skin_path;
    std::shared_ptr<corvel::ImageTextPushButton> m_clear_button;
    std::vector<std::shared_ptr<corvel::ImageTextPushButton>> m_tube_buttons;
    std::unique_ptr<InputControl> m_input;
    logic::GamePacketClient m_game_actions;
    lib::ImageCache m_cache;
    CursorManager* m_cursor_manager = nullptr;
    int m_left = 0;
    int m_top = 0;
    int m_right = 0;
    int m_bottom = 0;
    std::shared_ptr<Tulo::Image> m_surface_lighting;
    std::vector<Tube> m_tubes;
    std::shared_ptr<Tulo::Image> m_board_mask;
    PaintableArea m_paintable;
    std::unique_ptr<Tulo::MemoryImage> m_picture;
    std::unique_ptr<Tulo::MemoryImage> m_paint_pred;
    lib::BrushParams m_brush;
    lib::BrushParams m_eraser;
    bool m_lbutton_pushed = false;
    math::Point2i m_last_cursor{0, 0};
    std::size_t m_current_tube = 0;
    std::string m_user_folder;
    std::string m_unwritable_picture;  // a picture file load left in place unread
};

}  // namespace kovra::game::gui
