/*
 * Runs a stack of states whose changes are routines, since leaving and entering a state may take
 * several frames. Enabling collects states and transitions from the object's components by name
 * and pushes the first state. A switch replaces the top and runs the matching transitions around
 * it; a push or pop exits one state and enters its neighbour. What counts as the top during a
 * change differs: a push puts the new state there first, while a switch or pop alters the stack
 * last.
 */
#include "runner/states/game_manager.h"

#include "data/save/player_data.h"

namespace Uvro::States {

void ATransition::Describe(Fields& f) {
  f("OriginState", OriginState);
  f("ArrivalState", ArrivalState);
}

void GameManager::OnEnabled() {
  Guarded("the player record's creation", PlayerData::Create);  // a disk that refuses the new file stops no run
  s_Instance = this;
  _transitions.clear();
  m_StateDict.clear();
  m_StateStack.clear();

  const AState* first = nullptr;
  for (const auto& component : Object().Components()) {
    if (auto* transition = dynamic_cast<ATransition*>(component.get())) {
      _transitions[transition->OriginState->GetName()].emplace_back(transition);
    } else if (auto* state = dynamic_cast<AState*>(component.get())) {
      state->manager = this;
      // With two states of one name, emplace keeps the first.
      m_StateDict.emplace(state->GetName(), state);
      if (!first) first = state;
    }
  }
  if (first) PushState(first->GetName());
}

void GameManager::OnFrame() {
  if (AState* state = topState()) state->Tick();
}

void GameManager::OnFixedStep() {
  if (AState* state = topState()) state->FixedTick();
}

AState* GameManager::FindState(const std::string& name) const {
  const auto found = m_StateDict.find(name);
  return found == m_StateDict.end() ? nullptr : found->second.Get();
}

Ref<AState> GameManager::FindStateOrLog(const std::string& name) const {
  AState* state = FindState(name);
  if (!state) Log::Error("Can't find the state named " + name);
  return state;
}

void GameManager::GetTransitions(const std::string& from, const std::string& to,
                                 std::vector<Ref<ATransition>>& found) const {
  found.clear();
  const auto leaving = _transitions.find(from);
  if (leaving == _transitions.end()) return;
  for (const auto& transition : leaving->second) {
    if (transition->ArrivalState->GetName() == to) found.push_back(transition);
  }
}

// The name is taken by value, as the routine may outlive the caller's string.
Routine GameManager::PushStateCR(std::string name) {
  const Ref<AState> state = FindStateOrLog(name);
  if (!state) co_return;
  const Ref<AState> previous = topState();
  m_StateStack.push_back(state);
  if (previous) co_await previous->Exit(state);
  co_await state->Enter(previous);
}

void GameManager::SwitchState(const std::string& newState) {
  if (!_switching) {
    StartRoutine(SwitchStateCR(newState));
  } else if (!_nextState) {
    // While a switch to A runs, B is held here; a request for C is then logged and dropped.
    _nextState = newState;
  } else {
    Log::Error("Cannot switch to: {}\nA state change to: {} was already requested", newState, *_nextState);
  }
}

Routine GameManager::SwitchStateCR(std::string name) {
  _switching = true;
  // The exchange empties the slot as it takes the held name, so a new request can be held during
  // the next switch.
  for (std::optional next = name; next; next = std::exchange(_nextState, std::nullopt)) {
    // As a routine of its own, so that a state that throws does not leave the machine switching for ever.
    if (const auto state = FindStateOrLog(*next)) co_await StartRoutine(ReplaceTop(state));
  }
  _switching = false;
}

// Expects a state on the stack. The shared _tempTransitions keeps its contents across the waits
// because SwitchStateCR runs one replacement at a time.
Routine GameManager::ReplaceTop(Ref<AState> next) {
  const Ref<AState> old = topState();
  GetTransitions(old->GetName(), next->GetName(), _tempTransitions);
  for (const auto& transition : _tempTransitions) transition->BeforeExit();
  co_await old->Exit(next);
  co_await next->Enter(old);
  co_await NextFrame();
  for (const auto& transition : _tempTransitions) transition->AfterEnter();
  m_StateStack.back() = next;
}

Routine GameManager::PopStateCR() {
  if (m_StateStack.size() < 2) {
    Log::Error("Can't pop states, only one in stack.");
    co_return;
  }
  const Ref<AState> popped = m_StateStack.back(), below = m_StateStack[m_StateStack.size() - 2];
  co_await popped->Exit(below);
  co_await below->Enter(popped);
  m_StateStack.pop_back();
}

}  // namespace Uvro::States
