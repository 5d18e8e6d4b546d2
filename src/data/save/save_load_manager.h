// Keeps the save slot in the preferences and mirrors it to the cloud. It sits in the start scene; the first one wins.
//
// Getters reload the slot first and setters write it at once, unless their flag says not to. A caller that batches
// changes must call SetUpToDateSave before any getter reloads, or the changes are lost. Reloading an unchanged slot
// is cheap and writes nothing to disk.
#pragma once

#include <optional>
#include <string>

#include "clients/playfab.h"
#include "data/save/save_slot.h"
#include "engine/engine.h"

namespace Uvro {

struct TorrikInventoryItemAsset;

class SaveLoadManager : public Component {
 public:
  using SaveSlotStructure = Uvro::SaveSlotStructure;
  using PlayerDataStructure = Uvro::PlayerDataStructure;
  using GetUserDataResult = Clients::PlayFab::GetUserDataResult;
  using Item = std::shared_ptr<const TorrikInventoryItemAsset>;

  static constexpr char kSlotKey[] = "MAIN_SAVE_STRING";
  static constexpr char kUnreadableSlotKey[] = "MAIN_SAVE_STRING_UNREADABLE";  // a slot that did not parse
  static constexpr char kCloudDigestKey[] = "MAIN_SAVE_CLOUD_DIGEST";

  static inline Ref<SaveLoadManager> Instance;

  void GetUpToDateSave(bool pUploadSave);                      // reloads; the first load of a launch counts a session
  void SetUpToDateSave(bool pUpload);                          // writes
  bool SetUpToDateSave(const std::string& pSerializedString);  // replaces the slot, unless the text does not parse
  bool SetUpToDateSave(const char*) = delete;                  // would be taken for the flag

  // The cloud copy. Without one, the local slot is uploaded; the resource bar is refreshed either way.
  //
  // No upload goes to an account before this launch has taken or checked that account's copy, or it could put a new
  // slot over progress that was never seen here. Until then an upload is held; once a download's answer has been
  // taken, the held upload goes with the slot as the answer left it. A failed download, or a copy that does not parse,
  // keeps it held until the next.
  void GetSaveFromPlayfab();                                 // downloads, then SetSaveFromPlayFab
  void SetSaveFromPlayFab(const GetUserDataResult& result);  // the cloud copy replaces the slot
  // For the once-per-launch download. A copy that this device already knows is older than the local slot, which is
  // then kept and uploaded; any other copy replaces the slot.
  void SetSaveFromLaunchDownload(const GetUserDataResult& result);
  // Downloads for SetSaveFromLaunchDownload, unless such a download is under way. A failure goes to `failed`, or is
  // logged.
  void GetSaveForLaunch(Clients::PlayFab::OnError failed);
  bool HasCheckedCloudCopy() const;  // of the account that is logged in, in this launch

  int GetFeathers();
  void SetFeatherAmount(int pFeatherAmount);
  void UpdateFeatherAmount(int pAmountChange, bool pDoSet = true);  // never below 0
  int GetCurrentSessionNumber();                                    // does not reload

  std::string GetCurrentlyEquippedSkin();  // a unique id, or empty
  std::string GetCurrentlyEquippedAccessory();
  std::string GetCurrentlyEquippedEyewear();
  void SetCurrentlyEquippedSkin(const Item& pSkin);  // null for none
  void SetCurrentlyEquippedAccessory(const Item& pAccessory);
  void SetCurrentlyEquippedEyewear(const Item& pEyewear);
  bool GetHasInventoryItem(const Item& pInventoryItem);
  void SetInventoryItemAsBought(const Item& pInventoryItem);

  int GetPowerupAmount(TorrikPowerupType pPowerup);
  void SetPowerupAmount(TorrikPowerupType pPowerup, int pAmount);
  void AddBoughtPowerupAmount(TorrikPowerupType pPowerup, int pAmountChange);  // never below 0
  int GetPowerUpLevel(TorrikPowerupType pPowerup, bool pDoGet = true);
  void UpgradePowerUpLevel(TorrikPowerupType pPowerup, bool pDoSet = true);  // throws for the loot egg
  bool GetGrabbedPowerup(TorrikPowerupType pType, bool pDoGet = true);
  void SetGrabbedPowerup(TorrikPowerupType pType, bool pDoSet = true);

  bool GetRewardRedeemed(int pZone, int pLevel);
  void SetRewardRedeemed(int pZone, int pLevel);
  bool GetCalloutMark(const std::string& pCalloutId, bool pDoGet = true);
  void SetCalloutMark(const std::string& pCalloutId, bool pValue, bool pDoSet = true);

  void SetPlayerDataLevelsProgress(const LevelTable& pLevelsProgress);  // writes nothing

  void OnCreated() override;

 private:
  SaveSlotStructure& Slot(bool reload = false);  // loads it when nothing has yet
  // For a look that changes nothing, and so need not have the next reload undo a change.
  const SaveSlotStructure& Peek();
  const SaveSlotStructure& Read(bool reload) { return reload ? Slot(true) : Peek(); }
  SaveSlotStructure LoadSlot();
  std::optional<std::string> ReplaceSlot(const std::string& text);  // why the copy cannot be read, if it cannot
  void Upload();
  void TakeCloudCopy(const GetUserDataResult& result, bool keepLocalWhenKnown);
  bool IsStillLoggedInAs(const std::string& account) const;

  std::optional<SaveSlotStructure> currentSave;
  bool _hasAddedSession = false;

  std::string checkedAccount_;      // whose cloud copy this launch has taken or checked
  std::string downloadingAccount_;  // whose copy is being downloaded for the launch rule, if any
  bool uploadHeld_ = false;
  std::string unreadableCopy_;  // the digest of the last cloud copy that did not parse

  // What was last written, so that a reload need not parse it again, nor copy it while the slot is as written. The
  // stored text is still what was written while its revision is the one it had then.
  std::string writtenText_;
  uint64_t writtenRevision_ = 0;
  SaveSlotStructure writtenSave_;
  bool slotMayHaveChanged_ = false;  // since it was written: the slot has been handed out for a change
};

}  // namespace Uvro
