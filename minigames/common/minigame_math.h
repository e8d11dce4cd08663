#pragma once
// Small float helpers the mini-games share: wrapping an angle or a phase into an interval and
// drawing from the game's seeded generator (platform::rand, 0..32767), one number per call, so
// that the order of the calls is part of each game's behaviour and a demo replays it.

namespace kovra::math {

// v moved into [lo, hi) by whole periods (hi - lo), one period at a time as the games expect
// for values a few periods off. A value that is not finite, or an interval with hi <= lo,
// gives lo (no period would ever bring it in). Values very far off are first brought near
// with fmod so that the stepping stays short.
[[nodiscard]] float wrap(float v, float lo, float hi);

// rand() / 32767.0 as a float in [0, 1], both ends possible.
[[nodiscard]] float random_unit();
// rand() / 32767.0 * (b - a) + a, computed in double and stored as a float; a > b is allowed.
[[nodiscard]] float random_range(float a, float b);

}  // namespace kovra::math
