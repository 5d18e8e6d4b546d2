/*
 * Gathers what one camera draws into its View. Collect first works out the eye, the view matrix,
 * the curve and the fog, because the Collector reads them when it culls. Renderers, particles and
 * loose models then become items, one for each run of visible mesh parts, while a sky goes
 * straight into skyLayers. Finish sorts the items and joins like neighbours into batches over one
 * shared list of instances. The light is chosen last, since the sky found on the way may supply
 * it.
 */
#include "engine/render/view.h"

#include <tuple>

#include "engine/core/roster.h"
#include "engine/core/time.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sky.h"

namespace Engine {
namespace {

// Cull distances of renderers are multiplied by this, and distances to parts with limits are
// divided by it. At 0.5 a cull distance of 100 becomes 50, and a part 30 away is judged as if it
// were 60 away.
constexpr float kDetailByLevel[QualitySettings::kLevelCount] = {0.5f, 0.65f, 0.8f, 0.9f, 1, 1.4f};

struct Item {
  View::Batch batch;
  View::Instance instance;
  float distance;
};

// Reused from one collection to the next. Batches may point to the plain material, so it has to
// outlive the view.
struct Scratch {
  std::vector<Item> items;
  std::vector<const Item*> order;
  Material plain;
};

View::Instance InstanceOf(const Mat4& matrix, Color tint) {
  // The matrix is stored by columns, so it is transposed to reach its rows. The fourth is dropped,
  // as it is 0, 0, 0, 1 for a matrix that only moves, turns and scales.
  const Mat4 rows = glm::transpose(matrix);
  return {{rows[0], rows[1], rows[2]}, tint};
}

// The least and the greatest square of a number from `low` to `high`.
Vec2 SquaresOf(float low, float high) {
  // A range that crosses zero has 0 as its least square: -2 to 3 gives 0 and 9, while 1 to 3 gives
  // 1 and 9.
  const float a = low * low, b = high * high;
  return {low < 0 && high > 0 ? 0 : std::min(a, b), std::max(a, b)};
}

class Collector {
 public:
  Collector(View& view, const Camera& camera, Quat rotation)
      : view_(view),
        camera_(camera),
        rotation_(rotation),
        scratch_(AppLocal<Scratch>()),
        detail_(kDetailByLevel[std::clamp(Graphics::Quality().level, 0, QualitySettings::kLevelCount - 1)]) {
    const Mat4 rows = glm::transpose(view.viewProjection);
    // Each plane is the clip w plus or minus x, y or z, and a point is inside while that is not
    // negative. The planes are not normalised, so only the sign of a result has a meaning.
    for (int i = 0; i < 6; ++i) planes_[i] = i % 2 ? rows[3] - rows[i / 2] : rows[3] + rows[i / 2];
    scratch_.items.clear();
  }

  void Add(const MeshRenderer& renderer) {
    const SceneObject& object = renderer.Object();
    if (!camera_.layers.Contains(object.layer)) return;
    if (renderer.material && renderer.material->sky) return AddSky(*renderer.material);
    if (!renderer.model) return;
    float reach = ReachOf(object.layer);
    if (renderer.cullDistance > 0) reach = std::min(reach, renderer.cullDistance * detail_);
    Add(*renderer.GetMesh(), renderer.material.get(), object.DrawMatrix(), renderer.tint, reach);
  }

  void Add(const ParticleSystem& system) {
    const SceneObject& object = system.Object();
    if (system.Particles().empty() || !camera_.layers.Contains(object.layer)) return;
    const Mat4 space = system.worldSpace ? Mat4() : object.DrawMatrix();
    const float scale = glm::length(Vec3(space[1]));
    const Mesh& mesh = system.GetMesh();
    for (const auto& particle : system.Particles()) {
      const Quat turn = system.FacesCamera() ? rotation_ * AngleAxis(particle.angle, kForward)
                                             : AngleAxis(particle.angle, particle.axis);
      const Mat4 matrix =
          Compose(Vec3(space * Vec4(particle.position, 1)), turn, Vec3(system.SizeOf(particle) * scale));
      Add(mesh, system.material.get(), matrix, system.ColorOf(particle), ReachOf(object.layer));
    }
  }

  void Add(const LooseModel& loose) {
    if (!camera_.layers.Contains(loose.layer) || (loose.camera && *loose.camera != &camera_)) return;
    const Mesh& mesh = loose.material ? loose.model->GetMesh(loose.material->palette) : loose.model->GetMesh();
    Add(mesh, loose.material.get(), loose.matrix, loose.tint, ReachOf(loose.layer));
  }

