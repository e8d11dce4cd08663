/*
 * Checks the search for the candle set-up in the objects' data: a compound object with a single
 * step that leads to a lit presentation, and an item whose key matches what that light needs. Each
 * test fills a registry by hand, runs the search and looks at the names found and at the log.
 */
#include "logic/objects/candles_info.h"
#include "logic/testing/text_helpers.h"

#include "base/testing/log_capture.h"
#include "logic/objects_data/compound_obj_data.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/objects_data/static_obj_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

using namespace kovra::game::logic::testing;

struct Registry {
    ObjsDataManager manager;

    // Creates the presentation on first use and returns the same one afterwards, so the helpers
    // below can each add their part to it in any order.
    PresentationData& presentation(const std::string& id)
    {
        auto& p = manager.data()->presentations[pooled(id)];
        if (!p) {
            p = std::make_shared<PresentationData>();
            p->id = pooled(id);
        }
        return *p;
    }
    // The key is what an item must carry to switch this light on.
    void lit_by(const std::string& presentation_id, const std::string& key)
    {
        presentation(presentation_id).light_source = std::make_shared<presentation_data::LightSource>();
        presentation(presentation_id).light_source->turn_on_obj_key = key;
    }
    void compound(const std::string& name, const std::string& first, std::vector<CompoundObjStep> steps)
    {
        auto data = std::make_shared<CompoundObjData>();
        data->name = pooled(name);
        data->first_presentation_id = pooled(first);
        data->steps = std::move(steps);
        manager.data()->objs[data->name] = data;
    }
    // The key goes to the item's presentation, not to its data. The name has to be set before
    // data->name can serve as the map key.
    void item(const std::string& name, const std::string& presentation_id, const std::string& key)
    {
        auto data = std::make_shared<StaticObjData>();
        data->set_presentation(pooled(name), pooled(presentation_id));
        presentation(presentation_id).keys.add(key);
        manager.data()->objs[data->name] = data;
    }
};

TEST(CandlesInfo, FindsTheCandlestickAndItsLighter)
{
    // Only the candlestick meets both conditions: the lamp has a light but two steps, the vase has
    // one step but no light. The match carries "fire", the key that candlestick_lit asks for.
    Registry r;
    r.lit_by("candlestick_lit", "fire");
    r.compound("candlestick", "candlestick_empty", {{pooled("candle"), pooled("candlestick_lit")}});
    r.lit_by("lamp_lit", "fire");  // two steps: not the candle set-up
    r.compound("lamp", "lamp_empty", {{pooled("wick"), pooled("lamp_wick")}, {pooled("oil"), pooled("lamp_lit")}});
    r.compound("vase", "vase_empty", {{pooled("flower"), pooled("vase_flower")}});  // no light source
    r.item("match", "match_box", "fire");

    // Set up before the search, since a full find must report nothing.
    kovra::testing::LogCapture log;
    const CandlesInfo info = find_candles_info(r.manager);
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(info.item_obj_name.str(), "candle");
    EXPECT_EQ(info.compound_obj_name.str(), "candlestick");
    EXPECT_EQ(info.lighter_obj_name.str(), "match");
    EXPECT_EQ(info.compound_presentation_id.str(), "candlestick_empty");
    EXPECT_EQ(info.with_item_presentation_id.str(), "candlestick_lit");
    EXPECT_TRUE(info.complete());
}

TEST(CandlesInfo, WithoutCandlestickOrLighter)
{
    // With no candlestick there is no light to match either, and the log must hold exactly one
    // report.
    Registry none;
    none.compound("vase", "vase_empty", {{pooled("flower"), pooled("vase_flower")}});
    kovra::testing::LogCapture log;
    EXPECT_FALSE(find_candles_info(none.manager).complete());
    EXPECT_EQ(log.text(), "EXPECT: Не идентифицирован объект, зажигающий свечи\n");

    // Here the candlestick is found but no item carries "fire". The result keeps the part that was
    // found and leaves the lighter's name empty.
    Registry no_lighter;
    no_lighter.lit_by("candlestick_lit", "fire");
    no_lighter.compound("candlestick", "candlestick_empty", {{pooled("candle"), pooled("candlestick_lit")}});
    const CandlesInfo info = find_candles_info(no_lighter.manager);
    EXPECT_EQ(info.compound_obj_name.str(), "candlestick");
    EXPECT_TRUE(info.lighter_obj_name.empty());
}

}  // namespace
}  // namespace kovra::game::logic
