// The state machine that the whole program moves on: one current state, overlays on top of it, transitions between
// pairs of states. States never call each other; they ask the machine, also from within their own steps.
// A step that throws is logged, and the change or push that ran it goes on.
#pragma once

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace DravelEngine {

using StateParameter = std::any;  // one record, or {} for none

class PCState;

// Runs around a change. A step may return an empty Routine: then there is nothing to wait for.
class PCTransition {
 public:
  virtual ~PCTransition() = default;
  void CallInitialize();

  virtual void Initialize() {}
  virtual Routine BeforeExit() { return {}; }
  virtual Routine AfterEnter() { return {}; }

 private:
  bool _initialized = false;
};

class PCFsm : public Component {
 public:
  using Transitions = std::vector<std::shared_ptr<PCTransition>>;

  template <class T>
  void AddState(const std::string& pStateId) {
    AddState(pStateId, TypeOf<T>());
  }
  void AddState(const std::string& pStateId, const TypeInfo& pType);
  void SetInitialState(const std::string& pInitialStateId);
  void AddTransition(const std::string& pOriginStateId, const std::string& pDestinationStateId,
                     std::shared_ptr<PCTransition> pTransition);
  Transitions GetTransitions(const std::string& pOriginStateId, const std::string& pDestinationStateId) const;

  // False when refused, or held until the change under way has ended.
  virtual bool ChangeState(const std::string& pNewCurrentState, StateParameter pParameter = {});
  void ForceChangeState(const std::string& pNewCurrentState, StateParameter pParameter = {});
  void PushSubState(const std::string& pStateId, StateParameter pParameter = {});
  void PopSubState(const std::string& pStateId);

  PCState* CurrentState() const;  // during a change, the state being entered
  PCState* FindState(const std::string& pStateId) const;
  const std::vector<Ref<PCState>>& SubStates() const { return _subStates; }
  bool IsSubstateActive(const std::string& pStateId) const;
  bool InTransition() const { return _inTransition; }

  // The parameter lasts until the entry is over. Get throws without one; Find copes. Both throw for another type.
  template <class T>
  T GetParameter() const {
    return std::any_cast<T>(_parameter);
  }
  template <class T>
  std::optional<T> FindParameter() const {
    return _parameter.has_value() ? std::optional(GetParameter<T>()) : std::nullopt;
  }

  void OnFrame() override;
  void OnFixedStep() override;

 protected:
  virtual void InitializeMachine() = 0;

  std::map<std::string, Ref<PCState>> _states;
  bool _paused = true;
  bool _firstUpdate = true;

 private:
  struct StateChange {
    std::string nextState;
    StateParameter parameter;
  };

  void StepStates(void (PCState::*step)());
  Routine FirstUpdate();
  Routine ChangeStateCR(std::string pNewCurrentState);
  Routine Swap(Ref<PCState> from, Ref<PCState> to);

  std::vector<Ref<PCState>> _subStates;
  Ref<PCState> _currentState;
  std::map<std::string, Transitions> _transitions;
  std::optional<StateChange> _delayedStateChange;
  bool _inTransition = false;
  StateParameter _parameter;
  unsigned _subStateEdits = 0;
};

// Lives on the machine's object, for as long as the machine. Its routines are stopped when it is left; the
// multi-frame steps that it returns belong to the machine.
class PCState : public Component {
 public:
  bool Active = false;  // from the end of its entry to the end of its exit

  void SetMachine(PCFsm& pFsm) { _parentMachine = pFsm; }
  void SetId(std::string pId) { _id = std::move(pId); }
  const std::string& Id() const { return _id; }
  void CallInitialize();

  template <class T>
  T GetParameter() const {
    return Machine().GetParameter<T>();
  }
  template <class T>
  std::optional<T> FindParameter() const {
    return Machine().FindParameter<T>();
  }

  virtual void Initialize() {}  // once, before the first entry
  virtual void OnEnter() {}
  virtual Routine OnEnterAsync() { return {}; }  // main states only
  virtual void OnFixedUpdate() {}
  virtual void OnExecute() {}
  virtual void OnExit() {}
  virtual Routine OnExitAsync() { return {}; }  // main states only
  virtual void SetBacktracking(PCState* /*pOldState*/) {}

 protected:
  PCFsm& Machine() const;

 private:
  Ref<PCFsm> _parentMachine;
  std::string _id;
  bool _initialized = false;
};

}  // namespace DravelEngine
