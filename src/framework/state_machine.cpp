/*
 * Steps the current state and its substates each frame, and changes the current state in a routine
 * that can last many frames. Swap sets the order: BeforeExit of the transitions, exit of the old
 * state, entry of the new one, then AfterEnter. Until that ends no state is stepped, and a further
 * change waits its turn. The steps of a change run through RunStep or RunLongStep, which log an
 * exception and let the change go on.
 */
#include "framework/state_machine.h"

namespace DravelEngine {
namespace {

std::string TransitionKey(const std::string& origin, const std::string& destination) {
  return origin + "_" + destination;
}

template <class Step>
void RunStep(PCState& state, Step step) {
  try {
    std::invoke(step, state);
  } catch (...) {
    Log::CurrentException("the state " + state.Id());
  }
}

// Both parameters are taken by value, so that they live in the routine's own frame while it is
// suspended.
Routine RunLongStep(std::string origin, std::function<Routine()> step) {
  try {
    co_await step();
  } catch (...) {
    Log::CurrentException(origin);
  }
}

void Enter(PCState& state) {
  RunStep(state, &PCState::CallInitialize);
  RunStep(state, &PCState::OnEnter);
}

void Leave(PCState& state) {
  RunStep(state, &PCState::OnExit);
  // Comes after OnExit, so routines that OnExit starts on the state are stopped too.
  state.StopAllRoutines();
}

}  // namespace

void PCTransition::CallInitialize() {
  if (!_initialized) Initialize();
  _initialized = true;
}

void PCState::CallInitialize() {
  if (!_initialized) Initialize();
  // Set only after Initialize returns, so one that throws is tried again at the next entry.
  _initialized = true;
}

PCFsm& PCState::Machine() const {
  if (!_parentMachine) Log::Error("Parent machine not found");
  return *_parentMachine;
}

void PCFsm::AddState(const std::string& pStateId, const TypeInfo& pType) {
  if (_states.contains(pStateId)) return Log::Error("State with ID {} already exists", pStateId);
  auto& state = dynamic_cast<PCState&>(Object().Add(pType));
  state.SetId(pStateId);
  state.SetMachine(*this);
  _states[pStateId] = state;
}

void PCFsm::SetInitialState(const std::string& pInitialStateId) {
  // An unknown id leaves no current state, and the machine then steps nothing.
  _currentState = FindState(pInitialStateId);
  if (!_currentState) Log::Error("The state does not exists");
}

void PCFsm::AddTransition(const std::string& pOriginStateId, const std::string& pDestinationStateId,
                          std::shared_ptr<PCTransition> pTransition) {
  _transitions[TransitionKey(pOriginStateId, pDestinationStateId)].push_back(std::move(pTransition));
}

PCFsm::Transitions PCFsm::GetTransitions(const std::string& pOriginStateId,
                                         const std::string& pDestinationStateId) const {
  const auto found = _transitions.find(TransitionKey(pOriginStateId, pDestinationStateId));
  return found == _transitions.end() ? Transitions() : found->second;
}

PCState* PCFsm::CurrentState() const { return _currentState.Get(); }

PCState* PCFsm::FindState(const std::string& pStateId) const {
  const auto found = _states.find(pStateId);
  return found == _states.end() ? nullptr : found->second.Get();
}

bool PCFsm::IsSubstateActive(const std::string& pStateId) const {
  return std::any_of(_subStates.begin(), _subStates.end(), [&](const auto& state) { return state->Id() == pStateId; });
}

void PCFsm::OnFrame() { StepStates(&PCState::OnExecute); }
void PCFsm::OnFixedStep() { StepStates(&PCState::OnFixedUpdate); }

void PCFsm::StepStates(void (PCState::*step)()) {
  if (_paused || !_currentState) return;
  if (std::exchange(_firstUpdate, false)) StartRoutine(FirstUpdate());
  // Tested after the first update, since the entry it begins may itself have started a change.
  if (_inTransition) return;
  RunStep(*_currentState, step);
  // A step may push or pop substates, which shifts the indexes. The loop then stops until the next
  // frame: if A in [A, B] pops itself, B moves to index 0 and is not stepped this time. Comparing
  // sizes would miss a pop followed by a push.
  const unsigned edits = _subStateEdits;
  for (size_t i = 0; i < _subStates.size() && edits == _subStateEdits; ++i) RunStep(*_subStates[i], step);
}

Routine PCFsm::FirstUpdate() {
  Enter(*_currentState);
  if (Routine entry = _currentState->OnEnterAsync()) {
    co_await entry;
  } else {
    co_await NextFrame();
  }
  _currentState->Active = true;
}

bool PCFsm::ChangeState(const std::string& pNewCurrentState, StateParameter pParameter) {
  if (_currentState && _currentState->Id() == pNewCurrentState) {
    Log::Error("trying to change to same state {}", pNewCurrentState);
    return false;
  }
  if (_inTransition) {
    // The request is held although the answer is false. There is one slot, so a later request
    // replaces an earlier one.
    _delayedStateChange = StateChange{pNewCurrentState, std::move(pParameter)};
    return false;
  }
  ForceChangeState(pNewCurrentState, std::move(pParameter));
  return true;
}

void PCFsm::ForceChangeState(const std::string& pNewCurrentState, StateParameter pParameter) {
  // Stored before the routine starts, so that the steps of the change can read it; it is cleared
  // when the change is over.
  _parameter = std::move(pParameter);
  StartRoutine(ChangeStateCR(pNewCurrentState));
}

Routine PCFsm::ChangeStateCR(std::string pNewCurrentState) {
  _inTransition = true;
  if (PCState* next = FindState(pNewCurrentState)) {
    // The destination becomes current before the old state has left, so a request for it during
    // the change is refused as the same state.
    co_await Swap(std::exchange(_currentState, next), next);
  } else {
    Log::Error("Cannot make transition. State: {} does not exist.", pNewCurrentState);
  }
  _parameter.reset();
  // Cleared before the held change is tried, or that change would only be held again. Going
  // through ChangeState also rejects a held request for the state just reached.
  _inTransition = false;
  if (auto held = std::exchange(_delayedStateChange, std::nullopt)) {
    ChangeState(held->nextState, std::move(held->parameter));
  }
}

Routine PCFsm::Swap(Ref<PCState> from, Ref<PCState> to) {
  const std::string origin = "the change to " + to->Id();
  // A copy, so transitions added while this routine waits do not disturb its loops. With no state
  // to leave there are none to run.
  const Transitions transitions = from ? GetTransitions(from->Id(), to->Id()) : Transitions();
  for (const auto& transition : transitions) {
    co_await RunLongStep(origin, [&] {
      transition->CallInitialize();
      return transition->BeforeExit();
    });
  }
  if (from) {
    Leave(*from);
    co_await RunLongStep(origin, [&] { return from->OnExitAsync(); });
    // The old state counts as active until its asynchronous exit has finished.
    from->Active = false;
  }
  // Comes before the entry, so that OnEnter already knows the state to go back to.
  RunStep(*to, [&](PCState& state) { state.SetBacktracking(from.Get()); });
  Enter(*to);
  co_await RunLongStep(origin, [&] { return to->OnEnterAsync(); });
  to->Active = true;
  for (const auto& transition : transitions) co_await RunLongStep(origin, [&] { return transition->AfterEnter(); });
}

void PCFsm::PushSubState(const std::string& pStateId, StateParameter pParameter) {
  PCState* state = FindState(pStateId);
  if (!state) return Log::Error("unknown state: {}", pStateId);
  if (IsSubstateActive(pStateId)) return Log::Warning("substate: {} already added", pStateId);
  // Listed before its entry runs, so that the entry can pop it.
  _subStates.emplace_back(state);
  ++_subStateEdits;
  _parameter = std::move(pParameter);
  Enter(*state);
  _parameter.reset();
  state->Active = IsSubstateActive(pStateId);  // its entry may have popped it again
}

void PCFsm::PopSubState(const std::string& pStateId) {
  PCState* state = FindState(pStateId);
  // Taken off the list before its exit runs, or a push made during that exit would be refused as
  // already added.
  if (!state || std::erase(_subStates, state) == 0) return Log::Warning("Substate not found: {}", pStateId);
  ++_subStateEdits;
  RunStep(*state, &PCState::OnExit);
  if (IsSubstateActive(pStateId)) return;  // a callback of its exit has pushed it again
  state->StopAllRoutines();
  state->Active = false;
}

}  // namespace DravelEngine
