#include "engine/core/app_local.h"

#include <thread>
#include <vector>

namespace Engine {
namespace {

const std::thread::id kMainThread = std::this_thread::get_id();

std::vector<std::function<void()>>& CleanUps() {
  static std::vector<std::function<void()>> cleanUps;
  return cleanUps;
}

}  // namespace

bool OnMainThread() { return std::this_thread::get_id() == kMainThread; }

void AtApplicationEnd(std::function<void()> cleanUp) { CleanUps().push_back(std::move(cleanUp)); }

void ResetAppLocals() {
  // A destructor may use, and so make again, another AppLocal.
  while (!CleanUps().empty()) {
    const auto cleanUp = std::move(CleanUps().back());
    CleanUps().pop_back();
    cleanUp();
  }
}

}  // namespace Engine
