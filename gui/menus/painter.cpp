/*
 * Keeps two pixel layers of the same size, the picture and a stroke layer, and turns cursor
 * movement into strokes on them. A brush stroke gathers in the stroke layer and is blended onto
 * the picture on release; an eraser stroke works on the picture itself, with the stroke layer
 * holding the picture as it was when the stroke began. The layer's meaning thus depends on the
 * current tube, so a change of tube or picture has to go through select_tube, commit_stroke or
 * clear. Session events drive loading and saving, and a file that load could not read is
 * remembered so that save leaves it alone.
 */
#include "gui/menus/painter.h"

#include "gui/app/cursor_manager.h"
#include "gui/interface/skin_attributes_of.h"
#include "gui/lib/input_control.h"
#include "gui/session/game_basic_screen.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_controller.h"

#include "core/game_lib_strings.h"
#include "core/player/profile.h"
#include "core/session/session.h"
#include "logic/actions/session_game_actions.h"

#include "base/files/save_failure.h"
#include "base/log/log.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/skin.h"
#include "framework/app/tulo_app_base.h"
#include "framework/image/draw_mode.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"
#include "framework/image/memory_image.h"
#include "framework/image_files/image_lib.h"
#include "platform/damaged_file.h"
#include "platform/file.h"
#include "platform/last_error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace kovra::game::gui {

namespace {

// Only logs: the caller carries on after a failed expectation, so each one needs its own way to go
// on.
void expect_failed(const char* condition) { error_log << "EXPECT: " << condition << std::endl; }

// A board's picture is a few hundred kilobytes; a file far larger is no painting of ours.
constexpr std::uint64_t kLargestPaintingFile = 16u << 20;

// The bytes of a painting file of the size looked at; the reason in `error` when reading fails.
std::vector<std::uint8_t> painting_bytes(const std::string& path, std::uint64_t size, std::string& error)
{
    // The buffer has the size seen by the earlier look. A file that has shrunk since gives a short
    // read, which counts as a failure.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    platform::File file;
    // Reset so that a short read without a system error leaves code 0 and gets the "it changed"
    // text instead of the reason of some earlier failure.
    platform::set_last_error(0);
    if (!file.open(path, platform::File::in | platform::File::binary) ||
        file.read(bytes.data(), bytes.size()) != static_cast<std::int64_t>(bytes.size())) {
        const std::uint32_t code = platform::last_error();
        error = code ? platform::error_text(code) : std::string("it changed while it was read");
    }
    return bytes;
}

// A name kept as the folder's name as it stands: nothing that could name another folder or
// trouble a file system.
bool is_plain_folder_name(const std::string& name)
{
    // The leading dot is refused also because encoded names start with ".~": a player really
    // called ".~61" is encoded himself and cannot land in another player's folder.
    if (name.empty() || name.front() == '.' || name.back() == ' ')
        return false;
    for (const char c : name) {
        // Where char is signed, a byte from 0x80 up would be negative and pass for a control
        // character. As unsigned it is accepted, so names with UTF-8 letters keep their own
        // spelling.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || std::strchr("/\\:*?\"<>|", c) != nullptr)
            return false;
    }
    return true;
}

// A plain name is returned unchanged, anything else as ".~" and two hex digits per byte: "a/b"
// becomes ".~612f62", and the empty name becomes ".~" alone.
std::string folder_name(const std::string& player_name)
{
    if (is_plain_folder_name(player_name))
        return player_name;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name = ".~";
    for (const char c : player_name) {
        const auto byte = static_cast<unsigned char>(c);
        // The high half of the byte comes first: '/' is 0x2F and gives "2f". The fixed width of
        // two digits keeps different names different.
        name += kHex[byte >> 4];
        name += kHex[byte & 0xF];
    }
    return name;
}

}  // namespace

Painter::Painter(corvel::Control* parent, const std::string& skin_path)
    : m_skin_path(skin_path),
      m_clear_button(std::make_shared<corvel::ImageTextPushButton>(parent, skin_path + "/button_clear")),
      m_picture(std::make_unique<Tulo::MemoryImage>()),
      m_paint_pred(std::make_unique<Tulo::MemoryImage>())
{
    if (corvel::Skin* common = corvel::Skin::second_instance())
        common->load_resources(m_skin_path);
    m_clear_button->set_on_activate([this] { clear(); });
}

