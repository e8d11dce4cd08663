/*
 * Stores the whole list of places as one binary snapshot and rebuilds the list from it. Writing
 * and reading mirror each other step by step, so a change to one side needs the same change in the
 * other.
 */
#include "gui/level_editor/places_with_undo.h"

#include "base/io/istream.h"
#include "base/io/ostream.h"
#include "base/io/stream_values.h"

namespace kovra::game {

namespace {

constexpr std::uint8_t places_snapshot_version = 0;

}  // namespace

PlacesWithUndo::PlacesWithUndo() = default;

PlacesWithUndo::~PlacesWithUndo() = default;

void PlacesWithUndo::set_places(const Places& places)
{
    if (&places != &m_places)
        m_places = places;
}

void PlacesWithUndo::write_state(io::OStream& out)
{
    // Must stay first, because read_state takes this byte off before the list.
    io::write_pod<1>(out, places_snapshot_version);
    io::write_container(out, m_places, [](io::OStream& o, const logic::Place& place) { place.write(o); });
}

bool PlacesWithUndo::read_state(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_container(
        in, m_places,
        [](io::IStream& i) {
            logic::Place place;
            place.read(i);
            return place;
        },
        logic::Place::min_stored_size);
    return true;
}

}  // namespace kovra::game
