/*
 * Runs the panel of the trophy room that sells trophies from slots. set_chapter reads the common
 * skin and builds the slots with their goods, price pictures and arrows. Purchases are not stored
 * here: each offer is worked out afresh from the player's trophy list, so a purchase takes effect
 * at the next update, which also glides the selling slots up into freed places. m_state governs
 * the panel: toggle starts a slide and update ends it in set_shown or set_hidden. A click passes
 * through trophy_at to the purchase screen, and the callback given to that screen does the buying.
 */
#include "gui/campaign_map/trophy_buy_interface.h"

#include "gui/campaign_map/map_screen_steps.h"
#include "gui/campaign_map/trophy_room_chapter.h"
#include "gui/interface/skin_attributes_of.h"
#include "gui/interface/text_spot_layout.h"
#include "gui/lib/text_images.h"
#include "gui/screens/skin_font.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_controller.h"

#include "base/log/report.h"
#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/game_lib_strings.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/skin.h"
#include "corvel/skins/skin_sounds.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include <algorithm>
#include <cmath>

namespace kovra::game::gui {

namespace {

constexpr const char* kRoomPath = "menu/trophy-room";
constexpr const char* kPanelImage = "data/Gui/trophy/buy_interface";
constexpr const char* kSlotBackground = "data/gui/trophy/slot_background";
constexpr const char* kIconsFolder = "data/gui/trophy/icons/";
constexpr const char* kSoundAppear = "data/sound/game/TrophyScreen/BuyInterface_start_appear";
constexpr const char* kSoundDisappear = "data/sound/game/TrophyScreen/BuyInterface_start_disappear";
// Used for the slots and for their arrows alike, which keeps an arrow level with its slot during a
// glide.
constexpr lib::MovementParams kSlideParams{100.0f, 100.0f, 100.0f};

std::string room_path(const std::string& key)
{
    return kRoomPath + key;
}

// A negative chapter means the layout without chapters: -1 gives "menu/trophy-room/items_sell", 0
// gives "menu/trophy-room/chapter0/items_sell".
std::string chapter_prefix(int chapter)
{
    return chapter < 0 ? std::string() : "/chapter" + std::to_string(chapter);
}

// The report flag is passed on to the parser: set for a slot's pos and size, clear for the text
// centres. Without a skin the point is 0;0.
math::Point2<int> skin_point(corvel::Skin* skin, const std::string& path, const char* attribute, bool report)
{
    if (!skin)
        return {0, 0};
    const auto v = lib::str_to_vector2i(skin->string_value(path, attribute), report);
    return {v.x(), v.y()};
}

// The trophy records read the common skin through the game data's narrow face; where the program
// has not installed one, the GUI's common skin serves for the read.
bool read_trophy(core::Trophy& trophy, const std::string& path)
{
    if (core::common_skin_attributes())
        return trophy.load(path);
    corvel::Skin* common = corvel::Skin::second_instance();
    if (!common)
        return false;
    SkinAttributesOf face(*common);
    core::set_common_skin_attributes(&face);
    const bool read = trophy.load(path);
    // The face lives on this stack frame, so the shared pointer to it must be cleared before
    // returning.
    core::set_common_skin_attributes(nullptr);
    return read;
}

// The element's font in the common skin, else in the main skin.
Tulo::Font* slot_font(const std::string& path)
{
    for (corvel::Skin* skin : {corvel::Skin::second_instance(), corvel::Skin::instance()})
        if (Tulo::Font* font = skin ? skin_font(*skin, path) : nullptr)
            return font;
    return nullptr;
}

std::shared_ptr<Tulo::MemoryImage> slot_text_image(const std::u16string& text, Tulo::Font* font, Tulo::Color color,
                                                   int width)
{
    // A null result is allowed: the caller still stores it, so that pictures and trophies keep the
    // same indices, and drawing skips it.
    if (!KOVRA_EXPECT(font))
        return nullptr;
    lib::TextLook look;
    look.font = font;
    look.color = color;
    look.width = width;
    return lib::make_text_image(text_spot_layouter(), text, look);
}

// Whole pixels are for things at rest, fractions for things in motion. A picture 25 wide centred
// at 50 starts at 37.5, or at 37 when whole pixels are asked for.
void draw_centred(Tulo::Graphics* g, Tulo::Image* image, math::Point2<float> centre, bool whole_pixels)
{
    if (!image)
        return;
    const float x = centre.x() - static_cast<float>(image->GetWidth()) / 2.0f;
    const float y = centre.y() - static_cast<float>(image->GetHeight()) / 2.0f;
    if (whole_pixels)
        g->DrawImage(image, static_cast<int>(x), static_cast<int>(y));
    else
        g->DrawImageFloat(image, x, y);
}

}  // namespace

// --- Slot -------------------------------------------------------------------------------------

TrophyScreen::BuyInterface::Slot::~Slot() = default;

// An index with no matching key counts as not bought, even one outside the slot's items. The
// search loops below depend on that to stop, and so does the ownerless empty slot.
bool TrophyScreen::BuyInterface::Slot::bought(int item) const
{
    return m_owner && m_owner->is_bought(m_owner->chapter(), m_id, item);
}

// Settles the stored index on an unbought item, looking upward first and then downward from the
// old place. With items 0 to 2, item 2 bought and the index on 2, it runs up to 3, turns back and
// ends on 1. When everything is bought the result is -1. The index is written back, and other
// methods read it afterwards.
int TrophyScreen::BuyInterface::Slot::current_item()
{
    const auto size = m_trophies.size();
    int i = m_current_item;
    while (bought(i))
        ++i;
    // The cast turns a negative index into a huge number, so this one comparison covers both ends
    // of the range.
    if (!(static_cast<std::size_t>(static_cast<unsigned>(i)) < size)) {
        i = m_current_item;
        while (i >= 0 && bought(i))
            --i;
    }
    m_current_item = i;
    return i;
}

// There is no clamping: the result may be -1 or the item count, and the caller has to check the
// range.
int TrophyScreen::BuyInterface::Slot::find_not_bought(int start, int step) const
{
    int i = start;
    while (bought(i))
        i += step;
    return i;
}

bool TrophyScreen::BuyInterface::Slot::offers()
{
    return static_cast<unsigned>(current_item()) < m_trophies.size();
}

// offers() settles m_current_item first, so the index is valid when it is used. The pointer leads
// into m_trophies and dies with the slot when set_chapter rebuilds the list.
const core::Trophy* TrophyScreen::BuyInterface::Slot::offered()
{
    return offers() ? &m_trophies[static_cast<std::size_t>(m_current_item)] : nullptr;
}

// Steps over bought items but stops at 0 even if that one is bought; the next current_item then
// moves up to something for sale.
void TrophyScreen::BuyInterface::Slot::prev_item()
{
    if (m_current_item <= 0)
        return;
    do
        --m_current_item;
    while (bought(m_current_item) && m_current_item > 0);
}

// The mirror of prev_item: it can stop on a bought last item, from which current_item falls back.
void TrophyScreen::BuyInterface::Slot::next_item()
{
    const int size = static_cast<int>(m_trophies.size());
    if (m_current_item + 1 >= size)
        return;
    do
        ++m_current_item;
    while (bought(m_current_item) && m_current_item + 1 < size);
}

// An arrow is enabled only if an unbought item lies on its side. With item 1 of three bought and
// the index on 0, the left search ends at -1 and disables, the right one ends at 2 and enables.
void TrophyScreen::BuyInterface::Slot::update_arrows()
{
    const int size = static_cast<int>(m_trophies.size());
    if (m_left)
        m_left->set_enabled(find_not_bought(m_current_item - 1, -1) >= 0);
    if (m_right)
        m_right->set_enabled(find_not_bought(m_current_item + 1, +1) < size);
}

void TrophyScreen::BuyInterface::Slot::move_rect_to(math::Point2<float> top_left)
{
    m_rect = math::Rect2<float>(top_left.x(), top_left.y(), top_left.x() + m_rect.width(),
                                top_left.y() + m_rect.height());
}

// The slot's rectangle is in panel coordinates, so the panel's position is added here. The picture
// is centred on the slot and not scaled to it.
void TrophyScreen::BuyInterface::Slot::draw_background(Tulo::Graphics* g, math::Point2<float> at, bool whole_pixels)
{
    if (!m_owner)
        return;
    const auto background = lib::get_image(m_owner->images(), kSlotBackground);
    const math::Point2<float> centre = {at.x() + (m_rect.left() + m_rect.right()) / 2.0f,
                                        at.y() + (m_rect.top() + m_rect.bottom()) / 2.0f};
    draw_centred(g, background.get(), centre, whole_pixels);
}

// --- BuyInterface -----------------------------------------------------------------------------

TrophyScreen::BuyInterface::BuyInterface(ScreenSystem* system, TrophyScreen* screen,
                                         std::shared_ptr<core::CampaignPlayer> player,
                                         corvel::ImageTextPushButton* toggle_button)
    : m_system(system), m_screen(screen), m_player(std::move(player)), m_toggle(toggle_button)
{
    // A missing panel picture is reported and the panel carries on without it; later uses test for
    // null.
    m_panel = lib::get_image(m_images, kPanelImage);
    KOVRA_EXPECT(m_panel);
    if (m_toggle) {
        // Taken from the skin's position before anything moves the button. Each later place is the
        // panel's position plus this offset: with 210 and a hidden x of -200 the button ends at
        // 10.
        m_toggle_offset = m_toggle->position();
        m_toggle->set_on_activate([this] { toggle(); });
    }
    corvel::Skin* common = corvel::Skin::second_instance();
    const std::string panel_path = room_path("/BuyInterface");
    // The panel can be hidden unless the skin says otherwise: a missing skin or attribute counts
    // as true.
    const bool hideable =
        !common || !common->attribute_exist(panel_path, "hideable") || common->bool_value(panel_path, "hideable");
    if (hideable) {
        KOVRA_EXPECT(common && common->attribute_exist(panel_path, "position_hide_x"));
        const int width = m_panel ? m_panel->GetWidth() : 0;
        // The fallback is minus the panel's width, which puts it just past the left edge.
        m_hide_position = {common ? common->int_value(panel_path, "position_hide_x", -width) : -width, 0};
    } else {
        // The flag outlasts this moment: set_shown below would otherwise make the button visible
        // again.
        m_toggle_hidden_for_good = true;
        if (m_toggle) {
            m_toggle->disable();
            m_toggle->hide();
        }
    }
    const std::string slot_path = room_path("/BuyInterface/Slot");
    if (common && common->string_value(slot_path, "text_position_center").empty())
        report_expectation("!common_skin().string(screen_skin_path + \"/BuyInterface/Slot\", \"text_position_center\").empty()");
    m_price_centre = skin_point(common, slot_path, "text_position_center", false);
    m_title_centre = skin_point(common, slot_path + "/title", "position_center", false);
    if (common && common->attribute_exist(slot_path + "/price", "color"))
        m_price_color = common->color(slot_path + "/price");
    if (common && common->attribute_exist(slot_path + "/title", "color"))
        m_title_color = common->color(slot_path + "/title");
    // Comes before the chapter is loaded because set_chapter reads m_state, and after the hide
    // position, the toggle offset and the toggle flag are settled. No slots exist yet, so only the
    // toggle is affected.
    set_shown();
    update_chapter();
}

TrophyScreen::BuyInterface::~BuyInterface() = default;

// All three parts of the key must match, so goods bought in the layout without chapters (-1) never
// count for a numbered chapter. Without a player nothing is bought.
bool TrophyScreen::BuyInterface::is_bought(int chapter, int slot, int item) const
{
    if (!m_player)
        return false;
    const core::CampaignPlayer::TrophyKey key{chapter, slot, item};
    const auto& bought = m_player->trophies();
    return std::find(bought.begin(), bought.end(), key) != bought.end();
}

void TrophyScreen::BuyInterface::update_chapter()
{
    const std::optional<int> chapter = trophy_room_chapter(m_player ? m_player->progress().get() : nullptr);
    if (!chapter) {
        // m_chapter keeps its old value here; the empty list is what makes set_chapter build again
        // later, even for the same number.
        m_slots.clear();
        return;
    }
    const int n = *chapter;
    corvel::Skin* common = corvel::Skin::second_instance();
    // A background in the common skin marks a chapter with a room of its own; a chapter without
    // one falls back to -1.
    set_chapter(common && common->attribute_exist(room_path(chapter_prefix(n)), "background") ? n : -1);
}

void TrophyScreen::BuyInterface::set_chapter(int c)
{
    // Repeated calls for the same chapter keep the slots with their chosen items and running
    // glides.
    if (!m_slots.empty() && c == m_chapter)
        return;
    m_chapter = c;
    m_slots.clear();
    corvel::Skin* common = corvel::Skin::second_instance();
    corvel::Skin* skin = corvel::Skin::instance();
    if (!common)
        return;
    const std::string sell_path = room_path(chapter_prefix(c) + "/items_sell");
    Tulo::Font* price_font = skin ? skin_font(*skin, room_path("/BuyInterface/price")) : nullptr;
    Tulo::Font* title_font = slot_font(room_path("/BuyInterface/Slot/title"));
    const std::string scrolling_path = room_path("/BuyInterface/Slot/items_scrolling");
    const bool scrolling = common->attribute_exist(scrolling_path, "enable") && common->bool_value(scrolling_path, "enable");
    // Slots are numbered without gaps: the first number lacking pos or size ends the list, so a
    // slot2 after a missing slot1 would not be read.
    for (int s = 0;; ++s) {
        const std::string slot_path = sell_path + "/slot" + std::to_string(s);
        if (!common->attribute_exist(slot_path, "pos") || !common->attribute_exist(slot_path, "size"))
            break;
        auto slot = std::make_shared<Slot>(this, s);
        const math::Point2<int> pos = skin_point(common, slot_path, "pos", true);
        const math::Point2<int> size = skin_point(common, slot_path, "size", true);
        slot->m_rect = math::Rect2<float>(static_cast<float>(pos.x()), static_cast<float>(pos.y()),
                                          static_cast<float>(pos.x() + size.x()), static_cast<float>(pos.y() + size.y()));
        // m_home is the fixed place from the skin; m_target is where the slot should stand now and
        // changes as slots above sell out.
        slot->m_home = slot->m_target = {static_cast<float>(pos.x()), static_cast<float>(pos.y())};
        // Also read without gaps, up to the first failure. The index therefore equals the place in
        // m_trophies, which bought_trophies uses to find a trophy by its key.
        for (int t = 0;; ++t) {
            core::Trophy trophy;
            trophy.chapter = c;
            trophy.slot = s;
            trophy.index = t;
            if (!read_trophy(trophy, slot_path + "/trophy" + std::to_string(t)))
                break;
            slot->m_trophies.push_back(std::move(trophy));
        }
        for (const core::Trophy& trophy : slot->m_trophies)
            slot->m_price_images.push_back(
                slot_text_image(decimal_text(trophy.price), price_font, m_price_color, size.x()));
        KOVRA_EXPECT(slot->m_trophies.size() == slot->m_price_images.size());
        const std::string title_key = room_path(chapter_prefix(c) + "/items_sell/slot" + std::to_string(s) + "/title");
        // The title's text comes from the main skin, although the layout of the slot is read from
        // the common one.
        if (skin && skin->element_exists(title_key))
            slot->m_title_image = slot_text_image(skin->text(title_key), title_font, m_title_color, size.x());
        if (scrolling && m_screen) {
            slot->m_left = std::make_shared<corvel::ImageTextPushButton>(&m_screen->control(), scrolling_path + "/left");
            slot->m_right = std::make_shared<corvel::ImageTextPushButton>(&m_screen->control(), scrolling_path + "/right");
            // A shared pointer in the handlers would let the slot keep itself alive through its
            // own buttons. The plain pointer avoids that circle.
            Slot* raw = slot.get();
            slot->m_left->set_on_activate([raw] { raw->prev_item(); });
            slot->m_right->set_on_activate([raw] { raw->next_item(); });
        }
        m_slots.push_back(std::move(slot));
    }
    layout_slots();
    // Done after the layout because the chapter can change while the panel is hidden or sliding,
    // when new arrows must not be seen.
    if (m_state != shown)
        hide_slot_arrows();
}

std::vector<math::Point2<float>> TrophyScreen::BuyInterface::home_positions() const
{
    std::vector<math::Point2<float>> homes;
    for (const auto& slot : m_slots)
        homes.push_back(slot->m_home);
    return homes;
}

// Puts each slot in place at once, without a glide. Only selling slots advance the place, so a
// sold-out slot shares its place with the next one: with homes at 100, 200 and 300 and slot 0 sold
// out, the three stand at 100, 100 and 200.
void TrophyScreen::BuyInterface::layout_slots()
{
    const std::vector<math::Point2<float>> homes = home_positions();
    corvel::Skin* skin = corvel::Skin::instance();
    std::size_t place = 0;
    for (const auto& slot : m_slots) {
        const math::Point2<float> home = homes[std::min(place, homes.size() - 1)];
        if (slot->m_target != home) {
            slot->m_target = home;
            slot->move_rect_to(home);
        }
        const math::Point2<int> corner = {static_cast<int>(slot->m_rect.left()), static_cast<int>(slot->m_rect.top())};
        for (const auto& arrow : {slot->m_left, slot->m_right}) {
            if (!arrow || !skin)
                continue;
            // The skin's value is the offset from the slot's corner. It is read again each time
            // rather than added to the arrow's present position, so repeated layouts do not pile
            // up.
            const math::Point2i from = skin->position(arrow->skin_path());
            arrow->set_position({from.x() + corner.x(), from.y() + corner.y()});
        }
        if (slot->offers())
            ++place;
    }
}

// Hands out places by the same rule as layout_slots, but a changed place starts a glide. Slots are
// handled before the panel's own slide.
void TrophyScreen::BuyInterface::update(float dt)
{
    const std::vector<math::Point2<float>> homes = home_positions();
    std::size_t place = 0;
    for (const auto& slot : m_slots) {
        slot->update_arrows();
        (void)slot->current_item();
        const math::Point2<float> home = homes[std::min(place, homes.size() - 1)];
        // True only in the update where the place changes, so the glide is started once and not
        // restarted in each frame.
        if (slot->m_target != home) {
            slot->m_target = home;
            // Starts from the present top, not from the old home, so a second change during a
            // glide goes on from where the slot is.
            slot->m_movement.start(slot->m_rect.top(), home.y(), kSlideParams);
            // The distance is measured before the slot moves. The arrows have movers of their own
            // and cover the same distance with the same parameters.
            const int dx = static_cast<int>(home.x() - slot->m_rect.left());
            const int dy = static_cast<int>(home.y() - slot->m_rect.top());
            const std::pair<corvel::ImageTextPushButton*, ButtonCycler*> arrows[] = {
                {slot->m_left.get(), &slot->m_left_mover}, {slot->m_right.get(), &slot->m_right_mover}};
            for (const auto& [arrow, mover] : arrows) {
                if (!arrow)
                    continue;
                const math::Point2i at = arrow->position();
                mover->init(arrow, {at.x() + dx, at.y() + dy}, kSlideParams, false);
                mover->next();
            }
        }
        // Only y is animated and the left edge stays. The exact comparison works because the
        // movement finishes on its target value.
        if (slot->m_rect.left() != slot->m_target.x() || slot->m_rect.top() != slot->m_target.y()) {
            slot->m_movement.update(dt);
            slot->move_rect_to({slot->m_rect.left(), slot->m_movement.value});
        }
        slot->m_left_mover.update(dt);
        slot->m_right_mover.update(dt);
        // An arrow that arrives shows itself: on a panel that is not shown it stays hidden.
        if (!slot->offers() || m_state != shown)
            for (const auto& arrow : {slot->m_left, slot->m_right})
                if (arrow)
                    arrow->hide();
        if (slot->offers())
            ++place;
    }
    // The last step goes through set_shown or set_hidden, which put the panel exactly on its end
    // position and bring the buttons back.
    if (is_moving()) {
        m_movement.update(dt);
        m_position = {m_movement.value, m_position.y()};
        if (m_movement.finished) {
            if (m_state == appearing)
                set_shown();
            else
                set_hidden();
        }
    }
}

// The state decides, not the position, so a press in mid-slide turns the panel round.
void TrophyScreen::BuyInterface::toggle()
{
    if (m_state == appearing || m_state == shown)
        start_disappear();
    else
        start_appear();
}

void TrophyScreen::BuyInterface::start_appear()
{
    m_state = appearing;
    // Begins at the present x, so a slide that is reversed halfway does not jump to the far end
    // first.
    m_movement.start(m_position.x(), static_cast<float>(m_show_position.x()), kSlideParams);
    // The buttons do not follow the sliding panel, so they are put away until it arrives.
    hide_slot_arrows();
    (void)corvel::play_sound(corvel::sound_levels(m_system ? m_system->app_host() : nullptr), kSoundAppear, false);
}

void TrophyScreen::BuyInterface::start_disappear()
{
    m_state = disappearing;
    m_movement.start(m_position.x(), static_cast<float>(m_hide_position.x()), {100.0f, 100.0f, 0.0f});
    hide_slot_arrows();
    (void)corvel::play_sound(corvel::sound_levels(m_system ? m_system->app_host() : nullptr), kSoundDisappear, false);
}

void TrophyScreen::BuyInterface::set_toggle_images(const char* key)
{
    corvel::Skin* skin = corvel::Skin::instance();
    if (!m_toggle || !skin)
        return;
    const std::string base = room_path(key);
    const char* states[] = {"/normal", "/active", "/selected"};
    // The order of the names is the button's state number, 0 to 2. A picture missing from the skin
    // leaves that state as it was.
    for (int i = 0; i < 3; ++i)
        if (Tulo::Image* image = skin->try_image(base + states[i]))
            m_toggle->set_state_image(image, i);
}

void TrophyScreen::BuyInterface::set_shown()
{
    m_state = shown;
    m_position = {static_cast<float>(m_show_position.x()), static_cast<float>(m_show_position.y())};
    show_slot_arrows();
    if (m_toggle) {
        m_toggle->set_position({m_show_position.x() + m_toggle_offset.x(), m_show_position.y() + m_toggle_offset.y()});
        // The pictures show what the next press will do: a shown panel offers hiding, a hidden one
        // offers showing.
        set_toggle_images("/hide_buy_interface");
    }
}

void TrophyScreen::BuyInterface::set_hidden()
{
    m_state = hidden;
    m_position = {static_cast<float>(m_hide_position.x()), static_cast<float>(m_hide_position.y())};
    hide_slot_arrows();
    if (m_toggle) {
        // hide_slot_arrows has just hidden the toggle too, and on a hidden panel it is the
        // player's way back. It returns unless it was put away for good.
        if (!m_toggle_hidden_for_good)
            m_toggle->set_visible(true);
        m_toggle->set_position({m_hide_position.x() + m_toggle_offset.x(), m_hide_position.y() + m_toggle_offset.y()});
        set_toggle_images("/show_buy_interface");
    }
}

void TrophyScreen::BuyInterface::hide_toggle_for_good()
{
    // Both methods that bring the toggle back test this flag; hiding the button alone would last
    // only until the next change of state.
    m_toggle_hidden_for_good = true;
    if (m_toggle) {
        m_toggle->disable();
        m_toggle->hide();
    }
}

void TrophyScreen::BuyInterface::show_slot_arrows()
{
    if (m_toggle && !m_toggle_hidden_for_good)
        m_toggle->set_visible(true);
    for (const auto& slot : m_slots) {
        // Arrows of a sold-out slot stay hidden, since there is nothing to page through.
        if (!slot->offers())
            continue;
        for (const auto& arrow : {slot->m_left, slot->m_right})
            if (arrow)
                arrow->set_visible(true);
    }
}

void TrophyScreen::BuyInterface::hide_slot_arrows()
{
    if (m_toggle)
        m_toggle->hide();
    for (const auto& slot : m_slots) {
        // The movers are finished before the arrows are hidden: an arrow that arrives shows itself
        // and would undo an earlier hide.
        slot->m_left_mover.finish();
        slot->m_right_mover.finish();
        for (const auto& arrow : {slot->m_left, slot->m_right})
            if (arrow)
                arrow->hide();
    }
}

void TrophyScreen::BuyInterface::draw(Tulo::Graphics* g)
{
    if (!g)
        return;
    if (m_panel) {
        if (is_moving()) {
            g->DrawImageFloat(m_panel.get(), m_position.x(), m_position.y());
            // The real button is hidden during a slide, so its normal picture is painted at the
            // matching place on the moving panel.
            if (Tulo::Image* toggle_image = m_toggle ? m_toggle->state_image(0) : nullptr)
                g->DrawImage(toggle_image, static_cast<int>(m_position.x()) + m_toggle_offset.x(), m_toggle_offset.y());
        } else {
            const math::Point2<int> at = m_state == shown ? m_show_position : m_hide_position;
            g->DrawImage(m_panel.get(), at.x(), at.y());
        }
    }
    for (const auto& slot : m_slots)
        if (slot->offers())
            draw_slot(g, *slot);
}

void TrophyScreen::BuyInterface::draw_slot(Tulo::Graphics* g, Slot& slot)
{
    // Both the panel and this slot must be at rest; if either moves, everything in the slot is
    // drawn at fractional positions so that its parts stay together.
    const bool whole_pixels = !is_moving() && slot.m_rect.left() == slot.m_target.x() &&
                              slot.m_rect.top() == slot.m_target.y();
    const math::Point2<float> at = whole_pixels ? math::Point2<float>{std::trunc(m_position.x()), std::trunc(m_position.y())}
                                                : m_position;
    slot.draw_background(g, at, whole_pixels);
    // This call also settles m_current_item, which picks the price picture further down. A hidden
    // panel gets no more than the slot backgrounds.
    const core::Trophy* trophy = slot.offered();
    if (!trophy || m_state == hidden)
        return;
    const std::string icon_path = kIconsFolder + trophy->fname;
    const auto icon = lib::get_image(m_images, icon_path);
    if (!icon) {
        report_expectation(("Could not load image: " + icon_path).c_str());
        return;
    }
    const math::Point2<float> centre = {at.x() + (slot.m_rect.left() + slot.m_rect.right()) / 2.0f,
                                        at.y() + (slot.m_rect.top() + slot.m_rect.bottom()) / 2.0f};
    draw_centred(g, icon.get(), centre, whole_pixels);
    // The movers draw only on a shown panel, after the icon and before the texts, so title and
    // price lie on top.
    if (m_state == shown) {
        slot.m_left_mover.draw(*g);
        slot.m_right_mover.draw(*g);
    }
    const math::Point2<float> corner = {at.x() + slot.m_rect.left(), at.y() + slot.m_rect.top()};
    if (slot.m_title_image)
        draw_centred(g, slot.m_title_image.get(),
                     {corner.x() + static_cast<float>(m_title_centre.x()), corner.y() + static_cast<float>(m_title_centre.y())},
                     whole_pixels);
    // The price is picked by the trophy's index, so the two lists must have the same length before
    // it is used.
    if (!KOVRA_EXPECT(slot.m_price_images.size() == slot.m_trophies.size()))
        return;
    const auto& price = slot.m_price_images[static_cast<std::size_t>(slot.m_current_item)];
    if (price)
        draw_centred(g, price.get(),
                     {corner.x() + static_cast<float>(m_price_centre.x()), corner.y() + static_cast<float>(m_price_centre.y())},
                     whole_pixels);
}

// Turns a screen point into panel coordinates before testing the slots. With the panel at -200 the
// point 50;150 becomes 250;150, outside a slot that spans x 0 to 100. A copy is returned, so it
// stays valid if the slots are rebuilt.
std::optional<core::Trophy> TrophyScreen::BuyInterface::trophy_at(math::Point2<int> point)
{
    const math::Point2<float> p = {static_cast<float>(point.x() - static_cast<int>(m_position.x())),
                                   static_cast<float>(point.y() - static_cast<int>(m_position.y()))};
    for (const auto& slot : m_slots)
        if (slot->m_rect.contains(p) && slot->offers())
            return *slot->offered();
    return std::nullopt;
}

// Nothing is bought here: the callback goes to the purchase screen. A click beside the goods is
// ignored quietly, while a missing maker or controller is reported.
void TrophyScreen::BuyInterface::open_buy_screen(math::Point2<int> point, const TrophyCallback& bought)
{
    const std::optional<core::Trophy> trophy = trophy_at(point);
    if (!trophy || !m_system || !m_screen)
        return;
    SessionControllerBase* controller = m_screen->session_controller();
    if (!m_screen->makers().trophy_buy || !controller) {
        report_expectation("trophy purchase screen");
        return;
    }
    controller->push_modal_screen(m_screen->makers().trophy_buy(*m_system, *trophy, bought));
}

// Looks only at what each slot offers now and goes on until that costs something: a rug at 0 is
// taken, then a clock at 5 stops the slot. The callback has to record the purchase before it
// returns, because the next offer is read from the player's list.
void TrophyScreen::BuyInterface::give_free_trophies(const TrophyCallback& buy)
{
    for (const auto& slot : m_slots) {
        while (const core::Trophy* trophy = slot->offered()) {
            if (trophy->price != 0)
                break;
            // Copied because its key is still needed after the callback has run.
            const core::Trophy offered = *trophy;
            buy(offered);
            // A refused purchase (a negative balance refuses even a free item) would offer the
            // same item for ever: this slot stops there.
            if (!is_bought(offered.chapter, offered.slot, offered.index))
                break;
        }
    }
}

// Bought goods are included, in slot order and then item order.
std::vector<core::Trophy> TrophyScreen::BuyInterface::all_trophies() const
{
    std::vector<core::Trophy> all;
    for (const auto& slot : m_slots)
        all.insert(all.end(), slot->m_trophies.begin(), slot->m_trophies.end());
    return all;
}

// Follows the player's list, so the result is in order of purchase, and leaves out keys of other
// chapters.
std::vector<core::Trophy> TrophyScreen::BuyInterface::bought_trophies() const
{
    std::vector<core::Trophy> bought;
    if (!m_player)
        return bought;
    for (const core::CampaignPlayer::TrophyKey& key : m_player->trophies()) {
        if (key.chapter != m_chapter)
            continue;
        // Slot ids run from 0 without gaps, so comparing with the list's size is enough to know
        // that slot() will find one. A key that fits no slot or item is reported and skipped.
        if (!(key.slot >= 0 && static_cast<std::size_t>(key.slot) < m_slots.size() && key.index >= 0 &&
              static_cast<std::size_t>(key.index) < slot(key.slot).m_trophies.size())) {
            report_expectation("slot_index < m_slots.size() && item_index < slot(slot_index).trophies.size()");
            continue;
        }
        bought.push_back(slot(key.slot).m_trophies[static_cast<std::size_t>(key.index)]);
    }
    return bought;
}

TrophyScreen::BuyInterface::Slot& TrophyScreen::BuyInterface::slot(int id) const
{
    for (const auto& s : m_slots)
        if (s->m_id == id)
            return *s;
    report_expectation(("Нет слота с id = " + std::to_string(id)).c_str());
    // One empty slot is shared by all failed lookups, so the caller gets a usable reference. It
    // has no owner and no trophies: nothing in it is bought or offered.
    static Slot empty_slot(nullptr, -1);
    return empty_slot;
}

// Drops the icon from this panel's image cache; draw_slot asks for it again if the trophy is still
// on offer.
void TrophyScreen::BuyInterface::forget_icon(const core::Trophy& trophy)
{
    const std::string path = kIconsFolder + trophy.fname;
    if (lib::has_image(m_images, path))
        lib::remove_image(m_images, path);
}

}  // namespace kovra::game::gui
