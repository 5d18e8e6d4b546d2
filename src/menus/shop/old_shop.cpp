/*
 * Runs two screens, a shop for skins and seeds and a view of the skins owned. On entry the shop
 * picks its prices from the cloud data or the cache, wires its buttons and draws the offers. A
 * purchase goes through Pay first, then records the goods, announces and reports them, and ends by
 * redrawing the offers and the resource bar. The skins' view reads the same ownership preferences
 * that the shop writes, and stores the cloud's prices in the cache. Both states take the settings
 * sub-state off on entry, and their exits put it back.
 */
#include "menus/shop/old_shop.h"

#include "data/save/save_load_manager.h"
#include "engine/net/web.h"
#include "engine/storage/preferences.h"
#include "menus/shop/cached_prices.h"
#include "services/analytics/analytics_manager.h"
#include "services/cloud/playfab_manager.h"
#include "shell/common/helpers.h"

namespace Uvro {
namespace {

// Its fallback is lower than the one that the other screens cache.
constexpr CachedPrice kShopsOwnGoldPrice{kGoldPrice.titleKey, kGoldPrice.cacheKey, 20000};
constexpr float kTextSeconds = 1;

// Gives nothing when there is no title data, so ReadPrices has one test for both a missing answer
// and a missing price.
std::optional<int> CloudPrice(const ShopStateParams& params, const CachedPrice& price) {
  return params.shopData ? price.In(*params.shopData) : std::nullopt;
}

}  // namespace

void ShopScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("silverTorrikButton", silverTorrikButton);
  f("goldTorrikButton", goldTorrikButton);
  f("rimuSeedBundle", rimuSeedBundle);
  f("closeButton", closeButton);
  f("silverTorrikCost", silverTorrikCost);
  f("goldTorrikCost", goldTorrikCost);
  f("rimuSeedCost", rimuSeedCost);
  f("rimuSeedThreeCost", rimuSeedThreeCost);
  f("silverCheckmark", silverCheckmark);
  f("goldCheckmark", goldCheckmark);
  f("availableFeathersColor", availableFeathersColor);
  f("notEnoughFeathersColor", notEnoughFeathersColor);
  f("goldTorrikAnimatedText", goldTorrikAnimatedText);
  f("silverTorrikAnimatedText", silverTorrikAnimatedText);
  f("rimuAnimatedText", rimuAnimatedText);
  f("goldTorrikPurchased", goldTorrikPurchased);
  f("silverTorrikPurchased", silverTorrikPurchased);
}

void ShopState::OnEnter() {
  // OnExit pushes this sub-state again and re-enables the character button, so what is undone here
  // has to stay paired with it.
  UvroController().PopSubState(GameStates::SETTINGS);
  _resourcesSc = FindComponent<ResourcesScreen>();
  if (_resourcesSc) _resourcesSc->characterButton->interactable = false;
  // Has to come before RefreshOffers, which prints these prices. The button handlers capture only
  // the state, so they read the price fields when pressed.
  ReadPrices();
  Wire(_shopSc->goldTorrikButton,
       [this] { BuySkin("Gold", Constants::HasGoldTorrik, _goldTorrikPrice, _shopSc->goldTorrikAnimatedText); });
  Wire(_shopSc->silverTorrikButton, [this] {
    BuySkin("Silver", Constants::HasSilverTorrik, _silverTorrikPrice, _shopSc->silverTorrikAnimatedText);
  });
  Wire(_shopSc->rimuSeedBundle, [this] { BuySeed(); });
  Wire(_shopSc->closeButton, [this] { Close(); });
  RefreshOffers();
  ShopStateBase::OnEnter();
}

void ShopState::OnExit() {
  if (_currentTextAnimation) _currentTextAnimation->SetActive(false);  // its routine ends with the state
  UvroController().PushSubState(GameStates::SETTINGS);
  if (_resourcesSc) _resourcesSc->characterButton->interactable = true;
  ShopStateBase::OnExit();
}

// All three prices come from one source. If the cloud lacks only the seed price, or there is no
// connection, then gold and silver are taken from the cache too, even when the cloud gave them.
void ShopState::ReadPrices() {
  const auto params = FindParameter<ShopStateParams>().value_or(ShopStateParams());
  const auto gold = CloudPrice(params, kGoldPrice), silver = CloudPrice(params, kSilverPrice),
             seed = CloudPrice(params, kSeedPrice);
  const bool fromCloud = gold && silver && seed && Helpers::InternetAvailable();
  if (!fromCloud) {
    Log::Info("Setting prices from Cache / No internet connection");
    kThreeSeedsPrice.Load();
  }
  _goldTorrikPrice = fromCloud ? *gold : kShopsOwnGoldPrice.Load();
  _silverTorrikPrice = fromCloud ? *silver : kSilverPrice.Load();
  _rimuSinglePrice = fromCloud ? *seed : kSeedPrice.Load();
}

