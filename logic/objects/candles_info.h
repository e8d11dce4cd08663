#pragma once
// The level's candle set-up as the object data describe it: the candle put into a
// candlestick, the candlestick, the object that lights it and the candlestick's presentations
// without and with the candle. The tutorial's lessons on candles and the compound object's
// cursor point at these.

#include "base/text/str_dup.h"

namespace kovra::game::logic {

class ObjsDataManager;

struct CandlesInfo {
    BasicStrDup<char> item_obj_name;              // the candle
    BasicStrDup<char> compound_obj_name;          // the candlestick
    BasicStrDup<char> lighter_obj_name;           // the match
    BasicStrDup<char> compound_presentation_id;   // the candlestick without the candle
    BasicStrDup<char> with_item_presentation_id;  // with it: the presentation with the light source

    [[nodiscard]] bool complete() const
    {
        return !item_obj_name.empty() && !compound_obj_name.empty() && !lighter_obj_name.empty()
            && !compound_presentation_id.empty() && !with_item_presentation_id.empty();
    }
};

// Looks the set-up up in the registry: the last compound object data with exactly one step
// whose presentation has a light source lit by a key, and the first object data carrying that
// key. Reported when no compound fits; the lighter stays empty when no object carries the key.
[[nodiscard]] CandlesInfo find_candles_info(const ObjsDataManager& manager);

// find_candles_info, kept for the rest of the run once every text of it is found.
[[nodiscard]] const CandlesInfo& candles_info(const ObjsDataManager& manager);

}  // namespace kovra::game::logic
