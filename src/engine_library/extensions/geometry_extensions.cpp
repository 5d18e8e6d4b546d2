/*
 * Holds the longer arithmetic behind the vector, turn, colour, camera and number helpers. Colour
 * sums pass through a Vec4 and come back clamped, and the 3D ring is the 2D one laid flat. Nothing
 * is stored here between calls.
 */
#include "engine_library/extensions/geometry_extensions.h"

#include <glm/gtc/packing.hpp>

#include "engine/render/camera.h"

namespace BrondelEngine {
namespace {

Vec4 Channels(Color color) { return {color.r, color.g, color.b, color.a}; }

Color Clamped(Vec4 channels) {
  channels = glm::clamp(channels, 0.0f, 1.0f);
  return {channels.r, channels.g, channels.b, channels.a};
}

}  // namespace

Vec3 Vector3Extensions::ComponentDivide(Vec3 dividend, Vec3 divisor) {
  // The mix picks per component, so 1 replaces just the zeros: (6, 4, 2) by (2, 0, 1) gives (3, 4,
  // 2).
  return dividend / glm::mix(divisor, Vec3(1), glm::equal(divisor, Vec3(0)));
}

Vec3 Vector3Extensions::RandomPointInAnnulus(Vec3 origin, float minRadius, float maxRadius) {
  return origin + ToVector3(Vector2Extensions::RandomPointInAnnulus({}, minRadius, maxRadius));
}

Vec3 Vector3Extensions::GetUphillVector(Vec3 groundNormal) {
  // Takes from up its part along the normal, which must have length 1. The normal (0.6, 0.8, 0)
  // leaves (-0.48, 0.36, 0), normalised to (-0.8, 0.6, 0).
  const Vec3 uphill = kUp - groundNormal * groundNormal.y;
  return glm::length(uphill) > 1e-5f ? glm::normalize(uphill) : Vec3();
}

Vec3 Vector3Extensions::RandomOnUnitCircle(Vec3 origin) {
  const float angle = Random::Value() * 360;  // taken as radians: some 57 turns
  return origin + Vec3(std::sin(angle), std::cos(angle), 0);
}

Vec2 Vector2Extensions::RandomPointInAnnulus(Vec2 origin, float minRadius, float maxRadius) {
  const float angle = Random::Value() * kPi * 2;
  // Drawing between the squares evens out the area: for radii 1 and 3 the middle draw gives the
  // root of 5, about 2.24, not 2.
  const float radius = std::sqrt(Lerp(minRadius * minRadius, maxRadius * maxRadius, Random::Value()));
  return origin + radius * Vec2(std::cos(angle), std::sin(angle));
}

std::pair<Vec3, float> QuaternionExtensions::QuaternionToAxisAngleRad(Quat q) {
  if (std::abs(q.w) > 1) q = glm::normalize(q);
  // Keeps rounding errors from giving the root or acos a value outside its domain.
  const float w = std::clamp(q.w, -1.0f, 1.0f);
  const float sine = std::sqrt(1 - w * w);
  // With almost no sine the axis is undefined, so kRight stands in for it.
  return {sine > 1e-4f ? Vec3(q.x, q.y, q.z) / sine : kRight, 2 * std::acos(w)};
}

Color ColourExtensions::Add(Color thisColor, Color otherColor) {
  return Clamped(Channels(thisColor) + Channels(otherColor));
}

Color ColourExtensions::Subtract(Color thisColor, Color otherColor) {
  return Clamped(Channels(thisColor) - Channels(otherColor));
}

Color ColourExtensions::Clamp01(Color color) { return Clamped(Channels(color)); }

std::string ColourExtensions::ToHex(Color color) {
  // Packing clamps each channel and rounds it to a byte: 0.2 becomes 51, written "33".
  const auto bytes = glm::packUnorm<uint8_t>(Channels(color));
  return fmt::format("#{:02X}{:02X}{:02X}{:02X}", bytes.r, bytes.g, bytes.b, bytes.a);
}

Color ColourExtensions::FromHex(std::string_view hex) {
  const auto color = Color::Parse(hex);
  if (!color) throw std::invalid_argument("hex: Invalid hex string");
  return *color;
}

Vec2 CameraExtensions::GetViewportExtentsWithMargin(const Camera& camera, Vec2 viewportMargin) {
  const float halfHeight = camera.nearClip * std::tan(glm::radians(camera.fieldOfView / 2));
  return viewportMargin + halfHeight * Vec2(camera.Aspect(), 1);
}

bool NumberExtensions::Approx(float f1, float f2) {
  // The tolerance grows with the larger number, about 0.001 at 1000. The tiny floor lets 0 equal 0
  // under the strict comparison.
  return std::abs(f2 - f1) <
         std::max(1e-6f * std::max(std::abs(f1), std::abs(f2)), 8 * std::numeric_limits<float>::denorm_min());
}

}  // namespace BrondelEngine
