#pragma once
// The level editor's working copy of the marking places, with whole-state undo. A snapshot is a
// version byte (0) followed by the places as the marking file stores its list of places.

#include "gui/level_editor/doc_with_undo.h"
#include "logic/objects/place.h"

#include <list>

namespace kovra::game {

class PlacesWithUndo final : public DocWithUndo {
public:
    using Places = std::list<logic::Place>;

    PlacesWithUndo();
    ~PlacesWithUndo() override;

    // The working list; the editor reads and changes it in place. Iterators into it do not
    // survive an undo or a redo.
    [[nodiscard]] Places& places() { return m_places; }
    [[nodiscard]] const Places& places() const { return m_places; }
    // Replaces the list by a copy; takes no snapshot. Given its own list, does nothing.
    void set_places(const Places& places);

    // A version byte (0), then the places as the marking file stores its list.
    void write_state(io::OStream& out) override;
    // Reads what write_state wrote into the list; a failed record ends the reading, keeping the
    // places read before it. Always true.
    bool read_state(io::IStream& in) override;

private:
    Places m_places;
};

}  // namespace kovra::game
