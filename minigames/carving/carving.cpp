/*
 * Runs a game in which clicks press the selected instrument's mark into a layered surface, until
 * the stamps agree with marks read from pictures. create loads the layers and marks; each click
 * goes to Impl::stamp, which records the position, lowers the upper layer's alpha and darkens the
 * shadow layer. Completion compares the recorded positions with the marks and does not look at the
 * carved pixels. Marks are kept in pixels of the original picture and stamps in pixels of the
 * layers, with scale() leading from the first to the second. A null settings pointer means that no
 * game is set up.
 */
#include "minigames/carving/carving.h"

#include "minigames/carving/carving_settings.h"
#include "minigames/carving/maximum_matching.h"
#include "minigames/carving/rect_index.h"
#include "minigames/common/game_image_cache.h"
#include "minigames/common/image_size.h"
#include "minigames/common/minigame_config.h"
#include "minigames/common/point_conversion.h"

#include "corvel/controls/image_text_push_button.h"
#include "corvel/skins/skin.h"

#include "framework/image/draw_mode.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include "base/log/log.h"
#include "base/debug/profiler.h"

#include <algorithm>

namespace kovra::carving {

namespace {

// Alpha must be above this to count as a mark: 101 does, 100 does not.
constexpr std::uint32_t mark_alpha_threshold = 100;

// Logs a failed condition and returns, so the caller still has to guard whatever it uses next.
void expect(bool condition, const std::string& text)
{
    if (!condition)
        error_log << "EXPECT: " << text << std::endl;
}

std::uint32_t alpha_of(std::uint32_t argb) { return argb >> 24; }
std::uint32_t channel(std::uint32_t argb, int shift) { return (argb >> shift) & 0xFFu; }

math::Rect2i rect_of(math::Point2i at, math::Point2i size) { return {at, size.x(), size.y()}; }

// Lets marks() return a reference even for an instrument that does not exist.
const std::vector<math::Point2i> no_marks;

}  // namespace

// stamps and marks hold one entry per instrument and are sized together in create. Stamp ids
// within an instrument run from 0 without gaps, and the matching code relies on that to number its
// nodes.
struct Carving::Impl {
    minigames::GameImageCache image_cache{true};  // the layers are carved into
    std::shared_ptr<CarvingSettings> settings;
    std::size_t selected = 0;
    std::shared_ptr<Tulo::MemoryImage> layer_upper;
    std::shared_ptr<Tulo::MemoryImage> layer_lower;
    std::unique_ptr<Tulo::MemoryImage> layer_shadow;
    std::vector<std::uint32_t> upper_as_made;  // the upper layer's pixels before any stamp
    std::shared_ptr<Tulo::Image> original;
    std::vector<RectIndex> stamps;
    std::vector<std::vector<math::Point2i>> marks;
    std::vector<std::shared_ptr<corvel::ImageTextPushButton>> instrument_buttons;

    // Null both when there is no picture and when the picture is not a memory image, whose pixels
    // the callers need.
    [[nodiscard]] std::shared_ptr<Tulo::MemoryImage> memory_image(Carving& owner, const std::string& path)
    {
        return std::dynamic_pointer_cast<Tulo::MemoryImage>(owner.image(path));
    }

    // Layer pixels per original pixel, for each axis: an original 200 wide with a layer 400 wide
    // gives 2. Falls back to 1 when a picture is missing or the original is empty, which also
    // keeps the division away from zero.
    [[nodiscard]] math::Point2f scale() const
    {
        if (!layer_upper || !original || original->GetWidth() <= 0 || original->GetHeight() <= 0)
            return {1.0f, 1.0f};
        return {static_cast<float>(layer_upper->GetWidth()) / static_cast<float>(original->GetWidth()),
                static_cast<float>(layer_upper->GetHeight()) / static_cast<float>(original->GetHeight())};
    }

    // Works in screen coordinates. The settings must be present: clear() drops them but leaves the
    // upper layer, so a layer alone does not prove that they are there.
    [[nodiscard]] bool mouse_over_surface(math::Point2i mouse) const
    {
        return layer_upper && rect_of(settings->layers_pos, image_size(*layer_upper)).contains(mouse);
    }

