// The player's country and language. One lookup runs at the start; nothing here waits for it.
#pragma once

#include "engine/engine.h"

namespace BrondelEngine {

class BrondelLocale {
 public:
  struct LocationResult {
    bool Success = false;  // there are coordinates
    double Latitude = 0;
    double Longitude = 0;
    std::string CountryCode;
    std::string LanguageCode;
    std::string Error;  // why the device gave no location
  };

  // The web service's answer about the caller's address.
  struct IpApiResponse {
    double latitude = 0;
    double longitude = 0;
    std::string country;
    std::string languages;

    static IpApiResponse FromJson(const std::string& text);  // throws ContentError without the coordinates
  };

  static void Initialize();
  static Task<> InitializeAsync();
  static Task<LocationResult> GetExactLocationAsync();  // from the web service, else from the device

  static std::string CountryCode();  // "NZ"; while none is known, the language: "en"
  static std::string LanguageCode();
  static std::string GetNormalizedDeviceLanguage();  // "en-GB"
};

}  // namespace BrondelEngine
