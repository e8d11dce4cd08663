/*
 * Reads the states of an animated object from XML, steps through them and stores them in binary
 * form. AnimatedObjData reads the common object data first, then its states from the AnimatedObj
 * element below the same path, and next() moves the index round that list. The binary form is a
 * version byte, the states and the index; save_state and load_state handle one state each and must
 * agree on field order and width, because nothing in the stream names a field.
 */
#include "logic/objects_data/animated_obj_data.h"

#include "base/exception.h"
#include "base/io/stream_values.h"
#include "base/log/report.h"
#include "base/xml/xml_attributes_reader.h"
#include "logic/objects_data/presentation_data_xml.h"

namespace kovra::game::logic {

namespace {
constexpr std::uint8_t states_version = 0;
constexpr std::uint8_t state_version = 0;

void save_state(io::OStream& out, const AnimatedObjStateData& state)
{
    io::write_pod<1>(out, state_version);
    io::write_string(out, state.presentation_name.str());
    io::write_string(out, state.animation_file_name);
    io::write_pod<4>(out, state.animation_time);
    io::write_string(out, state.obj_new_name.str());
    io::write_pod<4>(out, state.obj_new_position_delta.x());
    io::write_pod<4>(out, state.obj_new_position_delta.y());
    io::write_u32(out, static_cast<std::uint32_t>(state.obj_new_limitation));
}

AnimatedObjStateData load_state(io::IStream& in)
{
    AnimatedObjStateData state;
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);  // every version reads alike
    io::read_pooled_string(in, state.presentation_name);
    io::read_string(in, state.animation_file_name);
    io::read_pod<4>(in, state.animation_time);
    io::read_pooled_string(in, state.obj_new_name);
    float x = 0, y = 0;
    io::read_pod<4>(in, x);
    io::read_pod<4>(in, y);
    state.obj_new_position_delta = {x, y};
    std::uint32_t limitation = 0;
    io::read_u32(in, limitation);
    state.obj_new_limitation = static_cast<ObjNewLimitation>(limitation);
    return state;
}
}  // namespace

// Matches the whole text, case included. Any other text, an empty one too, throws with the text in
// the message, so a misspelt limitation stops the read of the states instead of passing as none.
ObjNewLimitation limitation_from_str(std::string_view text)
{
    if (text == "none")
        return ObjNewLimitation::none;
    if (text == "disable_parent")
        return ObjNewLimitation::disable_parent;
    const std::string message = "Wrong limitation: " + std::string(text);
    throw_runtime_error({"logic\\AnimatedObjData", 30, "kovra::game::logic::`anonymous-namespace'::limitation_from_str"},
                        message.c_str());
}

bool AnimatedObjStates::read_xml(const corvel::XmlAttributesReader& reader, const std::string& path)
{
    // The index goes back to 0 with the old states, as it could otherwise point past the end of a
    // shorter new list.
    states.clear();
    index = 0;
    for (std::size_t n = 0;; ++n) {
        const std::string s = path + "/state" + std::to_string(n);
        const std::string presentation_key = s + "/presentation/@file_name";
        // The presentation's file name is the one required value and its absence ends the list:
        // with state0 and state2 present, one state is read. The other values are optional and
        // keep their defaults.
        if (!reader.exists(presentation_key))
            break;
        AnimatedObjStateData state;
        state.presentation_name = BasicStrDup<char>(reader.value(presentation_key));
        if (const std::string key = s + "/animation/@file_name"; reader.exists(key))
            state.animation_file_name = reader.value(key);
        state.animation_time = reader.get_float(s + "/@animation_time", 0.0f);
        if (const std::string key = s + "/@obj_new_name"; reader.exists(key))
            state.obj_new_name = BasicStrDup<char>(reader.value(key));
        if (const std::string key = s + "/@obj_new_position_delta"; reader.exists(key)) {
            // The file gives whole numbers while the field holds floats, so 3 and -4 become 3.0
            // and -4.0.
            const math::Point2i delta = presentation_xml::int_pair(reader, key);
            state.obj_new_position_delta = {static_cast<float>(delta.x()), static_cast<float>(delta.y())};
        }
        if (const std::string key = s + "/@obj_new_limitation"; reader.exists(key))
            state.obj_new_limitation = limitation_from_str(reader.value(key));
        states.push_back(std::move(state));
    }
    // False when not even state0 has a presentation; the list is then empty.
    return !states.empty();
}

void AnimatedObjStates::next()
{
    ++index;
    // Wraps round at the end: with three states the index goes 0, 1, 2, 0. With no states it is
    // set back to 0 on each call, so a caller must check for an empty list before using it.
    if (index < 0 || static_cast<std::size_t>(index) >= states.size())
        index = 0;
}

void AnimatedObjStates::save(io::OStream& out) const
{
    io::write_pod<1>(out, states_version);
    io::write_container(out, states, save_state);
    io::write_pod<4>(out, index);
}

void AnimatedObjStates::load(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_container(in, states, load_state, AnimatedObjStateData::min_stored_size);
    io::read_pod<4>(in, index);
}

std::vector<BasicStrDup<char>> AnimatedObjData::presentations_names() const
{
    std::vector<BasicStrDup<char>> names = ObjData::presentations_names();
    // Goes over all states and not just the current one, as next() can bring up any of them later.
    for (const AnimatedObjStateData& state : animated_states.states)
        add_presentation_name(names, state.presentation_name);
    return names;
}

void AnimatedObjData::write_xml(corvel::xml::Node& root, const std::string& path,
                                const WritePresentationFunc& write_presentation) const
{
    ObjData::write_xml(root, path, write_presentation);
    throw_exception("NOT IMPLEMENTED");
}

void AnimatedObjData::read_xml(const corvel::XmlAttributesReader& reader, const std::string& path,
                               const ReadPresentationFunc& read_presentation)
{
    ObjData::read_xml(reader, path, read_presentation);
    // The result is not used, so an object without animated states is accepted and simply has an
    // empty list.
    animated_states.read_xml(reader, path + "/AnimatedObj");
}

}  // namespace kovra::game::logic
