// Call-to-action popups: the built-in items, and the rules that say when one is due. content/config/cta.json.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace Engine {
class Sprite;
}

namespace Uvro {

struct ZoneLevelPair {
  int zone = 0;
  int level = 0;

  void Describe(Fields& f);
};

template <class T>
struct CTARule {
  bool enabled = true;
  T value{};

  void Describe(Fields& f) {
    f("enabled", enabled);
    f("value", value);
  }
};

namespace CTAValue {
using CTAIntValue = CTARule<int>;
using CTAPairValue = CTARule<ZoneLevelPair>;
}  // namespace CTAValue

struct CTAItem {
  std::shared_ptr<Sprite> ctaSprite;  // of a built-in item
  bool usingSpriteURL = false;        // show the downloaded picture instead
  std::string ctaSpriteURL;
  std::string ctaDescription;
  bool showDescription = false;
  std::string ctaLinkText;
  std::string ctaLink, ctaLinkIOSOverride, ctaLinkAndroidOverride;

  void Describe(Fields& f);
};

struct CTAConfig : Asset {
  std::vector<CTAItem> ctaItems;
  CTAValue::CTAIntValue dayOnwards;  // no popup until so many days after the first start
  CTAValue::CTAIntValue eachAppOpen;
  CTAValue::CTAIntValue finishedLevels;
  std::vector<CTAValue::CTAPairValue> specificLevels;
  CTAValue::CTAIntValue everyLoss;
  CTAValue::CTAIntValue everyWin;

  bool CanShowCTA = false;  // decided once a launch, by SetupCTAValues

  void SetupCTAValues(bool pIsDebug);  // restarts the counters and counts this start; debugging skips the day gate
  void IncreaseCounter(const std::string& pKey) const;
  // Whether the counter has reached the rule's value. It is reset only when it has, and increased only when not.
  bool CheckCTA(const std::string& pKey, const CTAValue::CTAIntValue& pCTAValue, bool pIncreaseCounter,
                bool pResetCounter) const;
  // Whether that level is one of specificLevels; the action, if any, then runs.
  bool CheckCTA(int pCurrentZone, int pCurrentLevel, const Action& pAction = {}) const;
  // The next item of the manager's list, in turn or at random. None, and index -1, when the list is empty.
  std::optional<CTAItem> GetCTA(int& pIndex, bool pRandom) const;
  void IncreaseCTAIndex(int pValue, const std::vector<CTAItem>& pItems) const;

  void Describe(Fields& f) override;
};

}  // namespace Uvro