    // Each pixel above the alpha threshold becomes a mark of its own, so a dot two pixels wide
    // asks for two stamps. If the picture does not load, the instrument has no marks, and
    // completion then expects no stamps from it. marks[n] must exist before the call.
    void read_marks(std::size_t n, const std::string& path)
    {
        corvel::Skin* skin = corvel::Skin::instance();
        const auto picture = std::dynamic_pointer_cast<Tulo::MemoryImage>(skin ? skin->get_image(path, true) : nullptr);
        if (!picture) {
            expect(false, "Could not load: " + path);
            return;
        }
        expect(!original || image_size(*picture) == image_size(*original),
               "image_size(*image) == image_size(*m->original)");
        const std::uint32_t* bits = picture->GetBits();
        const int width = picture->GetWidth();
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < picture->GetHeight(); ++y) {
                if (alpha_of(bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]) > mark_alpha_threshold)
                    marks[n].emplace_back(x, y);
            }
        }
    }

    void stamp(Carving& owner);
    [[nodiscard]] bool is_complete() const;
    void draw_marks(Tulo::Graphics* g) const;
    void draw_cursor(Carving& owner, Tulo::Graphics* g);
};

Carving::Carving() : m(std::make_unique<Impl>()) {}

// draw_cursor hides the system cursor over the surface; this gives it back if the game ends while
// it is hidden.
Carving::~Carving()
{
    if (m->settings && !m->settings->is_system_cursor_shown())
        m->settings->show_system_cursor(true);
}

void Carving::create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings)
{
    // Dropping the old settings first means that settings of another type leave the game inactive:
    // clicks, drawing and completion all test this pointer.
    clear();
    m->settings = std::dynamic_pointer_cast<CarvingSettings>(settings);
    if (!m->settings) {
        error_log << "EXPECT: the carving game was given settings of another game" << std::endl;
        return;
    }
    const CarvingSettings& s = *m->settings;
    m->original = image(s.graphics_dir + "/original");
    expect(m->original != nullptr, "m->original");
    m->layer_upper = m->memory_image(*this, s.graphics_dir + "/" + s.layer_upper_relative_path);
    m->layer_lower = m->memory_image(*this, s.graphics_dir + "/" + s.layer_lower_relative_path);
    expect(m->layer_upper && m->layer_lower, "m->layer_upper && m->layer_lower");
    m->layer_shadow = std::make_unique<Tulo::MemoryImage>();
    m->upper_as_made.clear();
    if (m->layer_upper) {
        const std::size_t pixels = static_cast<std::size_t>(m->layer_upper->GetWidth()) *
                                   static_cast<std::size_t>(m->layer_upper->GetHeight());
        // Taken before the first stamp, because stamping changes the layer in place; start_again
        // copies these pixels back.
        m->upper_as_made.assign(m->layer_upper->GetBits(), m->layer_upper->GetBits() + pixels);
        m->layer_shadow->SetSize(m->layer_upper->GetWidth(), m->layer_upper->GetHeight());
        // White changes nothing when multiplied, and any darker stamp shadow wins against it in
        // the per-channel minimum.
        std::fill_n(m->layer_shadow->GetBits(), pixels, 0xFFFFFFFFu);
        m->layer_shadow->MarkBitsChanged();
    }
    // Both lists need their full length before the loop, as read_marks writes to marks[n].
    m->stamps.assign(s.instruments.size(), RectIndex());
    m->marks.assign(s.instruments.size(), {});
    for (std::size_t n = 0; n < s.instruments.size(); ++n)
        m->read_marks(n, s.graphics_dir + "/instrument_" + std::to_string(n) + "_marks_orig");
    m->selected = 0;
}

// Layers, marks and stamps stay in memory until the next create replaces them.
void Carving::clear() { m->settings.reset(); }

std::shared_ptr<Tulo::Image> Carving::image(const std::string& path)
{
    return m->image_cache.get(path);
}

