// Components that give the button on their own object something to do.
#pragma once

#include "engine/ui/controls.h"
#include "menus/widgets/callout_marker.h"

namespace Uvro {

// Opens the donation page. It is off while the game is offline.
class StandaloneDonateButton : public Component {
 public:
  void Donate();

  void Describe(Fields& f) override { f("_donateCalloutMarker", _donateCalloutMarker); }
  void OnCreated() override;
  void OnFrame() override;
  void OnDisabled() override;

 private:
  Ref<CalloutMarkerUI> _donateCalloutMarker;
  Ref<Button> _donateButton;
};

// Notes a player's first press, and loads the start scene.
class StartButton : public Component {
 public:
  void StartGame();

  void OnCreated() override { Get<Button>()->onClick.Add(this, &StartButton::StartGame); }
};

// Loads the scene `sceneName` in place of the open ones.
class LevelLoader : public Component {
 public:
  std::string sceneName;

  void LoadLevel(const std::string& name) { Scenes::Load(name, LoadMode::Single); }

  void Describe(Fields& f) override { f("sceneName", sceneName); }
  void OnCreated() override;
};

// The same, for a button that leads back to the menus.
class MainMenu : public LevelLoader {
 public:
  void LoadScene(const std::string& name) { LoadLevel(name); }
};

class OpenURL : public Component {
 public:
  std::string websiteAddress;

  void OpenURLOnClick();

  void Describe(Fields& f) override { f("websiteAddress", websiteAddress); }
  void OnCreated() override { Get<Button>()->onClick.Add(this, &OpenURL::OpenURLOnClick); }
};

}  // namespace Uvro
