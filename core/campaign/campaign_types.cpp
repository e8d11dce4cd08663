/*
 * Turns kind names into their enum numbers by searching small constant tables. Both public
 * functions share find_kind and differ in the table and the logged text; a name that is not found
 * is logged and becomes the empty kind.
 */
#include "core/campaign/campaign_types.h"

#include "base/log/log.h"

#include <span>
#include <string>

namespace kovra::game::core {
namespace {

// The names view string literals, which last as long as the program.
struct NamedKind {
    std::string_view name;
    int kind;
};

// Each entry carries its own number, so the order of entries need not follow the enum.
constexpr NamedKind campaign_types[] = {
    {"empty", campaign_empty}, {"graph", campaign_graph}, {"random_level", campaign_random_level},
    {"graph_groups", campaign_graph_groups}};
constexpr NamedKind fouls_types[] = {
    {"empty", fouls_empty}, {"ghosts", fouls_ghosts}, {"score", fouls_score},
    {"cursor_hide", fouls_cursor_hide}, {"blot", fouls_blot}};

// Searched from the last entry to the first.
const NamedKind* find_kind(std::span<const NamedKind> table, std::string_view text)
{
    // If a table held a name twice, its later entry would win.
    for (auto it = table.rbegin(); it != table.rend(); ++it)
        if (it->name == text)
            return &*it;
    return nullptr;
}

}  // namespace

int campaign_type_from_str(std::string_view text)
{
    if (const NamedKind* found = find_kind(campaign_types, text))
        return found->kind;
    error_log << std::string(text) << std::endl;
    return campaign_empty;
}

int fouls_type_from_str(std::string_view text)
{
    if (const NamedKind* found = find_kind(fouls_types, text))
        return found->kind;
    error_log << "Wrong fouls_type: " << text << std::endl;
    return fouls_empty;
}

}  // namespace kovra::game::core