  // Like things end up side by side, to be drawn as copies in one call.
  void Finish() {
    const auto likeness = [](const View::Batch& b) {
      return std::tuple(b.pass, b.material, b.mesh, b.firstIndex, b.indexCount, b.mirrored);
    };
    auto& order = scratch_.order;
    order.clear();
    for (const Item& item : scratch_.items) order.push_back(&item);
    // Solid items are grouped by likeness. Blended ones go by queue and then from far to near, as
    // each has to be drawn over what lies behind it. All items sit in one vector, so comparing
    // addresses settles ties by the order of adding.
    std::ranges::sort(order, [&](const Item* a, const Item* b) {
      const View::Batch &x = a->batch, &y = b->batch;
      if (x.pass != y.pass) return x.pass < y.pass;
      if (x.pass == Pass::Blended) {
        return std::tuple(x.material->queue, b->distance, a) < std::tuple(y.material->queue, a->distance, b);
      }
      if (x.mesh->serial != y.mesh->serial) return x.mesh->serial < y.mesh->serial;
      return std::tuple(likeness(x), a) < std::tuple(likeness(y), b);
    });
    for (const Item* item : order) {
      auto& batches = item->batch.pass == Pass::Solid ? view_.solid : view_.blended;
      // Only neighbours are joined, because a batch covers an unbroken run of instances. Sky
      // layers have added theirs already: after five of them the first batch here starts at 5.
      if (batches.empty() || likeness(batches.back()) != likeness(item->batch)) {
        batches.push_back(item->batch);
        batches.back().firstInstance = static_cast<uint32_t>(view_.instances.size());
      }
      ++batches.back().instanceCount;
      view_.instances.push_back(item->instance);
    }
  }

 private:
  float ReachOf(int layer) const {
    const float reach = camera_.layerCullDistances[static_cast<size_t>(layer)];
    return reach > 0 ? reach : Mesh::kAnyDistance;
  }

  bool InPlanes(const Bounds& box, int planeCount) const {
    for (int i = 0; i < planeCount; ++i) {
      const Vec4& p = planes_[i];
      // Takes the corner of the box furthest along the plane's normal; if even that is outside,
      // the whole box is. Some boxes just out of view still pass, which costs a draw but loses
      // nothing.
      const float furthest = p.x * (p.x > 0 ? box.max.x : box.min.x) + p.y * (p.y > 0 ? box.max.y : box.min.y) +
                             p.z * (p.z > 0 ? box.max.z : box.min.z) + p.w;
      if (furthest < 0) return false;
    }
    return true;
  }

  bool Sees(Bounds box, bool curves, float reach) const {
    if (glm::distance(glm::clamp(view_.eye, box.min, box.max), view_.eye) > reach) return false;
    if (curves) {
      // The box is stretched over the least and the greatest shift. With a downward curve of 0.001
      // and z from 10 to 100 away, its top sinks by 0.1 and its bottom by 10.
      const Vec2 squares = SquaresOf(box.min.z - view_.eye.z, box.max.z - view_.eye.z);
      const Vec3 bend(view_.curve.x, -view_.curve.y, 0);
      box.min += glm::min(bend * squares.x, bend * squares.y);
      box.max += glm::max(bend * squares.x, bend * squares.y);
    }
    return InPlanes(box, 6);
  }

  void Add(const Mesh& mesh, const Material* worn, const Mat4& matrix, Color tint, float reach) {
    const Material& material = worn ? *worn : scratch_.plain;
    tint = tint * material.tint;
    if (tint.a <= 0 || mesh.parts.empty() || !Sees(mesh.bounds.Transformed(matrix), material.curves, reach)) return;
    // Zero means that an axis has been scaled away, and such a mesh is dropped. Below zero the
    // matrix mirrors, which reverses the winding of the triangles, so the batch has to record it.
    const float determinant = glm::determinant(Mat3(matrix));
    if (determinant == 0) return;

    const bool blends = material.transparent || material.additive || tint.a < 1;
    const size_t firstItem = scratch_.items.size();
    for (const Mesh::Part& part : mesh.parts) {
      if (part.beyond > 0 || part.within < Mesh::kAnyDistance) {
        const float distance = glm::distance(Vec3(matrix * Vec4(part.anchor, 1)), view_.eye) / detail_;
        // The lower limit is included and the upper one is not, so of two parts that meet at 20
        // just one shows at 20.
        if (distance < part.beyond || distance >= part.within) continue;
      }
      const Bounds box = part.bounds.Transformed(matrix);
      if (mesh.parts.size() > 1 && !Sees(box, material.curves, reach)) continue;

      const Pass pass = blends && part.pass == Pass::Solid ? Pass::Blended : part.pass;
      View::Batch* last = scratch_.items.size() > firstItem ? &scratch_.items.back().batch : nullptr;
      // Ranges that follow on from each other become one: 0 to 36 and 36 to 72 give a single item
      // of 72 indices, with the distance of the first. A culled part leaves a gap that prevents
      // this, and firstItem keeps it away from the items of the previous object.
      if (last && last->pass == pass && last->firstIndex + last->indexCount == part.firstIndex) {
        last->indexCount += part.indexCount;
      } else {
        scratch_.items.push_back({{&mesh, &material, part.firstIndex, part.indexCount, 0, 0, pass, determinant < 0},
                                  InstanceOf(matrix, tint),
                                  glm::dot(box.Center() - view_.eye, view_.forward)});
      }
    }
  }

