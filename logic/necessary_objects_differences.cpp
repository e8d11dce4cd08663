#include "logic/necessary_objects_differences.h"

#include "base/factory.h"
#include "base/io/stream_values.h"
#include "base/report.h"
#include "logic/place.h"

namespace kovra::game::logic {

namespace {
const Factory<NecessaryObjectsDifferences, 3> factory("class kovra::game::logic::NecessaryObjectsDifferences");
}  // namespace

void NecessaryObjectsDifferences::save(io::OStream& out) const
{
    NecessaryObjects::save(out);
    io::write_pod<1>(out, std::uint8_t{0});
}

void NecessaryObjectsDifferences::load(io::IStream& in)
{
    NecessaryObjects::load(in);
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
}

bool NecessaryObjectsDifferences::check_marking(const Game&, const Places&) const
{
    // FIXME: needs the place assignment's object pool and feasibility check (can_place_objs),
    // which are not built yet.
    throw_logic_error(KOVRA_HERE, "NecessaryObjectsDifferences::check_marking waits for the place assignment");
}

GenerationResult NecessaryObjectsDifferences::generate_objs(const Game&, Places, float, float) const
{
    // FIXME: needs the place assignment's object pool and the differences task list, which are
    // not built yet.
    throw_logic_error(KOVRA_HERE, "NecessaryObjectsDifferences::generate_objs waits for the differences task list");
}

bool NecessaryObjectsDifferences::check_objs_data(const ObjsDataManager&) const
{
    return true;
}

void NecessaryObjectsDifferences::save_xml(corvel::xml::XmlNodeReader&, std::string_view) const
{
    throw_runtime_error(
        {".\\logic\\NecessaryObjectsDifferences", 0, "kovra::game::logic::NecessaryObjectsDifferences::save_xml"},
        "NOT IMPLEMENTED");
}

}  // namespace kovra::game::logic
