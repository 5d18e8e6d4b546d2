#include "engine/core/settings.h"

#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/app_local.h"
#include "engine/core/json_members.h"

namespace Engine::Settings {
namespace {

struct Loaded {
  Data root;
};

std::string EnvironmentName(std::string_view name) {
  std::string variable = "PELLOWIN_";
  for (const unsigned char c : name) {
    if (std::isupper(c)) variable += '_';
    variable += c == '.' ? '_' : static_cast<char>(std::toupper(c));
  }
  return variable;
}

// A name that the defaults do not know is a mistake, which would otherwise leave a service quietly unset. A record
// that the defaults leave empty is open: whoever reads it checks what it holds.
// The names of the defaults are found through an index, so that a wide record of overrides costs no search of them.
void CheckKnown(const Data& overrides, const Json& defaults) {
  const JsonMembers names(defaults);
  overrides.ForEachMember([&](const std::string& name, const Data& value) {
    const size_t place = names.Find(name);
    if (place == JsonMembers::kNone) value.Fail("there is no such setting");
    const Json& known = names.Members()[place].second;
    if (known.is_object() && !known.empty() && value.IsRecord()) CheckKnown(value, known);
  });
}

}  // namespace

Data In(const Data& file, std::string_view name) {
  Data at = file;
  for (size_t dot = name.find('.'); dot != std::string_view::npos; dot = name.find('.')) {
    at = at[name.substr(0, dot)];
    name.remove_prefix(dot + 1);
  }
  return at[name];
}

Data Get(std::string_view name) { return In(AppLocal<Loaded>().root, name); }

std::string Text(std::string_view name, std::string_view fallback) {
  const Data value = Get(name);
  return value ? value.Text() : std::string(fallback);
}

std::string Secret(std::string_view name) {
  const char* value = std::getenv(EnvironmentName(name).c_str());
  return value ? value : Text(name);
}

void Load(const Data& defaults, const Data& overrides, const std::function<void(const Data& file)>& check) {
  if (check) check(defaults);
  Json merged = defaults.Raw();
  if (overrides) {
    if (!overrides.IsRecord()) overrides.Fail("expected a record in braces");
    CheckKnown(overrides, defaults.Raw());
    if (check) check(overrides);
    MergePatch(merged, overrides.Raw());
  }
  AppLocal<Loaded>().root = Data(std::move(merged), "settings");
}

}  // namespace Engine::Settings