  void AddSky(const Material& material) {
    if (view_.sky || camera_.targetSize != Vec2()) return;  // a picture for a widget keeps its clear ground
    const Sky& sky = *(view_.sky = material.sky.get());
    for (const Sky::Layer& layer : sky.Layers()) {
      if (layer.belowHorizon && camera_.clears) {
        // The colour that drawing it would give: the horizon's, which the fog takes over.
        view_.ground = (view_.fog.enabled ? view_.fog.color : sky.horizon).WithAlpha(1);
        continue;
      }
      // Worked out in double and cut to one turn before it becomes a float, which would lose fine
      // steps as time grows. Only the cloud layer drifts, so sky.clouds is set here.
      const double drift = layer.drifts ? Time::Now() * sky.clouds->speed + material.textureOffset.x * 10.0 : 0;
      const Mat4 matrix = Compose(view_.eye, AngleAxis(static_cast<float>(std::fmod(drift, 360)), kUp), Vec3(1));
      const auto instance = static_cast<uint32_t>(view_.instances.size());
      view_.instances.push_back(InstanceOf(matrix, Color()));
      for (const Mesh::Part& part : layer.mesh.parts) {
        Bounds box = part.bounds.Transformed(matrix);
        // The box reaches down to where the curve lowers the horizon. Near and far planes are left
        // out of the test, as the mesh lies only about 1 from the eye.
        box.min.y -= view_.dip;
        if (!InPlanes(box, 4)) continue;
        View::Batch* last = view_.skyLayers.empty() ? nullptr : &view_.skyLayers.back();
        if (last && last->mesh == &layer.mesh && last->firstIndex + last->indexCount == part.firstIndex) {
          last->indexCount += part.indexCount;
        } else {
          view_.skyLayers.push_back(
              {&layer.mesh, &material, part.firstIndex, part.indexCount, instance, 1, part.pass, false});
        }
      }
    }
  }

  View& view_;
  const Camera& camera_;
  Quat rotation_;
  Scratch& scratch_;
  float detail_;
  Vec4 planes_[6];  // left, right, bottom, top, near, far
};

}  // namespace

void View::Collect(Camera& camera) {
  const Mat4 place = camera.Object().DrawMatrix();
  const bool onScreen = !camera.Target();
  eye = Vec3(place[3]);
  forward = glm::normalize(Vec3(place[2]));
  // The axes are rebuilt at unit length and right angles, so that a scale on the camera's object
  // stays out of the view matrix.
  const Vec3 right = glm::normalize(glm::cross(Vec3(place[1]), forward));
  const Quat rotation = glm::quat_cast(Mat3(right, glm::cross(forward, right), forward));
  viewProjection = camera.Projection() * glm::inverse(Compose(eye, rotation, Vec3(1)));
  curve = onScreen && camera.curve ? Vec2(ShaderGlobals::Get("_CurveStrengthX"), ShaderGlobals::Get("_CurveStrength"))
                                   : Vec2();
  // Ground at height 0 and distance z appears at a slope of eye.y / z + curve.y * z below the eye,
  // which is least at z = sqrt(eye.y / curve.y). For an eye at 10 and a curve of 0.001 that is 100
  // away, where the slope is 0.2.
  dip = 2 * std::sqrt(std::max(0.0f, curve.y) * std::max(0.0f, eye.y));
  fog = SceneFog();
  fog.enabled &= onScreen && camera.fog;
  sky = nullptr;
  ground.reset();
  instances.clear();
  solid.clear();
  skyLayers.clear();
  blended.clear();

  Collector collector(*this, camera, rotation);
  Roster<MeshRenderer>::ForEach([&](const MeshRenderer& renderer) { collector.Add(renderer); });
  Roster<ParticleSystem>::ForEach([&](const ParticleSystem& system) { collector.Add(system); });
  for (const LooseModel& loose : LooseModels()) collector.Add(loose);
  collector.Finish();
  light = camera.light.value_or(!onScreen ? Light::From(forward) : sky && sky->light ? *sky->light : SceneLight());
}

std::vector<Camera*> CamerasInOrder() {
  std::vector<Camera*> cameras;
  Roster<Camera>::ForEach([&](Camera& camera) {
    // Inserting at the upper bound puts a camera after those of equal depth, so they keep the
    // order of the roster.
    cameras.insert(std::ranges::upper_bound(cameras, camera.depth, {}, &Camera::depth), &camera);
  });
  return cameras;
}

bool AnyMeshRenderer() {
  bool any = false;
  Roster<MeshRenderer>::ForEach([&](const MeshRenderer&) { any = true; });
  return any;
}

std::vector<LooseModel>& LooseModels() {
  struct Kept {
    std::vector<LooseModel> models;
    int64_t frame = -1;
  };
  auto& kept = AppLocal<Kept>();
  // True only for the first call in a frame. A model whose time is already up therefore stays for
  // all cameras of the frame in which it was added, and goes at the first call of a later one.
  if (std::exchange(kept.frame, Time::FrameCount()) != Time::FrameCount()) {
    std::erase_if(kept.models, [](const LooseModel& loose) { return loose.until <= Time::Now(); });
  }
  return kept.models;
}

}  // namespace Engine
