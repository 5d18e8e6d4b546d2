// Statics that belong to the running application. A test can quit and launch again in one process, so mutable state
// never lives in a plain static. (A static Ref<T> is fine: it goes null with its object.) Main thread only.
#pragma once

#include <functional>
#include <memory>

namespace Engine {

void AtApplicationEnd(std::function<void()> cleanUp);  // runs after all scenes are gone, latest first
void ResetAppLocals();                                 // for Application

bool OnMainThread();  // the thread that started the program, which runs the frames

// The application's one T, made on first use.
template <class T>
T& AppLocal() {
  static std::unique_ptr<T> value;
  if (!value) {
    value = std::make_unique<T>();
    AtApplicationEnd([] { value.reset(); });
  }
  return *value;
}

}  // namespace Engine
