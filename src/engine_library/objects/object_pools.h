// Pools of copies of a template. An instance is active while taken, and waits inactive under the pool's root.
#pragma once

#include "engine/core/object_pool.h"
#include "engine_library/initialization_queue.h"

namespace BrondelEngine {

// For components on an instance's own object.
class IPoolable {
 public:
  virtual ~IPoolable() = default;
  virtual void OnSpawned() = 0;
  virtual void OnDespawned() = 0;
};

class SceneObjectPool : public Tracked {
 public:
  SceneObjectPool(std::shared_ptr<Engine::Template> original, bool prewarm, SceneObject* rootParent,
                  int initialCapacity, int maxSize);
  SceneObjectPool(const SceneObjectPool&) = delete;

  const std::shared_ptr<Engine::Template> Template;

  SceneObject& Spawn(std::optional<Vec3> position = {}, std::optional<Quat> rotation = {},
                     SceneObject* parentOverride = nullptr);
  void Despawn(SceneObject& instance) { _pool.Release(instance); }  // throws for one that is idle already

 private:
  Ref<SceneObject> Create();
  void PutAway(SceneObject& instance);

  ObjectPool<Ref<SceneObject>> _pool;
  Ref<SceneObject> _rootParent;
};

class PooledObject : public Component {
 public:
  Ref<SceneObjectPool> Pool;

  void Release();  // nothing happens without a pool
};

struct PoolItem {
  std::string key;
  std::shared_ptr<Template> original;  // "template" in files
  int defaultSize = 10;
  int maxSize = 100;  // of idle instances
  bool prewarm = false;

  void Describe(Fields& f);
};

class BrondelObjectPool : public InitializationObject {
 public:
  NAMED_MEMBER_ENUM(eInitialization, InitializationQueue, OnCreated, OnStarted, OnEnabled, Manual)

  eInitialization initialization = eInitialization::InitializationQueue;  // when Init runs
  bool createSingleton = false;
  bool dontDestroyOnLoad = false;
  std::vector<PoolItem> poolItems;
  static inline Ref<BrondelObjectPool> Instance;  // with createSingleton

  void Init();
  void CreatePool(const PoolItem& item);  // a bad item is skipped with a warning
  // An unknown key is logged and gives null.
  SceneObject* Spawn(const std::string& key, std::optional<Vec3> position = {}, std::optional<Quat> rotation = {},
                     SceneObject* parent = nullptr);
  void Despawn(SceneObject& instance);  // destroys what has no pool

  Task<> Initialize() override;
  void Describe(Fields& f) override;
  void OnCreated() override { InitIf(eInitialization::OnCreated); }
  void OnStarted() override { InitIf(eInitialization::OnStarted); }
  void OnEnabled() override { InitIf(eInitialization::OnEnabled); }

 private:
  void InitIf(eInitialization moment);

  std::map<std::string, SceneObjectPool> pools;
};

}  // namespace BrondelEngine
