#pragma once
// The trophy room's sliding sale panel. From the common skin it reads the sale layout of the
// current chapter (or the layout without chapters): a column of slots, each selling a series of
// trophies one at a time (the first not yet bought, or the one the arrows step to). A sold-out
// slot vanishes and the slots below glide up into its place; the toggle slides the whole panel
// off to its hidden x and back.

#include "gui/campaign_map/trophy_screen.h"
#include "gui/screens/button_cycler.h"

#include "base/math/movement.h"
#include "base/math/point2.h"
#include "base/math/rect2.h"
#include "core/skin/trophy.h"
#include "framework/image/color.h"
#include "framework/framework_fwd.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kovra::game::gui {

class TrophyScreen::BuyInterface {
public:
    class Slot;
    using TrophyCallback = std::function<void(const core::Trophy&)>;
    enum State { appearing = 0, shown = 1, disappearing = 2, hidden = 3 };

    // The toggle is the room's "/show_buy_interface"; neither it nor the screen is owned.
    BuyInterface(ScreenSystem* system, TrophyScreen* screen, std::shared_ptr<core::CampaignPlayer> player,
                 corvel::ImageTextPushButton* toggle);
    ~BuyInterface();
    BuyInterface(const BuyInterface&) = delete;
    BuyInterface& operator=(const BuyInterface&) = delete;

    void update(float dt);
    void draw(Tulo::Graphics* g);

    // The layout of the room's chapter (its own, when the room has a picture for it): the
    // progress's current chapter, or the campaign's last once it is played through.
    void update_chapter();
    // Rebuilds the slots of chapter c (-1: the layout without chapters), unless they are built.
    void set_chapter(int c);
    [[nodiscard]] int chapter() const { return m_chapter; }

    void toggle();
    void start_appear();
    void start_disappear();
    void set_shown();
    void set_hidden();
    [[nodiscard]] bool is_moving() const { return m_state == appearing || m_state == disappearing; }
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] math::Point2<float> position() const { return m_position; }
    void show_slot_arrows();
    void hide_slot_arrows();
    // Keeps the toggle hidden from now on (the room's view mode).
    void hide_toggle_for_good();

    // The offered trophy under a screen point.
    [[nodiscard]] std::optional<core::Trophy> trophy_at(math::Point2<int> point);
    // Pushes the purchase box of the trophy under the point, if any.
    void open_buy_screen(math::Point2<int> point, const TrophyCallback& bought);
    // Hands every free offered trophy to the callback, slot by slot, while the next is free too.
    void give_free_trophies(const TrophyCallback& buy);

    [[nodiscard]] std::vector<core::Trophy> all_trophies() const;
    // The bought trophies of the panel's chapter, in buying order.
    [[nodiscard]] std::vector<core::Trophy> bought_trophies() const;
    // The slot with the id; an unknown id is reported and gives an empty slot.
    [[nodiscard]] Slot& slot(int id) const;
    [[nodiscard]] const std::vector<std::shared_ptr<Slot>>& slots() const { return m_slots; }
    void forget_icon(const core::Trophy& trophy);
    [[nodiscard]] bool is_bought(int chapter, int slot, int item) const;
    [[nodiscard]] lib::ImageCache& images() { return m_images; }

private:
    void layout_slots();
    [[nodiscard]] std::vector<math::Point2<float>> home_positions() const;
    void set_toggle_images(const char* key);
    void draw_slot(Tulo::Graphics* g, Slot& slot);

    ScreenSystem* m_system = nullptr;
    TrophyScreen* m_screen = nullptr;
    std::shared_ptr<core::CampaignPlayer> m_player;
    corvel::ImageTextPushButton* m_toggle = nullptr;
    lib::ImageCache m_images;
    std::vector<std::shared_ptr<Slot>> m_slots;
    int m_chapter = -2;
    State m_state = shown;
    math::Point2<float> m_position;
    lib::Movement m_movement;
    math::Point2<int> m_show_position{0, 0};
    math::Point2<int> m_hide_position{0, 0};
    math::Point2<int> m_toggle_offset{0, 0};
    math::Point2<int> m_price_centre{0, 0};
    math::Point2<int> m_title_centre{0, 0};
    Tulo::Color m_price_color{0, 0, 0, 255};
    Tulo::Color m_title_color{0, 0, 0, 255};
    bool m_toggle_hidden_for_good = false;
    std::shared_ptr<Tulo::Image> m_panel;
};

class TrophyScreen::BuyInterface::Slot {
public:
    Slot(BuyInterface* owner, int id) : m_owner(owner), m_id(id) {}
    ~Slot();
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    // The offered item's index after stepping over bought ones (forward, else backward); -1 when
    // the whole series is bought.
    int current_item();
    // From start, stepping while that item is bought.
    [[nodiscard]] int find_not_bought(int start, int step) const;
    void prev_item();
    void next_item();
    // Each arrow is enabled exactly when an unbought item lies on its side.
    void update_arrows();
    void draw_background(Tulo::Graphics* g, math::Point2<float> at, bool whole_pixels);
    // Whether current_item names an item of the series.
    [[nodiscard]] bool offers();
    [[nodiscard]] const core::Trophy* offered();

    [[nodiscard]] int id() const { return m_id; }
    [[nodiscard]] const math::Rect2<float>& rect() const { return m_rect; }
    [[nodiscard]] const std::vector<core::Trophy>& trophies() const { return m_trophies; }
    [[nodiscard]] math::Point2<float> target() const { return m_target; }
    [[nodiscard]] corvel::ImageTextPushButton* left_arrow() const { return m_left.get(); }
    [[nodiscard]] corvel::ImageTextPushButton* right_arrow() const { return m_right.get(); }
    [[nodiscard]] const ButtonCycler& left_mover() const { return m_left_mover; }

private:
    friend class TrophyScreen::BuyInterface;
    [[nodiscard]] bool bought(int item) const;
    void move_rect_to(math::Point2<float> top_left);

    BuyInterface* m_owner = nullptr;
    int m_id = -1;
    math::Rect2<float> m_rect;
    std::vector<core::Trophy> m_trophies;
    std::vector<std::shared_ptr<Tulo::MemoryImage>> m_price_images;
    math::Point2<float> m_home;
    math::Point2<float> m_target;
    lib::Movement m_movement;
    int m_current_item = 0;
    std::shared_ptr<Tulo::MemoryImage> m_title_image;
    std::shared_ptr<corvel::ImageTextPushButton> m_left;
    std::shared_ptr<corvel::ImageTextPushButton> m_right;
    ButtonCycler m_left_mover;
    ButtonCycler m_right_mover;
};

}  // namespace kovra::game::gui
