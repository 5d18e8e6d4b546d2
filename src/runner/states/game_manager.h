// A stack of states within a level scene, of which only the top one ticks. The states and transitions are the
// components on the manager's own object; the first state is entered when the manager is enabled.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace Uvro::States {

class GameManager;

class AState : public Component {
 public:
  Ref<GameManager> manager;

  // Either may last several frames.
  virtual Routine Enter(Ref<AState> from) = 0;
  virtual Routine Exit(Ref<AState> to) = 0;
  virtual std::string GetName() const = 0;
  virtual void Tick() {}
  virtual void FixedTick() {}
};

class ATransition : public Component {
 public:
  Ref<AState> OriginState, ArrivalState;

  virtual void BeforeExit() = 0;
  virtual void AfterEnter() = 0;
  void Describe(Fields& f) override;
};

class GameManager : public Component {
 public:
  static Ref<GameManager> instance() { return s_Instance; }

  void PushState(const std::string& name) { StartRoutine(PushStateCR(name)); }
  // Replaces the top state, in the next frame at the earliest; the old one ticks until then. One further request is
  // held meanwhile, and any more are refused.
  void SwitchState(const std::string& newState);
  void PopState() { StartRoutine(PopStateCR()); }
  AState* FindState(const std::string& name) const;
  void GetTransitions(const std::string& from, const std::string& to, std::vector<Ref<ATransition>>& found) const;
  AState* topState() const { return m_StateStack.empty() ? nullptr : m_StateStack.back().Get(); }

  void OnEnabled() override;
  void OnFrame() override;
  void OnFixedStep() override;

 private:
  Ref<AState> FindStateOrLog(const std::string& name) const;
  Routine PushStateCR(std::string name);
  Routine SwitchStateCR(std::string name);
  Routine ReplaceTop(Ref<AState> next);
  Routine PopStateCR();

  static inline Ref<GameManager> s_Instance;

  std::map<std::string, std::vector<Ref<ATransition>>> _transitions;  // by their origin's name
  std::vector<Ref<AState>> m_StateStack;
  std::map<std::string, Ref<AState>> m_StateDict;
  std::vector<Ref<ATransition>> _tempTransitions;
  bool _switching = false;
  std::optional<std::string> _nextState;
};

}  // namespace Uvro::States
