// What the screens that sell or grant something share.
#pragma once

#include "menus/popups/popup_state.h"
#include "shell/common/audio_ids.h"

namespace Uvro {

class SaveLoadManager;

class ShopStateBase : public PopupState {
 protected:
  static SaveLoadManager& Save();
  static void Play(AudioClips sound);
  static void RefreshResourceBar();
  static void SetOutfitMark(bool unapplied);  // and shows it on the bar
  static void ReportPurchase(const std::string& id, const std::string& product, const std::string& family, int price);
  void Tell(std::string message) const;  // in a popup with an OK button
};

}  // namespace Uvro
