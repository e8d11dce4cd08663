/*
 * Covers the play area with a picture of blots that the player rubs away with the mouse. start()
 * composes the picture, counts its visible pixels and starts the brush, which also switches the
 * play input off. While the brush runs, update() erases along the mouse's last movement, corrects
 * the count and calls finish() once enough is gone, giving input and cursor back. init() has to
 * come first, since it supplies the host and the settings. save() and load() keep the counters in
 * the stream and the partly erased picture in a file of its own.
 */
#include "gui/fouls/foul_blot.h"

#include "base/config/config_value.h"
#include "base/io/istream.h"
#include "base/io/ostream.h"
#include "base/io/stream_values.h"
#include "base/log/log.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "core/skin/skin_attributes.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "gui/app/cursor_manager.h"
#include "gui/brush/brush_effect.h"
#include "gui/brush/brush_strokes.h"
#include "gui/lib/brush_params.h"
#include "gui/lib/image_cache.h"
#include "gui/level/level_save.h"
#include "gui/view/obj_visuals_cache.h"
#include "platform/path_resolver.h"
#include "platform/random.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace kovra::game::gui {

namespace {

const corvel::ConfigValueReadOnly<bool> blot_debug_out("debug/@debug_out", false);

// Stands in saved_cursor for no cursor held back, so it must differ from the ids a cursor manager
// can return.
constexpr int no_cursor_saved = -2;

// The right and bottom edges lie outside: with left 0 and right 100, x = 99 is inside and x = 100
// is not.
bool inside(math::Rect2<int> area, math::Point2<int> p)
{
    return area.left() <= p.x() && p.x() < area.right() && area.top() <= p.y() && p.y() < area.bottom();
}

math::Point2<float> as_float(math::Point2<int> p) { return {static_cast<float>(p.x()), static_cast<float>(p.y())}; }

}  // namespace

// The state that the public methods work on. image is the composed or loaded picture that the
// brush is started with, while the erased result is read back from brush_effect.image().
// visible_now is kept up to date by differences, not recounted, so a brush movement must be
// enclosed by the two on_..._brush_movement() calls.
struct FoulBlot::Impl {
    // The blot's numbers from the skin; each missing one takes its default.
    struct BlotSettings {
        int visible_pixel_alpha = 100;
        // The share of the visible pixels to erase before the blot is over; 1 means that none may
        // remain.
        float erased_part_need = 1.0f;
        int blots_num_start = 1;
        // The times here and below count started blots, not seconds.
        int blots_num_inc_start_time = 1;
        int blots_num_inc_finish_time = 3;
        int blots_num_inc = 1;
        float blot_scale_start = 0.25f;
        int blot_scale_inc_start_time = 3;
        float blot_scale_inc = 0.25f;

        void read(const core::SkinAttributes& skin, const std::string& path)
        {
            // Leaves the value as it is when the attribute is missing, so the initializers above
            // serve as the defaults.
            const auto int_at = [&skin](const std::string& at, const char* name, int& value) {
                if (skin.attribute_exist(at, name))
                    value = skin.int_value(at, name);
            };
            int_at(path, "visible_pixel_alpha", visible_pixel_alpha);
            erased_part_need = skin.float_value(path, "erased_part_need", erased_part_need);
            const std::string num = path + "/blots_num";
            int_at(num, "start_value", blots_num_start);
            int_at(num, "inc_start_time", blots_num_inc_start_time);
            int_at(num, "inc_finish_time", blots_num_inc_finish_time);
            int_at(num, "inc_value", blots_num_inc);
            const std::string scale = path + "/blot_scale";
            blot_scale_start = skin.float_value(scale, "start_value", blot_scale_start);
            int_at(scale, "inc_start_time", blot_scale_inc_start_time);
            blot_scale_inc = skin.float_value(scale, "inc_value", blot_scale_inc);
        }
    };

    FoulBlotHost* m_game_desktop = nullptr;
    std::string skin_path;
    BlotSettings settings;
    lib::BrushParams brush_params;
    // In the picture's own pixels: image_position is already taken off.
    math::Point2<int> last_position{0, 0};
    // The cursor to give back when the mouse leaves the play area or the blot ends.
    int saved_cursor = no_cursor_saved;
    // Goes up with each start(), even one that makes no picture, and chooses the number and size
    // of the blots. It is saved, so the growth goes on after a load.
    std::uint32_t blots_started = 0;
    std::shared_ptr<Tulo::MemoryImage> image;
    math::Point2<int> image_position{0, 0};
    BrushEffect brush_effect;
    int step_change = 0;
    int visible_now = 0;
    int visible_at_start = 0;

