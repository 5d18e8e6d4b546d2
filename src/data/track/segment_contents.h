// A panel: one straight stretch of track and what stands on it. Its file form is in docs/content.md.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/track/gameplay_state.h"
#include "engine/engine.h"

namespace Uvro {

// Bit numbers. EMPTY stands for "none".
NAMED_ENUM(PanelFlags, jumpable, duckable, enemy, pursuit, torrik, uvro, rimu, randomCollectable, letterAndSeed, EMPTY)
NAMED_ENUM(PanelDifficulty, Easy, Medium, Hard)

struct Flags {
  int value = 0;

  int Add(int flag) { return value |= 1 << flag; }
  int Add(PanelFlags flag) { return Add(static_cast<int>(flag)); }
  bool Check(int flag) const { return (value >> flag) & 1; }
  bool Check(PanelFlags flag) const { return Check(static_cast<int>(flag)); }
  bool Check(Flags other) const { return (value & other.value) != 0; }
  void Read(const Data& names);
};

// A local placement.
struct TransformData {
  Vec3 scale{1, 1, 1};
  Vec3 position;
  Quat rotation;

  TransformData() = default;
  explicit TransformData(const SceneObject& object);
  void InitializeTransform(SceneObject& object) const;
  void Describe(Fields& f);
};

// The key of one template's pool.
class PrehashedString {
 public:
  PrehashedString() = default;
  explicit PrehashedString(AssetRef<Template> assetRef);

  int GetHashCode() const { return _hashCode; }
  bool Equals(const PrehashedString& other) const { return _equalityTest == other._equalityTest; }
  const AssetRef<Template>& GetReference() const { return _assetRef; }
  std::string ToString() const;

  bool operator==(const PrehashedString& other) const { return Equals(other); }
  struct Hash {
    size_t operator()(const PrehashedString& key) const { return static_cast<size_t>(key._hashCode); }
  };

 private:
  AssetRef<Template> _assetRef;
  std::string _equalityTest;
  int _hashCode = 0;
};

class SegmentContents : public Asset {
 public:
  static constexpr float kLaneWidth = 1.5f;  // what L and R stand for in a panel's file

  struct PathAndTransform {
    TransformData transformData;
    AssetRef<Template> assetRef;
    PrehashedString hash;  // set by AddSegmentHash
  };

  GameplayState cameraBehaviour = GameplayState::SINGLE_LANE;
  PanelDifficulty difficulty = PanelDifficulty::Easy;
  TransformData entry, exit;
  int entryLanes = 0b111, exitLanes = 0b111;
  std::vector<PathAndTransform> contents;
  Flags flags;
  std::string date;
  bool flipped = false;

  void AddSegmentHash();

  void Describe(Fields& f) override;
  void Read(const Data& data) override;
};

// A panel and the side it is to be laid on.
struct SegmentRef {
  std::shared_ptr<SegmentContents> contents;
  bool flipped = false;

  bool Equals(const SegmentRef& other) const { return *this == other; }
  bool operator==(const SegmentRef&) const = default;
};

}  // namespace Uvro
