/*
 * Keeps the save slot, a JSON text in the preferences, and reconciles it with the copy in the
 * player's PlayFab account. currentSave is the working state, while writtenSave_, writtenText_ and
 * writtenRevision_ hold what was last written, which spares a reload from parsing the text again.
 * Setters change currentSave through Slot and then call SetUpToDateSave, some of them on request.
 * Uploads wait until TakeCloudCopy has settled which side counts for the account that is logged
 * in, so that local progress does not replace a cloud copy nobody has looked at.
 */
#include "data/save/save_load_manager.h"

#include <algorithm>

#include "data/cosmetics/appearance_config.h"
#include "data/resources_board.h"
#include "data/save/player_data.h"
#include "engine/net/identity.h"
#include "engine/storage/preferences.h"
#include "services/cloud/playfab_manager.h"

namespace Uvro {
namespace {

constexpr char kCloudKey[] = "save";

// Adds in 64 bits, so the sum cannot overflow before it is clamped: 5 and -8 give 0, and the
// largest int plus 1 stays the largest int.
int SumWithinLimits(int amount, int change) {
  return static_cast<int>(std::clamp<int64_t>(int64_t{amount} + change, 0, std::numeric_limits<int>::max()));
}

// The separator keeps zone 1, level 12 ("1_12") apart from zone 11, level 2 ("11_2").
std::string RedeemKey(int zone, int level) { return fmt::format("{}_{}", zone, level); }

// No item gives an empty id, so the setters can be called with null.
std::string IdOf(const SaveLoadManager::Item& item) { return item ? item->uniqueId : ""; }

// Stands for "this text is the cloud copy of the account that is logged in".
std::string CloudDigest(const std::string& text) {
  // The account is part of the hash, so the same text under another account does not count as
  // known.
  return ToHex(Sha256(PlayFabManager::Instance->SessionPlayerId() + "\n" + text));
}

// Before there was a slot, feathers, seeds and the two skins had preferences of their own.
SaveSlotStructure NewSlotFromLegacyPreferences() {
  SaveSlotStructure slot;
  slot.feathers = Preferences::GetInt("FEATHERS");
  slot.powerupSaves[TorrikPowerupType::RimuSeed] = Preferences::GetInt("RIMU");
  slot.inventorySaves["SILVER_SKIN_ID"] = Preferences::GetInt(Constants::HasSilverTorrik) != 0;
  slot.inventorySaves["GOLD_SKIN_ID"] = Preferences::GetInt(Constants::HasGoldTorrik) != 0;
  return slot;
}

// A new slot does not descend from the cloud copy that this device knew: that copy must replace it, not the reverse.
SaveSlotStructure StartAfresh() {
  // If the digest stayed, the launch download could match it, and TakeCloudCopy would upload this
  // fresh slot over the real progress.
  Preferences::DeleteKey(SaveLoadManager::kCloudDigestKey);
  return NewSlotFromLegacyPreferences();
}

void OnSetPlayerDataSuccess(const std::string& digest, const UpdateUserDataResult&) {
  // The digest was bound when the upload was sent, so it describes the text that was sent even if
  // the slot has changed since.
  Preferences::SetString(SaveLoadManager::kCloudDigestKey, digest);
}

void OnSetPlayerDataFailed(const PlayFabError& error) {
  Log::Error("Failed to set player save on playfab. Error: {}", Log::Quote(error.Error));
}

void OnFailedGetPlayerTitleData(const PlayFabError& error) {
  Log::Error("Failed to download save from playfab. Error: {}", Log::Quote(error.Error));
}

void RestoreMirror(SaveSlotStructure& slot) {
  if (slot.playerData) return;
  Log::Error("PLAYER DATA NULL");
  // The slot's first load comes before the record is created.
  PlayerData early;
  early.saveFile = App::DataFolder() / PlayerData::kFileName;
  // Until Create has given the live record its path, a temporary one reads the file in its place.
  slot.playerData = (PlayerData::instance().saveFile.empty() ? early : PlayerData::instance()).ReadToSerializable();
}

}  // namespace

void SaveLoadManager::OnCreated() {
  // The first manager stays; a later one destroys its own object.
  if (Instance) {
    Object().Destroy();
  } else {
    Instance = this;
  }
}

SaveSlotStructure SaveLoadManager::LoadSlot() {
  if (!Preferences::HasKey(kSlotKey)) return StartAfresh();
  const std::string text = Preferences::GetString(kSlotKey);
  try {
    return SaveSlotStructure::FromJson(text);
  } catch (const ContentError& error) {
    Log::Error("The save slot cannot be read, and is kept as {}: {}", kUnreadableSlotKey, Log::Quote(error.what()));
    // Kept under a second key because GetUpToDateSave soon writes the new slot over the first.
    Preferences::SetString(kUnreadableSlotKey, text);
    return StartAfresh();
  }
}

void SaveLoadManager::GetUpToDateSave(bool pUploadSave) {
  // If the revision is unchanged, the preferences still hold what was written last, and
  // writtenSave_ stands in for parsing it. It is copied just when a caller may have altered
  // currentSave. Changes that were not written are thus dropped: with 100 feathers written,
  // UpdateFeatherAmount(5, false) makes 105, but a following GetFeathers gives 100.
  if (_hasAddedSession && writtenSave_.playerData && Preferences::Revision(kSlotKey) == writtenRevision_) {
    if (std::exchange(slotMayHaveChanged_, false) || !currentSave) currentSave = writtenSave_;
    if (pUploadSave) Upload();
    return;
  }
  currentSave = LoadSlot();
  RestoreMirror(*currentSave);
  // The session is counted on the first pass, and the write below stores the new number.
  if (!std::exchange(_hasAddedSession, true)) {
    currentSave->currentSessionNumber = SumWithinLimits(currentSave->currentSessionNumber, 1);
  }
  SetUpToDateSave(pUploadSave);
}

void SaveLoadManager::SetUpToDateSave(bool pUpload) {
  // Slot marks the slot as changed, so the mark is cleared after this call, not before it.
  writtenSave_ = Slot();
  slotMayHaveChanged_ = false;
  writtenText_ = writtenSave_.ToJson();
  Preferences::SetString(kSlotKey, writtenText_);
  // Taken after the write, or the manager's own write would look like a change from elsewhere.
  writtenRevision_ = Preferences::Revision(kSlotKey);
  if (pUpload) Upload();
}

bool SaveLoadManager::SetUpToDateSave(const std::string& pSerializedString) {
  if (const auto problem = ReplaceSlot(pSerializedString)) {
    Log::Error("The downloaded save cannot be read, so the local one stays: {}", Log::Quote(*problem));
    return false;
  }
  return true;
}

std::optional<std::string> SaveLoadManager::ReplaceSlot(const std::string& text) {
  try {
    // FromCopy throws before the assignment, so a bad text leaves currentSave alone.
    currentSave = SaveSlotStructure::FromCopy(text);
  } catch (const ContentError& error) {
    return error.what();
  }
  SetUpToDateSave(false);
  return std::nullopt;
}

SaveSlotStructure& SaveLoadManager::Slot(bool reload) {
  if (reload || !currentSave) GetUpToDateSave(false);
  // Taking the slot without a reload counts as an intent to write, and the next reload then
  // restores the written state. Changes should go through this form, as a reference taken with a
  // reload leaves no mark.
  if (!reload) slotMayHaveChanged_ = true;  // by the caller
  return *currentSave;
}

// Reads the working state with its unwritten changes, neither reloading nor marking it.
const SaveSlotStructure& SaveLoadManager::Peek() {
  if (!currentSave) GetUpToDateSave(false);
  return *currentSave;
}

bool SaveLoadManager::HasCheckedCloudCopy() const {
  // Compared with the present session, so a change of account makes the check due again.
  return PlayFabManager::Instance && !checkedAccount_.empty() &&
         checkedAccount_ == PlayFabManager::Instance->SessionPlayerId();
}

bool SaveLoadManager::IsStillLoggedInAs(const std::string& account) const {
  if (PlayFabManager::Instance->SessionPlayerId() == account) return true;
  Log::Info("The cloud copy of an account that is no longer logged in is left alone.");
  return false;
}

void SaveLoadManager::Upload() {
  if (!HasCheckedCloudCopy()) {
    // The held upload is logged once, until one goes out.
    if (!std::exchange(uploadHeld_, true)) Log::Info("The save is uploaded once the cloud copy has been checked.");
    return;
  }
  uploadHeld_ = false;
  // Sends the text last written, not currentSave, so changes that were not written stay out of the
  // upload.
  PlayFabManager::Instance->SetPlayerTitleData({{kCloudKey, writtenText_}},
                                               std::bind_front(OnSetPlayerDataSuccess, CloudDigest(writtenText_)),
                                               OnSetPlayerDataFailed);
}

void SaveLoadManager::GetSaveFromPlayfab() {
  // Remembered when asking, because the player may have changed accounts by the time the answer
  // comes.
  const std::string account = PlayFabManager::Instance->SessionPlayerId();
  PlayFabManager::Instance->GetPlayerTitleData(WhileAlive(this,
                                                          [this, account](const GetUserDataResult& result) {
                                                            if (IsStillLoggedInAs(account)) SetSaveFromPlayFab(result);
                                                          }),
                                               OnFailedGetPlayerTitleData);
}

void SaveLoadManager::GetSaveForLaunch(Clients::PlayFab::OnError failed) {
  const std::string account = PlayFabManager::Instance->SessionPlayerId();
  // A second request for the same account is dropped while the first is under way, and its
  // `failed` is then not called.
  if (!downloadingAccount_.empty() && downloadingAccount_ == account) return;
  downloadingAccount_ = account;
  const auto answered = [this, account](const GetUserDataResult& result) {
    // Cleared just if it still names this account, since a download for another may have started
    // meanwhile. It happens before the answer is used, so that a new request is possible from then
    // on.
    if (downloadingAccount_ == account) downloadingAccount_.clear();
    if (IsStillLoggedInAs(account)) SetSaveFromLaunchDownload(result);
  };
  const auto refused = [this, account, failed = std::move(failed)](const PlayFabError& error) {
    if (downloadingAccount_ == account) downloadingAccount_.clear();
    (failed ? failed : OnFailedGetPlayerTitleData)(error);
  };
  PlayFabManager::Instance->GetPlayerTitleData(WhileAlive(this, answered), WhileAlive(this, refused));
}

void SaveLoadManager::SetSaveFromPlayFab(const GetUserDataResult& result) { TakeCloudCopy(result, false); }

void SaveLoadManager::SetSaveFromLaunchDownload(const GetUserDataResult& result) { TakeCloudCopy(result, true); }

// A copy that does not parse leaves the slot as it was, and uploads held, so that nothing goes over what it holds.
// That is said once for each such copy, however often it comes again.
void SaveLoadManager::TakeCloudCopy(const GetUserDataResult& result, bool keepLocalWhenKnown) {
  const auto copy = result.Data.find(kCloudKey);
  const std::string digest = copy == result.Data.end() ? "" : CloudDigest(copy->second.Value);
  // With no cloud copy the local slot is uploaded. At launch the same goes for a copy whose digest
  // this device knows: the cloud has not moved on since, so the local slot is at least as recent.
  // In the other download even a known copy replaces the slot.
  if (digest.empty() || (keepLocalWhenKnown && digest == Preferences::GetString(kCloudDigestKey))) {
    // Must come before GetUpToDateSave, whose Upload would otherwise be held back.
    checkedAccount_ = PlayFabManager::Instance->SessionPlayerId();
    GetUpToDateSave(true);
  } else if (digest != unreadableCopy_) {
    if (const auto problem = ReplaceSlot(copy->second.Value)) {
      unreadableCopy_ = digest;
      Log::Error("The downloaded save cannot be read, so the local one stays, and is not uploaded over it: {}",
                 Log::Quote(*problem));
    } else {
      Preferences::SetString(kCloudDigestKey, digest);
      checkedAccount_ = PlayFabManager::Instance->SessionPlayerId();
      // An upload that was held now sends the slot just taken from the cloud, not the one it was
      // first asked for.
      if (uploadHeld_) Upload();
    }
  }
  // Sent in each case, also when the slot stayed as it was.
  resourcesBlackboard().Broadcast(UpdateFeathersAndRimuMsg{});
}

int SaveLoadManager::GetFeathers() { return Slot(true).feathers; }

void SaveLoadManager::SetFeatherAmount(int pFeatherAmount) {
  // Stored as given, without the limits that UpdateFeatherAmount applies.
  Slot().feathers = pFeatherAmount;
  SetUpToDateSave(false);
}

void SaveLoadManager::UpdateFeatherAmount(int pAmountChange, bool pDoSet) {
  int& feathers = Slot().feathers;
  // Spending more than there is leaves 0 and reports nothing, so the price has to be checked
  // beforehand.
  feathers = SumWithinLimits(feathers, pAmountChange);
  if (pDoSet) SetUpToDateSave(false);
}

int SaveLoadManager::GetCurrentSessionNumber() { return Peek().currentSessionNumber; }

std::string SaveLoadManager::GetCurrentlyEquippedSkin() { return Slot(true).currentlyEquippedSkin; }
std::string SaveLoadManager::GetCurrentlyEquippedAccessory() { return Slot(true).currentlyEquippedAccessory; }
std::string SaveLoadManager::GetCurrentlyEquippedEyewear() { return Slot(true).currentlyEquippedEyewear; }

void SaveLoadManager::SetCurrentlyEquippedSkin(const Item& pSkin) {
  Slot().currentlyEquippedSkin = IdOf(pSkin);
  SetUpToDateSave(false);
}

void SaveLoadManager::SetCurrentlyEquippedAccessory(const Item& pAccessory) {
  Slot().currentlyEquippedAccessory = IdOf(pAccessory);
  SetUpToDateSave(false);
}

void SaveLoadManager::SetCurrentlyEquippedEyewear(const Item& pEyewear) {
  Slot().currentlyEquippedEyewear = IdOf(pEyewear);
  SetUpToDateSave(false);
}

bool SaveLoadManager::GetHasInventoryItem(const Item& pInventoryItem) {
  return Slot(true).inventorySaves.Get(IdOf(pInventoryItem));
}

void SaveLoadManager::SetInventoryItemAsBought(const Item& pInventoryItem) {
  Slot().inventorySaves[IdOf(pInventoryItem)] = true;
  SetUpToDateSave(false);
}

int SaveLoadManager::GetPowerupAmount(TorrikPowerupType pPowerup) { return Slot(true).powerupSaves.Get(pPowerup); }

void SaveLoadManager::SetPowerupAmount(TorrikPowerupType pPowerup, int pAmount) {
  Slot().powerupSaves[pPowerup] = pAmount;
  SetUpToDateSave(false);
}

void SaveLoadManager::AddBoughtPowerupAmount(TorrikPowerupType pPowerup, int pAmountChange) {
  // The amount is read without a reload, so changes that are not written yet count and are written
  // along with it.
  SetPowerupAmount(pPowerup, SumWithinLimits(Slot().powerupSaves.Get(pPowerup), pAmountChange));
}

int SaveLoadManager::GetPowerUpLevel(TorrikPowerupType pPowerup, bool pDoGet) {
  return Read(pDoGet).powerupLevels.Get(pPowerup);
}

void SaveLoadManager::UpgradePowerUpLevel(TorrikPowerupType pPowerup, bool pDoSet) {
  // Refused before the slot is touched, so no level is ever entered for it here.
  if (pPowerup == TorrikPowerupType::LootEgg) throw std::invalid_argument("The loot egg has no upgrade level");
  int& level = Slot().powerupLevels[pPowerup];
  level = SumWithinLimits(level, 1);
  if (pDoSet) SetUpToDateSave(false);
}

bool SaveLoadManager::GetGrabbedPowerup(TorrikPowerupType pType, bool pDoGet) {
  return std::ranges::count(Read(pDoGet).powerupPopup, pType) > 0;
}

void SaveLoadManager::SetGrabbedPowerup(TorrikPowerupType pType, bool pDoSet) {
  // The check looks at the working state, so a type grabbed twice before a write is still listed
  // once.
  if (!GetGrabbedPowerup(pType, false)) Slot().powerupPopup.push_back(pType);
  if (pDoSet) SetUpToDateSave(false);
}

bool SaveLoadManager::GetRewardRedeemed(int pZone, int pLevel) {
  return Slot(true).infoRedeems.Get(RedeemKey(pZone, pLevel));
}

void SaveLoadManager::SetRewardRedeemed(int pZone, int pLevel) {
  Slot().infoRedeems[RedeemKey(pZone, pLevel)] = true;
  SetUpToDateSave(false);
}

bool SaveLoadManager::GetCalloutMark(const std::string& pCalloutId, bool pDoGet) {
  return Read(pDoGet).calloutMarks.Get(pCalloutId);
}

void SaveLoadManager::SetCalloutMark(const std::string& pCalloutId, bool pValue, bool pDoSet) {
  // A mark that is taken back is stored as false, not removed.
  Slot().calloutMarks[pCalloutId] = pValue;
  if (pDoSet) SetUpToDateSave(false);
}

void SaveLoadManager::SetPlayerDataLevelsProgress(const LevelTable& pLevelsProgress) {
  auto& mirror = Slot().playerData;
  // A missing mirror is copied from the whole live record, not just its levels. Nothing is written
  // here: PlayerData::SetLevelProgress does that with its next call.
  if (!mirror) mirror = PlayerDataStructure{PlayerData::instance()};
  mirror->levelsProgress = pLevelsProgress;
}

}  // namespace Uvro
