/*
 * Makes a pool of hidden feathers beside its own object, then runs a routine that shows them in
 * turn while the number in a text rises. Stopping ends the routine and destroys the pool.
 */
#include "runs/widgets/feather_animator.h"

#include "data/config/in_game_config.h"
#include "engine/ui/text.h"

namespace Uvro {
namespace {

constexpr int kCountPerFeather = 8;
constexpr double kSecondsBeforeFirst = 0.5, kSecondsPerFeather = 0.1;

}  // namespace

void FeatherAnimatorController::Describe(Fields& f) {
  f("featherPrefab", featherPrefab);
  f("poolSize", poolSize);
}

void FeatherAnimatorController::AnimateFeathers(const InGameConfig& config, Ref<Text> text, int amount, Action finish) {
  for (int i = 0; i < poolSize; ++i) {
    SceneObject& feather = Instantiate(*featherPrefab, Object().Parent());
    feather.SetActive(false);
    _feathers.emplace_back(feather);
  }
  // The reward goes in as a plain number, so the routine does not hold on to `config`.
  if (Object().ActiveInHierarchy()) StartRoutine(CountUp(config.uvroLettersReward, text, amount, std::move(finish)));
}

Routine FeatherAnimatorController::CountUp(int total, Ref<Text> text, int shown, Action finish) {
  co_await Seconds(kSecondsBeforeFirst);
  Log::Info("starting animation");
  for (int i = 0; i < total / kCountPerFeather; ++i) {
    // With a total of 40 and a pool of 3, feathers 0, 1, 2, 0, 1 are shown, and a count of 100
    // ends at 140.
    if (!_feathers.empty()) _feathers[static_cast<size_t>(i) % _feathers.size()]->SetActive(true);
    co_await Seconds(kSecondsPerFeather);
    shown += kCountPerFeather;
    if (text) text->text = std::to_string(shown);
  }
  Log::Info("finished animation");
  if (finish) finish();
}

void FeatherAnimatorController::StopAnimation() {
  for (const auto& feather : std::exchange(_feathers, {})) {
    if (feather) feather->Destroy();
  }
  // A count cut short here does not get to its `finish`.
  StopAllRoutines();
}

}  // namespace Uvro
