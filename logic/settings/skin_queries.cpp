/*
 * Keeps one shared pointer to the installed skin queries and passes questions on to it. The setter
 * replaces the pointer, and the free functions look it up at each call, so a new installation
 * takes effect at once.
 */
#include "logic/settings/skin_queries.h"

#include "base/log/report.h"

#include <utility>

namespace kovra::game::logic {

namespace {
std::shared_ptr<SkinQueries>& installed()
{
    // Built on first use and null until set, so it works during static initialisation too.
    static std::shared_ptr<SkinQueries> queries;
    return queries;
}
}  // namespace

void set_skin_queries(std::shared_ptr<SkinQueries> queries)
{
    installed() = std::move(queries);
}

const std::shared_ptr<SkinQueries>& skin_queries()
{
    return installed();
}

std::optional<math::Dimensions2i> skin_image_size(const std::string& path)
{
    if (!KOVRA_EXPECT(skin_queries()))
        return std::nullopt;
    return skin_queries()->image_size(path);
}

bool skin_exists(const std::string& path)
{
    if (!KOVRA_EXPECT(skin_queries()))
        return false;
    return skin_queries()->exists(path);
}

std::optional<float> skin_float_value(const std::string& section, const std::string& attribute)
{
    return skin_queries() ? skin_queries()->float_value(section, attribute) : std::nullopt;
}

}  // namespace kovra::game::logic
