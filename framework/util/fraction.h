#pragma once
// A ratio of two integers kept in lowest terms (the display's aspect ratio).

#include <cstdint>

namespace Tulo {

class Fraction {
public:
    Fraction() = default;
    Fraction(std::int32_t numerator, std::int32_t denominator) { Set(numerator, denominator); }
    // Stores n : d divided by their greatest common divisor (Euclid with the C remainder, so
    // the sign follows the inputs). (0, 0) is left as it is.
    void Set(std::int32_t numerator, std::int32_t denominator);
    [[nodiscard]] std::int32_t Numerator() const { return mNumerator; }
    [[nodiscard]] std::int32_t Denominator() const { return mDenominator; }

private:
    std::int32_t mNumerator = 1;
    std::int32_t mDenominator = 1;
};

}  // namespace Tulo
