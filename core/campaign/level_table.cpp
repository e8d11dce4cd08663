/*
 * Checks indices before they reach grow_to, which would turn a negative one into a huge size and
 * enlarge the table for a large one.
 */
#include "core/campaign/level_table.h"

#include "base/log/report.h"
#include "core/campaign/level_id.h"

namespace kovra::game::core {

bool level_indices_in_range(std::initializer_list<int> indices)
{
    for (int index : indices) {
        if (index < 0)
            return false;  // the id's parser has reported it
        if (index > max_level_index)
            return report_expectation("level index <= max_level_index");
    }
    return true;
}

}  // namespace kovra::game::core
