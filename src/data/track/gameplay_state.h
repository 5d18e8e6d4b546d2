#pragma once

#include "engine/core/named_enum.h"

namespace Uvro::States {

// How the hero is steered and filmed. A member's name is the id of its state in the gameplay machine.
NAMED_ENUM(GameplayState, SINGLE_LANE, CHASE, THREE_QUARTERS, GAME_OVER, INTRO, OUTRO)

}  // namespace Uvro::States

namespace Uvro {
using States::GameplayState;
}
