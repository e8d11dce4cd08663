#pragma once
// The definition of a kind of level object, read once from the object files: its name, group,
// flags and states (each a presentation and its reactions). Subclasses add what their kind of
// object needs; the kind number tells them apart. Held by shared pointers in the registry.

#include "base/text/str_dup.h"
#include "logic/objects_data/obj_data_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kovra::game::logic {

class ObjData {
public:
    static constexpr std::int32_t static_kind = 0;
    static constexpr std::int32_t dynamic_kind = 1;
    static constexpr std::int32_t animated_kind = 2;
    static constexpr std::int32_t compound_kind = 3;

    explicit ObjData(std::int32_t kind) : kind(kind) {}
    virtual ~ObjData() = default;

    // The presentation of every state in state order, each once (at its first state), empty
    // names left out. Subclasses append the further presentations they keep.
    [[nodiscard]] virtual std::vector<BasicStrDup<char>> presentations_names() const;
    // Writes the record below the node path under the root (missing nodes are made): name,
    // group, item and randomable values, then "state_" + N per state.
    virtual void write_xml(corvel::xml::Node& root, const std::string& path,
                           const WritePresentationFunc& write_presentation) const;
    // Reads the record at the key path; states are appended to those held, up to the first
    // "state_" + N whose presentation cannot be read. Never fails as a whole; a flag text that
    // is not a boolean throws the reader's conversion error.
    virtual void read_xml(const corvel::XmlAttributesReader& reader, const std::string& path,
                          const ReadPresentationFunc& read_presentation);

    std::int32_t kind;
    BasicStrDup<char> name;
    std::string group;
    bool item = false;
    bool randomable = false;
    std::vector<ObjDataState> states;
};

// Appends the name unless it is empty or listed already.
void add_presentation_name(std::vector<BasicStrDup<char>>& names, BasicStrDup<char> name);

}  // namespace kovra::game::logic
