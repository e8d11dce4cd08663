/*
 * Runs a loading screen: animations listed in the skin play on a timeline measured by a stopwatch,
 * above them a caption with the percentage. The constructor reads the entries, settles the minimum
 * loading time and fits the entries that depend on it. After that set_progress() takes in the
 * loading state and works out the time part, while draw() advances the spots, draws them by level
 * and ends with the caption. An entry waits, appears, plays and fades out in that order, its phase
 * being chosen from the elapsed seconds.
 */
#include "gui/screens/hidden_art_loading.h"

#include "gui/screens/skin_font.h"

#include "corvel/controls/animation_spot.h"
#include "corvel/skins/animation_data.h"
#include "corvel/skins/skin.h"
#include "framework/image/font.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "base/config/config_store.h"
#include "base/config/config_value.h"
#include "base/log/report.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace kovra::game::gui {
namespace {

const char* const resource_group = "HiddenArtLoading";
const char* const art_folder = "data/Gui/Screens/Loading/animation";

// The configured design size: the picture covers it and the caption is clipped to it.
int screen_width()
{
    return corvel::ConfigValueReadOnly<int>::read(corvel::application_config(), "screen/@lx", 1024);
}

int screen_height()
{
    return corvel::ConfigValueReadOnly<int>::read(corvel::application_config(), "screen/@ly", 768);
}

// 1 fades the entry in, 2 uncovers it from left to right, 0 is no appearance phase of its own. An
// unknown text is reported and taken as 0.
int appear_type_of(const std::string& text)
{
    if (text == "by_alpha")
        return 1;
    if (text == "left_to_right")
        return 2;
    if (!text.empty())
        report_expectation("appear_type_str.empty()");
    return 0;
}

// 1 stretches the play time to the minimum loading time, 0 keeps the entry's own play_time. An
// unknown text is reported and taken as 0.
int play_time_type_of(const std::string& text)
{
    if (text == "play_while_loading")
        return 1;
    if (!text.empty() && text != "play_time_constant")
        report_expectation("play_time_type_str.empty()");
    return 0;
}

std::string attribute_text(corvel::Skin& skin, const std::string& key, const char* name)
{
    std::string text;
    skin.try_string_value(key, name, text);
    return text;
}

// Alpha 0..255 of a phase run through a fraction of its length; a phase without length is
// over at once.
int phase_alpha(float done, float length)
{
    if (length <= 0)
        return 255;
    // 0.5 seconds of a 2 second phase give 63, the fraction being cut off. The clamp holds times
    // outside the phase within the range of a colour.
    return std::clamp(static_cast<int>(done / length * 255), 0, 255);
}

// Frame k of the spot's animation at its position plus the frame's offset, cut to the first
// `columns` columns of the frame (all of them when negative), tinted white with the alpha.
void draw_animation_frame(Tulo::Graphics& g, corvel::AnimationSpot& spot, unsigned k, int alpha, int columns = -1)
{
    const auto& frames = spot.animation_data();
    if (!spot.image() || !frames || frames->frame_count() == 0)
        return;
    // A frame number past the end shows the last frame.
    const corvel::AnimationFrame& frame = frames->frame(std::min(k, frames->frame_count() - 1));
    const math::Rect2i source = frame.source;
    int width = source.right() - source.left();
    if (columns >= 0)
        width = std::min(width, columns);
    // Zero columns end here, as at the very start of a left-to-right reveal.
    if (width <= 0)
        return;
    g.PushState();
    g.SetColor(Tulo::Color(255, 255, 255, alpha));
    g.SetTintImages(true);
    g.DrawImage(spot.image(), spot.position().x() + frame.offset.x(), spot.position().y() + frame.offset.y(),
                Tulo::Rect{source.left(), source.top(), width, source.bottom() - source.top()});
    g.PopState();
}

unsigned last_frame(const corvel::AnimationSpot& spot)
{
    const int count = spot.frame_count();
    // The count is checked before the subtraction, as -1 would turn into a huge unsigned frame
    // number.
    return count > 0 ? static_cast<unsigned>(count - 1) : 0;
}

}  // namespace

