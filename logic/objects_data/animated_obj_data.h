#pragma once
// The definition of an animated object: besides the ordinary object data, its own list of
// states, each with a presentation, the animation a click plays and an object it may put into
// the level. The animated object keeps a copy of the list in its saved record.

#include "base/math/point2.h"
#include "base/text/str_dup.h"
#include "logic/objects_data/obj_data.h"
#include "base/base_fwd.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kovra::game::logic {

enum class ObjNewLimitation : std::uint32_t {
    none = 0,
    disable_parent = 1,
};

// "none" or "disable_parent", exactly; any other text is a fatal error ("Wrong limitation: ").
[[nodiscard]] ObjNewLimitation limitation_from_str(std::string_view text);

struct AnimatedObjStateData {
    BasicStrDup<char> presentation_name;
    std::string animation_file_name;
    float animation_time = 0.0f;
    BasicStrDup<char> obj_new_name;  // empty: the state puts no object into the level
    math::Point2<float> obj_new_position_delta;
    ObjNewLimitation obj_new_limitation = ObjNewLimitation::none;

    // The smallest stored record: version, three empty texts, four floats, the limitation.
    static constexpr std::size_t min_stored_size = 1 + 3 * 4 + 4 * 4 + 4;
};

struct AnimatedObjStates {
    std::vector<AnimatedObjStateData> states;
    std::int32_t index = -1;  // the current state; -1 before any

    // Replaces the states by path + "/state" + N, N from 0 up to the first missing one, and
    // makes index 0; true when a state was read.
    bool read_xml(const corvel::XmlAttributesReader& reader, const std::string& path);
    // The following state becomes current, the first after the last.
    void next();

    // u8 version 0, the counted state records, the index.
    void save(io::OStream& out) const;
    // Replaces the states by those read (stopping at the first failed read), then the index.
    void load(io::IStream& in);
};

class AnimatedObjData : public ObjData {
public:
    AnimatedObjData() : ObjData(animated_kind) {}

    // The base list, then the animated states' presentations not listed yet.
    [[nodiscard]] std::vector<BasicStrDup<char>> presentations_names() const override;
    // Writes the base record, then throws kovra::Exception "NOT IMPLEMENTED": the editors never
    // write animated objects.
    void write_xml(corvel::xml::Node& root, const std::string& path,
                   const WritePresentationFunc& write_presentation) const override;
    // The base record, then the animated states at path + "/AnimatedObj".
    void read_xml(const corvel::XmlAttributesReader& reader, const std::string& path,
                  const ReadPresentationFunc& read_presentation) override;

    AnimatedObjStates animated_states;
};

}  // namespace kovra::game::logic
