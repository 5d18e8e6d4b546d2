// What the location map and the level maps share: an illustrated scene under the screen, loaded for each visit.
#pragma once

#include "shell/menus_controller.h"

namespace Uvro {

class MapState : public UvroMenuState {
 public:
  void OnExit() override;  // unloads the map

 protected:
  Routine LoadMap(std::string sceneName);  // ends once the map's components have started
  void ShowBars();                         // the gear and the resource bar
  bool IsZoneWon(int zone) const;          // by its last level
  void AnnounceEndless(std::string_view environment, Action onConfirmed);

 private:
  std::string _loadedMap;
};

void PlayLockedSoundOn(SceneObject& button);

}  // namespace Uvro
