/*
 * Tells the game about the machine it runs on and passes addresses, files and clipboard text to
 * the desktop. OpenUrl and OpenFile both end in the virtual Launch, which goes to SDL in the real
 * desktop and into a list in the null one; only OpenUrl checks the scheme first. System facts are
 * read at the first request and then kept. A fact that cannot be found leaves the default of
 * SystemInfo in place.
 */
#include "engine/backends/desktop.h"

#include <SDL.h>
#include <sys/utsname.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/utf8.h"

namespace Engine {
namespace {

// Gives the text after the first ": " on the first matching line, so with several processors the
// first one listed counts. Empty when the file or the line is missing.
std::string ProcessorFact(std::string_view name) {
  std::ifstream facts("/proc/cpuinfo");
  for (std::string line; std::getline(facts, line);) {
    const size_t separator = line.find(": ");
    if (line.starts_with(name) && separator != std::string::npos) return line.substr(separator + 2);
  }
  return {};
}

std::string TimeZoneId() {
  constexpr std::string_view kDatabase = "zoneinfo/";
  std::error_code notALink;
  const char* chosen = std::getenv("TZ");
  const std::string zone = chosen ? chosen : std::filesystem::read_symlink("/etc/localtime", notALink).string();
  const size_t database = zone.find(kDatabase);
  // "/usr/share/zoneinfo/Europe/Paris" gives "Europe/Paris". Without the database folder the text
  // is kept, less a leading colon: ":UTC" gives "UTC". A failed link read gives an empty string.
  return zone.substr(database != zone.npos ? database + kDatabase.size() : zone.starts_with(':'));
}

SystemInfo ReadSystemInfo() {
  SystemInfo info;
  // The first entry is the preferred one; the list is a single allocation, so one SDL_free
  // releases it.
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    if (locales->language) {
      info.locale = locales->language;
      if (locales->country) info.locale += std::string("_") + locales->country;
    }
    SDL_free(locales);
  }
  if (utsname system{}; uname(&system) == 0) {
    info.operatingSystem = fmt::format("{} {}", system.sysname, system.release);
    info.deviceModel = fmt::format("Desktop ({})", system.machine);
    info.deviceName = system.nodename;
  }
  if (const std::string model = ProcessorFact("model name"); !model.empty()) info.processor = model;
  // atoi stops at the decimal point, so "2400.000" gives 2400; an empty text gives 0 and the
  // default stays.
  if (const int megahertz = std::atoi(ProcessorFact("cpu MHz").c_str())) info.processorMegahertz = megahertz;
  if (const std::string zone = TimeZoneId(); !zone.empty()) info.timeZone = zone;
  info.processorCount = SDL_GetCPUCount();
  info.memoryMegabytes = SDL_GetSystemRAM();
  return info;
}

class SdlDesktop : public Desktop {
 public:
  std::string Clipboard() const override {
    const std::unique_ptr<char, void (*)(void*)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
  }
  void SetClipboard(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }
  const SystemInfo& System() const override {
    if (!system_) system_ = ReadSystemInfo();
    return *system_;
  }

 protected:
  // SDL hands the address to the desktop's opener as one argument, without a shell.
  bool Launch(const std::string& address) override {
    if (SDL_OpenURL(address.c_str()) == 0) return true;
    Log::Warning("The desktop could not open an address: {}", SDL_GetError());
    return false;
  }

 private:
  mutable std::optional<SystemInfo> system_;
};

}  // namespace

std::string SystemInfo::LanguageName() const {
  char16_t name[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  const int length = uloc_getDisplayLanguage(locale.c_str(), "en", name, ULOC_FULLNAME_CAPACITY, &status);
  // U_FAILURE lets ICU's warnings pass, so only real errors, or an empty locale, end in "Unknown".
  if (locale.empty() || U_FAILURE(status)) return "Unknown";
  return Utf8::Encode(std::u32string(name, name + length));
}

bool Desktop::OpenUrl(const std::string& address) {
  const auto hasScheme = [&](std::string_view scheme) {
    return SDL_strncasecmp(address.c_str(), scheme.data(), scheme.size()) == 0;
  };
  const bool printable = std::none_of(address.begin(), address.end(), [](unsigned char c) { return std::iscntrl(c); });
  if (printable && (hasScheme("http://") || hasScheme("https://") || hasScheme("mailto:"))) return Launch(address);
  Log::Warning("Refused to open an address that is not http, https or mailto");
  return false;
}

bool Desktop::OpenFile(const std::filesystem::path& file) { return Launch(std::filesystem::absolute(file).string()); }

bool NullDesktop::Launch(const std::string& address) {
  if (canOpen) opened.push_back(address);
  return canOpen;
}

std::unique_ptr<Desktop> OpenDesktop() { return std::make_unique<SdlDesktop>(); }

}  // namespace Engine