// Takes any number; stamp and draw_cursor compare it with the instrument count before using it.
void Carving::select_instrument(std::size_t n) { m->selected = n; }
std::size_t Carving::selected_instrument() const { return m->selected; }

// Tells whether some instrument already has a stamp that cannot be paired with a free mark. Too
// few stamps is no obstacle, since more can follow. With three marks and two stamps that both lie
// near the same mark only, one pair is possible, 1 < 2, and the answer is true.
bool Carving::cannot_be_finished() const
{
    if (!m->settings || !m->layer_upper)
        return false;
    const math::Point2f k = m->scale();
    const float e = m->settings->error_dist_max;
    for (std::size_t i = 0; i < m->stamps.size(); ++i) {
        // Each stamp must have a mark of its own within the mark's box (as completion draws
        // it): a stamp that no free mark takes stays a stamp too many.
        const std::vector<math::Point2i>& marks = m->marks[i];
        const int count_marks = static_cast<int>(marks.size());
        const int n = count_marks + static_cast<int>(m->stamps[i].size());
        // A square table of who may pair with whom: nodes 0 to count_marks - 1 are the marks and
        // the rest are the stamps. With 3 marks and 2 stamps n is 5, and joining mark 1 to stamp
        // 0, which is node 3, sets entries 1 * 5 + 3 = 8 and 3 * 5 + 1 = 16.
        std::vector<bool> joined(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), false);
        for (int mark = 0; mark < count_marks; ++mark) {
            const float cx = static_cast<float>(marks[static_cast<std::size_t>(mark)].x()) * k.x();
            const float cy = static_cast<float>(marks[static_cast<std::size_t>(mark)].y()) * k.y();
            // A square reaching error_dist_max to each side, so a stamp near a corner can be
            // farther away than that in a straight line. Impl::is_complete must build the same
            // box, or the two answers would contradict each other.
            const math::Rect2i box{math::truncate_to_int(cx - e), math::truncate_to_int(cy - e),
                                   math::truncate_to_int(cx + e), math::truncate_to_int(cy + e)};
            for (const RectIndex::Entry& stamp : m->stamps[i].query(box)) {
                const auto s = static_cast<std::size_t>(count_marks + stamp.id);
                joined[static_cast<std::size_t>(mark) * static_cast<std::size_t>(n) + s] = true;
                joined[s * static_cast<std::size_t>(n) + static_cast<std::size_t>(mark)] = true;
            }
        }
        if (MaximumMatching(joined, n).matched_pairs() < static_cast<int>(m->stamps[i].size()))
            return true;
    }
    return false;
}

// Takes back all stamps but keeps the settings, the marks and the selected instrument. Fresh
// indexes also make the stamp ids start from 0 again. The pixels are copied into the existing
// layer, so a pointer given out by upper_layer() still shows the current picture.
void Carving::start_again()
{
    for (RectIndex& index : m->stamps)
        index = RectIndex();
    if (m->layer_upper && !m->upper_as_made.empty()) {
        std::copy(m->upper_as_made.begin(), m->upper_as_made.end(), m->layer_upper->GetBits());
        m->layer_upper->MarkBitsChanged();
    }
    if (m->layer_upper && m->layer_shadow) {
        std::fill_n(m->layer_shadow->GetBits(),
                    static_cast<std::size_t>(m->layer_shadow->GetWidth()) * static_cast<std::size_t>(m->layer_shadow->GetHeight()),
                    0xFFFFFFFFu);
        m->layer_shadow->MarkBitsChanged();
    }
}

// Needs a successful create first, since the settings give the number of instruments. Each call
// adds a further set of buttons to the list. The callbacks hold a plain pointer to this game, so
// it has to outlive their use.
void Carving::create_instrument_buttons(corvel::Control* parent, const std::string& skin_path)
{
    if (!m->settings)
        return;
    // The position in this list is the button's state number, so the order matters.
    static constexpr const char* state_pictures[] = {"/button-normal", "/button-active", "/button-selected"};
    for (std::size_t n = 0; n < m->settings->instruments.size(); ++n) {
        auto button = std::make_shared<corvel::ImageTextPushButton>(parent, skin_path + "/instrument_" + std::to_string(n));
        button->set_on_activate([this, n] { select_instrument(n); });
        for (int state = 0; state < 3; ++state) {
            if (const auto picture = image(m->settings->instrument_dir(n) + state_pictures[state]))
                button->set_state_image(picture.get(), state);
        }
        m->instrument_buttons.push_back(std::move(button));
    }
}

