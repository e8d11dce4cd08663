/*
 * Fills the three point lists of a movement from XML or from a stream, and derives the time span
 * they cover. The XML route walks numbered point keys and parses each value from text, while the
 * stream route reads fixed-size records in the order write produced them. Both routes replace the
 * earlier lists, and the span is computed on demand, so it follows whatever the lists hold.
 */
#include "logic/geometry/movement_data.h"

#include "base/io/stream_values.h"
#include "base/xml/xml_attributes_reader.h"
#include "core/leading_number.h"

namespace kovra::game::logic {

namespace {

// These sizes are handed to read_container and must match the records in write: 1 + 4 + 4 + 4 = 13
// bytes here, 1 + 4 + 4 = 9 below.
constexpr std::size_t position_point_size = 13;  // u8 version, time, x, y
constexpr std::size_t value_point_size = 9;      // u8 version, time, value

// Looks only at the first and last points, so it relies on the list being in time order. An empty
// list gives a default span, which adds no times of its own to the join in MovementData::span.
template <class Point>
TimeSpan span_of(const std::vector<Point>& points)
{
    TimeSpan span;
    if (!points.empty()) {
        span.extend(points.front().time);
        span.extend(points.back().time);
    }
    return span;
}

// Calls read(point key) for "/point0", "/point1", ... below the group while both the time and
// the value exist.
template <class ReadPoint>
void for_each_point(const corvel::XmlAttributesReader& reader, const std::string& group, ReadPoint read)
{
    // The numbering has to be gapless: with point0, point1 and point3 present, the loop stops at
    // the missing point2 and point3 is not read. The existence test also means the 0.0f default
    // below does not stand in for an absent time.
    for (int i = 0;; ++i) {
        const std::string key = group + "/point" + std::to_string(i);
        if (!reader.exists(key + "/@time") || !reader.exists(key + "/@value"))
            return;
        read(reader.get_float(key + "/@time", 0.0f), reader.value(key + "/@value"));
    }
}

float leading_float(std::string_view text)
{
    return static_cast<float>(lib::leading_number(text));
}

}  // namespace

TimeSpan MovementData::span() const
{
    TimeSpan span;
    span.join(span_of(positions));
    span.join(span_of(angles));
    span.join(span_of(alphas));
    return span;
}

void MovementData::read_xml(const corvel::XmlAttributesReader& reader, const std::string& path)
{
    positions.clear();
    angles.clear();
    alphas.clear();
    for_each_point(reader, path + "/positions", [this](float time, const std::string& value) {
        // The value holds x and y split by a semicolon: "10;20" gives x 10 and y 20, while "10"
        // alone gives y 0. For x the whole text is passed, since only its leading number is taken.
        const std::size_t separator = value.find(';');
        const float y = separator == std::string::npos ? 0.0f : leading_float(std::string_view(value).substr(separator + 1));
        positions.push_back({time, {leading_float(value), y}});
    });
    for_each_point(reader, path + "/angles", [this](float time, const std::string& value) {
        angles.push_back({time, leading_float(value)});
    });
    for_each_point(reader, path + "/alphas", [this](float time, const std::string& value) {
        alphas.push_back({time, leading_float(value)});
    });
}

void MovementData::write(io::OStream& out) const
{
    const auto write_value_point = [](io::OStream& o, const MovementValuePoint& p) {
        io::write_pod<1>(o, std::uint8_t{0});
        io::write_pod<4>(o, p.time);
        io::write_pod<4>(o, p.value);
    };
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_container(out, positions, [](io::OStream& o, const MovementPositionPoint& p) {
        io::write_pod<1>(o, std::uint8_t{0});
        io::write_pod<4>(o, p.time);
        io::write_pod<4>(o, p.value.x());
        io::write_pod<4>(o, p.value.y());
    });
    // Angles and alphas share one record layout, so only their order tells them apart; read has to
    // take them in this same order.
    io::write_container(out, angles, write_value_point);
    io::write_container(out, alphas, write_value_point);
}

void MovementData::read(io::IStream& in)
{
    const auto read_value_point = [](io::IStream& i) {
        MovementValuePoint p;
        std::uint8_t version = 0;
        io::read_pod<1>(i, version);
        io::read_pod<4>(i, p.time);
        io::read_pod<4>(i, p.value);
        return p;
    };
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_container(
        in, positions,
        [](io::IStream& i) {
            MovementPositionPoint p;
            std::uint8_t point_version = 0;
            float x = 0, y = 0;
            io::read_pod<1>(i, point_version);
            io::read_pod<4>(i, p.time);
            io::read_pod<4>(i, x);
            io::read_pod<4>(i, y);
            p.value = {x, y};
            return p;
        },
        position_point_size);
    io::read_container(in, angles, read_value_point, value_point_size);
    io::read_container(in, alphas, read_value_point, value_point_size);
}

}  // namespace kovra::game::logic