Painter::~Painter()
{
    // The cursor manager outlives neither this call nor the board's claim on it here: a board
    // destroyed while the cursor is hidden must give it back. Before build there is no manager and
    // the call does nothing.
    show_system_cursor(true);
    if (corvel::Skin* common = corvel::Skin::second_instance())
        common->unload_resources(m_skin_path);
}

void Painter::build(BasicScreen& owner)
{
    m_owner = &owner;
    // A folder given through set_user_folder before build is kept.
    if (m_user_folder.empty())
        m_user_folder = Tulo::GetUserDataFolder();
    m_input = std::make_unique<InputControl>();
    m_input->add_to_parent(&owner.control());
    m_input->set_on_select_press([this] { on_select_press(); });
    m_input->set_on_select_release([this] { on_select_release(); });

    if (core::Session* s = session()) {
        m_game_actions.set_sender(logic::game_packet_sender(s->game_actions()));
        // Cleared first because load_picture leaves the board untouched when the player has no
        // file; the previous picture would otherwise stay and be saved under the new name.
        m_game_actions.subscribe(logic::GameActionId::profile_selected, [this](logic::GameAction&) {
            clear();
            load_picture();
        });
        // Saving has to come before clearing, or an empty board would be written. save_image takes
        // the name from the session's profile at this moment.
        m_game_actions.subscribe(logic::GameActionId::profile_changing, [this](logic::GameAction&) {
            save_image();
            clear();
        });
        m_game_actions.subscribe(logic::GameActionId::program_exits, [this](logic::GameAction&) { save_image(); });
    }
    if (ScreenSystem* system = owner.screen_system())
        m_cursor_manager = &system->cursor_manager();

    // Without the common skin the box stays 0 by 0 and there are no tubes, so update paints
    // nothing and draw leaves the system cursor shown.
    corvel::Skin* common = corvel::Skin::second_instance();
    if (!common)
        return;
    const math::Point2i position = common->position(m_skin_path);
    const math::Dimensions2i size = common->dimensions(m_skin_path);
    m_left = position.x();
    m_top = position.y();
    // Right and bottom lie one past the last pixel, and a negative size counts as 0, so width()
    // and height() are never negative after this.
    m_right = m_left + std::max(size.width(), 0);
    m_bottom = m_top + std::max(size.height(), 0);

    m_board_mask = lib::get_image(m_cache, common->string_value(m_skin_path, "board_mask_fname"));
    // The mask is needed as raw pixels, which only a MemoryImage gives. Without one nothing is
    // paintable; one of another size is reported and used where it overlaps the box.
    auto* mask = dynamic_cast<Tulo::MemoryImage*>(m_board_mask.get());
    if (!m_board_mask || !mask)
        expect_failed("m_board_mask");
    else if (m_board_mask->GetCelWidth() != width() || m_board_mask->GetCelHeight() != height())
        expect_failed("m_board_mask->GetCelWidth() == m_box.lx() && m_board_mask->GetCelHeight() == m_box.ly()");
    // A mask pixel counts as paintable when red, green and blue add up to more than 300: a grey of
    // 100 (sum 300) is not, a grey of 101 (sum 303) is.
    m_paintable = mask ? paintable_area(width(), height(), mask->GetBits(), mask->GetWidth(), mask->GetHeight())
                       : paintable_area(width(), height(), nullptr, 0, 0);

    m_last_cursor = cursor_position();
    m_picture->SetSize(width(), height());
    m_picture->ClearToTransparent();
    // Copying the cleared picture gives the stroke layer the same size, which update checks before
    // it paints.
    m_paint_pred = std::make_unique<Tulo::MemoryImage>(*m_picture);

    // Without "size" a record paints nothing (size 0), reported.
    const SkinAttributesOf attributes(*common);
    if (!m_brush.read(attributes, m_skin_path + "/Brush_BrushParams"))
        expect_failed("Brush_BrushParams size");
    if (!m_eraser.read(attributes, m_skin_path + "/Eraser_BrushParams"))
        expect_failed("Eraser_BrushParams size");

    // Tubes are numbered from 0 without gaps, and the first number lacking a colour or position
    // ends the list: with 0, 1 and 3 in the skin, only 0 and 1 are made.
    for (std::size_t n = 0;; ++n) {
        const std::string element = m_skin_path + "/ColoursTubes/ColourTube_" + std::to_string(n);
        if (!common->attribute_exist(element, "color") || !common->attribute_exist(element, "position"))
            break;
        Tube tube;
        const Tulo::Color color = common->color(element);
        tube.red = color.GetRed();
        tube.green = color.GetGreen();
        tube.blue = color.GetBlue();
        tube.alpha = color.GetAlpha();
        tube.eraser = common->attribute_exist(element, "eraser") && common->bool_value(element, "eraser");
        tube.cursor_image = lib::get_image(m_cache, common->string_value(element, "cursor_image_fname"));
        // The tube is kept without its picture, so that its number still matches its place in
        // m_tubes; draw skips the missing picture.
        if (!tube.cursor_image)
            expect_failed("tube.cursor_image");
        tube.cursor_shift = math::to_point(lib::str_to_vector2i(common->string_value(element, "cursor_shift")));
        m_tubes.push_back(std::move(tube));
        auto button = std::make_shared<corvel::ImageTextPushButton>(&owner.control(), element);
        // The number is captured by value, since n moves on with the loop; it equals the tube's
        // index in m_tubes.
        button->set_on_activate([this, n] { select_tube(n); });
        m_tube_buttons.push_back(std::move(button));
    }

    m_surface_lighting = lib::get_image(m_cache, common->string_value(m_skin_path, "surface_lighting_fname"));
    if (!m_surface_lighting)
        expect_failed("m_surface_lighting");
    select_tube(0);
}

