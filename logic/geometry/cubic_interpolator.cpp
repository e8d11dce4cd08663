/*
 * Evaluates smooth curves through time-ordered keys, with the tangents kept beside each key.
 * Adding a key or changing a setting clears a validity flag; the next evaluation or request for
 * the last key then sorts the keys and rebuilds the tangents, and later calls reuse them. Saving
 * writes keys and flag as they stand, so a loaded curve resumes in the same state, computed or
 * not.
 */
#include "logic/geometry/cubic_interpolator.h"

#include "base/objects/factory.h"
#include "base/io/stream_values.h"
#include "base/log/report.h"

#include <algorithm>

namespace kovra::g {

namespace {

// The names are literals and do not follow a renamed type or namespace. The space before the last
// bracket of the second is part of the name.
const Factory<CubicInterpolator<float>, 3> float_curve_factory("class kovra::g::CubicInterpolator<float>");
const Factory<CubicInterpolator<math::Vector2<float>>, 3> vector_curve_factory(
    "class kovra::g::CubicInterpolator<class kovra::math::Vector2<float> >");

void write_value(io::OStream& out, float v)
{
    io::write_pod<4>(out, v);
}
void write_value(io::OStream& out, math::Vector2<float> v)
{
    io::write_pod<4>(out, v.x());
    io::write_pod<4>(out, v.y());
}
void read_value(io::IStream& in, float& v)
{
    io::read_pod<4>(in, v);
}
void read_value(io::IStream& in, math::Vector2<float>& v)
{
    float x = v.x(), y = v.y();
    io::read_pod<4>(in, x);
    io::read_pod<4>(in, y);
    v = {x, y};
}

// Bytes per stored key, 16 for a float curve. It must change together with the key fields that
// save and load handle.
template <class T>
constexpr std::size_t key_record_size = 3 * sizeof(T) + sizeof(float);

}  // namespace

template <class T>
void CubicInterpolator<T>::add_key(T value, float time)
{
    m_keys.push_back({value, time, T{}, T{}});
    m_tangents_valid = false;
}

template <class T>
void CubicInterpolator<T>::clear()
{
    // Bias, tension, continuity and given end tangents stay in force for keys added afterwards.
    m_keys.clear();
    m_tangents_valid = false;
}

template <class T>
const typename CubicInterpolator<T>::Key& CubicInterpolator<T>::last_key() const
{
    // Keys may have been added out of order, so the last one is the latest only after this sort.
    make_tangents_valid();
    static const Key no_key{};
    if (!KOVRA_EXPECT(!m_keys.empty()))
        return no_key;
    return m_keys.back();
}

template <class T>
void CubicInterpolator<T>::set_start_tangent(T tangent)
{
    m_start_tangent = tangent;
    // A separate flag lets a zero tangent be given on purpose.
    m_start_tangent_given = true;
    m_tangents_valid = false;
}

template <class T>
void CubicInterpolator<T>::set_end_tangent(T tangent)
{
    m_end_tangent = tangent;
    m_end_tangent_given = true;
    m_tangents_valid = false;
}

template <class T>
void CubicInterpolator<T>::make_tangents_valid() const
{
    if (m_tangents_valid)
        return;
    // Stable, so keys with equal times keep the order in which they were added.
    std::stable_sort(m_keys.begin(), m_keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    const std::size_t n = m_keys.size();
    for (std::size_t i = 0; i < n; ++i) {
        Key& key = m_keys[i];
        if (i == 0) {
            // A single key without a given start tangent has nothing to form one from.
            key.out_tangent = m_start_tangent_given ? m_start_tangent
                : n > 1                             ? m_keys[1].value - m_keys[0].value
                                                    : T{};
        } else if (i == n - 1) {
            key.in_tangent = m_end_tangent_given ? m_end_tangent : m_keys[n - 1].value - m_keys[n - 2].value;
        } else {
            const T d0 = key.value - m_keys[i - 1].value;
            const T d1 = m_keys[i + 1].value - key.value;
            const T a = d0 * (1 + m_bias);
            const T b = d1 * (1 - m_bias);
            // With all settings 0 both tangents are the mean difference: d0 = 2 and d1 = 4 give h
            // = 1 and 3 on each side. Continuity 1 gives 4 out and 2 in, a corner; tension 1 makes
            // both 0.
            const T h = (b - a) * 0.5f;
            key.out_tangent = (a + h * (1 + m_continuity)) * (1 - m_tension);
            key.in_tangent = (a + h * (1 - m_continuity)) * (1 - m_tension);
        }
    }
    m_tangents_valid = true;
}

template <class T>
T CubicInterpolator<T>::value(float t) const
{
    make_tangents_valid();
    if (m_keys.empty())
        return T{};
    if (t < m_keys.front().time || m_keys.size() == 1)
        return m_keys.front().value;
    // Strictly later, so the divisor below stays above zero even when keys share a time; at such a
    // time the last of them counts and the curve jumps.
    const auto next = std::find_if(m_keys.begin() + 1, m_keys.end(), [t](const Key& k) { return k.time > t; });
    if (next == m_keys.end())
        return m_keys.back().value;
    const Key& p0 = *(next - 1);
    const Key& p1 = *next;
    // Keys 0 at time 0 and 10 at time 2 have default tangents of 10, so t = 1 gives u = 0.5 and
    // 1.25 + 5 - 1.25 = 5: two keys alone form a straight line.
    const float u = (t - p0.time) / (p1.time - p0.time);
    const float u2 = u * u;
    const float u3 = u2 * u;
    return p0.value * (2 * u3 - 3 * u2 + 1) + p0.out_tangent * (u3 - 2 * u2 + u) + p1.value * (3 * u2 - 2 * u3)
        + p1.in_tangent * (u3 - u2);
}

template <class T>
void CubicInterpolator<T>::save(io::OStream& out) const
{
    io::write_u32(out, 1);
    io::write_pod<4>(out, m_bias);
    io::write_pod<4>(out, m_tension);
    io::write_pod<4>(out, m_continuity);
    io::write_container(out, m_keys, [](io::OStream& o, const Key& key) {
        write_value(o, key.value);
        io::write_pod<4>(o, key.time);
        write_value(o, key.out_tangent);
        write_value(o, key.in_tangent);
    });
    // The keys may still be unsorted here; a false flag makes the loaded curve sort and compute
    // them on first use.
    io::write_pod<1>(out, m_tangents_valid);
    io::write_pod<1>(out, m_start_tangent_given);
    io::write_pod<1>(out, m_end_tangent_given);
    write_value(out, m_start_tangent);
    write_value(out, m_end_tangent);
}

template <class T>
void CubicInterpolator<T>::load(io::IStream& in)
{
    std::uint32_t version = 0;
    io::read_u32(in, version);
    io::read_pod<4>(in, m_bias);
    io::read_pod<4>(in, m_tension);
    io::read_pod<4>(in, m_continuity);
    io::read_container(
        in, m_keys,
        [](io::IStream& i) {
            Key key;
            read_value(i, key.value);
            io::read_pod<4>(i, key.time);
            read_value(i, key.out_tangent);
            read_value(i, key.in_tangent);
            return key;
        },
        key_record_size<T>);
    io::read_pod<1>(in, m_tangents_valid);
    io::read_pod<1>(in, m_start_tangent_given);
    io::read_pod<1>(in, m_end_tangent_given);
    read_value(in, m_start_tangent);
    read_value(in, m_end_tangent);
}

// Another value type needs a line here, an extern one in the header, and its own write_value and
// read_value.
template class CubicInterpolator<float>;
template class CubicInterpolator<math::Vector2<float>>;

}  // namespace kovra::g
