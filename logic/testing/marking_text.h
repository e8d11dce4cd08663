#pragma once
// Marking files written from their text description (data/logic/levels/*_marking.txt): one
// place a line, "id window plane x y level [key ...]", "#" starting a comment. Among the keys,
// "obj=NAME" puts that object on the place from the start, "everpresent" marks it as never
// thinned out, "lit" switches its light source on from the start, "shadow=NAME" lays the
// level's shadow of that name under the place's object ("shadow_shift=X,Y" moves it from where
// the shadow's own point puts it) and "size=W,H" gives the
// object's picture size (anchored at its top-left corner, or at "pivot=PX,PY" as fractions of
// the size), as the level editor fits it to the picture when it saves. The marking file
// is binary; the repository keeps the text, and the file is made from it by the marking's own
// writer.

#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "base/files/replace_file.h"
#include "logic/level/marking_file.h"
#include "logic/objects/place.h"

#include <algorithm>
#include <fstream>
#include <list>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace kovra::game::logic::testing {

// The places the text describes; a line that does not read is an error naming the file.
inline std::list<Place> places_from_text(const std::string& text_path)
{
    std::ifstream in(text_path);
    if (!in)
        throw std::runtime_error("cannot read \"" + text_path + "\"");
    std::list<Place> places;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        std::uint32_t id = 0, window = 0, level = 0;
        std::int32_t plane = 0;
        float x = 0, y = 0;
        if (!(fields >> id)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos)
                continue;  // an empty or comment line
            throw std::runtime_error(text_path + ":" + std::to_string(number) + ": no place id");
        }
        if (!(fields >> window >> plane >> x >> y >> level))
            throw std::runtime_error(text_path + ":" + std::to_string(number) + ": expected window plane x y level");
        Place place(id, Position(window, plane, {x, y}, level, 1));
        const auto pair_of = [&](const std::string& text) {
            float a = 0, b = 0;
            char comma = 0;
            std::istringstream pair(text);
            if (!(pair >> a >> comma >> b) || comma != ',')
                throw std::runtime_error(text_path + ":" + std::to_string(number) + ": expected two numbers in \"" +
                                         text + "\"");
            return math::Point2f(a, b);
        };
        std::optional<math::Point2f> size;
        math::Point2f pivot(0, 0);
        for (std::string key; fields >> key;) {
            if (key.rfind("obj=", 0) == 0)
                place.set_obj_name(ObjCreationData::Name(key.substr(4)));
            else if (key.rfind("size=", 0) == 0)
                size = pair_of(key.substr(5));
            else if (key.rfind("pivot=", 0) == 0)
                pivot = pair_of(key.substr(6));
            else if (key == "everpresent")
                place.set_obj_everpresent(true);
            else if (key == "lit")
                place.obj_creation_data().lit = true;
            else if (key.rfind("shadow=", 0) == 0)
                place.obj_creation_data().shadow_name = ObjCreationData::Name(key.substr(7));
            else if (key.rfind("shadow_shift=", 0) == 0) {
                const math::Point2f shift = pair_of(key.substr(13));
                place.obj_creation_data().shadow_shift = {shift.x(), shift.y()};
            }
            else
                place.keys().add(key);
        }
        if (size)
            place.positions()[0].drawing_params(0).set_size(*size, pivot);
        places.push_back(std::move(place));
    }
    return places;
}

// Writes the marking file of the places (with the stream header), without dynamic objects.
inline void write_marking_from_text(const std::string& text_path, const std::string& marking_path)
{
    const std::list<Place> places = places_from_text(text_path);
    std::uint32_t next_id = 0;
    for (const Place& place : places)
        next_id = std::max(next_id, place.id() + 1);
    io::MemBuf buffer;
    {
        io::OStream out(&buffer);
        out.write_header();
        write_marking_file(out, places, {}, {}, next_id);
    }
    if (!replace_file(marking_path, std::string_view(buffer.data(), buffer.size())))
        throw std::runtime_error("cannot write \"" + marking_path + "\"");
}

}  // namespace kovra::game::logic::testing
