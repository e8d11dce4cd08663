/*
 * Derives the candle set-up in two passes: a scan of the compound records picks the fitting step
 * and the key its light source asks for, then a lookup by that key finds the lighter. candles_info
 * keeps the outcome in a function-local static shared by its callers.
 */
#include "logic/objects/candles_info.h"

#include "base/log/report.h"
#include "logic/objects_data/compound_obj_data.h"
#include "logic/objects_data/keys_holder.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/presentation_data.h"

#include <memory>
#include <string>

namespace kovra::game::logic {

CandlesInfo find_candles_info(const ObjsDataManager& manager)
{
    CandlesInfo info;
    std::string key;
    for (const std::shared_ptr<ObjData>& obj_data : manager.objs_data_of_kind(ObjData::compound_kind)) {
        const auto compound = std::dynamic_pointer_cast<CompoundObjData>(obj_data);
        if (!compound || compound->steps.size() != 1)
            continue;
        const CompoundObjStep& step = compound->steps.front();
        const std::shared_ptr<PresentationData> presentation = manager.presentation_data(step.presentation);
        if (!presentation || !presentation->light_source || presentation->light_source->turn_on_obj_key.empty())
            continue;
        // A later match overwrites these fields together with the key, so both come from the same
        // record.
        info.item_obj_name = step.item_obj_name;
        info.compound_obj_name = compound->name;
        info.compound_presentation_id = compound->first_presentation_id;
        info.with_item_presentation_id = step.presentation;
        key = presentation->light_source->turn_on_obj_key;
    }
    if (key.empty()) {
        report_expectation("Не идентифицирован объект, зажигающий свечи");
        return info;
    }
    KeysHolder keys;
    keys.add(key);
    const ObjsDataManager::ObjDataList lighters = manager.objs_data_with_keys(keys, false, false);
    if (!lighters.empty())
        info.lighter_obj_name = lighters.front()->name;
    return info;
}

const CandlesInfo& candles_info(const ObjsDataManager& manager)
{
    static CandlesInfo info;
    // An incomplete result is looked up again on each call; once it is complete, the manager
    // passed in no longer matters.
    if (!info.complete())
        info = find_candles_info(manager);
    return info;
}

}  // namespace kovra::game::logic
