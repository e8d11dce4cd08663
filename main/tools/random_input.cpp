#include "main/tools/random_input.h"

#include "base/xml/xml_node_reader.h"
#include "platform/random.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <optional>
#include <sstream>
#include <string_view>

namespace kovra::game::tools {

namespace {

using corvel::xml::Node;

constexpr int kDefaultWidth = 120;  // a question button's size, which its type does not give
constexpr int kDefaultHeight = 40;

struct Pair {
    int a = 0;
    int b = 0;
};

// "96;220" (blanks allowed around the numbers); nothing when either number is missing.
std::optional<Pair> pair_attribute(const Node& node, std::string_view name)
{
    const corvel::xml::Attribute* attribute = node.find_attribute(name);
    if (!attribute)
        return std::nullopt;
    std::string text = platform::utf16_to_utf8(attribute->value());
    std::replace(text.begin(), text.end(), ';', ' ');
    std::istringstream in(text);
    Pair pair;
    if (!(in >> pair.a >> pair.b))
        return std::nullopt;
    return pair;
}

std::string text_attribute(const Node& node, std::string_view name)
{
    const corvel::xml::Attribute* attribute = node.find_attribute(name);
    return attribute ? platform::utf16_to_utf8(attribute->value()) : std::string();
}

const Node* child(const Node* node, std::string_view name)
{
    if (!node)
        return nullptr;
    for (const auto& c : node->children())
        if (c && c->name() == name)
            return c.get();
    return nullptr;
}

struct SkinLooks {
    const Node* buttons = nullptr;  // "buttons": the sizes of the button types
    const Node* dialogs = nullptr;  // "dialogs": where each dialog type stands
};

// origin: the screen's place, where its elements stand; holder: the place of the nearest
// enclosing placed element, where a button (an element of a type) stands, as a control on a
// panel does (the interface's buttons on its band).
void collect(const Node& node, const std::string& path, Pair origin, Pair holder, const SkinLooks& looks,
             int screen_width, int screen_height, const std::vector<std::string>& excluded,
             std::vector<ClickTarget>& out)
{
    for (const auto& c : node.children()) {
        if (!c)
            continue;
        const std::string name = path + "/" + c->name();
        const Pair base = text_attribute(*c, "type").empty() ? origin : holder;
        Pair placed = holder;
        if (const auto position = pair_attribute(*c, "position")) {
            placed = {base.a + position->a, base.b + position->b};
            Pair size{kDefaultWidth, kDefaultHeight};
            if (const auto own = pair_attribute(*c, "dimensions"))
                size = *own;
            else if (const Node* type = child(looks.buttons, text_attribute(*c, "type")))
                size = pair_attribute(*type, "dimensions").value_or(size);
            ClickTarget target{name, placed.a, placed.b, std::max(size.a, 1), std::max(size.b, 1)};
            const bool on_screen = target.left < screen_width && target.top < screen_height &&
                                   target.left + target.width > 0 && target.top + target.height > 0;
            if (on_screen && std::find(excluded.begin(), excluded.end(), name) == excluded.end())
                out.push_back(std::move(target));
        }
        collect(*c, name, origin, placed, looks, screen_width, screen_height, excluded, out);
    }
}

// A number in [low, high] from two draws of the classic generator (one gives only 15 bits).
int between(platform::Random& random, int low, int high)
{
    if (high <= low)
        return low;
    const std::uint32_t draw = (static_cast<std::uint32_t>(random.next()) << 15) | static_cast<std::uint32_t>(random.next());
    return low + static_cast<int>(draw % static_cast<std::uint32_t>(high - low + 1));
}

// Keys a player may press anywhere: none of them ends the program by itself (closing asks).
constexpr std::array<int, 33> kKeys = {
    8,  9,   13,  27,  32,  33,  34,  35,  36,  37,  38,  39,  40,  46,  'A', 'C', 'E',
    'G', 'H', 'N', 'P', 'S', 'Y', '1', '2', 112, 113, 114, 115, 116, 117, 118, 119,
};

// What the script does next, by weight out of 100.
enum class Act { target_click, random_click, right_click, drag, wheel, key, type, hover, double_click, close, focus };
constexpr std::array<std::pair<Act, int>, 11> kActs = {{
    {Act::target_click, 40}, {Act::random_click, 14}, {Act::right_click, 5}, {Act::drag, 8},
    {Act::wheel, 4},         {Act::key, 16},          {Act::type, 6},        {Act::hover, 3},
    {Act::double_click, 2},  {Act::close, 1},         {Act::focus, 1},
}};

}  // namespace

std::vector<ClickTarget> skin_click_targets(const corvel::xml::XmlNodeReader& skin, int screen_width,
                                            int screen_height, const std::vector<std::string>& excluded)
{
    std::vector<ClickTarget> targets;
    for (const auto& root : skin.nodes()) {
        if (!root)
            continue;
        const SkinLooks looks{child(root.get(), "buttons"), child(root.get(), "dialogs")};
        for (const auto& screen : root->children()) {
            if (!screen || screen.get() == looks.buttons)
                continue;
            Pair origin;
            if (const auto own = pair_attribute(*screen, "position"))
                origin = *own;
            else if (const Node* dialog = child(looks.dialogs, text_attribute(*screen, "type")))
                origin = pair_attribute(*dialog, "position").value_or(origin);
            collect(*screen, screen->name(), origin, origin, looks, screen_width, screen_height, excluded, targets);
        }
    }
    return targets;
}

std::string random_input_script(const RandomInputSettings& settings, const std::vector<ClickTarget>& targets)
{
    platform::Random random(settings.seed);
    std::ostringstream out;
    out << "# random input: seed " << settings.seed << ", " << settings.milliseconds << " ms\n";
    const int w = std::max(settings.screen_width, 1);
    const int h = std::max(settings.screen_height, 1);
    const auto point = [&](int& x, int& y) {
        x = between(random, 0, w - 1);
        y = between(random, 0, h - 1);
    };
    std::vector<const ClickTarget*> preferred;
    for (const ClickTarget& t : targets)
        for (const std::string& screen : settings.preferred_screens)
            if (t.name.starts_with(screen + "/"))
                preferred.push_back(&t);
    const auto target_point = [&](int& x, int& y) {
        if (targets.empty())
            return point(x, y);
        const bool aim_preferred = !preferred.empty() && between(random, 0, 1) == 0;
        const ClickTarget& t =
            aim_preferred ? *preferred[static_cast<std::size_t>(between(random, 0, static_cast<int>(preferred.size()) - 1))]
                          : targets[static_cast<std::size_t>(between(random, 0, static_cast<int>(targets.size()) - 1))];
        x = std::clamp(between(random, t.left, t.left + t.width - 1), 0, w - 1);
        y = std::clamp(between(random, t.top, t.top + t.height - 1), 0, h - 1);
    };
    int total_weight = 0;
    for (const auto& [act, weight] : kActs)
        total_weight += weight;

    // The script's clock as the script reader keeps it: every message takes 20 ms.
    std::uint32_t at = 0;
    const auto line = [&](const std::string& text, std::uint32_t messages) {
        out << text << '\n';
        at += messages * 20;
    };
    const auto at_point = [](const char* command, int x, int y) {
        return std::string(command) + ' ' + std::to_string(x) + ' ' + std::to_string(y);
    };
    int x = 0, y = 0;
    if (settings.opening) {
        // The logos and the loading take about 6 s headless, longer in a busy window; the name box
        // waits for its name, and Play waits for the box.
        line("wait 12000", 0);
        at += 12000;
        line("type Player", 6);
        line("key 13", 2);
        line("wait 3000", 0);
        at += 3000;
        // Play, then the first comic paged through with its Next, a few presses more than its pages.
        for (const auto& [name, presses] : {std::pair<const char*, int>{"main/play", 1}, {"comics/next", 8}}) {
            const std::string wanted = name;  // a structured binding cannot be captured by every compiler we build with
            const auto place =
                std::find_if(targets.begin(), targets.end(), [&](const ClickTarget& t) { return t.name == wanted; });
            for (int n = 0; place != targets.end() && n < presses; ++n) {
                line(at_point("click", place->left + place->width / 2, place->top + place->height / 2), 3);
                line("wait 2000", 0);
                at += 2000;
            }
        }
    }
    while (at < settings.milliseconds) {
        int pick = between(random, 0, total_weight - 1);
        Act act = kActs.front().first;
        for (const auto& [candidate, weight] : kActs) {
            if (pick < weight) {
                act = candidate;
                break;
            }
            pick -= weight;
        }
        switch (act) {
        case Act::target_click: target_point(x, y); line(at_point("click", x, y), 3); break;
        case Act::random_click: point(x, y); line(at_point("click", x, y), 3); break;
        case Act::right_click: point(x, y); line(at_point("rclick", x, y), 3); break;
        case Act::drag: {
            if (between(random, 0, 1) == 0)
                target_point(x, y);
            else
                point(x, y);
            int x2 = 0, y2 = 0;
            point(x2, y2);
            line(at_point("drag", x, y) + ' ' + std::to_string(x2) + ' ' + std::to_string(y2), 7);
            break;
        }
        case Act::wheel: line("wheel " + std::to_string((between(random, 0, 1) ? 1 : -1) * between(random, 1, 3)), 1); break;
        case Act::key: line("key " + std::to_string(kKeys[static_cast<std::size_t>(between(random, 0, static_cast<int>(kKeys.size()) - 1))]), 2); break;
        case Act::type: {
            std::string word;
            for (int n = between(random, 1, 8); n > 0; --n)
                word += static_cast<char>('a' + between(random, 0, 25));
            line("type " + word, static_cast<std::uint32_t>(word.size()));
            if (between(random, 0, 1) == 0)
                line("key 13", 2);
            break;
        }
        case Act::hover: target_point(x, y); line(at_point("move", x, y), 1); break;
        case Act::double_click:
            target_point(x, y);
            line(at_point("click", x, y), 3);
            line(at_point("click", x, y), 3);
            break;
        case Act::close: line("close", 1); break;
        case Act::focus: {
            const int away = between(random, 200, 2000);
            line("activate 0", 1);
            line("wait " + std::to_string(away), 0);
            at += static_cast<std::uint32_t>(away);
            line("activate 1", 1);
            break;
        }
        }
        // Mostly a player's pace; now and then a long look, so that scenes and levels move on.
        const int pause = between(random, 0, 9) == 0 ? between(random, 2000, 6000) : between(random, 80, 1200);
        line("wait " + std::to_string(pause), 0);
        at += static_cast<std::uint32_t>(pause);
    }
    return out.str();
}

}  // namespace kovra::game::tools