    [[nodiscard]] FoulBlotHost* game_desktop() const
    {
        (void)KOVRA_EXPECT(m_game_desktop);
        // Null is reported but still returned, so the callers test it.
        return m_game_desktop;
    }
    // Both counts take the alpha from which a pixel shows within 0..255, so that they agree.
    [[nodiscard]] int visible_alpha() const { return std::clamp(settings.visible_pixel_alpha, 0, 255); }
    [[nodiscard]] bool finished() const
    {
        // A blot without a visible pixel has nothing to erase: it is over (never 0 / 0).
        if (visible_at_start <= 0)
            return true;
        // With a need of 0.75 and 1000 pixels at the start, the blot is over at 250 visible ones;
        // with a need of 1 it is over at 0.
        return 1.0 - settings.erased_part_need >=
               static_cast<double>(visible_now) / static_cast<double>(visible_at_start);
    }
    // n counts the blots started so far, the new one included.
    [[nodiscard]] int blots_num_for(unsigned n) const
    {
        const BlotSettings& b = settings;
        // Cut before the conversion, so a huge count stays a positive int.
        const auto count = static_cast<int>(std::min<unsigned>(n, 0x7FFFFFFF));
        if (count < b.blots_num_inc_start_time)
            return b.blots_num_start;
        // With the default settings n = 1, 2 and 3 give 1, 2 and 3 blots, and a later n still
        // gives 3.
        return b.blots_num_start +
               (std::min(count, b.blots_num_inc_finish_time) - b.blots_num_inc_start_time) * b.blots_num_inc;
    }
    [[nodiscard]] float blot_scale_for(unsigned n) const
    {
        const BlotSettings& b = settings;
        const auto count = static_cast<int>(std::min<unsigned>(n, 0x7FFFFFFF));
        if (count < b.blot_scale_inc_start_time)
            return b.blot_scale_start;
        // With the defaults the scale is 0.25 up to n = 3, then 0.5, 0.75 and 1 for n = 4, 5 and
        // 6, where it stays.
        return std::min(1.0f, b.blot_scale_start + static_cast<float>(count - b.blot_scale_inc_start_time) * b.blot_scale_inc);
    }
    [[nodiscard]] int images_num() const;
    bool make_blot_image();
    [[nodiscard]] int count_visible_pixels() const;
    [[nodiscard]] int count_visible_near(math::Point2<int> p0, math::Point2<int> p1) const;
    void start_brush();
    void on_before_brush_movement(math::Point2<int> p0, math::Point2<int> p1);
    void on_after_brush_movement(math::Point2<int> p0, math::Point2<int> p1);
    void restore_cursor();
    void finish();
};

int FoulBlot::Impl::images_num() const
{
    FoulBlotHost* desktop = game_desktop();
    if (!desktop)
        return 0;
    lib::ImageCache& cache = desktop->obj_visuals_cache().images();
    int count = 0;
    // Counting stops at the first missing number: with pictures 0, 1 and 3 the count is 2 and
    // picture 3 is not used.
    while (lib::get_image(cache, pictures_path + std::to_string(count)))
        ++count;
    return count;
}

