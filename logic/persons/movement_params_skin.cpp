/*
 * Builds movement magnitudes from the skin attributes under a path, with each absent attribute
 * replaced by 100 on its own, so a partly filled skin entry still works.
 */
#include "logic/persons/movement_params_skin.h"

#include "logic/settings/skin_queries.h"

namespace kovra::game::lib {

MovementParams read_skin_movement_params(const std::string& path)
{
    constexpr float absent = 100.0f;
    MovementParams params;
    params.accel_abs = logic::skin_float_value(path, "accel_abs").value_or(absent);
    params.speed_max_abs = logic::skin_float_value(path, "speed_max_abs").value_or(absent);
    params.back_accel_abs = logic::skin_float_value(path, "back_accel_abs").value_or(absent);
    return params;
}

}  // namespace kovra::game::lib
