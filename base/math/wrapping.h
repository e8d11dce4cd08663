#pragma once
// Integer arithmetic that wraps modulo 2^32 as the machine does, without the undefined
// behaviour of signed overflow; floating-point arithmetic as usual. The geometric value
// types do all their sums and products through these.

#include <concepts>
#include <type_traits>

namespace kovra::math {

template <class T>
[[nodiscard]] constexpr T wrapping_add(T a, T b)
{
    if constexpr (std::is_integral_v<T>) {
        using U = std::make_unsigned_t<T>;
        return static_cast<T>(static_cast<U>(static_cast<U>(a) + static_cast<U>(b)));
    } else {
        return a + b;
    }
}

template <class T>
[[nodiscard]] constexpr T wrapping_sub(T a, T b)
{
    if constexpr (std::is_integral_v<T>) {
        using U = std::make_unsigned_t<T>;
        return static_cast<T>(static_cast<U>(static_cast<U>(a) - static_cast<U>(b)));
    } else {
        return a - b;
    }
}

template <class T>
[[nodiscard]] constexpr T wrapping_mul(T a, T b)
{
    if constexpr (std::is_integral_v<T>) {
        using U = std::make_unsigned_t<T>;
        // Unsigned types narrower than int would promote to (signed) int: widen explicitly.
        using Wide = std::common_type_t<U, unsigned int>;
        return static_cast<T>(static_cast<U>(static_cast<Wide>(static_cast<U>(a)) * static_cast<Wide>(static_cast<U>(b))));
    } else {
        return a * b;
    }
}

}  // namespace kovra::math