bool FoulBlot::Impl::make_blot_image()
{
    FoulBlotHost* desktop = game_desktop();
    if (!desktop)
        return false;
    const int num = blots_num_for(blots_started);
    const float scale = blot_scale_for(blots_started);
    const int pictures = images_num();
    if (!(num > 0 && scale > 0 && pictures > 0)) {
        // Nothing could be drawn: no blot at all rather than an empty one nobody can erase.
        report_expectation("num > 0 && scale > 0 && images_num > 0");
        image.reset();
        return false;
    }
    const math::Rect2<int> area = desktop->play_area();
    image = std::make_shared<Tulo::MemoryImage>(nullptr);
    image->SetSize(std::max(area.width(), 0), std::max(area.height(), 0));
    image->ClearToTransparent();
    image_position = {area.left(), area.top()};
    lib::ImageCache& cache = desktop->obj_visuals_cache().images();
    Tulo::Graphics g(image.get());
    for (int i = 0; i < num; ++i) {
        const int index = platform::rand() % pictures;
        const std::shared_ptr<Tulo::Image> blot = lib::get_image(cache, pictures_path + std::to_string(index));
        if (!KOVRA_EXPECT(blot))
            continue;
        // The fraction is dropped: 101 pixels at a scale of 0.25 become 25.
        const int w = static_cast<int>(static_cast<float>(blot->GetWidth()) * scale);
        const int h = static_cast<int>(static_cast<float>(blot->GetHeight()) * scale);
        // A picture as large as the area has no room to move: it goes to the area's edge.
        const int ry = platform::rand();
        // Both values are drawn even if the picture has no room on a side, so the generator moves
        // on by the same amount whatever the sizes are.
        const int rx = platform::rand();
        // A height of 150 in an area of 600 gives y from 0 to 449, so the picture stays inside.
        const int y = image->GetHeight() > h ? ry % (image->GetHeight() - h) : 0;
        const int x = image->GetWidth() > w ? rx % (image->GetWidth() - w) : 0;
        g.DrawImage(blot.get(), x, y, w, h);
    }
    image->MarkBitsChanged();
    return true;
}

int FoulBlot::Impl::count_visible_pixels() const
{
    if (!image)
        return 0;
    const std::uint32_t* bits = image->GetBits();
    const std::size_t count = static_cast<std::size_t>(image->GetWidth()) * image->GetHeight();
    const auto threshold = static_cast<std::uint32_t>(visible_alpha());
    // The alpha is the top byte: with a threshold of 100 the pixel 0x64000000 counts and
    // 0x63FFFFFF does not.
    return static_cast<int>(std::count_if(bits, bits + count, [threshold](std::uint32_t p) { return (p >> 24) >= threshold; }));
}

int FoulBlot::Impl::count_visible_near(math::Point2<int> p0, math::Point2<int> p1) const
{
    const std::shared_ptr<Tulo::MemoryImage>& erased = brush_effect.image();
    if (!erased)
        return 0;
    // The same threshold as in count_visible_pixels(), so that the differences fit the total they
    // are added to.
    return count_alpha_near(*erased, BrushStroke{p0, p1, brush_params.size / 2.0f, brush_params}, visible_alpha());
}

void FoulBlot::Impl::start_brush()
{
    if (FoulBlotHost* desktop = game_desktop()) {
        // finish() gives the input back, so whatever ends the rubbing has to go through it.
        desktop->set_play_input_enabled(false);
        const math::Point2<int> mouse = desktop->mouse_position();
        // A mouse at (300, 200) over a picture at (100, 50) is at (200, 150) in it. Starting from
        // there keeps the first update from erasing a line from an older place.
        last_position = {mouse.x() - image_position.x(), mouse.y() - image_position.y()};
    }
    brush_effect.init(image, BrushEffect::image_type_simple, 10);
    brush_effect.start_record(as_float(last_position), brush_params, BrushEffect::mode_disappearance);
    // A blot replacing one on screen would otherwise forget the cursor the eraser stands in for,
    // and later save the eraser itself as the one to give back.
    restore_cursor();
}

// Counts the visible pixels near the movement before the brush erases them. Looking just there
// spares a pass over the whole picture at each update.
void FoulBlot::Impl::on_before_brush_movement(math::Point2<int> p0, math::Point2<int> p1)
{
    const ProfileScope scope("FoulBlot::Impl::on_before_brush_movement");
    step_change = 0;
    step_change += count_visible_near(p0, p1);
}

void FoulBlot::Impl::on_after_brush_movement(math::Point2<int> p0, math::Point2<int> p1)
{
    const ProfileScope scope("FoulBlot::Impl::on_after_brush_movement");
    // With 500 visible pixels before and 420 after, the change is -500 + 420 = -80. Both counts
    // must use the same p0 and p1, or they would cover different pixels.
    step_change = -step_change;
    step_change += count_visible_near(p0, p1);
    visible_now += step_change;
}

void FoulBlot::Impl::restore_cursor()
{
    // Without a saved cursor there is nothing to undo, so a second call changes nothing.
    if (saved_cursor == no_cursor_saved)
        return;
    if (FoulBlotHost* desktop = game_desktop())
        if (CursorManager* cursors = desktop->cursor_manager())
            cursors->set_cursor(saved_cursor);
    saved_cursor = no_cursor_saved;
}

