// The tooltip that asks for a candle or a match while the mouse rests on the candlestick that
// needs one.

#include "gui/desktop/game_desktop.h"

#include "core/skin/skin_attributes.h"
#include "corvel/controls/tooltip.h"
#include "corvel/utils/app_host.h"
#include "gui/desktop/desktop_host.h"
#include "gui/desktop/game_desktop_impl.h"
#include "gui/lib/place_tooltip.h"
#include "logic/objects/candles_info.h"
#include "logic/objects/hit_map.h"
#include "logic/objects/material_obj.h"
#include "logic/objects/obj_context.h"

namespace kovra::game::gui {

namespace {

constexpr const char* candle_tooltip_style = "menu/tutor/tooltip";

bool player_lacks(const logic::Game& game, const BasicStrDup<char>& item)
{
    return !logic::player_has_item(game, logic::PooledName(std::string(item.c_str())));
}

// The text key the object under the mouse asks for; empty when it asks for nothing.
std::string wanted_candle_tip(const logic::Game& game, const logic::CandlesInfo& candles, logic::MaterialObj& obj)
{
    const std::string shown = obj.presentation_curr_name().c_str();
    if (!candles.compound_presentation_id.empty() && shown == candles.compound_presentation_id.c_str() &&
        player_lacks(game, candles.item_obj_name))
        return "menu/tips/need_candle";
    if (!candles.with_item_presentation_id.empty() && shown == candles.with_item_presentation_id.c_str() && !obj.lit &&
        player_lacks(game, candles.lighter_obj_name))
        return "menu/tips/need_match";
    return {};
}

}  // namespace

void GameDesktop::Impl::ask_for_candle_or_match()
{
    const math::Point2f at{static_cast<float>(mouse.x()), static_cast<float>(mouse.y())};
    const std::shared_ptr<logic::MaterialObj> obj =
        game.hash_rangers_map().top_obj_at_point(game.windows(), game.planes(), game.objs_data_manager().get(), at).lock();
    if (!obj)
        return;  // the tooltip stays where it is
    if (!candles)
        candles = game.objs_data_manager() ? logic::candles_info(*game.objs_data_manager()) : logic::CandlesInfo{};
    const std::string wanted = wanted_candle_tip(game, *candles, *obj);
    if (wanted.empty()) {
        drop_candle_tooltip();
        return;
    }
    if (!candle_tooltip || candle_tooltip_key != wanted) {
        drop_candle_tooltip();
        const core::SkinAttributes* skin = core::main_skin_attributes();
        const std::u16string text = skin ? skin->text(wanted) : std::u16string(wanted.begin(), wanted.end());
        candle_tooltip = corvel::make_text_tooltip(candle_tooltip_style, text, host.app_host());
        candle_tooltip_key = wanted;
        owner.attach_to(candle_tooltip.get());
    }
    // Above the mouse and to its right, inside the screen; turned at the left and top edges.
    const math::Dimensions2i screen = host.app_host() ? host.app_host()->window_size() : owner.dimensions();
    lib::place_tooltip(*candle_tooltip, mouse.x(), mouse.y(), candle_tooltip->dimensions().width(),
                       math::Rect2<int>({0, 0}, screen));
}

void GameDesktop::Impl::drop_candle_tooltip()
{
    if (!candle_tooltip)
        return;
    candle_tooltip->detach();
    candle_tooltip.reset();
    candle_tooltip_key.clear();
}

}  // namespace kovra::game::gui
