/*
 * Pays out a score as a series of coins while a purse picture follows the mouse. add_coins refills
 * the purse and draws a random schedule; update then lowers m_fill and releases a coin when it
 * reaches the next threshold. Each coin takes its share out of m_amount_left. What is still left
 * is credited to the campaign when the score changes or the purse is destroyed. Settings are read
 * from the second skin instance, with defaults where they are missing.
 */
#include "gui/view/purse_renderer.h"

#include "base/log/report.h"
#include "core/campaign/campaign_progress_data.h"
#include "core/game_lib_strings.h"
#include "corvel/skins/animation_data.h"
#include "corvel/skins/skin.h"
#include "gui/lib/image_cache.h"
#include "gui/view/coin_renderer.h"
#include "gui/view/desktop_context.h"
#include "gui/view/effect_renderer.h"
#include "gui/view/obj_visuals_cache.h"
#include "gui/view/text_renderer.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/game/game.h"

namespace kovra::game::gui {

namespace {

constexpr std::uint32_t score_event_coin = 4;

// Reports a missing required value with its own condition text, as every read of it does.
bool skin_value_exists(const char* name, const char* condition)
{
    // A missing skin counts as a missing value. A true result therefore also means that
    // second_instance is not null, and callers use it without another check.
    corvel::Skin* skin = corvel::Skin::second_instance();
    if (skin && skin->value_exist(std::string(PurseRenderer::skin_path) + "/@" + name))
        return true;
    report_expectation(condition);
    return false;
}

std::uint32_t coins_all()
{
    const bool given =
        skin_value_exists("coins_all", "common_skin().value_exist(skin_path, \"coins_all\")");
    const int n = given ? corvel::Skin::second_instance()->int_value(PurseRenderer::skin_path, "coins_all", 1) : 1;
    // No coins would divide the purse by zero: one coin then carries the whole prize.
    if (n < 1) {
        report_expectation("coins_all >= 1");
        return 1;
    }
    return static_cast<std::uint32_t>(n);
}

}  // namespace

// Splits the fill range into equal slices and puts one threshold in the middle half of each, so
// they rise with the index. For 4 coins, index 2 and a random 0.5, the result is 2.5 * 0.25 =
// 0.625. coins_all must be at least 1.
std::vector<float> purse_thresholds(std::uint32_t coins_all)
{
    std::vector<float> thresholds;
    thresholds.reserve(coins_all);
    const float step = 1.0f / static_cast<float>(coins_all);
    for (std::uint32_t i = 0; i < coins_all; ++i) {
        const float r = random_fraction();
        thresholds.push_back((r * 0.5f - 0.25f + static_cast<float>(i) + 0.5f) * step);
    }
    return thresholds;
}

// A missing setting simply means disabled and, unlike the other settings, is not reported.
bool PurseRenderer::is_enabled()
{
    corvel::Skin* skin = corvel::Skin::second_instance();
    return skin && skin->value_exist(std::string(skin_path) + "/@enable") && skin->bool_value(skin_path, "enable");
}

PurseRenderer::PurseRenderer(DesktopContext* desktop, std::uint32_t amount) : BasicGameRenderer(desktop, 620000000)
{
    m_plane_index = -20000;
    m_image = desktop ? lib::get_image(desktop->obj_visuals_cache().images(), "data/gui/images/purse") : nullptr;
    if (KOVRA_EXPECT(m_image)) {
        const int rows = skin_value_exists("purse_num_rows", "common_skin().value_exist(skin_path, \"purse_num_rows\")")
                             ? corvel::Skin::second_instance()->int_value(skin_path, "purse_num_rows", 1)
                             : 1;
        m_spot.set_animation(m_image.get(), std::make_shared<corvel::AnimationRegularData>(*m_image, rows));
        m_spot.set_play_time(1.0f);
        m_spot.play();
    }
    hold_level_completion(desktop, m_client, [] { return true; });
    if (m_client.sender())
        m_client.subscribe(logic::GameActionId::take_obj_score_prize, [this](logic::GameAction& a) { on_prize(a); });
    if (m_client.sender())
        m_client.subscribe(logic::GameActionId::score_changed, [this](logic::GameAction&) {
            // The order matters: credit reads m_amount_left, and zeroing it afterwards keeps the
            // destructor from crediting the same amount again.
            credit();
            m_amount_left = 0;
        });
    add_coins(amount);
}

PurseRenderer::~PurseRenderer()
{
    if (m_amount_left != 0)
        credit();
}

void PurseRenderer::credit()
{
    if (logic::CampaignProgressData* progress = m_desktop ? m_desktop->campaign_progress() : nullptr)
        progress->inc_score(static_cast<std::int32_t>(m_amount_left), score_event_coin);
}

void PurseRenderer::add_coins(std::uint32_t n)
{
    // Coins and fill start afresh while the amount adds up, so an unpaid 30 and a new 50 are
    // spread as 80 over the new coins. The thresholds are drawn for the same coin count, which
    // update relies on when indexing them.
    m_coins_left = coins_all();
    m_fill = 1.0f;
    m_amount_left += n;
    m_thresholds = purse_thresholds(coins_all());
    if (m_desktop)
        if (auto text = make_pop_up_score(m_desktop, static_cast<std::int32_t>(n), m_desktop->mouse_position_f()))
            m_desktop->add_renderer(text);
}

void PurseRenderer::on_prize(logic::GameAction& action)
{
    // Counted before the data is looked at. In search_pairs, odd prizes pay nothing and even ones
    // pay their own score, so a pair is paid once.
    ++m_prize_counter;
    const auto prize = action.data<logic::GameActionId::take_obj_score_prize>();
    if (!prize)
        return;
    prize->show = false;
    logic::Game* game = m_desktop ? m_desktop->game() : nullptr;
    const bool pairs = game && game->play_mode() == logic::PlayMode::search_pairs;
    if (!(pairs && m_prize_counter % 2 == 1))
        add_coins(static_cast<std::uint32_t>(prize->score));
}

void PurseRenderer::update(float dt)
{
    const float speed = skin_value_exists("unfilling_speed", "common_skin().value_exist(skin_path, \"unfilling_speed\")")
                            ? corvel::Skin::second_instance()->float_value(skin_path, "unfilling_speed", 1.0f)
                            : 1.0f;
    m_fill -= speed * dt;
    if (m_fill < 0.0f)
        m_fill = 0.0f;
    // A full purse shows the start of the animation and an empty one its end; clamping m_fill at
    // zero keeps the time within play_time.
    m_spot.set_time((1.0f - m_fill) * m_spot.play_time());
    math::Point2<int> shift{0, 0};
    if (skin_value_exists("image_from_cursor_shift", "common_skin().value_exist(skin_path, \"image_from_cursor_shift\")")) {
        const auto v = lib::str_to_vector2i(corvel::Skin::second_instance()->string_value(skin_path, "image_from_cursor_shift"));
        shift = {v.x(), v.y()};
    }
    if (m_desktop) {
        const math::Point2<int> mouse = m_desktop->mouse_position();
        m_spot.set_position({mouse.x() + shift.x(), mouse.y() + shift.y()});
    }
    // Thresholds are used from the last, highest one down, as the fill falls. One coin at most
    // leaves per update, so after a long frame the overdue coins follow one by one.
    if (m_coins_left > 0 && m_coins_left <= m_thresholds.size() && m_thresholds[m_coins_left - 1] >= m_fill) {
        // Dividing what is left by the coins left loses nothing to rounding: 10 over 3 coins goes
        // out as 3, 3 and 4.
        const std::uint32_t coin = m_amount_left / m_coins_left;
        if (m_desktop)
            m_desktop->add_renderer(std::make_shared<CoinRenderer>(m_desktop, static_cast<std::int32_t>(coin)));
        m_amount_left -= coin;
        --m_coins_left;
    }
}

}  // namespace kovra::game::gui
