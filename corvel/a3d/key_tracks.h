#pragma once
// Key tracks: values at times, ordered by time, evaluated between the keys. Linear tracks
// interpolate (quaternions spherically), the discrete track steps. Tracks are stream objects;
// the float, vector and quaternion tracks are shared between controllers through counted
// handles, the int and discrete tracks are held in place by their owners.

#include "base/io/object.h"
#include "base/math/quaternion.h"
#include "base/math/vector3.h"

#include <cstdint>
#include <limits>
#include <set>

namespace kovra::g {

// A value at a time; keys compare by time alone.
template <class T>
struct LinearKey {
    T value{};
    float time = 0;
};
template <class T>
struct DiscreteKey {
    T value{};
    float time = 0;
};

struct KeyTimeLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const
    {
        return time_of(a) < time_of(b);
    }

private:
    static float time_of(float t) { return t; }
    template <class K>
    static float time_of(const K& k)
    {
        return k.time;
    }
};

// The value between keys a and b at the fraction u (single precision): floats and vectors
// linearly, quaternions by slerp (not normalised), discrete keys step (a's value).
[[nodiscard]] float interpolate(const LinearKey<float>& a, const LinearKey<float>& b, float u);
[[nodiscard]] int interpolate(const LinearKey<int>& a, const LinearKey<int>& b, float u);
[[nodiscard]] math::Vector3<float> interpolate(const LinearKey<math::Vector3<float>>& a,
                                               const LinearKey<math::Vector3<float>>& b, float u);
[[nodiscard]] math::Quaternion<float> interpolate(const LinearKey<math::Quaternion<float>>& a,
                                                  const LinearKey<math::Quaternion<float>>& b, float u);
[[nodiscard]] inline int interpolate(const DiscreteKey<int>& a, const DiscreteKey<int>&, float) { return a.value; }

// What every track holds: the stored first and last times (not derived from the keys: the
// controllers take their time ranges from them) and at most one key per time.
template <class Key>
class KeyTrack : public io::Object {
public:
    using KeySet = std::set<Key, KeyTimeLess>;
    using Value = decltype(Key::value);

    [[nodiscard]] bool empty() const { return m_keys.empty(); }
    [[nodiscard]] const KeySet& keys() const { return m_keys; }
    [[nodiscard]] float time_min() const { return m_time_min; }
    [[nodiscard]] float time_max() const { return m_time_max; }
    void set_time_range(float min, float max)
    {
        m_time_min = min;
        m_time_max = max;
    }
    // Adds a key; a key whose time is taken already is dropped (false), as is a NaN time.
    bool insert(const Key& key);

    // The value at t: the first key's value before the first key, the last key's at or after
    // the last key, else the interpolation of the two keys around t. A track without keys
    // answers the value type's default.
    [[nodiscard]] Value value_at(float t) const;

protected:
    KeySet m_keys;
    float m_time_min = std::numeric_limits<float>::max();
    float m_time_max = std::numeric_limits<float>::min();
};

// Record: u32 version 0xFFFFFF01, f32 first time, f32 last time, u32 key count, the keys
// (value, then f32 time). Reading accepts the form without version word (0xFFFFFF00), whose
// keys add to those held; 0xFFFFFF01 replaces them.
template <class Key>
class LinearInterpolator final : public KeyTrack<Key> {
public:
    using typename KeyTrack<Key>::Value;
    static constexpr std::uint32_t version_append = 0xFFFFFF00u;
    static constexpr std::uint32_t version_replace = 0xFFFFFF01u;

    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;
};

// Record: u8 version (0, ignored), f32 first time, f32 last time, u32 key count, the keys
// (i32 value, f32 time).
template <class Key>
class DiscreteInterpolator final : public KeyTrack<Key> {
public:
    using typename KeyTrack<Key>::Value;

    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    // Inserts the key (dropped when its time is taken); the range becomes first key .. this key.
    void add_key(const Key& key);
    // No keys, range 0 .. 0.
    void clear();
};

using FloatTrack = LinearInterpolator<LinearKey<float>>;
using IntTrack = LinearInterpolator<LinearKey<int>>;
using Vector3Track = LinearInterpolator<LinearKey<math::Vector3<float>>>;
using QuaternionTrack = LinearInterpolator<LinearKey<math::Quaternion<float>>>;
using FrameTrack = DiscreteInterpolator<DiscreteKey<int>>;

extern template class KeyTrack<LinearKey<float>>;
extern template class KeyTrack<LinearKey<int>>;
extern template class KeyTrack<LinearKey<math::Vector3<float>>>;
extern template class KeyTrack<LinearKey<math::Quaternion<float>>>;
extern template class KeyTrack<DiscreteKey<int>>;
extern template class LinearInterpolator<LinearKey<float>>;
extern template class LinearInterpolator<LinearKey<int>>;
extern template class LinearInterpolator<LinearKey<math::Vector3<float>>>;
extern template class LinearInterpolator<LinearKey<math::Quaternion<float>>>;
extern template class DiscreteInterpolator<DiscreteKey<int>>;

}  // namespace kovra::g