void FoulBlot::Impl::finish()
{
    if (FoulBlotHost* desktop = game_desktop())
        desktop->set_play_input_enabled(true);
    brush_effect.stop();
    // Without the picture update() has nothing to start the brush with again.
    image.reset();
    restore_cursor();
}

FoulBlot::FoulBlot() : m(std::make_unique<Impl>()) {}

FoulBlot::~FoulBlot() = default;

void FoulBlot::init(int foul_type, FoulBlotHost* desktop, const std::string& skin_path)
{
    // Stored for the other foul types too, which then keep the default settings and read no brush.
    m->m_game_desktop = desktop;
    m->skin_path = skin_path;
    if (foul_type != foul_type_blot)
        return;
    const core::SkinAttributes* skin = core::common_skin_attributes();
    const bool loaded = skin && m->brush_params.read(*skin, skin_path + "/BrushParams");
    (void)KOVRA_EXPECT(loaded);
    if (skin)
        m->settings.read(*skin, skin_path);
}

void FoulBlot::start()
{
    // Counted before the picture is made, since the number and scale of the blots depend on it:
    // the first blot is n = 1.
    ++m->blots_started;
    if (!m->make_blot_image()) {
        // Zero counts make finished() true, so a blot that could not be made is over at once.
        m->visible_now = m->visible_at_start = 0;
        return;
    }
    m->visible_now = m->visible_at_start = m->count_visible_pixels();
    // Right after the count the visible share is 1, so this holds for a picture without visible
    // pixels or for a need of 0 or less.
    if (m->finished()) {
        // Nothing of the blot shows (pictures without opaque pixels, an empty play area): the
        // player has nothing to rub, so the play input is not taken away.
        m->image.reset();
        return;
    }
    m->start_brush();
}

void FoulBlot::update(float dt)
{
    const ProfileScope scope("FoulBlot::update");
    // The case after load(), which restores the picture and the counts but does not touch the
    // brush or the input: rubbing is taken up again here.
    if (m->brush_effect.state() == BrushEffect::state_idle && m->image && !m->finished())
        m->start_brush();
    if (m->brush_effect.state() == BrushEffect::state_idle)
        return;
    FoulBlotHost* desktop = m->game_desktop();
    if (!desktop)
        return;
    const math::Point2<int> mouse = desktop->mouse_position();
    const math::Point2<int> cur{mouse.x() - m->image_position.x(), mouse.y() - m->image_position.y()};
    // The order matters: count, erase, count again, along the same movement. last_position moves
    // on after that, so the next stroke begins where this one ended.
    m->on_before_brush_movement(m->last_position, cur);
    m->brush_effect.update_record(dt, as_float(cur));
    m->on_after_brush_movement(m->last_position, cur);
    m->last_position = cur;
    if (m->finished()) {
        // Leaves before the cursor code below, which would put the eraser up again after finish()
        // has restored the cursor.
        m->finish();
        return;
    }
    CursorManager* cursors = desktop->cursor_manager();
    if (inside(desktop->play_area(), mouse)) {
        // Saved once per stay in the area: on the next update the current cursor is already the
        // eraser.
        if (cursors && m->saved_cursor == no_cursor_saved)
            m->saved_cursor = cursors->current_id();
        if (cursors)
            cursors->set_cursor(cursor_blot_eraser);
    } else {
        m->restore_cursor();
    }
}

void FoulBlot::draw(Tulo::Graphics& g)
{
    if (m->brush_effect.state() == BrushEffect::state_idle)
        return;
    const std::shared_ptr<Tulo::MemoryImage>& erased = m->brush_effect.image();
    if (!erased) {
        report_expectation("m->brush_effect.image()");
        return;
    }
    g.DrawImage(erased.get(), m->image_position.x(), m->image_position.y());
    if (blot_debug_out.value() && m->m_game_desktop) {
        const math::Rect2<int> area = m->m_game_desktop->play_area();
        // Put back below, so the outline does not change the colour of later drawing.
        const Tulo::Color before = g.GetColor();
        g.SetColor(Tulo::Color(255, 255, 255));
        g.DrawRect(area.left(), area.top(), area.width(), area.height());
        g.SetColor(before);
    }
}

void FoulBlot::restore_cursor() { m->restore_cursor(); }