std::size_t Carving::stamp_count(std::size_t instrument) const
{
    return instrument < m->stamps.size() ? m->stamps[instrument].size() : 0;
}

const std::vector<math::Point2i>& Carving::marks(std::size_t instrument) const
{
    return instrument < m->marks.size() ? m->marks[instrument] : no_marks;
}

std::shared_ptr<Tulo::MemoryImage> Carving::upper_layer() const { return m->layer_upper; }
// The game owns this picture and create replaces it, so the pointer must not be kept across a
// create.
const Tulo::MemoryImage* Carving::shadow_layer() const { return m->layer_shadow.get(); }

void Carving::on_update(float)
{
    ProfileScope scope("Carving::on_update()");
}

void Carving::on_lbutton_down()
{
    if (m->settings)
        m->stamp(*this);
}

// Applies the selected instrument at the mouse. The position is recorded before the pictures are
// fetched, so a stamp counts even when its mask or shadow is missing; in that case the layers stay
// as they are and the action at the end does not run.
void Carving::Impl::stamp(Carving& owner)
{
    const CarvingSettings& s = *settings;
    const math::Point2i mouse = s.mouse();
    const std::size_t i = selected;
    if (!mouse_over_surface(mouse) || i >= stamps.size())
        return;
    const math::Point2i at{mouse.x() - s.layers_pos.x(), mouse.y() - s.layers_pos.y()};
    // Stamps are stored as single pixels relative to the layer: mouse (130, 90) with the layer at
    // (100, 50) gives (30, 40). A second click on the same pixel with the same instrument finds
    // the first and is ignored, so it cannot raise the count.
    const math::Rect2i pixel{at, 1, 1};
    if (!stamps[i].query(pixel).empty())
        return;
    // The size before the insertion becomes the id, which gives 0, 1, 2 and so on.
    stamps[i].insert(pixel, static_cast<int>(stamps[i].size()));

    const auto mask = memory_image(owner, s.instrument_dir(i) + "/mark_mask");
    const auto shadow = memory_image(owner, s.instrument_dir(i) + "/mark_shadow");
    expect(mask && shadow, "mark_mask && mark_shadow");
    expect(layer_upper && layer_shadow, "m->layer_upper && m->layer_shadow");
    if (!mask || !shadow || !layer_upper || !layer_shadow)
        return;
    expect(image_size(*layer_upper) == image_size(*layer_shadow), "image_size(*m->layer_upper)== image_size(*m->layer_shadow)");
    expect(image_size(*mask) == image_size(*shadow), "image_size(*mark_mask) == image_size(*mark_shadow)");

    // Centres the mask on the mouse, in screen coordinates; a width of 9 puts the corner 4 pixels
    // to the left. draw_cursor halves in the same way, so its preview lies where the stamp will
    // land.
    const math::Point2i corner{mouse.x() - mask->GetWidth() / 2, mouse.y() - mask->GetHeight() / 2};
    math::Rect2i area = rect_of(corner, image_size(*mask));
    // A stamp at the edge of the surface is cut off here, which keeps the indexes below inside the
    // layer.
    area.intersect(rect_of(s.layers_pos, image_size(*layer_upper)));
    // Sizes that differ are reported above; only pixels inside every picture are touched.
    area.intersect(rect_of(s.layers_pos, image_size(*layer_shadow)));
    area.intersect(rect_of(corner, image_size(*shadow)));

    std::uint32_t* upper = layer_upper->GetBits();
    std::uint32_t* shade = layer_shadow->GetBits();
    const std::uint32_t* mask_bits = mask->GetBits();
    const std::uint32_t* shadow_bits = shadow->GetBits();
    const auto at_index = [](int x, int y, int width) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    };
    bool upper_changed = false;
    bool shadow_changed = false;
    for (int x = area.left(); x < area.right(); ++x) {
        for (int y = area.top(); y < area.bottom(); ++y) {
            // The two layers are indexed separately, because their widths may differ.
            const std::size_t p_upper = at_index(x - s.layers_pos.x(), y - s.layers_pos.y(), layer_upper->GetWidth());
            const std::size_t p_shade = at_index(x - s.layers_pos.x(), y - s.layers_pos.y(), layer_shadow->GetWidth());
            const std::uint32_t q_mask = mask_bits[at_index(x - corner.x(), y - corner.y(), mask->GetWidth())];
            const std::uint32_t q_shadow = shadow_bits[at_index(x - corner.x(), y - corner.y(), shadow->GetWidth())];

            // The mask's alpha says how much to remove: 255 leaves nothing of the upper layer, 0
            // leaves the pixel alone. Alpha is lowered but not raised, so overlapping stamps do
            // not add up. After a mask value of 200 has left 55, one of 100 offers 155 and changes
            // nothing.
            const std::uint32_t a = 255u - alpha_of(q_mask);
            if (a < 255u && alpha_of(upper[p_upper]) > a) {
                upper[p_upper] = (upper[p_upper] & 0x00FFFFFFu) | (a << 24);
                upper_changed = true;
            }
            const std::uint32_t d = shade[p_shade];
            // Keeps the darker value of each channel, so crossing shadows do not grow darker than
            // their darkest part. A shade of (180, 200, 255) meeting a shadow of (200, 150, 255)
            // becomes (180, 150, 255). The layer's own alpha is kept.
            if (channel(q_shadow, 16) < channel(d, 16) || channel(q_shadow, 8) < channel(d, 8) ||
                channel(q_shadow, 0) < channel(d, 0)) {
                std::uint32_t mixed = d & 0xFF000000u;
                for (const int shift : {16, 8, 0})
                    mixed |= std::min(channel(q_shadow, shift), channel(d, shift)) << shift;
                shade[p_shade] = mixed;
                shadow_changed = true;
            }
        }
    }
    if (upper_changed)
        layer_upper->MarkBitsChanged();
    if (shadow_changed)
        layer_shadow->MarkBitsChanged();
    s.post_action_23();
}

