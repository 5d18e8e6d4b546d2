// Builds object trees from the forms in docs/engine.md. For the engine only.
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/scene_object.h"

namespace Engine {

// The trees are outside any scene, with all fields read and all references resolved. Throws ContentError.
std::vector<std::unique_ptr<SceneObject>> ReadObjects(const std::vector<Data>& objects);

}  // namespace Engine
