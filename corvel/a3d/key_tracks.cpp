/*
 * Stores, reads and evaluates tracks of timed values. Both track classes load through read_keys,
 * which passes the keys to KeyTrack::insert, so stored keys obey the same rules as added ones: no
 * NaN time, and the first key at a time is the one kept. value_at relies on that order to find the
 * two keys around a time and hands them to the interpolate overload for the key type. The time
 * range is stored beside the keys and does not limit the evaluation.
 */
#include "corvel/a3d/key_tracks.h"

#include "base/io/stream_values.h"

#include <cmath>
#include <ios>
#include <iterator>

namespace kovra::g {

namespace {

void write_value(io::OStream& out, float v)
{
    io::write_pod<4>(out, v);
}
void write_value(io::OStream& out, int v)
{
    io::write_pod<4>(out, static_cast<std::int32_t>(v));
}
void write_value(io::OStream& out, math::Vector3<float> v)
{
    write_value(out, v.x());
    write_value(out, v.y());
    write_value(out, v.z());
}
void write_value(io::OStream& out, math::Quaternion<float> q)
{
    write_value(out, q.x());
    write_value(out, q.y());
    write_value(out, q.z());
    write_value(out, q.w());
}

// Each read leaves the value as it was when the stream fails.
float read_float(io::IStream& in)
{
    float v = 0;
    io::read_pod<4>(in, v);
    return v;
}
void read_value(io::IStream& in, float& v)
{
    v = read_float(in);
}
void read_value(io::IStream& in, int& v)
{
    std::int32_t read = 0;
    io::read_pod<4>(in, read);
    v = read;
}
void read_value(io::IStream& in, math::Vector3<float>& v)
{
    // Separate initialisers run left to right, so the components are read in stored order; as
    // arguments of one function call their order would be open.
    const float x = read_float(in), y = read_float(in), z = read_float(in);
    v = {x, y, z};
}
void read_value(io::IStream& in, math::Quaternion<float>& q)
{
    const float x = read_float(in), y = read_float(in), z = read_float(in), w = read_float(in);
    q = {x, y, z, w};
}

template <class Key>
void write_keys(io::OStream& out, const KeyTrack<Key>& track)
{
    io::write_pod<4>(out, track.time_min());
    io::write_pod<4>(out, track.time_max());
    io::write_u32(out, static_cast<std::uint32_t>(track.keys().size()));
    for (const Key& key : track.keys()) {
        write_value(out, key.value);
        io::write_pod<4>(out, key.time);
    }
}

// The times, the count and the keys; stops at the first key that cannot be read whole. The
// count is only a bound: every key is read before it is kept, so nothing is made for keys
// the stream does not hold.
template <class Key>
void read_keys(io::IStream& in, KeyTrack<Key>& track)
{
    float min = track.time_min(), max = track.time_max();
    io::read_pod<4>(in, min);
    io::read_pod<4>(in, max);
    std::uint32_t count = 0;
    io::read_u32(in, count);
    if (!in)
        return;
    // Set only once the times and the count were read, so a header cut short leaves the old range.
    // The stored range replaces the old one even when the keys are added to those held.
    track.set_time_range(min, max);
    for (std::uint32_t i = 0; i < count; ++i) {
        Key key;
        read_value(in, key.value);
        io::read_pod<4>(in, key.time);
        if (!in)
            return;
        track.insert(key);
    }
}

}  // namespace

float interpolate(const LinearKey<float>& a, const LinearKey<float>& b, float u)
{
    return a.value + (b.value - a.value) * u;
}

int interpolate(const LinearKey<int>& a, const LinearKey<int>& b, float u)
{
    // The cast truncates towards zero: between 1 and 4 at u 0.5 the sum 2.5 gives 2, and between 0
    // and -3 the sum -1.5 gives -1.
    return static_cast<int>(static_cast<float>(a.value) + static_cast<float>(b.value - a.value) * u);
}

math::Vector3<float> interpolate(const LinearKey<math::Vector3<float>>& a, const LinearKey<math::Vector3<float>>& b,
                                 float u)
{
    return {a.value.x() + u * (b.value.x() - a.value.x()), a.value.y() + u * (b.value.y() - a.value.y()),
            a.value.z() + u * (b.value.z() - a.value.z())};
}

math::Quaternion<float> interpolate(const LinearKey<math::Quaternion<float>>& a,
                                    const LinearKey<math::Quaternion<float>>& b, float u)
{
    return math::slerp(a.value, b.value, u);
}

template <class Key>
bool KeyTrack<Key>::insert(const Key& key)
{
    if (std::isnan(key.time))
        return false;  // a time that compares with nothing would break the ordering
    return m_keys.insert(key).second;
}

template <class Key>
typename KeyTrack<Key>::Value KeyTrack<Key>::value_at(float t) const
{
    if (m_keys.empty())
        return Value{};
    // Finds the first key later than t. With keys at 0, 2 and 4, t = 2 finds 4, so a is the key at
    // 2 and u is 0; t = 3 gives u 0.5. As b is later than t and a is not, the divisor below is
    // never zero.
    const auto next = m_keys.upper_bound(t);
    if (next == m_keys.begin())
        return next->value;
    if (next == m_keys.end())
        return m_keys.rbegin()->value;
    const Key& b = *next;
    const Key& a = *std::prev(next);
    const float u = (t - a.time) / (b.time - a.time);
    return interpolate(a, b, u);
}

template <class Key>
void LinearInterpolator<Key>::save(io::OStream& out) const
{
    // The replacing form is written, so loading it into a filled track leaves only the stored
    // keys.
    io::write_u32(out, version_replace);
    write_keys(out, *this);
}

template <class Key>
void LinearInterpolator<Key>::load(io::IStream& in)
{
    std::uint32_t version = 0;
    io::read_u32(in, version);
    if (!in)
        return;
    // As floats, both version words are NaN patterns, so an ordinary first time is never mistaken
    // for one; a first time of 0 reads as the word 0 and is sent back.
    if (version < version_append || version > version_replace) {
        // The older form starts with the first time: read the word again as that.
        if (!in.seekg(-4, std::ios_base::cur)) {
            in.set_state(io::Stream::failed);
            return;
        }
        version = version_append;
    }
    if (version == version_replace)
        this->m_keys.clear();
    read_keys(in, *this);
}

template <class Key>
void DiscreteInterpolator<Key>::save(io::OStream& out) const
{
    io::write_pod<1>(out, std::uint8_t{0});
    write_keys(out, *this);
}

template <class Key>
void DiscreteInterpolator<Key>::load(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    // Nothing is cleared first: keys already held stay, and a stored key at a held time is
    // dropped.
    if (in)
        read_keys(in, *this);
}

template <class Key>
void DiscreteInterpolator<Key>::add_key(const Key& key)
{
    this->insert(key);
    // The set is empty here only if a NaN time was refused on an empty track; begin() would then
    // have no key to read.
    if (!this->m_keys.empty())
        this->set_time_range(this->m_keys.begin()->time, key.time);
}

template <class Key>
void DiscreteInterpolator<Key>::clear()
{
    this->m_keys.clear();
    this->set_time_range(0, 0);
}

// The template bodies stand only in this source, so a new key type needs its instantiation here
// and the matching extern line in the header.
template class KeyTrack<LinearKey<float>>;
template class KeyTrack<LinearKey<int>>;
template class KeyTrack<LinearKey<math::Vector3<float>>>;
template class KeyTrack<LinearKey<math::Quaternion<float>>>;
template class KeyTrack<DiscreteKey<int>>;
template class LinearInterpolator<LinearKey<float>>;
template class LinearInterpolator<LinearKey<int>>;
template class LinearInterpolator<LinearKey<math::Vector3<float>>>;
template class LinearInterpolator<LinearKey<math::Quaternion<float>>>;
template class DiscreteInterpolator<DiscreteKey<int>>;

}  // namespace kovra::g