// Called on entry and after each purchase attempt, as a payment changes the balance that colours
// all the prices. A price equal to the balance counts as affordable, which agrees with the test in
// Pay: 500 feathers cover a price of 500 but not 501.
void ShopState::RefreshOffers() {
  const ShopScreen& screen = *_shopSc;
  const auto showPrice = [&](Text& label, int price) {
    label.text = std::to_string(price);
    label.color = Save().GetFeathers() >= price ? screen.availableFeathersColor : screen.notEnoughFeathersColor;
  };
  showPrice(*screen.goldTorrikCost, _goldTorrikPrice);
  showPrice(*screen.silverTorrikCost, _silverTorrikPrice);
  showPrice(*screen.rimuSeedCost, _rimuSinglePrice);

  // Hiding the buy button is what keeps an owned skin from being sold again, since BuySkin does
  // not look at the flag before it takes payment.
  const auto showOwnership = [](const char* flag, Button& buy, SceneObject& check, SceneObject& purchased) {
    const bool owned = Preferences::GetInt(flag) != 0;
    buy.SetActive(!owned);
    check.SetActive(owned);
    purchased.SetActive(owned);
  };
  showOwnership(Constants::HasGoldTorrik, *screen.goldTorrikButton, *screen.goldCheckmark, *screen.goldTorrikPurchased);
  showOwnership(Constants::HasSilverTorrik, *screen.silverTorrikButton, *screen.silverCheckmark,
                *screen.silverTorrikPurchased);
}

// The balance is read anew each time: the store may have changed it since the entry.
bool ShopState::Pay(int price) {
  const int feathers = Save().GetFeathers();
  // The refusal comes before anything is written, so a false result means that the balance is
  // unchanged and the caller must hand out nothing.
  if (feathers < price) {
    UvroController().PushSubState(
        GameStates::SIMPLE_POPUP,
        SimplePopupStateParameters("NOT ENOUGH FEATHERS TO COMPLETE PURCHASE!", "CLOSE", {}, true));
    return false;
  }
  // The running total is kept only where the key already exists; nothing here creates it.
  if (Preferences::HasKey(Constants::TotalFeathersSpent)) {
    // The sum is made in 64 bits and then capped. A stored 2147483000 plus a price of 1000 would
    // overflow an int, and is kept as 2147483647.
    const int64_t spent = int64_t{Preferences::GetInt(Constants::TotalFeathersSpent)} + price;
    const auto total = static_cast<int>(std::min<int64_t>(spent, std::numeric_limits<int>::max()));
    Preferences::SetInt(Constants::TotalFeathersSpent, total);
    AnalyticsManager::Instance().SendEvent(
        fmt::format("TotalFeathersSpent:{}:{}", PlayFabManager::Instance->PlayFabID, total));
  }
  // Uses the balance that was tested above, so the rest cannot fall below zero for a price that is
  // not negative: 700 feathers less 500 leaves 200.
  Save().SetFeatherAmount(feathers - price);
  return true;
}

// The metal is a part of each reported name: "Gold" gives TorrikGoldSkin,
// Torrik_Gold_Skin_Purchase and GoldTorrik. Changing its spelling changes the analytics names.
void ShopState::BuySkin(std::string_view metal, const char* flag, int price, Ref<SceneObject> text) {
  if (Pay(price)) {
    Preferences::SetInt(flag, 1);
    Announce(std::move(text));
    // Moves the marker only from YES to SHOW, so any other value stays as it is. Buying a seed
    // does not touch it.
    if (Preferences::GetString(Constants::FirstPurchase) == "YES") {
      Preferences::SetString(Constants::FirstPurchase, "SHOW");
    }
    Report(fmt::format("Torrik{}Skin", metal), fmt::format("Torrik_{}_Skin_Purchase", metal),
           fmt::format("{}Torrik", metal), "TorrikSkin", price);
  }
  // Runs after the flag is set, so a bought skin swaps its button for the checkmark at once. It
  // also runs after a refusal, where it only redraws the same state.
  RefreshOffers();
  RefreshResourceBar();
}

// Seeds can be bought again and again, so there is no ownership flag here, only a count in the
// save that grows by one.
void ShopState::BuySeed() {
  if (Pay(_rimuSinglePrice)) {
    Save().AddBoughtPowerupAmount(TorrikPowerupType::RimuSeed, 1);
    Announce(_shopSc->rimuAnimatedText);
    Report("RimuSeedsx1", "Single_Rimu_Purchase", "SingleRimu", "RimuSeeds", _rimuSinglePrice);
  }
  RefreshOffers();
  RefreshResourceBar();
}

