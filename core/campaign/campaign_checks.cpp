/*
 * Stops the building of a campaign, by a fatal error, when its description could never be played
 * through. The activation check works in two passes: the first proves every index in range, and
 * the second walks the waits depth first in search of a circle. The order matters, since the walk
 * uses the numbers as array indices without testing them.
 */
#include "core/campaign/campaign_checks.h"

#include "base/log/report.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace kovra::game::core {

namespace {

[[noreturn]] void fail(const std::string& message)
{
    throw_runtime_error(KOVRA_HERE, message.c_str());
}

// The first circle of waits found, as the entries on it in waiting order (the first repeated
// at the end); empty when there is none. Walked without recursion: a file decides the depth.
std::vector<int> find_circle(const std::vector<std::vector<int>>& waits_for)
{
    enum class Mark { unseen, on_path, done };
    // An entry is on_path while it stands in `path`. It is done once all its waits were followed
    // without meeting a circle, so later walks skip it and each entry is expanded once.
    std::vector<Mark> marks(waits_for.size(), Mark::unseen);
    std::vector<std::pair<int, std::size_t>> path;  // entry, next of its waits to follow
    for (std::size_t start = 0; start < waits_for.size(); ++start) {
        if (marks[start] != Mark::unseen)
            continue;
        path.emplace_back(static_cast<int>(start), 0);
        marks[start] = Mark::on_path;
        while (!path.empty()) {
            // Both names refer into the last element of `path`, so they must not be used after the
            // emplace_back or pop_back below. Advancing `next` in place lets the walk resume here
            // when the target's own waits are finished.
            auto& [entry, next] = path.back();
            const auto& waits = waits_for[static_cast<std::size_t>(entry)];
            if (next == waits.size()) {
                marks[static_cast<std::size_t>(entry)] = Mark::done;
                path.pop_back();
                continue;
            }
            const int target = waits[next++];
            const auto t = static_cast<std::size_t>(target);
            // With 0 waiting for 1, 1 for 2 and 2 for 1, the path is 0, 1, 2 when target 1 turns
            // up again. The result is 1, 2, 1; entry 0 only leads into the circle and is left out.
            // An entry waiting for itself gives its number twice.
            if (marks[t] == Mark::on_path) {
                std::vector<int> circle;
                auto from = std::find_if(path.begin(), path.end(), [&](const auto& step) { return step.first == target; });
                for (; from != path.end(); ++from)
                    circle.push_back(from->first);
                circle.push_back(target);
                return circle;
            }
            if (marks[t] == Mark::unseen) {
                marks[t] = Mark::on_path;
                path.emplace_back(target, 0);
            }
        }
    }
    return {};
}

}  // namespace

void check_level_has_actions(const LevelActions& actions, const std::string& level_name)
{
    if (actions.empty())
        fail("level " + level_name + " has no actions, so it can never be completed");
}

void check_activation(const std::vector<std::vector<int>>& waits_for, const std::function<std::string(int)>& name)
{
    const auto count = static_cast<int>(waits_for.size());
    for (int i = 0; i < count; ++i)
        for (const int target : waits_for[static_cast<std::size_t>(i)])
            if (target < 0 || target >= count)
                fail(name(i) + " waits for number " + std::to_string(target) + ", which its chapter does not have (0 to " +
                     std::to_string(count - 1) + "), so it can never open");
    const std::vector<int> circle = find_circle(waits_for);
    if (circle.empty())
        return;
    std::string text;
    for (const int entry : circle)
        text += (text.empty() ? "" : " -> ") + name(entry);
    fail("activation goes round in a circle (" + text + "), so these can never open");
}

}  // namespace kovra::game::core
