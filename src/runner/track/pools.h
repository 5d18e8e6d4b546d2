// Pools of scene objects, one for each template. What comes out of a pool behaves as a new copy would.
#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "data/track/segment_contents.h"
#include "engine/engine.h"

namespace Uvro {

// A pool itself restores placements and what is active or enabled. A component that changes more derives from this.
class Reusable {
 public:
  virtual ~Reusable() = default;
  virtual void OnReturnedToPool() = 0;
};

// On a template: how many copies its pool starts with.
class PoolSize : public Component {
 public:
  int startingPoolSize = 1;
  void Describe(Fields& f) override { f("startingPoolSize", startingPoolSize); }
};

// On a template whose children are copied in turn, instead of itself.
class PooledVariations : public Component {};

// On whatever a pool has handed out.
class AssetPath : public Component {
 public:
  PrehashedString hash;
};

class Pooler {
 public:
  Pooler() = default;
  Pooler(std::shared_ptr<Template> original, int initialSize) { Initialize(std::move(original), initialSize); }

  void Initialize(std::shared_ptr<Template> original, int initialSize);
  SceneObject& Get(Vec3 pos = {}, Quat quat = {});  // hidden under the holder until it is given another parent
  void Free(SceneObject& obj);
  void Reserve(int count);  // makes copies until so many have been made
  int InstancesMade() const { return _variationCounter; }

  Ref<SceneObject> poolParent;
  bool hasBeenInitialized = false;

 private:
  struct PooledObjectVariations {
    std::shared_ptr<Template> source;
    std::vector<const SceneObject*> variations;
  };

  // A copy as it was made.
  class FreshState {
   public:
    explicit FreshState(SceneObject& root) { Note(root); }
    void Restore() const;

   private:
    struct ObjectState {
      Ref<SceneObject> object;
      TransformData placement;
      bool active;
    };
    struct ComponentState {
      Ref<Component> component;
      Reusable* reusable;
      bool enabled;
    };
    void Note(SceneObject& object);
    std::vector<ObjectState> objects_;
    std::vector<ComponentState> components_;
  };

  void MakeInstance();

  std::vector<Ref<SceneObject>> m_FreeInstances;
  PooledObjectVariations m_ObjectVariations;
  std::unordered_map<const SceneObject*, FreshState> _freshStates;
  int _variationCounter = 0;
};

class MultiPooler {
 public:
  explicit MultiPooler(int pStartingPoolSize);

  // Loads the template on first use. The callback gets null when that fails.
  Routine GetObject(PrehashedString key, std::string pDebug, std::function<void(SceneObject*)> callback);
  bool FreeObject(SceneObject& obj);  // false, and left alone, when no pool handed it out
  // Loads the template and has its pool make at least so many copies now, so that streaming need make none later.
  // A template that cannot be loaded is left for the request that places it to report.
  Routine Warm(PrehashedString key, int count);
  int InstancesMade() const;

 private:
  template <class T>
  using ByKey = std::unordered_map<PrehashedString, T, PrehashedString::Hash>;

  Future<std::shared_ptr<Template>> LoadOf(const PrehashedString& key);
  Pooler& PoolOf(const PrehashedString& key, std::shared_ptr<Template> original);

  ByKey<Future<std::shared_ptr<Template>>> _loads;
  ByKey<Pooler> pools;
  Ref<SceneObject> poolContainer;
  int _startingPoolSize;
};

}  // namespace Uvro
