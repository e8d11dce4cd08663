#pragma once
// A cubic Hermite curve through time-keyed values with Kochanek-Bartels (tension, continuity,
// bias) tangents, clamped to its first and last values outside the keyed times. Instantiated
// for float and kovra::math::Vector2<float>. Tangents are computed lazily after a change of keys.

#include "base/io/object.h"
#include "base/math/vector2.h"

#include <vector>

namespace kovra::g {

template <class T>
class CubicInterpolator : public io::Object {
public:
    struct Key {
        T value{};
        float time = 0;
        T out_tangent{};  // shapes the segment that starts at the key, per segment
        T in_tangent{};   // shapes the segment that ends at the key
    };

    // Appends a key (in any time order); tangents are recomputed at the next evaluation.
    void add_key(T value, float time);
    void clear();
    [[nodiscard]] bool empty() const { return m_keys.empty(); }
    [[nodiscard]] std::size_t key_count() const { return m_keys.size(); }
    // The key with the latest time; without keys a failed expectation and a zero key.
    [[nodiscard]] const Key& last_key() const;
    [[nodiscard]] const std::vector<Key>& keys() const { return m_keys; }

    // The value at time t; requires a key (an empty curve gives T{}).
    [[nodiscard]] T value(float t) const;

    void set_bias(float v) { m_bias = v; m_tangents_valid = false; }
    void set_tension(float v) { m_tension = v; m_tangents_valid = false; }
    void set_continuity(float v) { m_continuity = v; m_tangents_valid = false; }
    // The first key's outgoing and the last key's incoming tangent, in place of the ones
    // formed from the neighbouring key.
    void set_start_tangent(T tangent);
    void set_end_tangent(T tangent);
    [[nodiscard]] float bias() const { return m_bias; }
    [[nodiscard]] float tension() const { return m_tension; }
    [[nodiscard]] float continuity() const { return m_continuity; }

    // u32 version 1, bias, tension, continuity, the counted keys, the three flags, the two
    // given tangents.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

private:
    void make_tangents_valid() const;

    mutable std::vector<Key> m_keys;  // sorted by time once the tangents are valid
    float m_bias = 0;
    float m_tension = 0;
    float m_continuity = 0;
    mutable bool m_tangents_valid = false;
    bool m_start_tangent_given = false;
    bool m_end_tangent_given = false;
    T m_start_tangent{};
    T m_end_tangent{};
};

extern template class CubicInterpolator<float>;
extern template class CubicInterpolator<math::Vector2<float>>;

}  // namespace kovra::g