HiddenArtLoading::HiddenArtLoading(const std::string& skin_path, const StopwatchSource& clock)
    : m_skin_path(skin_path), m_stopwatch(0, clock)
{
    m_animations.reserve(10);
    if (corvel::Skin* common = corvel::Skin::second_instance())
        common->load_resources(resource_group);
    // The entries have to be read before the minimum time is set: its default is the end of the
    // longest timeline, and set_loading_time_min() rewrites times inside the entries.
    read_entries();
    float time_min = all_animations_one_cycle_done_time();
    if (corvel::Skin* skin = corvel::Skin::instance(); skin && skin->attribute_exist(m_skin_path, "loading_time_min"))
        time_min = skin->float_value(m_skin_path, "loading_time_min");
    set_loading_time_min(time_min);
    // The first spot plays from construction on, without waiting for the test in draw(); started
    // keeps draw() from starting it a second time.
    if (!m_animations.empty()) {
        m_animations.front().spot->play();
        m_animations.front().started = true;
    }
}

HiddenArtLoading::~HiddenArtLoading()
{
    if (corvel::Skin* common = corvel::Skin::second_instance())
        common->unload_resources(resource_group);
}

// Gives the picture for one entry: a file numbered by index when the skin has no element for the
// key, otherwise the key's text drawn as an image. The main skin must exist, which read_entries()
// checks before calling. Null means there is no art, and the caller then leaves the entry out.
std::shared_ptr<Tulo::Image> HiddenArtLoading::entry_art(const std::string& key, int index)
{
    corvel::Skin& skin = *corvel::Skin::instance();
    if (!skin.element_exists(key))
        return lib::get_image(m_image_cache, art_folder + std::to_string(index));
    // A text as art: drawn once into an image exactly as large as the text.
    Tulo::Font* font = skin_font(skin, key);
    const std::u16string text = skin.text(key);
    if (!font)
        return nullptr;
    auto image = std::make_shared<Tulo::MemoryImage>(nullptr);
    // At least one pixel each way, so an empty text still gives a valid size.
    image->SetSize(std::max(font->TextWidth(text), 1), std::max(font->GetHeight(), 1));
    image->ClearToTransparent();
    Tulo::Graphics g(image.get());
    g.SetFont(font);
    g.SetColor(skin.color(key));
    // The text is placed by its baseline, so the ascent puts its top at row 0.
    g.DrawString(text, 0, font->GetAscent());
    image->MarkBitsChanged();
    // The cache keeps an owner of the image after the local pointers are gone; set_animation() is
    // handed just the raw pointer.
    m_image_cache[key] = image;
    return image;
}

