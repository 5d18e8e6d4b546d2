#pragma once

#include <map>
#include <string>

#include "engine/engine.h"

namespace DravelEngine {

// How a language writes numbers and dates.
struct Culture {
  std::string name;  // "fr-FR"

  std::string FormatNumber(double number) const;
  std::string FormatDate(UtcTime time) const;  // the short form, in UTC
};

// The text table of one language, at first the system's. The first manager stays, across scene loads.
class LocalizationManager : public Component {
 public:
  NAMED_MEMBER_ENUM(LanguageName, English, Spanish, French, Italian, Portuguese, Russian, Turkish, German, Count)
  NAMED_MEMBER_ENUM(LanguageAbbreviation, en, es, fr, it, pt, ru, tr, de, Count)

  static inline Ref<LocalizationManager> Instance;

  std::string GetTranslation(const std::string& pKey) const;
  const Culture& CulturalInfoFormat();
  std::string GetCurrentLanguageName() const;

  void LoadJsonFile(LanguageName pLanguage) { LoadJsonFile(static_cast<LanguageAbbreviation>(pLanguage)); }
  void LoadJsonFile(LanguageAbbreviation pLanguage);
  void ChangeNextLanguage() { ChangeLanguageBy(1); }
  void ChangePreviousLanguage() { ChangeLanguageBy(-1); }
  void GetSavedCurrentLanguage();  // takes the stored number without loading its file

  void OnCreated() override;

 private:
  void ChangeLanguageBy(int step);

  std::map<std::string, std::string> _words;
  int _currentLanguage = 0;
  std::optional<Culture> _culturalInfo;
};

}  // namespace DravelEngine
