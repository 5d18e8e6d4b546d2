// Shows the no-connection icon while offline and, once armed, gives the login a second chance when a connection is up.
#pragma once

#include "shell/common/singleton.h"

namespace Playfab {

class InternetManager : public Uvro::SingletonPattern<InternetManager> {
 public:
  Engine::Ref<Engine::SceneObject> noWifiImage;
  bool canCheckInternet = false;  // arms the one check

  void Describe(Engine::Fields& f) override;
  void OnLateFrame() override;  // after this frame's probe has been heard, so the icon never flashes at the start
};

}  // namespace Playfab