bool Painter::current_is_eraser() const { return m_current_tube < m_tubes.size() && m_tubes[m_current_tube].eraser; }

// Also prepares the stroke layer for the tube: a copy of the picture for the eraser, transparent
// for a brush. An index beyond the tubes counts as no eraser and clears the layer, dropping a
// brush stroke not yet committed.
void Painter::select_tube(std::size_t index)
{
    m_current_tube = index;
    if (current_is_eraser())
        m_paint_pred->AssignBits(m_picture->GetBits(), m_picture->GetWidth(), m_picture->GetHeight(), true);
    else
        m_paint_pred->ClearToTransparent();
}

void Painter::update()
{
    const math::Point2i p = cursor_position();
    if (m_lbutton_pushed && m_current_tube < m_tubes.size()) {
        // Screen to board coordinates: with the board's left edge at 100, a cursor at 130 is
        // column 30. A cursor that has not moved gives two equal points, which is a single dab.
        const math::Point2i a{m_last_cursor.x() - m_left, m_last_cursor.y() - m_top};
        const math::Point2i b{p.x() - m_left, p.y() - m_top};
        const Tube& tube = m_tubes[m_current_tube];
        // The stroke functions index the raw pixels by the paintable area's width, so a layer of
        // another size would be written in the wrong places or past its end.
        if (m_paint_pred->GetWidth() != m_paintable.width || m_paint_pred->GetHeight() != m_paintable.height) {
            expect_failed("paint_curr.GetWidth() == mask.GetWidth() && paint_curr.GetHeight() == mask.GetHeight()");
        } else if (!tube.eraser) {
            // Packed as 0xRRGGBB, so red 255, green 128, blue 0 give 0xFF8000. The opacity comes
            // from the brush for each pixel, and the layer keeps the larger of old and new: 80
            // followed by 60 stays 80.
            const auto rgb = static_cast<std::uint32_t>((tube.red & 0xFF) << 16 | (tube.green & 0xFF) << 8 | (tube.blue & 0xFF));
            paint_segment(m_paint_pred->GetBits(), m_paintable, a, b, m_brush, rgb);
            m_paint_pred->MarkBitsChanged();
        } else {
            // Opacity is subtracted from the layer's unchanged copy, not from the picture already
            // erased. With 200 in the copy and a dab of 50 the pixel drops to 150, and further
            // dabs of 50 in the same stroke leave it at 150.
            erase_segment(m_picture->GetBits(), m_paint_pred->GetBits(), m_paintable, a, b, m_eraser);
            m_picture->MarkBitsChanged();
        }
    }
    // Followed without the button too, so that a new stroke starts where the cursor was last frame
    // and not where the previous stroke ended.
    m_last_cursor = p;
}

void Painter::on_select_release()
{
    m_lbutton_pushed = false;
    commit_stroke();
}

void Painter::commit_stroke()
{
    // The erasing is already in the picture; only the copy is renewed, so that the next stroke can
    // take more away. A pixel brought from 200 to 150 can then go to 100.
    if (current_is_eraser()) {
        m_paint_pred->AssignBits(m_picture->GetBits(), m_picture->GetWidth(), m_picture->GetHeight(), true);
        return;
    }
    {
        // The whole stroke is blended in one go, which keeps its overlapping dabs from adding up
        // on the picture.
        Tulo::Graphics g(m_picture.get());
        g.DrawImage(m_paint_pred.get(), 0, 0);
    }
    // A stroke left in the layer would be blended a second time by the next commit.
    m_paint_pred->ClearToTransparent();
}

