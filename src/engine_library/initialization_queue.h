// Components with a start of several frames do not start themselves: one queue starts them, one at a time, each after
// those that it depends on.
#pragma once

#include "engine/engine.h"

namespace BrondelEngine {

class InitializationObject;

NAMED_ENUM(InitializableState, Waiting, Initialising, Finished)

// For components.
class IInitializable {
 public:
  virtual ~IInitializable() = default;
  virtual InitializableState State() const = 0;
  virtual void SetState(InitializableState state) = 0;  // for the queue
  virtual std::vector<Ref<InitializationObject>> Dependencies() const = 0;
  virtual Task<> Initialize() = 0;

  uint64_t CreationOrder() const { return creationOrder_; }

 private:
  static inline uint64_t created_ = 0;
  uint64_t creationOrder_ = ++created_;
};

class InitializationObject : public Component, public IInitializable {
 public:
  std::vector<Ref<InitializationObject>> _dependencies;

  InitializableState State() const override { return state_; }
  void SetState(InitializableState state) override { state_ = state; }
  std::vector<Ref<InitializationObject>> Dependencies() const override { return _dependencies; }
  void Describe(Fields& f) override;

 private:
  InitializableState state_ = InitializableState::Waiting;
};

// Runs once, when it wakes. A cycle starts nothing, and a failure ends the run.
class InitializationQueue : public Component {
 public:
  void OnCreated() override;
  static Task<> RunInitialiseQueue();
  static void ResetStatics();  // forgets who has been started, as the end of the application does
};

// Makes a queue when a loaded scene needs one and none exists.
class InitialisationQueueCreator {
 public:
  static void SetupSceneListener();
  static void OnSceneLoaded(Scene& scene, LoadMode mode);
};

}  // namespace BrondelEngine
