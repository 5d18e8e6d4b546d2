/*
 * Hands out copies of scene templates and takes them back for reuse, with one pool for each key. A
 * request waits for the template's load, sets up the pool on first use, takes a free copy and tags
 * it with the key; that tag later leads the returned copy back to its pool. What a copy looked
 * like when made is recorded at once and put back when it is freed. A pool that runs out makes
 * another copy, so it has no upper limit.
 */
#include "runner/track/pools.h"

namespace Uvro {

void Pooler::FreshState::Note(SceneObject& object) {
  objects_.push_back({object, TransformData(object), object.ActiveSelf()});
  for (const auto& component : object.Components()) {
    components_.push_back({*component, dynamic_cast<Reusable*>(component.get()), component->Enabled()});
  }
  for (SceneObject* child : object.Children()) Note(*child);
}

// Objects go first and components second, so OnReturnedToPool runs with the whole hierarchy back
// in place. Whatever was added after the record was taken, such as the AssetPath tag, is not
// touched.
void Pooler::FreshState::Restore() const {
  for (const auto& [object, placement, active] : objects_) {
    if (!object) continue;
    placement.InitializeTransform(*object);
    object->SetActive(active);
  }
  for (const auto& [component, reusable, enabled] : components_) {
    if (!component) continue;
    component->SetEnabled(enabled);
    if (reusable) reusable->OnReturnedToPool();
  }
}

void Pooler::Initialize(std::shared_ptr<Template> original, int initialSize) {
  const SceneObject& root = original->Root();
  // Holding the template keeps the raw variation pointers valid.
  m_ObjectVariations = {original, {&root}};
  if (root.Get<PooledVariations>() && root.ChildCount() > 0) {
    const auto children = root.Children();
    m_ObjectVariations.variations.assign(children.begin(), children.end());
  }
  if (const auto* size = root.Get<PoolSize>()) initialSize = size->startingPoolSize;

  poolParent = SceneObject::Create("pool - " + root.name);
  poolParent->SetActive(false);
  for (int i = 0; i < initialSize; ++i) MakeInstance();
  hasBeenInitialized = true;
}

void Pooler::MakeInstance() {
  const auto& variations = m_ObjectVariations.variations;
  // Variations take turns: with three, the first five copies use 0, 1, 2, 0, 1. The counter
  // doubles as the number of copies made.
  const SceneObject& variation = *variations[static_cast<size_t>(_variationCounter++) % variations.size()];
  SceneObject& instance = Instantiate(variation, poolParent.Get());
  _freshStates.insert_or_assign(&instance, FreshState(instance));
  m_FreeInstances.emplace_back(instance);
}

SceneObject& Pooler::Get(Vec3 pos, Quat quat) {
  if (m_FreeInstances.empty()) MakeInstance();
  SceneObject& instance = *m_FreeInstances.back();
  m_FreeInstances.pop_back();
  instance.SetPosition(pos);
  instance.SetRotation(quat);
  return instance;
}

void Pooler::Reserve(int count) {
  while (_variationCounter < count) MakeInstance();
}

void Pooler::Free(SceneObject& obj) {
  // The record was taken under this parent, so the copy returns here before it is restored.
  obj.SetParent(poolParent.Get(), Keep::Local);
  if (const auto fresh = _freshStates.find(&obj); fresh != _freshStates.end()) fresh->second.Restore();
  m_FreeInstances.emplace_back(obj);
}

MultiPooler::MultiPooler(int pStartingPoolSize)
    : poolContainer(SceneObject::Create("pool container")), _startingPoolSize(pStartingPoolSize) {}

Future<std::shared_ptr<Template>> MultiPooler::LoadOf(const PrehashedString& key) {
  auto load = _loads.find(key);
  // The future itself is stored, so requests that overlap share one load, and a failed load is not
  // tried again.
  if (load == _loads.end()) load = _loads.emplace(key, key.GetReference().LoadAsync()).first;
  return load->second;
}

Pooler& MultiPooler::PoolOf(const PrehashedString& key, std::shared_ptr<Template> original) {
  Pooler& pool = pools[key];
  if (!pool.hasBeenInitialized) {
    pool.Initialize(std::move(original), _startingPoolSize);
    pool.poolParent->SetParent(poolContainer.Get(), Keep::Local);
  }
  return pool;
}

// Key and text are taken by value because they must outlast the wait for the load.
Routine MultiPooler::GetObject(PrehashedString key, std::string pDebug, std::function<void(SceneObject*)> callback) {
  const std::shared_ptr<Template> original = co_await LoadOf(key);
  if (!original) {
    Log::Error("Failed to load " + pDebug);
    callback(nullptr);
    co_return;
  }
  SceneObject& instance = PoolOf(key, original).Get();
  if (!instance.Get<AssetPath>()) instance.Add<AssetPath>().hash = key;
  callback(&instance);
}

Routine MultiPooler::Warm(PrehashedString key, int count) {
  const std::shared_ptr<Template> original = co_await LoadOf(key);
  if (original) PoolOf(key, original).Reserve(count);
}

bool MultiPooler::FreeObject(SceneObject& obj) {
  const auto* tag = obj.Get<AssetPath>();
  if (tag) pools.at(tag->hash).Free(obj);
  return tag != nullptr;
}

int MultiPooler::InstancesMade() const {
  int made = 0;
  for (const auto& [key, pool] : pools) made += pool.InstancesMade();
  return made;
}

}  // namespace Uvro
