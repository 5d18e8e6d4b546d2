// What one camera sees in this frame, culled, sorted and batched for the GPU backend. Valid until the scene changes.
#pragma once

#include <optional>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/model.h"

namespace Engine {

class Sky;

struct View {
  struct Instance {
    Vec4 rows[3];  // of the world matrix
    Color tint;
  };
  // Copies of one range of a mesh.
  struct Batch {
    const Mesh* mesh;
    const Material* material;
    uint32_t firstIndex, indexCount;
    uint32_t firstInstance, instanceCount;
    Pass pass;
    bool mirrored;
  };

  Mat4 viewProjection;
  Vec3 eye, forward;
  Vec2 curve;     // to the right and down, by the square of the distance along z
  float dip = 0;  // the slope by which the curve lowers the horizon
  Light light;
  Fog fog;
  const Sky* sky = nullptr;
  std::optional<Color> ground;  // to clear with, for a sky whose part below the horizon is left to the clear

  std::vector<Instance> instances;
  std::vector<Batch> solid, skyLayers, blended;  // drawn in this order

  void Collect(Camera& camera);
};

// The running cameras, by rising depth.
std::vector<Camera*> CamerasInOrder();
bool AnyMeshRenderer();

// A model that no renderer stands for. It lasts for its frame, and then until the given scaled time.
struct LooseModel {
  std::shared_ptr<Model> model;
  std::shared_ptr<Material> material;
  Mat4 matrix;
  Color tint;
  int layer = 0;
  std::optional<Ref<Camera>> camera;
  double until = 0;
};

std::vector<LooseModel>& LooseModels();

}  // namespace Engine
