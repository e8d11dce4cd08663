#pragma once
// The galleries: the manager screen offers one button per chapter (disabled while the chapter
// has no picture); a gallery shows the pictures of one chapter (or of all, -1) one at a time, small
// in a box over the room's background, zooming to the full screen on a click. "/next" and
// "/prev" slide the whole room sideways to the neighbouring picture, the background mirrored on
// every other page.

#include "gui/campaign_map/gallery_pictures.h"
#include "gui/screens/button_cycler.h"
#include "gui/lib/image_cache.h"
#include "gui/session/game_basic_screen.h"

#include "base/math/movement.h"
#include "base/math/rect2.h"
#include "corvel/controls/text_spot.h"

#include <memory>
#include <optional>
#include <vector>

namespace kovra::corvel {
class ImageTextPushButton;
}  // namespace kovra::corvel

namespace kovra::game::gui {

class GalleriesManagerScreen : public BasicScreen {
public:
    explicit GalleriesManagerScreen(ScreenSystem* system, std::optional<MapPlayer> player = std::nullopt);
    ~GalleriesManagerScreen() override;

    // Leaves the screen when nothing else is queued and it is on top.
    void on_back() override;
    [[nodiscard]] const std::vector<std::shared_ptr<corvel::ImageTextPushButton>>& chapter_buttons() const
    {
        return m_chapter_buttons;
    }

private:
    MapPlayer m_player;
    std::unique_ptr<corvel::ImageTextPushButton> m_back;
    std::vector<std::shared_ptr<corvel::ImageTextPushButton>> m_chapter_buttons;
};

class GalleryScreen : public BasicScreen {
public:
    enum PictureState { by_box = 0, by_screen = 1, growing = 2, shrinking = 3 };

    GalleryScreen(ScreenSystem* system, int chapter, std::optional<MapPlayer> player = std::nullopt);
    ~GalleryScreen() override;

    void on_calculate() override;
    void on_back() override;
    void on_select_press() override;
    void on_screen_control_draw(Tulo::Graphics* g) override;

    // Slides to the next (+1) or previous (-1) picture.
    void move_room(int direction);
    void start_zoom_in();
    void start_zoom_out();
    void set_picture_by_screen();
    void set_picture_by_box();
    // Advances the zoom; the picture's drawn rectangle follows it.
    void update_zoom(float dt);

    [[nodiscard]] int picture_index() const { return m_picture_index; }
    [[nodiscard]] PictureState picture_state() const { return m_state; }
    [[nodiscard]] bool room_moving() const { return m_room_moving; }
    [[nodiscard]] math::Rect2<int> box() const { return m_box; }
    [[nodiscard]] corvel::ImageTextPushButton& button(const char* key) const;
    [[nodiscard]] const std::shared_ptr<Tulo::MemoryImage>& picture() const { return m_picture; }
    // The room background of the page: mirrored on odd pages.
    [[nodiscard]] const std::shared_ptr<Tulo::MemoryImage>& page_background() const;

private:
    void set_background(const std::shared_ptr<Tulo::MemoryImage>& image);
    void build_page();
    void update_page_buttons();
    void start_zoom(PictureState state, float from, float to, const char* sound);
    void draw_page(Tulo::Graphics* g, float x, bool whole_pixels);

    lib::ImageCache m_images;
    int m_chapter = -1;
    MapPlayer m_player;
    GalleryPictures m_pictures;
    std::unique_ptr<corvel::ImageTextPushButton> m_back;
    std::unique_ptr<corvel::ImageTextPushButton> m_next;
    std::unique_ptr<corvel::ImageTextPushButton> m_prev;
    ButtonCycler m_next_mover;
    ButtonCycler m_prev_mover;
    std::shared_ptr<Tulo::MemoryImage> m_background;
    std::shared_ptr<Tulo::MemoryImage> m_background_mirrored;
    std::shared_ptr<Tulo::MemoryImage> m_picture;
    std::shared_ptr<Tulo::MemoryImage> m_box_image;
    math::Rect2<int> m_box;
    lib::Movement m_zoom;
    math::Rect2<float> m_zoom_rect;
    corvel::TextSpot m_title;
    math::Point2i m_title_position;
    int m_picture_index = 0;
    bool m_room_moving = false;
    PictureState m_state = by_box;
    lib::Movement m_room;
    std::shared_ptr<Tulo::MemoryImage> m_snapshot;
    int m_last_direction = 0;
};

// Where the zooming picture of that size is drawn at zoom t: over the box at 1, over the screen at
// 0. Nothing when the box is not at least half the picture's size (no zoom then).
[[nodiscard]] std::optional<math::Rect2<float>> gallery_zoom_rect(math::Dimensions2i picture, math::Rect2<int> box,
                                                                  float t);

// The main menu's maker of the galleries: the chapters' manager when the common skin's
// "menu/GalleriesManagerScreen" "enable" is true, else the gallery of every chapter.
[[nodiscard]] std::shared_ptr<BasicScreen> make_galleries_screen(ScreenSystem& system);

}  // namespace kovra::game::gui
