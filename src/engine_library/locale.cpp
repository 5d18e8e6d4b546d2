#include "engine_library/locale.h"

#include <algorithm>

#include "clients/service.h"
#include "engine/app/application.h"
#include "engine/core/ascii.h"

namespace BrondelEngine {

namespace {

using LocationResult = BrondelLocale::LocationResult;

constexpr double kLocationTimeoutSeconds = 20;

struct Lookup {
  std::optional<LocationResult> _cachedResult;
};

// Throws for anything but two letters, such as a hotel network's welcome page.
std::string ReadCountryCode(std::string_view answer) {
  const std::string text(Ascii::Trimmed(answer));
  if (text.size() != 2 || !std::ranges::all_of(text, [](unsigned char c) { return std::isalpha(c); })) {
    throw ContentError("the answer is not a country code");
  }
  return text;
}

Task<LocationResult> AskWebService() {
  const std::string address = Clients::AddressOf("geolocation.address");
  LocationResult result;
  try {
    const WebReply country = co_await Web::Fetch(WebRequest::Get(address + "/country"));
    if (!country.Succeeded()) {
      Log::Warning("IPAPI country lookup failed: {}", country.Error());
      co_return result;
    }
    result.CountryCode = ReadCountryCode(country.body);

    const WebReply place = co_await Web::Fetch(WebRequest::Get(address + "/json"));
    if (!place.Succeeded()) {
      Log::Warning("IPAPI geo lookup failed: {}", place.Error());
      co_return result;
    }
    const auto answer = BrondelLocale::IpApiResponse::FromJson(place.body);
    result.Latitude = answer.latitude;
    result.Longitude = answer.longitude;
    result.Success = true;
  } catch (const ContentError& error) {
    Log::Warning("Exception during IPAPI request: {}", Log::Quote(error.what()));
  }
  co_return result;
}

Task<LocationResult> AskDevice(LocationResult result) {
  using Status = LocationService::Status;
  LocationService& service = *Application::Current().GetBackends().location;
  if (!service.IsEnabledByUser()) {
    result.Error = "Location services are disabled on this device.";
    co_return result;
  }

  service.Start();
  const double deadline = Time::Now() + kLocationTimeoutSeconds;
  while (service.CurrentStatus() == Status::Initializing && Time::Now() < deadline) co_await NextFrame();
  if (service.CurrentStatus() == Status::Initializing) {
    result.Error = "Timed out initializing GPS.";
  } else if (service.CurrentStatus() == Status::Failed) {
    result.Error = "Unable to determine device location.";
  } else {
    result.Latitude = service.LastKnown().latitude;
    result.Longitude = service.LastKnown().longitude;
    result.Success = true;
  }
  service.Stop();
  co_return result;
}

}  // namespace

BrondelLocale::IpApiResponse BrondelLocale::IpApiResponse::FromJson(const std::string& text) {
  const Data answer = Clients::ParseRecord(text, "the answer");
  const auto optionalText = [&](const char* name) { return answer[name].IsText() ? answer[name].Text() : ""; };
  return {answer["latitude"].Double(), answer["longitude"].Double(), optionalText("country"),
          optionalText("languages")};
}

void BrondelLocale::Initialize() { Forget(InitializeAsync(), "BrondelLocale"); }

Task<> BrondelLocale::InitializeAsync() {
  if (AppLocal<Lookup>()._cachedResult) co_return;
  const LocationResult result = co_await GetExactLocationAsync();
  AppLocal<Lookup>()._cachedResult = result;
  Log::Info("[BrondelLocale] Initialized: Country={}, Language={}, Success={}", result.CountryCode, result.LanguageCode,
            result.Success ? "True" : "False");
}

Task<LocationResult> BrondelLocale::GetExactLocationAsync() {
  LocationResult result;
  if (Web::IsReachable()) {
    result = co_await AskWebService();
  } else {
    Log::Info("No internet—falling back to device GPS.");
  }
  if (!result.Success) result = co_await AskDevice(result);
  result.LanguageCode = GetNormalizedDeviceLanguage();
  co_return result;
}

std::string BrondelLocale::CountryCode() {
  const auto& cached = AppLocal<Lookup>()._cachedResult;
  if (cached && !cached->CountryCode.empty()) return cached->CountryCode;
  const std::string culture = GetNormalizedDeviceLanguage();
  return culture.substr(0, culture.find('-'));
}

std::string BrondelLocale::LanguageCode() {
  const auto& cached = AppLocal<Lookup>()._cachedResult;
  return cached && !cached->LanguageCode.empty() ? cached->LanguageCode : GetNormalizedDeviceLanguage();
}

std::string BrondelLocale::GetNormalizedDeviceLanguage() {
  const SystemInfo& system = App::TheDesktop().System();
  std::string culture = system.locale;
  std::ranges::replace(culture, '_', '-');
  return culture.empty() ? system.LanguageName() : culture;
}

}  // namespace BrondelEngine
