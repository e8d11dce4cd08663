// particlemaker: writes a particle description file (128 bytes) from a text description.
//   particlemaker DESCRIPTION.psi.txt OUT.psi
// One setting a line, "#" starts a comment; every setting not named stays 0:
//   emission N | lifetime S | life MIN MAX | direction RAD | spread RAD | relative 0|1 |
//   speed MIN MAX | gravity MIN MAX | radial MIN MAX | tangential MIN MAX |
//   size START END VARIATION | spin START END VARIATION |
//   color_start R G B A | color_end R G B A | color_variation V | alpha_variation V

#include "corvel/shell/particle_emitter.h"
#include "base/command_line.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kovra::corvel::ParticleColor;
using kovra::corvel::ParticleDescription;

// The floats each setting fills, in the order they are written.
std::map<std::string, std::vector<float*>> settings(ParticleDescription& d)
{
    const auto color = [](ParticleColor& c) { return std::vector<float*>{&c.red, &c.green, &c.blue, &c.alpha}; };
    return {
        {"lifetime", {&d.lifetime}},
        {"life", {&d.life_min, &d.life_max}},
        {"direction", {&d.direction}},
        {"spread", {&d.spread}},
        {"speed", {&d.speed_min, &d.speed_max}},
        {"gravity", {&d.gravity_min, &d.gravity_max}},
        {"radial", {&d.radial_min, &d.radial_max}},
        {"tangential", {&d.tangential_min, &d.tangential_max}},
        {"size", {&d.size_start, &d.size_end, &d.size_variation}},
        {"spin", {&d.spin_start, &d.spin_end, &d.spin_variation}},
        {"color_start", color(d.color_start)},
        {"color_end", color(d.color_end)},
        {"color_variation", {&d.color_variation}},
        {"alpha_variation", {&d.alpha_variation}},
    };
}

bool parse(std::istream& in, ParticleDescription& d, std::string& error)
{
    auto fields = settings(d);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        words.imbue(std::locale::classic());
        std::string key;
        if (!(words >> key))
            continue;
        bool ok = true;
        if (key == "emission") {
            ok = static_cast<bool>(words >> d.emission);
        } else if (key == "relative") {
            int flag = 0;
            ok = static_cast<bool>(words >> flag);
            d.relative = flag != 0;
        } else if (const auto it = fields.find(key); it != fields.end()) {
            for (float* value : it->second)
                ok = ok && static_cast<bool>(words >> *value);
        } else {
            error = "line " + std::to_string(number) + ": unknown setting \"" + key + "\"";
            return false;
        }
        std::string rest;
        if (!ok || (words >> rest)) {
            error = "line " + std::to_string(number) + ": wrong values for \"" + key + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string description_file;
    std::string out;
    kovra::CommandLine line("usage: particlemaker DESCRIPTION OUT.psi\n");
    line.positional("DESCRIPTION", description_file).positional("OUT.psi", out);
    if (!line.parse(argc, argv))
        return 2;
    std::ifstream in(description_file);
    if (!in) {
        std::fprintf(stderr, "particlemaker: cannot read \"%s\"\n", description_file.c_str());
        return 1;
    }
    ParticleDescription description;
    std::string error;
    if (!parse(in, description, error)) {
        std::fprintf(stderr, "particlemaker: %s: %s\n", description_file.c_str(), error.c_str());
        return 1;
    }
    const auto bytes = description.to_bytes();
    const std::string temporary = out + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            std::fprintf(stderr, "particlemaker: cannot write \"%s\"\n", temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), out.c_str()) != 0) {
        std::fprintf(stderr, "particlemaker: cannot write \"%s\"\n", out.c_str());
        return 1;
    }
    return 0;
}
