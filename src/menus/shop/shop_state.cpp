/*
 * Gives the selling screens one short way each to reach the save, play a sound, report a purchase
 * and show a message. It keeps no data of its own: the calls go straight to shared managers, the
 * resources blackboard and the menus controller. A caller changes the save first and refreshes the
 * bar afterwards.
 */
#include "menus/shop/shop_state.h"

#include "data/resources_board.h"
#include "data/save/save_load_manager.h"
#include "services/analytics/firebase_manager.h"
#include "shell/common/audio_manager.h"
#include "shell/state_parameters.h"

namespace Uvro {

SaveLoadManager& ShopStateBase::Save() { return *SaveLoadManager::Instance; }

void ShopStateBase::Play(AudioClips sound) { AudioManager::Instance()->PlayAudio(sound); }

void ShopStateBase::RefreshResourceBar() { resourcesBlackboard().Broadcast<UpdateFeathersAndRimuMsg>(); }

void ShopStateBase::SetOutfitMark(bool unapplied) {
  // Stored before the broadcast, since the message carries no value of its own.
  Save().SetCalloutMark(Constants::CALLOUT_UNAPPLIED_OUTFIT, unapplied);
  resourcesBlackboard().Broadcast<UpdateOutfitCalloutMarkerMsg>();
}

void ShopStateBase::ReportPurchase(const std::string& id, const std::string& product, const std::string& family,
                                   int price) {
  FirebaseManager::Instance->SendVirtualCurrencyPurchaseEvent(id, product, family, "Feathers", price);
}

void ShopStateBase::Tell(std::string message) const {
  UvroController().PushSubState(GameStates::SIMPLE_POPUP, SimplePopupStateParameters(std::move(message), "OK"));
}

}  // namespace Uvro