void Painter::clear()
{
    m_picture->ClearToTransparent();
    m_paint_pred->ClearToTransparent();
}

void Painter::draw(Tulo::Graphics& g)
{
    g.DrawImage(m_picture.get(), m_left, m_top);
    // With the eraser the layer holds the picture from before the stroke, and drawing it would
    // cover up what is being erased.
    if (m_lbutton_pushed && !current_is_eraser())
        g.DrawImage(m_paint_pred.get(), m_left, m_top);
    if (m_surface_lighting) {
        // The mode is put back because g is the caller's and is used again below for the cursor
        // picture.
        const Tulo::DrawMode mode = g.GetDrawMode();
        g.SetDrawMode(Tulo::DrawMode::multiply);
        g.DrawImage(m_surface_lighting.get(), m_left, m_top);
        g.SetDrawMode(mode);
    }
    const math::Point2i p = cursor_position();
    // The box is tested before the mask, so the mask is asked only about pixels inside the board.
    // A board whose screen is not on top never takes the cursor.
    const bool over_board = m_owner && m_owner->is_top() && p.x() >= m_left && p.x() < m_right && p.y() >= m_top &&
                            p.y() < m_bottom && m_paintable.at(p.x() - m_left, p.y() - m_top);
    if (!over_board) {
        show_system_cursor(true);
        return;
    }
    show_system_cursor(false);
    if (m_current_tube < m_tubes.size()) {
        const Tube& tube = m_tubes[m_current_tube];
        // The shift is the point of the picture that sits on the cursor: with a shift of (4, 20)
        // and the cursor at (300, 200) it is drawn at (296, 180).
        if (tube.cursor_image)
            g.DrawImage(tube.cursor_image.get(), p.x() - tube.cursor_shift.x(), p.y() - tube.cursor_shift.y());
    }
}

void Painter::on_screen_deactivated() { show_system_cursor(true); }

void Painter::show_system_cursor(bool shown)
{
    // draw calls this on each frame, so only a real change is passed on to the manager.
    if (!m_cursor_manager || m_cursor_manager->is_cursor_shown() == shown)
        return;
    if (shown)
        m_cursor_manager->show_cursor();
    else
        m_cursor_manager->hide_cursor();
}

std::string Painter::picture_path(const std::string& player_name)
{
    return "Painter/" + folder_name(player_name) + "/image.png";
}

void Painter::remove_picture(const std::string& user_folder, const std::string& player_name)
{
    namespace fs = std::filesystem;
    const fs::path picture = user_folder + picture_path(player_name);
    const fs::path folder = picture.parent_path();
    std::error_code error;
    // The "Painter" folder is looked at first, then the player's own. The status is that of the
    // link itself, not of its target; a step that does not exist is no link and passes.
    for (const fs::path& step : {folder.parent_path(), folder}) {
        if (fs::is_symlink(fs::symlink_status(step, error))) {
            error_log << "Not removing the painting \"" << picture.string() << "\": \"" << step.string()
                      << "\" is a symbolic link" << std::endl;
            return;
        }
    }
    // A picture that was never there gives false without an error and is not logged. If the
    // picture itself is a link, the link is removed and its target stays.
    if (!fs::remove(picture, error) && error)
        error_log << "Cannot remove the painting \"" << picture.string() << "\": " << error.message() << std::endl;
    (void)fs::remove(folder, error);  // kept when something else lies there
}

void Painter::save_image()
{
    info_log << "Painter::save_image()" << std::endl;
    core::Session* s = session();
    // The program also ends from the first name screen, with nobody to save for.
    if (!s || !s->logged_in() || !s->profile())
        return;
    if (m_lbutton_pushed) {
        expect_failed("!m_lbutton_pushed");
        // The stroke in progress is put into the picture first, since only the picture is written.
        commit_stroke();
    }
    const std::filesystem::path path = m_user_folder + picture_path(s->profile()->name());
    // Looked at again: what could not be read then, or stands there now, is the player's.
    const platform::FileToRead look = platform::look_before_reading(path.string(), kLargestPaintingFile);
    // A painting that cannot be saved is the player's loss: told as a player file's is.
    if (path.string() == m_unwritable_picture || look.kind == platform::FileToRead::unreadable) {
        // The reason is that of the present look if it failed, otherwise load's earlier failure.
        // That mark holds for this one path until the next load clears it.
        report_failed_save(path.string(), std::string(look.kind == platform::FileToRead::unreadable
                                                          ? look.reason
                                                          : "it could not be read") +
                                              "; it is left as it is and not written over");
        info_log << "saved = 0" << std::endl;
        return;
    }
    ImageLib::Image image(m_picture->GetWidth(), m_picture->GetHeight());
    if (image.PixelCount() > 0)
        std::copy_n(m_picture->GetBits(), image.PixelCount(), image.bits.get());
    // A folder that cannot be made needs no report here: the save below then fails and is
    // reported.
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    // Cleared after the folder step, which may itself set it, so that no older value is taken for
    // the reason of a failed save.
    errno = 0;
    const bool saved = ImageLib::SavePng(path.string(), image);
    if (!saved)
        report_failed_save(path.string(), last_save_reason());
    info_log << "saved = " << (saved ? 1 : 0) << std::endl;
}

