#include "engine/core/settings.h"

#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/app_local.h"
#include "engine/net/url.h"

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
void CheckKnown(const Data& overrides, const Data& defaults) {
  for (const auto& [key, value] : overrides.Members()) {
    if (!defaults.Raw().contains(key)) value.Fail("there is no such setting");
    const Data known = defaults[key];
    if (known.IsRecord() && !known.Raw().empty() && value.IsRecord()) CheckKnown(value, known);
  }
}

Data At(Data at, std::string_view name) {
  for (size_t dot = name.find('.'); dot != std::string_view::npos; dot = name.find('.')) {
    at = at[name.substr(0, dot)];
    name.remove_prefix(dot + 1);
  }
  return at[name];
}

// Checked before anything is sent: a mistyped scheme would otherwise send passwords and tickets in the clear.
void CheckSecure(const Data& file, std::span<const std::string> names) {
  for (const std::string& name : names) {
    const Data address = At(file, name);
    if (address.IsText() && !address.Text().empty() && !Url::IsSecure(address.Text())) {
      address.Fail(
          "keys or the player's data go there, so it must begin with https:// (plain http only to this "
          "machine)");
    }
  }
}

}  // namespace

Data Get(std::string_view name) { return At(AppLocal<Loaded>().root, name); }

std::string Text(std::string_view name, std::string_view fallback) {
  const Data value = Get(name);
  return value ? value.Text() : std::string(fallback);
}

std::string Secret(std::string_view name) {
  const char* value = std::getenv(EnvironmentName(name).c_str());
  return value ? value : Text(name);
}

void Load(const Data& defaults, const Data& overrides, std::span<const std::string> secureAddresses) {
  CheckSecure(defaults, secureAddresses);
  Json merged = defaults.Raw();
  if (overrides) {
    if (!overrides.IsRecord()) overrides.Fail("expected a record in braces");
    CheckKnown(overrides, defaults);
    CheckSecure(overrides, secureAddresses);
    merged.merge_patch(overrides.Raw());
  }
  AppLocal<Loaded>().root = Data(std::move(merged), "settings");
}

}  // namespace Engine::Settings