void HiddenArtLoading::read_entries()
{
    corvel::Skin* skin = corvel::Skin::instance();
    if (!KOVRA_EXPECT(skin))
        return;
    // Entries are numbered without gaps: the first one lacking a position ends the list, whereas
    // one lacking art is skipped and the count goes on.
    for (int i = 0;; ++i) {
        const std::string key = m_skin_path + "/animation" + std::to_string(i);
        if (!skin->attribute_exist(key, "position"))
            break;
        const std::shared_ptr<Tulo::Image> image = entry_art(key, i);
        // An entry without art would be drawn from unset values: it is left out.
        if (!KOVRA_EXPECT(image))
            continue;
        AnimationData entry;
        entry.spot = std::make_shared<corvel::AnimationSpot>();
        if (skin->attribute_exist(key, "num_rows"))
            entry.spot->set_animation(image.get(), std::make_shared<corvel::AnimationRegularData>(
                                                       *image, skin->int_value(key, "num_rows")));
        else
            entry.spot->set_animation(image.get());
        const bool looped = skin->attribute_exist(key, "looped") && skin->bool_value(key, "looped");
        // A starting value: it is replaced below by the entry's play_time, or in
        // set_loading_time_min() for an entry that plays while loading.
        entry.spot->set_play_time(1.0f);
        entry.spot->set_suppressed(false);
        entry.spot->set_position(skin->position(key));
        entry.spot->set_loop(looped);

        entry.level = skin->int_value(key, "level");
        entry.start_time = skin->float_value(key, "start_time");
        entry.alpha_dec_time = skin->float_value(key, "alpha_dec_time", 0.0f);
        entry.appear_time = skin->float_value(key, "appear_time", 0.0f);
        // Hiding is the default; an entry stays on its last frame just when the skin turns this
        // off.
        entry.hide_at_end = !skin->attribute_exist(key, "hide_at_end") || skin->bool_value(key, "hide_at_end");
        entry.appear_type = appear_type_of(attribute_text(*skin, key, "appear_type"));
        entry.play_time_type = play_time_type_of(attribute_text(*skin, key, "play_time_type"));
        if (entry.play_time_type == 0) {
            entry.play_time = skin->float_value(key, "play_time", 1.0f);
            entry.spot->set_play_time(entry.play_time);
        }
        m_animations.push_back(std::move(entry));
    }
}

// Fits the entries to the minimum time. A left-to-right entry appears from its start until that
// time; one that plays while loading fills what is left after appearing: with 10 seconds, a start
// at 2 and an appearance of 1, it plays for 7.
void HiddenArtLoading::set_loading_time_min(float seconds)
{
    m_loading_time_min = seconds;
    for (AnimationData& entry : m_animations) {
        if (entry.appear_type == 2) {
            KOVRA_EXPECT(entry.start_time <= m_loading_time_min);
            // The reveal takes up the whole remaining time, so nothing may follow it. The skin has
            // to give play_time as 0 for such an entry, since the value read by default is 1.
            KOVRA_EXPECT(entry.play_time == 0);
            KOVRA_EXPECT(entry.alpha_dec_time == 0);
            entry.appear_time = seconds - entry.start_time;
        }
        if (entry.play_time_type == 1) {
            KOVRA_EXPECT(entry.start_time + entry.appear_time <= m_loading_time_min);
            entry.play_time = seconds - entry.start_time - entry.appear_time;
            entry.spot->set_play_time(entry.play_time);
        }
    }
    // Checked after the fitting above, which changes the lengths: no entry may end later than the
    // minimum time.
    KOVRA_EXPECT(m_loading_time_min >= all_animations_one_cycle_done_time());
}

float HiddenArtLoading::all_animations_one_cycle_done_time() const
{
    float end = 0;
    // The four phases follow one another, so their lengths add up: a start at 1, an appearance of
    // 0.5, 3 of play and 0.5 of fading end at 5.
    for (const AnimationData& entry : m_animations)
        end = std::max(end, entry.start_time + entry.appear_time + entry.alpha_dec_time + entry.play_time);
    return end;
}

bool HiddenArtLoading::has_left_to_right() const
{
    bool res = false;
    for (const AnimationData& entry : m_animations) {
        if (entry.appear_type != 2)
            continue;
        // One such entry at most is expected, because m_split_x holds a single edge shared with
        // the caption. A second one is reported.
        KOVRA_EXPECT(res == false);
        res = true;
    }
    return res;
}

// Stores the loaded fraction and measures the time fraction beside it: 2.5 seconds of a minimum of
// 10 give 0.25. m_finished depends on the time alone; load_progress has no part in it.
void HiddenArtLoading::set_progress(float load_progress)
{
    m_load_progress = load_progress;
    const double elapsed = static_cast<double>(m_stopwatch.elapsed_ms());
    const double time_min_ms = static_cast<double>(m_loading_time_min) * 1000;
    if (time_min_ms <= elapsed)
        m_finished = true;
    // No minimum time: the time part of the progress is complete at once.
    m_time_progress = time_min_ms > 0 ? static_cast<float>(std::min(elapsed / time_min_ms, 1.0)) : 1.0f;
}

