#pragma once

#include "engine/engine.h"
#include "engine/ui/text.h"

namespace DravelEngine {

// The loading overlay: one panel with a message. The last one created is the instance.
class LoadingController : public Component {
 public:
  static Ref<LoadingController> Instance() { return _instance; }

  void ShowLoadingScreen(std::string pMessage) {
    ChangeText(std::move(pMessage));
    _container->SetActive(true);
  }
  void ChangeText(std::string pMessage) { _messageText->text = std::move(pMessage); }
  void HideLoadingScreen() { _container->SetActive(false); }

  void Describe(Fields& f) override {
    f("_container", _container);
    f("_messageText", _messageText);
  }
  void OnCreated() override {
    _instance = this;
    HideLoadingScreen();
  }

 private:
  static inline Ref<LoadingController> _instance;
  Ref<SceneObject> _container;
  Ref<Text> _messageText;
};

}  // namespace DravelEngine