void FoulBlot::reset()
{
    // finish() is called just for a running brush, so a reset without one leaves the play input as
    // it is.
    if (m->brush_effect.state() != BrushEffect::state_idle)
        m->finish();
    m->brush_effect.clear();
    m->image.reset();
    // The next blot counts as the first again, so number and scale start over.
    m->blots_started = 0;
    m->visible_now = m->visible_at_start = 0;
}

void FoulBlot::save(io::OStream& out, const std::string& game_save_path) const
{
    // A version byte and five 4-byte fields, in the order in which load() reads them: 21 bytes.
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_pod<4>(out, m->blots_started);
    io::write_pod<4>(out, static_cast<std::int32_t>(m->image_position.x()));
    io::write_pod<4>(out, static_cast<std::int32_t>(m->image_position.y()));
    io::write_pod<4>(out, static_cast<std::int32_t>(m->visible_now));
    io::write_pod<4>(out, static_cast<std::int32_t>(m->visible_at_start));
    if (!KOVRA_EXPECT(!game_save_path.empty()))
        return;
    // Save paths may be written with backslashes: the picture is a file of this system.
    const std::string picture = platform::normalize_separators(level_save_picture_path(game_save_path));
    std::error_code ignored;
    // An older picture goes first: if there is none to write now, load() would otherwise bring
    // back a blot that is gone.
    std::filesystem::remove(picture, ignored);
    if (!m->brush_effect.has_image())
        return;
    // The brush's picture, so that the parts rubbed away stay away after loading.
    const std::shared_ptr<Tulo::MemoryImage>& image_for_save = m->brush_effect.image();
    if (!KOVRA_EXPECT(image_for_save))
        return;
    const bool success = Tulo::SavePng(picture, *image_for_save);
    (void)KOVRA_EXPECT(success);
}

void FoulBlot::load(io::IStream& in, const std::string& game_save_path)
{
    std::uint8_t version = 0;
    std::int32_t x = 0, y = 0, visible_now = 0, visible_at_start = 0;
    std::uint32_t blots_started = 0;
    io::read_pod<1>(in, version);
    io::read_pod<4>(in, blots_started);
    io::read_pod<4>(in, x);
    io::read_pod<4>(in, y);
    io::read_pod<4>(in, visible_now);
    io::read_pod<4>(in, visible_at_start);
    m->blots_started = blots_started;
    m->image_position = {x, y};
    m->visible_now = visible_now;
    m->visible_at_start = visible_at_start;
    const bool has_path = KOVRA_EXPECT(!game_save_path.empty());
    // Dropped before the returns below, so a load without a picture does not keep the old one.
    m->image.reset();
    if (!has_path)
        return;
    const std::string picture = platform::normalize_separators(level_save_picture_path(game_save_path));
    // No file is a normal case: save() writes none while the brush has no picture.
    if (!lib::p_FileExists(picture.c_str()))
        return;
    const std::shared_ptr<Tulo::Image> loaded = lib::load_image_file(picture);
    // A loaded image of another type gives null here; it is reported and the blot stays without a
    // picture.
    auto image_lib = std::dynamic_pointer_cast<Tulo::MemoryImage>(loaded);
    if (!KOVRA_EXPECT(image_lib))
        return;
    m->image = std::move(image_lib);
}

bool FoulBlot::is_erasing() const { return m->brush_effect.state() != BrushEffect::state_idle; }

bool FoulBlot::is_finished() const { return m->finished(); }

unsigned FoulBlot::blots_started() const { return m->blots_started; }

int FoulBlot::visible_now() const { return m->visible_now; }

int FoulBlot::visible_at_start() const { return m->visible_at_start; }

math::Point2<int> FoulBlot::image_position() const { return m->image_position; }

const std::shared_ptr<Tulo::MemoryImage>& FoulBlot::image() const { return m->image; }

std::shared_ptr<Tulo::MemoryImage> FoulBlot::erased_image() const
{
    // Null while the brush holds an image of another type.
    return m->brush_effect.image_type() == BrushEffect::image_type_simple ? m->brush_effect.image() : nullptr;
}

const lib::BrushParams& FoulBlot::brush_params() const { return m->brush_params; }

int FoulBlot::blots_num(unsigned n) const { return m->blots_num_for(n); }

float FoulBlot::blot_scale(unsigned n) const { return m->blot_scale_for(n); }

}  // namespace kovra::game::gui