void HiddenArtLoading::draw(Tulo::Graphics& g)
{
    g.PushState();
    g.SetColor(Tulo::Color(0, 0, 0));
    g.FillRect(0, 0, screen_width(), screen_height());
    g.PopState();

    const std::uint64_t now = m_stopwatch.elapsed_ms();
    const float t = static_cast<float>(now) / 1000.0f;
    // The first draw gets a step of 0. Otherwise the spots would jump ahead by the time between
    // construction and the first frame.
    if (m_first_draw) {
        m_first_draw = false;
        m_last_draw = now;
    }
    const float dt = static_cast<float>(now - m_last_draw) / 1000.0f;
    m_last_draw = now;

    corvel::Skin* skin_instance = corvel::Skin::instance();
    if (!KOVRA_EXPECT(skin_instance))
        return;
    corvel::Skin& skin = *skin_instance;
    const std::string caption_path = m_skin_path + "/loading_progress_text";
    const math::Point2i pos = skin.position(caption_path);
    const int x_max = skin.int_value(caption_path, "x_max");
    // The caption's edge between its two fonts. With a reveal entry it starts from the last
    // frame's edge and is moved by the reveal below; without one it follows the loading: from x
    // 100 to 900 at progress 0.25 it stands at 300.
    int split_x = has_left_to_right()
                      ? m_split_x
                      : pos.x() + static_cast<int>(static_cast<float>(x_max - pos.x()) * m_load_progress);

    for (AnimationData& entry : m_animations) {
        const float play_from = entry.start_time + entry.appear_time;
        // started makes this happen once, so a spot that stops inside its play window is not
        // started again.
        if (!entry.spot->is_playing() && play_from <= t && t < play_from + entry.play_time && !entry.started) {
            entry.spot->play();
            entry.started = true;
        }
        entry.spot->update(dt);
    }

    // Pointers are sorted, so m_animations keeps the skin's order, and the stable sort keeps that
    // order among entries of equal level. Higher levels are drawn later, on top.
    std::vector<AnimationData*> by_level;
    for (AnimationData& entry : m_animations)
        by_level.push_back(&entry);
    std::stable_sort(by_level.begin(), by_level.end(),
                     [](const AnimationData* a, const AnimationData* b) { return a->level < b->level; });
    for (AnimationData* entry : by_level) {
        if (entry->appear_type == 2 && t >= entry->start_time && t < entry->start_time + entry->appear_time) {
            const corvel::AnimationFrame& frame0 = entry->spot->animation_data()->frame(0);
            const int x0 = entry->spot->position().x() + frame0.offset.x();
            const int w = frame0.source.right() - frame0.source.left();
            const float span = m_loading_time_min - entry->start_time;
            const float f = span > 0 ? std::min((t - entry->start_time) / span, 1.0f) : 1.0f;
            // The edge sweeps over picture and caption together. With the caption from 200 to 800
            // and a picture 900 wide at 100, it runs from 100 to 1000; halfway it is at 550 and
            // uncovers 450 columns.
            const int left = std::min(pos.x(), x0);
            const int right = std::max(x0 + w, x_max);
            split_x = left + static_cast<int>(static_cast<float>(right - left) * f);
            draw_animation_frame(g, *entry->spot, 0, 255, std::clamp(split_x - x0, 0, w));
            continue;
        }
        draw_entry(g, *entry, t);
    }

    // Kept for the next draw, where a reveal entry outside its reveal leaves the edge in place.
    m_split_x = split_x;
    draw_caption(g, split_x);
}