bool Carving::is_complete()
{
    return m->settings && m->is_complete();
}

// True when each mark can be given a stamp of its own within its box, for all instruments. The
// caller checks the settings first, as they are used here without a test.
bool Carving::Impl::is_complete() const
{
    // Equal counts are settled first: once all marks are paired below, no stamp can be left over.
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (stamps[i].size() != marks[i].size())
            return false;
    }
    const math::Point2f k = scale();
    const float e = settings->error_dist_max;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const int count_marks = static_cast<int>(marks[i].size());
        const int n = count_marks + static_cast<int>(stamps[i].size());
        std::vector<bool> joined(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), false);
        for (int mark = 0; mark < count_marks; ++mark) {
            const math::Point2i at = marks[i][static_cast<std::size_t>(mark)];
            const float cx = static_cast<float>(at.x()) * k.x();
            const float cy = static_cast<float>(at.y()) * k.y();
            const math::Rect2i box{math::truncate_to_int(cx - e), math::truncate_to_int(cy - e),
                                   math::truncate_to_int(cx + e), math::truncate_to_int(cy + e)};
            const std::vector<RectIndex::Entry> near = stamps[i].query(box);
            // A mark with no stamp nearby cannot be paired, so the matching need not be worked
            // out.
            if (near.empty())
                return false;
            for (const RectIndex::Entry& stamp : near) {
                const std::size_t s = static_cast<std::size_t>(count_marks + stamp.id);
                joined[static_cast<std::size_t>(mark) * static_cast<std::size_t>(n) + s] = true;
                joined[s * static_cast<std::size_t>(n) + static_cast<std::size_t>(mark)] = true;
            }
        }
        // A stamp near every mark is not enough. If two close marks share one stamp and the other
        // stamp lies far off, both marks passed the test above, yet only one pair can be made.
        if (MaximumMatching(joined, n).matched_pairs() != count_marks)
            return false;
    }
    return true;
}

