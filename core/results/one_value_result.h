#pragma once
// A result ranked by one 4-byte value (a score, a time), stored after its base's body as a version
// word (always 0) and the value; a body of another version leaves the value as it was. Better
// says which of two values ranks higher (std::greater for a score, std::less for a time).

#include "base/io/stream_values.h"
#include "core/results/play_result.h"

#include <concepts>
#include <cstdint>

namespace kovra::game::core {

template <class Base, class Better>
class OneValueResult : public Base {
public:
    using Base::Base;

    void save(io::OStream& out) const override
    {
        if constexpr (!std::same_as<Base, PlayResultI>)
            Base::save(out);
        io::write_u32(out, 0);
        io::write_pod<4>(out, m_value);
    }
    void load(io::IStream& in) override
    {
        if constexpr (!std::same_as<Base, PlayResultI>)
            Base::load(in);
        std::uint32_t version = 0;
        io::read_u32(in, version);
        if (in && version == 0)
            io::read_pod<4>(in, m_value);
    }
    [[nodiscard]] bool equal_to(const PlayResultI& other) const override
    {
        const auto* result = PlayResultI::same_kind(*this, other);
        return result && m_value == result->m_value;
    }
    [[nodiscard]] bool worse_than(const PlayResultI& other) const override
    {
        const auto* result = PlayResultI::same_kind(*this, other);
        return result && Better{}(result->m_value, m_value);
    }

protected:
    std::int32_t m_value = 0;
};

}  // namespace kovra::game::core
