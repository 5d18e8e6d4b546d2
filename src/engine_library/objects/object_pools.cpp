#include "engine_library/objects/object_pools.h"

namespace BrondelEngine {
namespace {

void Notify(SceneObject& instance, void (IPoolable::*event)()) {
  // By index, since a listener may add components.
  for (size_t i = 0; i < instance.Components().size(); ++i) {
    if (auto* poolable = dynamic_cast<IPoolable*>(instance.Components()[i].get())) (poolable->*event)();
  }
}

void Take(const Ref<SceneObject>& instance) {
  instance->SetActive(true);
  Notify(*instance, &IPoolable::OnSpawned);
}

}  // namespace

SceneObjectPool::SceneObjectPool(std::shared_ptr<Engine::Template> original, bool prewarm, SceneObject* rootParent,
                                 int initialCapacity, int maxSize)
    : Template(std::move(original)),
      _pool({.create = [this] { return Create(); },
             .take = Take,
             .release = [this](const Ref<SceneObject>& instance) { PutAway(*instance); },
             .discard = [](const Ref<SceneObject>& instance) { instance->Destroy(); }},
            initialCapacity, maxSize),
      _rootParent(rootParent) {
  if (!Template) throw NullReference("a pool needs a template");
  std::vector<Ref<SceneObject>> warmed;
  while (prewarm && std::ssize(warmed) < initialCapacity) warmed.push_back(_pool.Get());
  for (const auto& instance : warmed) _pool.Release(instance);
}

Ref<SceneObject> SceneObjectPool::Create() {
  SceneObject& instance = Instantiate(*Template, _rootParent.Get());
  instance.name = Template->Root().name + " (pooled)";
  instance.GetOrAdd<PooledObject>().Pool = this;
  return instance;
}

void SceneObjectPool::PutAway(SceneObject& instance) {
  Notify(instance, &IPoolable::OnDespawned);
  instance.SetActive(false);
  instance.SetParent(_rootParent.Get(), Keep::Local);
  instance.SetLocalPosition({});
  instance.SetLocalRotation({});
}

SceneObject& SceneObjectPool::Spawn(std::optional<Vec3> position, std::optional<Quat> rotation,
                                    SceneObject* parentOverride) {
  SceneObject& instance = *_pool.Get();
  if (parentOverride) instance.SetParent(parentOverride, Keep::World);
  if (position) instance.SetPosition(*position);
  if (rotation) instance.SetRotation(*rotation);
  instance.SkipInterpolation();
  return instance;
}

void PooledObject::Release() {
  if (Pool) Pool->Despawn(Object());
}

void PoolItem::Describe(Fields& f) {
  f("key", key);
  f("template", original);
  f("defaultSize", defaultSize);
  f("maxSize", maxSize);
  f("prewarm", prewarm);
}

void BrondelObjectPool::Describe(Fields& f) {
  InitializationObject::Describe(f);
  f("initialization", initialization);
  f("createSingleton", createSingleton);
  f("dontDestroyOnLoad", dontDestroyOnLoad);
  f("poolItems", poolItems);
}

Task<> BrondelObjectPool::Initialize() {
  InitIf(eInitialization::InitializationQueue);
  co_return;
}

void BrondelObjectPool::InitIf(eInitialization moment) {
  if (initialization == moment) Init();
}

void BrondelObjectPool::Init() {
  if (createSingleton) {
    if (Instance && Instance.Get() != this) return Object().Destroy();
    Instance = this;
  }
  if (dontDestroyOnLoad) Object().KeepAcrossScenes();
  for (const PoolItem& item : poolItems) CreatePool(item);
}

void BrondelObjectPool::CreatePool(const PoolItem& item) {
  if (item.key.empty()) {
    Log::Warning("[BrondelObjectPool]  Pool item has no key: {}", item.original ? item.original->Root().name : "");
  } else if (!item.original) {
    Log::Warning("[BrondelObjectPool]  Pool item has no template: {}", item.key);
  } else if (!pools.try_emplace(item.key, item.original, item.prewarm, &Object(), item.defaultSize, item.maxSize)
                  .second) {
    Log::Warning("[BrondelObjectPool]  Duplicate pool key: {}", item.key);
  }
}

SceneObject* BrondelObjectPool::Spawn(const std::string& key, std::optional<Vec3> position,
                                      std::optional<Quat> rotation, SceneObject* parent) {
  const auto pool = pools.find(key);
  if (pool != pools.end()) return &pool->second.Spawn(position, rotation, parent);
  Log::Error("[BrondelObjectPool]  No pool registered with key {}", key);
  return nullptr;
}

void BrondelObjectPool::Despawn(SceneObject& instance) {
  PooledObject* pooled = instance.Get<PooledObject>();
  if (pooled && pooled->Pool) return pooled->Release();
  instance.Destroy();
}

}  // namespace BrondelEngine