void ShopState::Announce(Ref<SceneObject> text) {
  // The last purchase's text may still show, and its routine is about to be stopped.
  if (_currentTextAnimation) _currentTextAnimation->SetActive(false);
  // Replaced only after the old text is hidden, because this field is how the state finds the text
  // that is showing. The new one appears when the popup runs its callback, not here.
  _currentTextAnimation = std::move(text);
  Play(AudioClips::CoinSound);
  UvroController().PushSubState(GameStates::SIMPLE_POPUP,
                                SimplePopupStateParameters(
                                    "PURCHASE SUCCESSFUL!", "CLOSE", [this] { StartTextAnimation(); }, true));
}

// The legacy name goes into the event that is sent for every purchase. The other three names are
// used only when the configuration switches Firebase on.
void ShopState::Report(std::string_view legacyName, const std::string& id, const std::string& product,
                       const std::string& family, int price) const {
  AnalyticsManager::Instance().SendEvent(
      fmt::format("ShopPurchase:{}:{}", legacyName, PlayFabManager::Instance->PlayFabID));
  if (UvroController().config->debugSettings->useFirebase) ReportPurchase(id, product, family, price);
}

// The earlier routine is stopped first, or it could hide a text that was just shown again. If one
// seed's text starts at 0 s and the next at 0.6 s, the first routine would otherwise hide it at 1
// s instead of 1.6 s.
void ShopState::StartTextAnimation() {
  _animatedTextRoutine.Stop();
  _animatedTextRoutine = StartRoutine(AnimateText(_currentTextAnimation));
}

// When the routine is stopped during the wait, the last line does not run and the text stays
// active. That is why Announce and OnExit hide it themselves.
Routine ShopState::AnimateText(Ref<SceneObject> text) {
  text->SetActive(true);
  co_await Seconds(kTextSeconds);
  text->SetActive(false);
}

void CharactersScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("normalTorrikButton", normalTorrikButton);
  f("silverTorrikButton", silverTorrikButton);
  f("goldTorrikButton", goldTorrikButton);
  f("goldTorrikBackground", goldTorrikBackground);
  f("silverTorrikBackground", silverTorrikBackground);
  f("normalTorrikBackground", normalTorrikBackground);
  f("normalTorrikCheck", normalTorrikCheck);
  f("silverTorrikCheck", silverTorrikCheck);
  f("goldTorrikCheck", goldTorrikCheck);
  f("selectedSprite", selectedSprite);
  f("unselectedSprite", unselectedSprite);
  f("lockedSprite", lockedSprite);
  f("closeButton", closeButton);
}

void CharactersState::OnEnter() {
  needsSettings = true;
  // Written on every entry, so the normal skin passes the same ownership test as the bought ones
  // and needs no special case.
  Preferences::SetInt("HAS_NORMAL_TORRIK", 1);
  ShowOwnership();
  Wire(_charactersSc->closeButton, [this] { Close(); });
  UvroController().PopSubState(GameStates::SETTINGS);
  // The screen is already drawn from the preferences, so it does not wait for the answer. Without
  // a connection the cached prices simply stay as they are.
  if (Web::IsReachable() && Helpers::InternetAvailable()) {
    // The answer comes later, when the player may have left, so the callback is tied to the life
    // of this state.
    const auto answered = WhileAlive(this, [this](ShopStateParams params) {
      _shopParams = std::move(params);
      CachePrices();
    });
    // A failed request passes on empty parameters, so CachePrices runs either way.
    PlayFabManager::Instance->GetTitleData([answered](const auto& result) { answered(ShopStateParams{result.Data}); },
                                           [answered](const auto&) { answered(ShopStateParams()); });
  }
  ShopStateBase::OnEnter();
}

// OnEnter sets needsSettings to true each time, so code that wants the settings kept off has to
// clear it after the entry.
void CharactersState::OnExit() {
  if (needsSettings) UvroController().PushSubState(GameStates::SETTINGS);
  ShopStateBase::OnExit();
}

// The developer switch `unlockSkins` makes every skin count as owned.
void CharactersState::ShowOwnership() {
  const CharactersScreen& screen = *_charactersSc;
  const bool allOwned = UvroController().config->debugSettings->unlockSkins;
  const auto show = [&](const char* flag, Image& background, SceneObject& check) {
    const bool owned = allOwned || Preferences::GetInt(flag) != 0;
    background.sprite = owned ? screen.unselectedSprite : screen.lockedSprite;
    check.SetActive(owned);
  };
  show("HAS_NORMAL_TORRIK", *screen.normalTorrikBackground, *screen.normalTorrikCheck);
  show(Constants::HasSilverTorrik, *screen.silverTorrikBackground, *screen.silverTorrikCheck);
  show(Constants::HasGoldTorrik, *screen.goldTorrikBackground, *screen.goldTorrikCheck);
}

void CharactersState::CachePrices() {
  // A price that the cloud lacks is stored again with the value that Load gives, so a gap in the
  // answer does not overwrite it with something else.
  for (const CachedPrice& price : kCachedPrices) price.Store(CloudPrice(_shopParams, price).value_or(price.Load()));
}

}  // namespace Uvro