void Painter::load_picture()
{
    core::Session* s = session();
    if (!s || !s->logged_in() || !s->profile()) {
        expect_failed("session().logged_in()");
        return;
    }
    const std::string path = m_user_folder + picture_path(s->profile()->name());
    // The mark belongs to an earlier load; the failures below set it anew for this path.
    m_unwritable_picture.clear();
    // Looked at first: a named pipe would block the reader, and a file that cannot be read is
    // no damage to keep aside.
    const platform::FileToRead look = platform::look_before_reading(path, kLargestPaintingFile);
    switch (look.kind) {
    case platform::FileToRead::missing:
        return;
    case platform::FileToRead::unreadable:
        m_unwritable_picture = path;
        error_log << "Cannot load the painting \"" << path << "\": " << look.reason
                  << "; it is left as it is and not written over" << std::endl;
        return;
    case platform::FileToRead::too_large:
        keep_damaged_picture(path, "it is too large (" + std::to_string(look.size) + " bytes) to be a painting");
        return;
    case platform::FileToRead::readable:
        break;
    }
    std::string error;
    const std::vector<std::uint8_t> bytes = painting_bytes(path, look.size, error);
    if (!error.empty()) {
        // The contents were never seen, so this is treated as an unreadable file and not as a
        // damaged one: it stays in place and is marked against saving.
        m_unwritable_picture = path;
        error_log << "Cannot load the painting \"" << path << "\": " << error
                  << "; it is left as it is and not written over" << std::endl;
        return;
    }
    const std::unique_ptr<ImageLib::Image> image = ImageLib::DecodePng(bytes.data(), bytes.size(), &error);
    if (!image) {
        keep_damaged_picture(path, error);
        return;
    }
    // Taking over another size would break the match between picture, stroke layer and mask that
    // painting relies on.
    if (image->width != m_picture->GetWidth() || image->height != m_picture->GetHeight()) {
        expect_failed("image->GetWidth() == m_paint_pred->GetWidth() && image->GetHeight() == m_paint_pred->GetHeight()");
        return;
    }
    m_picture->AssignBits(image->bits.get(), image->width, image->height, true);
    // The stroke layer as the current tube wants it: with the eraser it is the picture the next
    // stroke erases from, so an empty one would let a light eraser wipe the loaded picture out.
    select_tube(m_current_tube);
}

void Painter::keep_damaged_picture(const std::string& path, const std::string& why)
{
    // An empty result means the file could not be moved; the path is then marked so that
    // save_image does not write over it. After a successful move the path stays unmarked and the
    // board can be saved there.
    const std::string kept = platform::keep_damaged_file(path);
    if (kept.empty()) {
        m_unwritable_picture = path;
        error_log << "Cannot load the painting \"" << path << "\": " << why << "; it cannot be kept aside ("
                  << platform::error_text(platform::last_error()) << "), so it is left in place and not written over"
                  << std::endl;
        return;
    }
    error_log << "Cannot load the painting \"" << path << "\": " << why << "; kept as \"" << kept << '"' << std::endl;
}

// Before build, or without a screen system, the position is (0, 0).
math::Point2i Painter::cursor_position() const
{
    const ScreenSystem* system = m_owner ? m_owner->screen_system() : nullptr;
    return system ? system->cursor_position() : math::Point2i{0, 0};
}

// Null before build, without a controller or without a session; save_image and load_picture test
// for it.
core::Session* Painter::session() const
{
    SessionControllerBase* controller = m_owner ? m_owner->session_controller() : nullptr;
    return controller ? controller->session() : nullptr;
}

}  // namespace kovra::game::gui
