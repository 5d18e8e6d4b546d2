// Conveniences for vectors, turns, colours and numbers. Horizontal is the x-z plane.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/engine.h"

namespace Engine {
class Camera;
}

namespace BrondelEngine {

namespace Vector3Extensions {

inline Vec3 With(Vec3 vector, std::optional<float> x = {}, std::optional<float> y = {}, std::optional<float> z = {}) {
  return {x.value_or(vector.x), y.value_or(vector.y), z.value_or(vector.z)};
}
inline Vec3 Add(Vec3 vector, float x = 0, float y = 0, float z = 0) { return vector + Vec3(x, y, z); }
inline bool InRangeOf(Vec3 current, Vec3 target, float range) {
  return glm::dot(current - target, current - target) <= range * range;
}
Vec3 ComponentDivide(Vec3 dividend, Vec3 divisor);  // a divisor of 0 counts as 1
inline Vec3 ToVector3(Vec2 v) { return {v.x, 0, v.y}; }
Vec3 RandomPointInAnnulus(Vec3 origin, float minRadius, float maxRadius);  // horizontal, even over the ring's area
inline Vec3 WrapAngles(Vec3 v) { return v; }                               // the engine takes angles of any size
inline Vec3 TripleProduct(Vec3 a, Vec3 b, Vec3 c) { return b * glm::dot(a, c) - c * glm::dot(a, b); }
Vec3 GetUphillVector(Vec3 groundNormal);  // zero on flat ground
Vec3 RandomOnUnitCircle(Vec3 origin);     // in the x-y plane

}  // namespace Vector3Extensions

namespace Vector2Extensions {

inline Vec2 Add(Vec2 vector2, float x = 0, float y = 0) { return vector2 + Vec2(x, y); }
inline Vec2 With(Vec2 vector2, std::optional<float> x = {}, std::optional<float> y = {}) {
  return {x.value_or(vector2.x), y.value_or(vector2.y)};
}
inline bool InRangeOf(Vec2 current, Vec2 target, float range) {
  return Vector3Extensions::InRangeOf(Vec3(current, 0), Vec3(target, 0), range);
}
Vec2 RandomPointInAnnulus(Vec2 origin, float minRadius, float maxRadius);
inline Vec2 ToVector2(Vec3 v) { return {v.x, v.z}; }

}  // namespace Vector2Extensions

// To and from the standard library's form: the components in the order x, y, z, w.
namespace VectorConversionExtensions {

inline Vec2 ToCorvaneVector(std::array<float, 2> vector) { return {vector[0], vector[1]}; }
inline Vec3 ToCorvaneVector(std::array<float, 3> vector) { return {vector[0], vector[1], vector[2]}; }
inline std::array<float, 2> ToSystemVector(Vec2 vector) { return {vector.x, vector.y}; }
inline std::array<float, 3> ToSystemVector(Vec3 vector) { return {vector.x, vector.y, vector.z}; }

}  // namespace VectorConversionExtensions

namespace QuaternionExtensions {

inline Quat ToCorvaneQuaternion(std::array<float, 4> q) { return {q[3], q[0], q[1], q[2]}; }
inline std::array<float, 4> ToSystemQuaternion(Quat q) { return {q.x, q.y, q.z, q.w}; }
std::pair<Vec3, float> QuaternionToAxisAngleRad(Quat q);

}  // namespace QuaternionExtensions

namespace ColourExtensions {

inline Color SetAlpha(Color color, float alpha) { return color.WithAlpha(alpha); }
Color Add(Color thisColor, Color otherColor);  // these three clamp all four channels
Color Subtract(Color thisColor, Color otherColor);
Color Clamp01(Color color);
std::string ToHex(Color color);       // "#RRGGBBAA"
Color FromHex(std::string_view hex);  // what Color::Parse reads; throws std::invalid_argument
inline Color Blend(Color color1, Color color2, float ratio) { return Lerp(color1, color2, ratio); }
inline Color Invert(Color color) { return {1 - color.r, 1 - color.g, 1 - color.b, color.a}; }

}  // namespace ColourExtensions

namespace CameraExtensions {

// Half the width and height of the view at the near plane, plus the margin.
Vec2 GetViewportExtentsWithMargin(const Camera& camera, Vec2 viewportMargin = Vec2(0.2f));

}  // namespace CameraExtensions

namespace LayerMaskExtensions {

inline bool Contains(LayerMask mask, int layerNumber) { return mask.Contains(layerNumber & (kLayerCount - 1)); }

}  // namespace LayerMaskExtensions

namespace NumberExtensions {

inline float PercentageOf(int part, int whole) { return whole == 0 ? 0 : float(part) / float(whole); }  // 1 is all
bool Approx(float f1, float f2);
constexpr bool IsOdd(int i) { return (i & 1) != 0; }
constexpr bool IsEven(int i) { return !IsOdd(i); }

// A value that is not a number gives the bound.
template <class Number>
constexpr Number AtLeast(Number value, Number min) {
  return value > min ? value : min;
}
template <class Number>
constexpr Number AtMost(Number value, Number max) {
  return value < max ? value : max;
}

}  // namespace NumberExtensions
}  // namespace BrondelEngine
