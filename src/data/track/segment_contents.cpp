/*
 * Turns a panel's data into its settings and placements. Plain fields go through Describe, while
 * the "contents" lines are handed to ReadPanelLines with the environment and length read before
 * them. Pool keys are not made on reading: AddSegmentHash has to run before a placement's hash is
 * used.
 */
#include "data/track/segment_contents.h"

#include "data/track/panel_lines.h"

namespace Uvro {

// Replaces the old value. The names are bit numbers, so jumpable (0) and enemy (2) give 1 + 4 = 5.
void Flags::Read(const Data& names) {
  value = 0;
  for (const PanelFlags flag : ReadAs<std::vector<PanelFlags>>(names)) Add(flag);
}

TransformData::TransformData(const SceneObject& object)
    : scale(object.LocalScale()), position(object.LocalPosition()), rotation(object.LocalRotation()) {}

void TransformData::InitializeTransform(SceneObject& object) const {
  object.SetLocalScale(scale);
  object.SetLocalPosition(position);
  object.SetLocalRotation(rotation);
}

void TransformData::Describe(Fields& f) {
  f("scale", scale);
  f("position", position);
  f("rotation", rotation);
}

// Relies on the order of the members in the class: the text comes from the stored reference, then
// the hash from the text.
PrehashedString::PrehashedString(AssetRef<Template> assetRef)
    : _assetRef(std::move(assetRef)),
      _equalityTest(_assetRef.address),
      _hashCode(static_cast<int>(std::hash<std::string>()(_equalityTest))) {}

std::string PrehashedString::ToString() const { return fmt::format("{}\n{}", _equalityTest, _hashCode); }

void SegmentContents::AddSegmentHash() {
  for (auto& content : contents) content.hash = PrehashedString(content.assetRef);
}

void SegmentContents::Describe(Fields& f) {
  f("cameraBehaviour", cameraBehaviour);
  f("difficulty", difficulty);
  f("entry", entry);
  f("exit", exit);
  f("entryLanes", entryLanes);
  f("exitLanes", exitLanes);
  f("flags", flags);
  f("date", date);
  f("flipped", flipped);
}

void SegmentContents::Read(const Data& data) {
  // "forest/panels/a" gives "forest"; a path without "/panels/" is kept whole.
  std::string environment = Path().substr(0, Path().rfind("/panels/"));
  std::vector<std::string> lines;
  Fields fields = Fields::Of(*this);
  fields("length", exit.position.z);
  fields("environment", environment);
  fields("contents", lines);
  ReadFields(fields, data);
  if (exit.position.z <= entry.position.z) data.Fail("a panel needs a \"length\"");
  contents = ReadPanelLines(data["contents"], environment, exit.position.z);
}

}  // namespace Uvro
