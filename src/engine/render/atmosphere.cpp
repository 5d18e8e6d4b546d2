/*
 * Fog, light and named shader values live once per application and are changed in place through
 * references. An Atmosphere swaps its own fog and light in when enabled and puts the former ones
 * back when disabled.
 */
#include "engine/render/atmosphere.h"

#include "engine/core/app_local.h"

namespace Engine {

Light Light::From(Vec3 viewDirection) {
  Light light;
  // Only the heading counts: a view along +x turns the usual light by 90 degrees about the
  // vertical, and its height stays.
  light.direction = AngleAxis(glm::degrees(std::atan2(viewDirection.x, viewDirection.z)), kUp) * light.direction;
  return light;
}

void Light::Describe(Fields& f) {
  f("direction", direction);
  f("sun", sun);
  f("sky", sky);
  f("ground", ground);
}

Fog& SceneFog() { return AppLocal<Fog>(); }
Light& SceneLight() { return AppLocal<Light>(); }

namespace ShaderGlobals {
namespace {

struct Table {
  std::vector<std::string> names;
  std::vector<float> values;
};

}  // namespace

int Id(std::string_view name) {
  auto& [names, values] = AppLocal<Table>();
  // An unknown name is appended to both lists, so its id is their old size. Nothing is removed,
  // which keeps ids valid.
  const auto id = std::ranges::find(names, name) - names.begin();
  if (id == std::ssize(names)) {
    names.emplace_back(name);
    values.push_back(0);
  }
  return static_cast<int>(id);
}

void Set(int id, float value) { AppLocal<Table>().values.at(static_cast<size_t>(id)) = value; }
void Set(std::string_view name, float value) { Set(Id(name), value); }

float Get(std::string_view name) {
  const int id = Id(name);
  return AppLocal<Table>().values[static_cast<size_t>(id)];
}

}  // namespace ShaderGlobals

void Atmosphere::Describe(Fields& f) {
  f("fogColor", fogColor);
  f("fogStart", fogStart);
  f("fogEnd", fogEnd);
  f("light", light);
}

void Atmosphere::OnEnabled() {
  fogBefore_ = std::exchange(SceneFog(), {fogColor.has_value(), fogColor.value_or(Color()), fogStart, fogEnd});
  // Without a light of its own it writes the present one back. Where two overlap, the last enabled
  // must be disabled first.
  lightBefore_ = std::exchange(SceneLight(), light.value_or(SceneLight()));
}

void Atmosphere::OnDisabled() {
  SceneFog() = fogBefore_;
  SceneLight() = lightBefore_;
}

}  // namespace Engine
