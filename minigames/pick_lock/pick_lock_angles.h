#pragma once
// Angles around the keyhole, in radians from the screen's x axis toward its y axis. Every
// argument is first wrapped into [0, 2 pi).

namespace kovra::pick_lock {

inline constexpr float pi = 3.1415927f;
inline constexpr float two_pi = pi * 2.0f;

// Whether a lies on the arc from `from` to `to` (both ends included; the arc may pass 0).
[[nodiscard]] bool angle_in_arc(float from, float to, float a);
// The distance of two angles around the circle, at most pi.
[[nodiscard]] float angle_distance(float a, float b);
// The signed shortest turn from `from` to `to`.
[[nodiscard]] float angle_delta(float from, float to);
// a when it lies on the arc, else the nearer end (`to` at equal distance).
[[nodiscard]] float clamp_to_arc(float from, float to, float a);

}  // namespace kovra::pick_lock
