/*
 * Runs two screens: a chooser with one button per chapter found in the skin, and the gallery that
 * such a button opens. The gallery holds one page at a time, made by build_page from
 * GalleryPictures, with the picture either reduced inside a box in a room or filling the screen.
 * Presses lead m_state from by_box through growing, by_screen and shrinking back to by_box, while
 * next and prev slide to the neighbouring page through move_room. on_calculate advances the zoom
 * or the slide, and the drawing code reads the state, rectangle and offset it leaves behind.
 */
#include "gui/campaign_map/gallery_screen.h"

#include "gui/lib/text_images.h"
#include "gui/screens/skin_font.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_controller.h"
#include "gui/view/object_images.h"

#include "base/config/config_value.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "core/game_lib_strings.h"
#include "core/session/session.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/skin.h"
#include "corvel/skins/skin_sounds.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include <cmath>

namespace kovra::game::gui {

namespace {

constexpr const char* kManagerPath = "menu/GalleriesManagerScreen";
constexpr const char* kGalleryPath = "menu/GalleryScreen";
constexpr const char* kChapterBackground = "data/Gui/Screens/GalleryScreen/background_for_chapter_";
constexpr const char* kSoundToScreen = "data/sound/game/GalleryScreen/picture_state__from_box_to_screen";
constexpr const char* kSoundToBox = "data/sound/game/GalleryScreen/picture_state__from_screen_to_box";
constexpr const char* kSoundByScreen = "data/sound/game/GalleryScreen/picture_state__by_screen";
constexpr const char* kSoundByBox = "data/sound/game/GalleryScreen/picture_state__by_box";
// In the order of the skin keys read in move_room: accel_abs 2, speed_max_abs 1, back_accel_abs 2.
// The zoom and both button movers share these values.
constexpr lib::MovementParams kZoomParams{2.0f, 1.0f, 2.0f};

const corvel::ConfigValueReadOnly<int> gallery_lx("screen/@lx", 1024);

std::string gallery_path(const char* key)
{
    return std::string(kGalleryPath) + key;
}

// True only while the screen is on top and no screen command is waiting, so a back press made when
// the stack is already due to change asks for nothing.
bool gallery_may_leave(BasicScreen& screen)
{
    ScreenSystem* system = screen.screen_system();
    return system && !system->has_pending_commands() && system->top_screen() == &screen;
}

}  // namespace

// --- the chapters' manager ----------------------------------------------------------------------

GalleriesManagerScreen::GalleriesManagerScreen(ScreenSystem* system, std::optional<MapPlayer> player)
    : BasicScreen(system, kManagerPath), m_player(MapPlayer::given_or_of(std::move(player), system)),
      m_back(std::make_unique<corvel::ImageTextPushButton>(&control(), std::string(kManagerPath) + "/back"))
{
    m_back->set_on_activate([this] { on_back(); });
    corvel::Skin* skin = corvel::Skin::instance();
    const GalleryPictures pictures(m_player);
    // Chapters must be numbered from 0 without gaps: with chapter_0, chapter_1 and chapter_3 in
    // the skin the loop ends at 2. Without a skin there are no buttons.
    for (int i = 0; skin; ++i) {
        const std::string path = std::string(kManagerPath) + "/chapter_" + std::to_string(i) + "_button";
        if (!skin->attribute_exist(path, "position"))
            break;
        auto button = std::make_shared<corvel::ImageTextPushButton>(&control(), path);
        // i is captured by value because the loop variable is gone by the time of a press.
        // m_player is passed on so that the gallery shows the same player whose progress enabled
        // the button.
        button->set_on_activate([this, i] {
            if (SessionControllerBase* controller = session_controller())
                controller->push_screen(std::make_shared<GalleryScreen>(screen_system(), i, m_player));
        });
        // Decided while the screen is being built, by asking for the chapter's picture 0; a
        // chapter without one keeps its button, but disabled.
        button->set_enabled(!pictures.no_pictures(i));
        m_chapter_buttons.push_back(std::move(button));
    }
}

GalleriesManagerScreen::~GalleriesManagerScreen() = default;

void GalleriesManagerScreen::on_back()
{
    if (gallery_may_leave(*this))
        screen_system()->request_pop_screen();
}

// --- a gallery ---------------------------------------------------------------------------------

GalleryScreen::GalleryScreen(ScreenSystem* system, int chapter, std::optional<MapPlayer> player)
    : BasicScreen(system, kGalleryPath), m_chapter(chapter),
      m_player(MapPlayer::given_or_of(std::move(player), system)), m_pictures(m_player),
      m_back(std::make_unique<corvel::ImageTextPushButton>(&control(), gallery_path("/back"))),
      m_next(std::make_unique<corvel::ImageTextPushButton>(&control(), gallery_path("/next"))),
      m_prev(std::make_unique<corvel::ImageTextPushButton>(&control(), gallery_path("/prev")))
{
    m_back->set_on_activate([this] { on_back(); });
    m_next->set_on_activate([this] { move_room(+1); });
    m_prev->set_on_activate([this] { move_room(-1); });
    corvel::Skin* skin = corvel::Skin::instance();
    corvel::Skin* common = corvel::Skin::second_instance();
    const std::pair<corvel::ImageTextPushButton*, ButtonCycler*> movers[] = {{m_next.get(), &m_next_mover},
                                                                                {m_prev.get(), &m_prev_mover}};
    for (const auto& [button, mover] : movers) {
        // Read from each button's own skin path, so next and prev can have different places to go
        // to while the picture fills the screen.
        const auto to = lib::str_to_vector2i(
            skin ? skin->string_value(button->skin_path(), "position_when_picture_by_screen") : std::string(), false);
        mover->init(button, {to.x(), to.y()}, kZoomParams, true);
    }

    // A chapter's own room is taken only when it exists; the common room stands in for it.
    if (m_chapter >= 0)
        if (const auto chapter_room = std::dynamic_pointer_cast<Tulo::MemoryImage>(
                lib::get_image(m_images, kChapterBackground + std::to_string(m_chapter))))
            set_background(chapter_room);
    // m_background is still empty for a gallery of all chapters, and also when the chapter's image
    // is missing or is not a MemoryImage, since the cast then gives null.
    if (!m_background && common && common->attribute_exist(kGalleryPath, "background_image"))
        set_background(std::dynamic_pointer_cast<Tulo::MemoryImage>(
            lib::get_image(m_images, common->string_value(kGalleryPath, "background_image"))));

    const std::string box_path = gallery_path("/picture_box_dst");
    const bool has_position = common && common->attribute_exist(box_path, "position");
    const bool has_dimensions = common && common->attribute_exist(box_path, "dimensions");
    if (!has_position)
        report_expectation("common_skin().value_exist(base_ + \"/picture_box_dst\", \"position\")");
    if (!has_dimensions)
        report_expectation("common_skin().value_exist(base_ + \"/picture_box_dst\", \"dimensions\")");
    if (has_position && has_dimensions)
        m_box = math::Rect2<int>(common->position(box_path), common->dimensions(box_path));

    const std::string text_path = gallery_path("/text");
    if (common) {
        m_title_position = common->position(text_path);
        m_title.set_position(m_title_position);
        m_title.set_dimensions(common->dimensions(text_path));
        m_title.set_color(common->color(text_path));
        Tulo::Font* font = skin_font(*common, text_path);
        // The common skin's font is preferred; the other skin is asked only when the common one
        // gives none.
        m_title.set_font(font ? font : (skin ? skin_font(*skin, text_path) : nullptr));
    }
    m_title.set_alignment(1);
    m_title.set_split_long_words(false);
    // Has to follow the setting of m_box, because build_page makes the reduced image in the box's
    // size.
    build_page();
    update_page_buttons();
}

GalleryScreen::~GalleryScreen() = default;

// Any key other than "/next" and "/prev" gives the back button.
corvel::ImageTextPushButton& GalleryScreen::button(const char* key) const
{
    const std::string k = key;
    return k == "/next" ? *m_next : k == "/prev" ? *m_prev : *m_back;
}

void GalleryScreen::set_background(const std::shared_ptr<Tulo::MemoryImage>& image)
{
    if (!image) {
        report_expectation("image");
        return;
    }
    m_background = image;
    // The flip is done once, on a copy, so page_background only has to choose between two ready
    // images.
    m_background_mirrored = lib::copy_image(*image);
    lib::mirror_image(*m_background_mirrored, true, false);
}

// Neighbouring pages get different rooms: picture 0 has the plain one, picture 1 the mirrored one,
// picture 2 the plain one again.
const std::shared_ptr<Tulo::MemoryImage>& GalleryScreen::page_background() const
{
    return m_picture_index % 2 != 0 ? m_background_mirrored : m_background;
}

// Rebuilds what depends on m_picture_index, so callers set the index first. When no picture can be
// made m_picture becomes null while m_box_image keeps its old content; that is why draw_page tests
// both before drawing the box.
void GalleryScreen::build_page()
{
    const std::string name = m_pictures.level_name(m_chapter, m_picture_index);
    if (name.empty())
        report_expectation("!level_name_.empty()");
    core::ObjsDataReader* reader = m_player.session ? m_player.session->objs_data_reader() : nullptr;
    m_picture = name.empty() ? nullptr : build_level_picture(reader, name);
    if (!m_picture) {
        report_expectation("m_picture");
    } else {
        if (!m_box_image)
            m_box_image = std::make_shared<Tulo::MemoryImage>(nullptr);
        m_box_image->SetSize(m_box.width(), m_box.height());
        m_box_image->ClearToTransparent();
        Tulo::Graphics g(m_box_image.get());
        const bool quick = g.GetQuickStretch();
        g.SetQuickStretch(false);  // the reduction is filtered
        g.DrawImage(m_picture.get(), 0, 0, m_box.width(), m_box.height());
        g.SetQuickStretch(quick);
    }
    corvel::Skin* skin = corvel::Skin::instance();
    const std::string text_key = "menu/ScalingGameScreen/" + name;
    if (skin && !name.empty() && skin->exists(text_key))
        m_title.set_text(skin->text(text_key));
    else
        report_expectation("skin().text_exist(text_key)");
}

void GalleryScreen::update_page_buttons()
{
    m_prev->set_enabled(m_picture_index > 0);
    // No count of pictures is needed: on the last page the lookup of the following index gives an
    // empty name, and that turns next off.
    m_next->set_enabled(!m_pictures.level_name(m_chapter, m_picture_index + 1).empty());
}

void GalleryScreen::on_back()
{
    if (gallery_may_leave(*this))
        screen_system()->request_pop_screen();
}

// At rest a press starts a zoom; during a zoom it jumps to that zoom's end. Presses do nothing
// while the room slides or another screen is on top.
void GalleryScreen::on_select_press()
{
    BasicScreen::on_select_press();
    ScreenSystem* system = screen_system();
    if (!system || system->top_screen() != this || m_room_moving)
        return;
    switch (m_state) {
    case by_box:
        // A page without a picture has nothing to zoom.
        if (m_picture && m_box.contains(system->cursor_position()))
            start_zoom_in();
        break;
    case by_screen:
        start_zoom_out();
        break;
    case growing:
        // m_zoom is left part of the way. That does no harm, because by_screen draws the picture
        // without m_zoom_rect and the next start_zoom sets both ends anew.
        set_picture_by_screen();
        break;
    case shrinking:
        set_picture_by_box();
        break;
    }
}

void GalleryScreen::start_zoom(PictureState state, float from, float to, const char* sound)
{
    m_state = state;
    m_zoom.start(from, to, kZoomParams);
    // A step of zero time works out m_zoom_rect for the starting value, so a draw that comes
    // before the next on_calculate does not use the rectangle of an earlier zoom.
    update_zoom(0.0f);
    m_next_mover.next();
    m_prev_mover.next();
    (void)corvel::play_sound(sound_levels(), sound, false);
}

// The zoom value is 1 at the box and 0 at the full screen, so growing runs downwards and shrinking
// upwards.
void GalleryScreen::start_zoom_in()
{
    start_zoom(growing, 1.0f, 0.0f, kSoundToScreen);
}

void GalleryScreen::start_zoom_out()
{
    start_zoom(shrinking, 0.0f, 1.0f, kSoundToBox);
}

// Reached from on_calculate when the zoom has run out, or from a press that cuts it short. In the
// second case the button movers may still be under way, hence the finish() calls.
void GalleryScreen::set_picture_by_screen()
{
    m_state = by_screen;
    m_next_mover.finish();
    m_prev_mover.finish();
    (void)corvel::play_sound(sound_levels(), kSoundByScreen, false);
}

void GalleryScreen::set_picture_by_box()
{
    m_state = by_box;
    m_next_mover.finish();
    m_prev_mover.finish();
    (void)corvel::play_sound(sound_levels(), kSoundByBox, false);
}

// Gives the picture's rectangle for zoom value t: 0 is the whole picture, 1 the box. Take a 1024
// by 768 picture and a 256 by 192 box at (300, 200): k is 4. At t = 1, s is 0.25 and f is 1,
// giving 256 by 192 at (300, 200). At t = 0.5, s is 0.4 and f is 0.8, giving 409.6 by 307.2 at
// (240, 160).
std::optional<math::Rect2<float>> gallery_zoom_rect(math::Dimensions2i picture, math::Rect2<int> box, float t)
{
    if (box.width() <= 0 || box.height() <= 0)
        return std::nullopt;
    const int w = picture.width(), h = picture.height();
    // Whole-number division, then the mean of both directions: a 300 wide box in a 1024 wide
    // picture counts as 3. At t = 1 the rectangle is the picture's size divided by k, which equals
    // the box only when the box has exactly that size.
    const int k = (w / box.width() + h / box.height()) / 2;
    // k = 1 would make the divisor in f zero, and k = 0 arises when the box exceeds the picture in
    // at least one direction.
    if (k <= 1)
        return std::nullopt;
    const float kf = static_cast<float>(k);
    const float s = 1.0f / ((kf - 1.0f) * t + 1.0f);
    const float f = (s - 1.0f) * kf / (1.0f - kf);
    // The zooming spot's place; the picture is scaled by s about its own centre.
    const float x = static_cast<float>(w) * (s - 1.0f) / 2.0f + static_cast<float>(box.left()) * f;
    const float y = static_cast<float>(h) * (s - 1.0f) / 2.0f + static_cast<float>(box.top()) * f;
    // Takes back the centring shift contained in x, so left comes down to box.left() times f, and
    // top likewise to box.top() times f.
    const float left = x + static_cast<float>(w) * (1.0f - s) / 2.0f;
    const float top = y + static_cast<float>(h) * (1.0f - s) / 2.0f;
    return math::Rect2<float>(left, top, left + static_cast<float>(w) * s, top + static_cast<float>(h) * s);
}

void GalleryScreen::update_zoom(float dt)
{
    m_zoom.update(dt);
    // m_zoom has already advanced, so a zoom still runs to its end on a page without a picture.
    // That can happen when such a page is reached in by_screen and then pressed.
    if (!m_picture)
        return;
    const auto rect = gallery_zoom_rect({m_picture->GetWidth(), m_picture->GetHeight()}, m_box, m_zoom.value);
    if (!rect) {
        // A box as large as the picture leaves nothing to zoom between: the state is reached at once.
        m_zoom.value = m_zoom.target;
        m_zoom.finished = true;
        // The target is either 0 or 1; comparing with 0.5 merely tells the two ends apart.
        m_zoom_rect = m_zoom.target > 0.5f
                          ? math::Rect2<float>(m_box.left(), m_box.top(), m_box.right(), m_box.bottom())
                          : math::Rect2<float>(0.0f, 0.0f, m_picture->GetWidth(), m_picture->GetHeight());
        return;
    }
    m_zoom_rect = *rect;
}

void GalleryScreen::on_calculate()
{
    const ProfileScope scope("GalleryScreen::on_calculate()");
    BasicScreen::on_calculate();
    ScreenSystem* system = screen_system();
    // Milliseconds to seconds; without a screen system the step is 0 and nothing moves on.
    const float dt = system ? static_cast<float>(static_cast<double>(system->tick_time()) / 1000.0) : 0.0f;
    if (!m_room_moving) {
        if (m_state == growing || m_state == shrinking) {
            update_zoom(dt);
            if (m_zoom.finished) {
                if (m_state == growing)
                    set_picture_by_screen();
                else
                    set_picture_by_box();
            }
        }
    } else {
        m_room.update(dt);
        // The slide value runs from +1 or -1 to 0. On a 1024 wide screen a value of 0.25 puts the
        // title 256 pixels right of its place, and at 0 it is back at m_title_position.
        m_title.set_position({m_title_position.x() + static_cast<int>(static_cast<float>(gallery_lx.value()) * m_room.value),
                              m_title_position.y()});
        if (m_room.finished) {
            m_room_moving = false;
            // move_room switched both buttons off; here they get the state that fits the new page.
            update_page_buttons();
        }
    }
    // Outside the branches, so the buttons keep moving whether the room slides, the picture zooms
    // or neither.
    m_next_mover.update(dt);
    m_prev_mover.update(dt);
}

void GalleryScreen::move_room(int direction)
{
    const int lx = gallery_lx.value();
    const int ly = corvel::Skin::screen_dimensions().height() > 0 ? corvel::Skin::screen_dimensions().height() : 768;
    // Created at the first slide and reused for later ones; clearing it below removes the page
    // left from the previous slide.
    if (!m_snapshot) {
        m_snapshot = std::make_shared<Tulo::MemoryImage>(nullptr);
        m_snapshot->SetSize(lx, ly);
    }
    m_snapshot->ClearToTransparent();
    {
        Tulo::Graphics g(m_snapshot.get());
        // Must run before m_room_moving and m_picture_index change: the ordinary drawing then
        // paints the old page at rest, which becomes the image that slides out.
        on_screen_control_draw(&g);
    }
    m_room_moving = true;
    lib::MovementParams params;
    if (corvel::Skin* common = corvel::Skin::second_instance()) {
        const std::string path = gallery_path("/room_movement/MovementLineParams");
        params = {common->float_value(path, "accel_abs", 0.0f), common->float_value(path, "speed_max_abs", 0.0f),
                  common->float_value(path, "back_accel_abs", 0.0f)};
    }
    // Starts one screen width to the side the new page comes from: +1, the right, for next and -1,
    // the left, for prev.
    m_room.start(static_cast<float>(direction), 0.0f, params);
    m_picture_index += direction;
    m_last_direction = direction;
    build_page();
    // Both stay off until on_calculate ends the slide, so that a press cannot begin a second slide
    // over the first.
    m_prev->disable();
    m_next->disable();
}

// At rest whole_pixels is true and the images are drawn at integer positions; during a slide they
// are drawn at fractional ones. In by_screen the picture stands alone, without room or title.
void GalleryScreen::draw_page(Tulo::Graphics* g, float x, bool whole_pixels)
{
    const auto& background = page_background();
    if (m_state == by_screen) {
        if (m_picture)
            whole_pixels ? g->DrawImage(m_picture.get(), static_cast<int>(x), 0) : g->DrawImageFloat(m_picture.get(), x, 0.0f);
        return;
    }
    if (background)
        whole_pixels ? g->DrawImage(background.get(), static_cast<int>(x), 0) : g->DrawImageFloat(background.get(), x, 0.0f);
    // x is not applied here because on_calculate has already put the slide's offset into the
    // title's position.
    m_title.draw_if_visible(g);
    if (m_state == by_box) {
        if (m_box_image && m_picture)
            whole_pixels ? g->DrawImage(m_box_image.get(), static_cast<int>(x) + m_box.left(), m_box.top())
                         : g->DrawImageFloat(m_box_image.get(), x + static_cast<float>(m_box.left()),
                                             static_cast<float>(m_box.top()));
    } else if (m_picture) {
        // Only ever at rest: the zoom and the room slide exclude each other.
        g->DrawImage(m_picture.get(), static_cast<int>(std::lround(m_zoom_rect.left())),
                     static_cast<int>(std::lround(m_zoom_rect.top())),
                     static_cast<int>(std::lround(m_zoom_rect.width())), static_cast<int>(std::lround(m_zoom_rect.height())));
    }
}

void GalleryScreen::on_screen_control_draw(Tulo::Graphics* g)
{
    BasicScreen::on_screen_control_draw(g);
    if (!g)
        return;
    if (!m_room_moving) {
        draw_page(g, 0.0f, true);
    } else {
        const float lx = static_cast<float>(gallery_lx.value());
        const float u = m_room.value;
        const float d = static_cast<float>((m_last_direction > 0) - (m_last_direction < 0));
        // The old page keeps exactly one screen width from the new one. For next, d is 1: at u = 1
        // the snapshot is at 0 and the new page at 1024; at u = 0.25 they are at -768 and 256; at
        // u = 0 the new page has arrived.
        if (m_snapshot)
            g->DrawImageFloat(m_snapshot.get(), (u - d) * lx, 0.0f);
        if (m_state == growing || m_state == shrinking)
            report_expectation("false");
        else
            draw_page(g, u * lx, false);
    }
    // Drawn after the page, so the buttons lie over a picture that fills the screen, and without
    // the slide's offset.
    m_next_mover.draw(*g);
    m_prev_mover.draw(*g);
}

// The chapter chooser has to be switched on in the common skin. With no such skin, no "enable"
// attribute or a false one, a single gallery over all chapters opens instead.
std::shared_ptr<BasicScreen> make_galleries_screen(ScreenSystem& system)
{
    corvel::Skin* common = corvel::Skin::second_instance();
    if (common && common->attribute_exist(kManagerPath, "enable") && common->bool_value(kManagerPath, "enable"))
        return std::make_shared<GalleriesManagerScreen>(&system);
    return std::make_shared<GalleryScreen>(&system, -1);
}

}  // namespace kovra::game::gui
