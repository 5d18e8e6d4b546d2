/*
 * Reads colours from text and does the vector, quaternion and matrix arithmetic that glm leaves
 * open. Turns rest on one convention: the columns of a rotation matrix are the turned right, up
 * and forward axes, which ToEuler reads, LookRotation builds and Compose scales. Nothing is kept
 * between calls; SmoothDamp hands its state back through the caller's velocity.
 */
#include "engine/core/math.h"

#include <cctype>
#include <charconv>
#include <string>

#include "engine/core/ascii.h"

namespace Engine {
namespace {

constexpr std::pair<std::string_view, std::string_view> kNamedColors[] = {
    {"aqua", "#00ffff"},    {"black", "#000000"},     {"blue", "#0000ff"},    {"brown", "#a52a2a"},
    {"cyan", "#00ffff"},    {"darkblue", "#0000a0"},  {"fuchsia", "#ff00ff"}, {"gray", "#808080"},
    {"green", "#008000"},   {"grey", "#808080"},      {"lime", "#00ff00"},    {"lightblue", "#add8e6"},
    {"magenta", "#ff00ff"}, {"maroon", "#800000"},    {"navy", "#000080"},    {"olive", "#808000"},
    {"orange", "#ffa500"},  {"purple", "#800080"},    {"red", "#ff0000"},     {"silver", "#c0c0c0"},
    {"teal", "#008080"},    {"transparent", "#0000"}, {"white", "#ffffff"},   {"yellow", "#ffff00"}};

// Takes an angle from atan2, so adding one turn is enough. A tiny negative such as -0.00001 would
// round to exactly 360 as a float when the turn is added, outside [0, 360), so it becomes 0.
float PositiveDegrees(float radians) {
  const float degrees = glm::degrees(radians);
  if (degrees >= 0) return degrees;
  return degrees > -1e-4f ? 0 : degrees + 360;
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
  if (!text.starts_with('#')) {
    const std::string name = Ascii::ToLower(text);
    for (const auto& [known, hex] : kNamedColors) {
      if (known == name) return Parse(hex);
    }
    return std::nullopt;
  }
  text.remove_prefix(1);
  if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) return std::nullopt;
  // Short forms have one digit a channel, divided by 15, so "#f80" gives 1, 8/15 and 0, the same
  // as "#ff8800". Without alpha digits the fourth channel stays 1.
  const size_t digits = text.size() <= 4 ? 1 : 2;
  float channels[4] = {0, 0, 0, 1};
  for (size_t i = 0; i * digits < text.size(); ++i) {
    const char* first = text.data() + i * digits;
    unsigned value = 0;
    // from_chars stops at the first character that is not a hex digit, so the end must be checked
    // too, or "1g" would pass as 1.
    if (std::from_chars(first, first + digits, value, 16).ptr != first + digits) return std::nullopt;
    channels[i] = static_cast<float>(value) / (digits == 1 ? 15.0f : 255.0f);
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

float MoveTowards(float from, float to, float maxStep) {
  return std::abs(to - from) <= maxStep ? to : from + std::copysign(maxStep, to - from);
}

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
  const float distance = glm::distance(from, to);
  // The test for zero matters when maxStep is negative, where the division would otherwise be by
  // zero.
  return distance <= maxStep || distance == 0 ? to : from + (to - from) * (maxStep / distance);
}

Vec3 SmoothDamp(Vec3 from, Vec3 to, Vec3& velocity, float smoothTime, float deltaTime) {
  // The closed form of a critically damped spring, so any time step is stable.
  const float frequency = 2 / std::max(smoothTime, 1e-4f);
  const float decay = std::exp(-frequency * deltaTime);
  const Vec3 offset = from - to;
  // Taken before velocity is overwritten, as both results need the old one. From rest at offset 1,
  // with smoothTime 1 and deltaTime 0.5, slope is 2, the new offset 0.736 and the velocity -0.736.
  const Vec3 slope = velocity + frequency * offset;
  velocity = (velocity - frequency * deltaTime * slope) * decay;
  return to + (offset + slope * deltaTime) * decay;
}

int RoundToInt(float value) { return static_cast<int>(std::lrint(value)); }

Quat AngleAxis(float degrees, Vec3 axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

Quat FromEuler(Vec3 degrees) {
  return AngleAxis(degrees.y, kUp) * AngleAxis(degrees.x, kRight) * AngleAxis(degrees.z, kForward);
}

Vec3 ToEuler(Quat rotation) {
  const Mat3 m = glm::mat3_cast(rotation);
  // m[2] is the turned forward axis; pitch is positive looking down and stays within 90 degrees
  // either way before wrapping, so -30 comes out as 330.
  const float pitch = std::atan2(-m[2][1], std::hypot(m[2][0], m[2][2]));
  // Looking straight up or down, yaw and roll turn about the same axis; yaw takes it all.
  if (std::abs(m[2][1]) > 0.999999f) return {PositiveDegrees(pitch), PositiveDegrees(std::atan2(-m[0][2], m[0][0])), 0};
  return {PositiveDegrees(pitch), PositiveDegrees(std::atan2(m[2][0], m[2][2])),
          PositiveDegrees(std::atan2(m[0][1], m[1][1]))};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  if (glm::length(forward) < 1e-6f) return {};
  forward = glm::normalize(forward);
  Vec3 right = glm::cross(up, forward);
  // With up parallel to forward the cross product vanishes, so another sideways axis is chosen:
  // world right less its part along forward, or world forward when that would be too short.
  if (glm::length(right) < 1e-6f) right = std::abs(forward.x) < 0.9f ? kRight - forward * forward.x : kForward;
  right = glm::normalize(right);
  return glm::normalize(glm::quat_cast(Mat3(right, glm::cross(forward, right), forward)));
}

Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale) {
  const Mat3 axes = glm::mat3_cast(rotation);
  // Scaling the columns applies scale first, then rotation, then position.
  return {Vec4(axes[0] * scale.x, 0), Vec4(axes[1] * scale.y, 0), Vec4(axes[2] * scale.z, 0), Vec4(position, 1)};
}

}  // namespace Engine