// Draws from back to front: the lower layer must come before the upper one to show through the
// carved places, and the shadow multiplies what both have left on the screen.
void Carving::draw(Tulo::Graphics* g)
{
    if (!m->settings)
        return;
    const CarvingSettings& s = *m->settings;
    if (const auto background = image(s.graphics_dir + "/background"))
        g->DrawImage(background.get(), 0, 0);
    if (m->original)
        g->DrawImage(m->original.get(), s.original_pos.x(), s.original_pos.y());
    if (m->layer_lower)
        g->DrawImage(m->layer_lower.get(), s.layers_pos.x(), s.layers_pos.y());
    if (m->layer_upper)
        g->DrawImage(m->layer_upper.get(), s.layers_pos.x(), s.layers_pos.y());
    if (m->layer_shadow && m->layer_upper) {
        // The mode belongs to the graphics object, so it is put back for whatever is drawn next.
        const Tulo::DrawMode saved = g->GetDrawMode();
        g->SetDrawMode(Tulo::DrawMode::multiply);
        g->DrawImage(m->layer_shadow.get(), s.layers_pos.x(), s.layers_pos.y());
        g->SetDrawMode(saved);
    }
    if (minigames::cheating.value())
        m->draw_marks(g);
    m->draw_cursor(*this, g);
}

// Shows each mark twice, unscaled on the original and scaled on the layers. A line from a point to
// itself gives a single dot. At a scale of 1.5, a mark at x = 7 lands on 10, since 10.5 is
// truncated. Three colours are used in turn, so instrument 3 is red like instrument 0.
void Carving::Impl::draw_marks(Tulo::Graphics* g) const
{
    static const Tulo::Color colours[3] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    const CarvingSettings& s = *settings;
    const math::Point2f k = scale();
    const Tulo::DrawMode saved_mode = g->GetDrawMode();
    const Tulo::Color saved_colour = g->GetColor();
    g->SetDrawMode(Tulo::DrawMode::additive);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        g->SetColor(colours[i % 3]);
        for (const math::Point2i& mark : marks[i]) {
            const int ox = s.original_pos.x() + mark.x();
            const int oy = s.original_pos.y() + mark.y();
            g->DrawLine(ox, oy, ox, oy);
            const int lx = s.layers_pos.x() + math::truncate_to_int(static_cast<float>(mark.x()) * k.x());
            const int ly = s.layers_pos.y() + math::truncate_to_int(static_cast<float>(mark.y()) * k.y());
            g->DrawLine(lx, ly, lx, ly);
        }
    }
    g->SetDrawMode(saved_mode);
    g->SetColor(saved_colour);
}

// Swaps the system cursor for the instrument's picture while the mouse is over the surface and the
// host is on top. The shown state is asked for first, so the system is called on a change and not
// at every draw.
void Carving::Impl::draw_cursor(Carving& owner, Tulo::Graphics* g)
{
    const CarvingSettings& s = *settings;
    const math::Point2i mouse = s.mouse();
    if (!s.is_host_on_top() || !mouse_over_surface(mouse)) {
        if (!s.is_system_cursor_shown())
            s.show_system_cursor(true);
        return;
    }
    if (s.is_system_cursor_shown())
        s.show_system_cursor(false);
    if (selected >= s.instruments.size())
        return;
    // The point of the cursor picture that sits on the mouse: with a shift of (4, 20) and the
    // mouse at (100, 100), the picture is drawn at (96, 80).
    const math::Point2i shift = s.instruments[selected];
    if (const auto cursor = owner.image(s.instrument_dir(selected) + "/cursor"))
        g->DrawImage(cursor.get(), mouse.x() - shift.x(), mouse.y() - shift.y());
    if (const auto mask = owner.image(s.instrument_dir(selected) + "/mark_mask"))
        g->DrawImage(mask.get(), mouse.x() - mask->GetWidth() / 2, mouse.y() - mask->GetHeight() / 2);
}

}  // namespace kovra::carving
