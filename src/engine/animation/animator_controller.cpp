/*
 * Fills an AnimatorController from its data, turning the names that conditions and transitions use
 * into indices into the controller's vectors. Read takes the default fade and the parameters
 * first, because ReadMachine hands the controller on to ReadTransitions and ReadCondition, which
 * look both up. The top-level states become layer 0 and the entries of "layers" follow in order. A
 * name that is not found is reported through Data::Fail at the place that used it.
 */
#include <fmt/format.h>

#include <charconv>

#include "engine/animation/animator.h"

namespace Engine {
namespace {

using Controller = AnimatorController;

template <class Named>
size_t IndexOf(const std::vector<Named>& list, std::string_view name, std::string_view kind, const Data& place) {
  const auto found = std::ranges::find(list, AnimatorId(name), &Named::id);
  if (found == list.end()) place.Fail(fmt::format("there is no {} \"{}\"", kind, name));
  return static_cast<size_t>(found - list.begin());
}

// "Jump", "!Grounded" or "UpSpeed < 0".
Controller::Condition ReadCondition(const Controller& controller, const Data& data) {
  // Each form becomes a parameter's index, an operator and a number: "Jump" gives '!' with 0,
  // "!Grounded" gives '=' with 0, and "UpSpeed < 0" gives '<' with 0.
  const std::string text = data.Text();
  const auto parameter = [&](const std::string& name) {
    return IndexOf(controller.parameters, name, "parameter", data);
  };
  const size_t space = text.find(' ');
  if (space == std::string::npos) {
    if (text.starts_with('!')) return {parameter(text.substr(1)), '=', 0};
    return {parameter(text), '!', 0};
  }
  float value = 0;
  const char* end = text.data() + text.size();
  // In "UpSpeed < 0" the space is at 7, the operator at 8 and the number starts at 10. The number
  // must use up the text to its end, so "UpSpeed < 0m" is refused.
  const bool compares = text.size() > space + 3 && text.find_first_of("=<>") == space + 1 &&
                        std::from_chars(text.data() + space + 3, end, value).ptr == end;
  if (!compares) data.Fail("a comparison is written like \"UpSpeed < 0\", with <, = or >");
  return {parameter(text.substr(0, space)), text[space + 1], value};
}

std::vector<Controller::Transition> ReadTransitions(const Controller& controller, const Controller::Layer& layer,
                                                    const Data& list) {
  std::vector<Controller::Transition> transitions;
  for (const Data& data : list.Items()) {
    data.AllowOnly({"to", "if", "after", "fade"});
    if (!data["if"] && !data["after"]) data.Fail("a transition needs \"if\" or \"after\"");
    auto& transition = transitions.emplace_back();
    // Looked up among this layer's own states, so a transition cannot lead into another layer.
    transition.to = IndexOf(layer.states, data["to"].Text(), "state", data);
    transition.fade = data["fade"] ? data["fade"].Float() : controller.fade;
    if (data["after"]) transition.after = data["after"].Float();
    for (const Data& condition : data["if"].IsText() ? std::vector{data["if"]} : data["if"].Items()) {
      transition.conditions.push_back(ReadCondition(controller, condition));
    }
  }
  return transitions;
}

Controller::Layer ReadMachine(const Controller& controller, const Data& data) {
  Controller::Layer layer;
  const auto states = data["states"].Members();
  if (states.empty()) data.Fail("there are no states");
  // All names go in before any transition is read, since a state may lead to one listed after it.
  for (const auto& [name, state] : states) layer.states.push_back({name});
  for (size_t i = 0; i < states.size(); ++i) {
    const Data& source = states[i].second;
    source.AllowOnly({"clip", "speed", "transitions", "behaviours"});
    Controller::State& state = layer.states[i];
    if (source["clip"]) ReadInto(state.clip, source["clip"]);
    if (source["speed"]) state.speed = source["speed"].Float();
    if (source["behaviours"]) ReadInto(state.behaviours, source["behaviours"]);
    state.transitions = ReadTransitions(controller, layer, source["transitions"]);
  }
  layer.any = ReadTransitions(controller, layer, data["any"]);
  return layer;
}

}  // namespace

void AnimatorController::Read(const Data& data) {
  data.AllowOnly({"parameters", "fade", "states", "any", "layers"});
  if (data["fade"]) fade = data["fade"].Float();
  for (const auto& [name, type] : data["parameters"].Members()) {
    parameters.push_back({name, ReadAs<ParameterType>(type)});
  }
  layers.push_back(ReadMachine(*this, data));
  for (const Data& layer : data["layers"].Items()) {
    layer.AllowOnly({"states", "any"});
    layers.push_back(ReadMachine(*this, layer));
  }
}

}  // namespace Engine
