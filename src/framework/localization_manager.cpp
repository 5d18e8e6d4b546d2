/*
 * Holds the texts of one language by key, and formats numbers and dates with ICU for the locale
 * that the table itself names. A language is one index into both enums, so their members must stay
 * in the same order. Loading replaces the table, then the index, then drops the cached culture,
 * and broadcasts last, so that listeners already read the new language.
 */
#include "framework/localization_manager.h"

#include <unicode/datefmt.h>
#include <unicode/numberformatter.h>
#include <unicode/timezone.h>

#include "engine/backends/desktop.h"
#include "engine/storage/preferences.h"
#include "framework/messenger.h"

namespace DravelEngine {
namespace {

constexpr std::string_view LOCALIZATION_PATH = "Localization/";
constexpr std::string_view CURRENT_LANGUAGE_KEY = "Current_Language";

}  // namespace

std::string Culture::FormatNumber(double number) const {
  UErrorCode status = U_ZERO_ERROR;
  std::string text;
  const auto formatter = icu::number::NumberFormatter::withLocale(icu::Locale::forLanguageTag(name, status));
  return formatter.formatDouble(number, status).toString(status).toUTF8String(text);
}

std::string Culture::FormatDate(UtcTime time) const {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::DateFormat> format(
      icu::DateFormat::createDateInstance(icu::DateFormat::kShort, icu::Locale::forLanguageTag(name, status)));
  if (!format) throw std::runtime_error("there is no date format for " + name);
  // Without this the formatter uses the default time zone and can show the day before or after.
  format->setTimeZone(*icu::TimeZone::getGMT());
  icu::UnicodeString date;
  std::string text;
  // ICU dates are a count of milliseconds since 1970, held in a double.
  return format->format(std::chrono::duration<double, std::milli>(time.time_since_epoch()).count(), date)
      .toUTF8String(text);
}

void LocalizationManager::OnCreated() {
  if (Instance) return Object().Destroy();
  Instance = this;
  Object().KeepAcrossScenes();
  const std::string& locale = App::TheDesktop().System().locale;
  // "pt_BR" gives "pt". A locale with no underscore is taken whole, and one that matches no member
  // falls back to en.
  LoadJsonFile(ParseEnum<LanguageAbbreviation>(locale.substr(0, locale.find('_'))).value_or(LanguageAbbreviation::en));
}

std::string LocalizationManager::GetTranslation(const std::string& pKey) const {
  if (const auto found = _words.find(pKey); found != _words.end()) return found->second;
  Log::Warning("Key not found: {}", pKey);
  return "KEY_NOT_FOUND";
}

const Culture& LocalizationManager::CulturalInfoFormat() {
  // The tag comes from the language file's own "LOCALE" entry and is kept until the next load.
  if (!_culturalInfo) _culturalInfo = Culture{GetTranslation("LOCALE")};
  return *_culturalInfo;
}

std::string LocalizationManager::GetCurrentLanguageName() const {
  return EnumName(static_cast<LanguageName>(_currentLanguage));
}

void LocalizationManager::LoadJsonFile(LanguageAbbreviation pLanguage) {
  const std::string resource = fmt::format("{}{}", LOCALIZATION_PATH, EnumName(pLanguage));
  const auto file = Assets::LoadResource<TextAsset>(resource);
  if (!file) throw ContentError("there is no language file " + resource);
  // If parsing or conversion throws, the old table and index both stay.
  _words = ReadAs<std::map<std::string, std::string>>(Data::Parse(file->text, resource));
  _currentLanguage = static_cast<int>(pLanguage);
  _culturalInfo.reset();
  Messenger::Broadcast(MessageEventType::LanguageChanged);
}

void LocalizationManager::ChangeLanguageBy(int step) {
  constexpr int kCount = static_cast<int>(LanguageName::Count);
  // Adding twice the count keeps the sum positive before the last modulo. With 8 languages, one
  // step back from 0 is 0 - 1 + 16 = 15, which gives 7. A stored number outside the range is
  // folded in too: -9 becomes -1, and a step back gives 14, so 6.
  const int language = (_currentLanguage % kCount + step + 2 * kCount) % kCount;
  Preferences::SetInt(CURRENT_LANGUAGE_KEY, language);
  LoadJsonFile(static_cast<LanguageName>(language));
}

void LocalizationManager::GetSavedCurrentLanguage() { _currentLanguage = Preferences::GetInt(CURRENT_LANGUAGE_KEY); }

}  // namespace DravelEngine