// Draws one entry by its phase at t seconds. With a start at 1, an appearance of 1, 3 of play and
// 2 of fading, it appears until 2, plays until 5 and is gone at 7. A phase of length 0 is passed
// over, since each test is for t below the phase's end.
void HiddenArtLoading::draw_entry(Tulo::Graphics& g, AnimationData& entry, float t)
{
    corvel::AnimationSpot& spot = *entry.spot;
    const float appear_end = entry.start_time + entry.appear_time;
    const float play_end = appear_end + entry.play_time;
    const float end = play_end + entry.alpha_dec_time;
    if (t < entry.start_time)
        return;
    if (t < appear_end) {
        // A left-to-right entry does not get here in this phase, as draw() handles it. Any other
        // type but the fade is reported and not drawn.
        if (entry.appear_type == 1)
            draw_animation_frame(g, spot, 0, phase_alpha(t - entry.start_time, entry.appear_time));
        else
            report_expectation("false");
        return;
    }
    if (t < play_end) {
        if (spot.is_playing())
            spot.draw_if_visible(&g);
        else
            draw_animation_frame(g, spot, last_frame(spot), 255);
        return;
    }
    if (t < end) {
        // Time left instead of time done makes the alpha fall: 0.5 seconds before the end of a 2
        // second fade it is 63.
        draw_animation_frame(g, spot, last_frame(spot), phase_alpha(end - t, entry.alpha_dec_time));
        return;
    }
    // Past its timeline a looping spot goes on playing, whatever hide_at_end says.
    if (spot.is_looping()) {
        if (!spot.is_playing())
            spot.play();
        spot.draw_if_visible(&g);
    } else if (!entry.hide_at_end) {
        draw_animation_frame(g, spot, last_frame(spot), 255);
    }
}

// Draws the same two texts twice at the same places, in font1 left of split_x and in font0 right
// of it, so the lettering changes where the edge passes.
void HiddenArtLoading::draw_caption(Tulo::Graphics& g, int split_x)
{
    corvel::Skin& skin = *corvel::Skin::instance();
    const std::string caption_path = m_skin_path + "/loading_progress_text";
    const math::Point2i pos = skin.position(caption_path);
    const int x_max = skin.int_value(caption_path, "x_max");
    // The slower of time and loading counts: 0.5 and 0.9 show 50. The fraction is cut off, so 100
    // appears when both are complete.
    const int value = static_cast<int>(std::min(m_time_progress, m_load_progress) * 100);
    const std::u16string text1 = skin.text("menu/loading");
    std::u16string value_text;
    // The digits are plain ASCII, so widening them one by one gives valid UTF-16.
    for (const char c : std::to_string(value))
        value_text.push_back(static_cast<char16_t>(c));
    const std::u16string text2 = skin.text_with_params("menu/loading_value", {{u"%value%", value_text}});
    Tulo::Font* font0 = skin.font("HiddenArtLoading/loading_progress_text_font0");
    Tulo::Font* font1 = skin.font("HiddenArtLoading/loading_progress_text_font1");
    if (!font0 || !font1)
        return;
    // Right-aligned to x_max by the width in font0. Both passes use this position, so the letters
    // join at the edge when the two fonts have equal widths.
    const math::Point2i pos2{x_max - font0->TextWidth(text2), pos.y()};
    const int width = screen_width();
    const int height = screen_height();
    const struct {
        Tulo::Font* font;
        Tulo::Rect clip;
    } halves[] = {
        {font0, {split_x, 0, width - split_x, height}},
        {font1, {0, 0, split_x, height}},
    };
    for (const auto& half : halves) {
        g.PushState();
        g.SetFont(half.font);
        g.SetColor(Tulo::Color(255, 255, 255));
        // Set between PushState and PopState, so that the clip of one half does not carry over to
        // the other.
        g.SetClipRect(half.clip);
        g.DrawString(text1, pos.x(), pos.y());
        g.DrawString(text2, pos2.x(), pos2.y());
        g.PopState();
    }
}

}  // namespace kovra::game::gui
