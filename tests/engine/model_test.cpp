/*
 * Parses models from short JSON texts and checks the meshes that come of them against values
 * worked out by hand. Two helpers reduce a mesh to its enclosed volume and to its set of colours,
 * and the tests compare these, the bounds or the counts of corners. Faulty texts are loaded
 * through a content file instead, since the reason for a refusal must also name that file.
 */
#include "engine/render/model.h"

#include <gmock/gmock.h>

#include "support/test_app.h"

namespace Testing {
namespace {

// Positive when the faces enclose a space and look outwards.
float VolumeOf(const Mesh& mesh) {
  float volume = 0;
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    // A triangle and the origin span a tetrahedron of signed volume dot(a, cross(b, c)) / 6, and
    // over a closed mesh the parts outside the shape cancel out. The offset moves the shape off
    // the origin: a face whose plane passed through it would add nothing, and could go missing
    // unnoticed.
    const auto at = [&](size_t corner) { return mesh.vertices[mesh.indices[i + corner]].position + Vec3(3, 5, 7); };
    volume += glm::dot(at(0), glm::cross(at(1), at(2))) / 6;
  }
  return volume;
}

std::set<std::string> ColorsOf(const Mesh& mesh) {
  std::set<std::string> colors;
  for (const auto& v : mesh.vertices)
    colors.insert(fmt::format("{:02x}{:02x}{:02x}", v.color[0], v.color[1], v.color[2]));
  return colors;
}

TEST(Models, SolidShapesAreClosedAndFaceOutwards) {
  // The volumes follow from geometry. A box of 2 bevelled by 1 is an octahedron, 4/3, and four
  // sides make a round shape a square of area 2, so the cylinder of height 2 has 4. The capsule's
  // 4 is its whole height: 2 of cylinder and two half spheres give 2 pi + 4 pi / 3. A mirrored
  // shape whose faces were not turned round would come out negative.
  const std::pair<const char*, float> cases[] = {
      {R"({"box": [1, 2, 3]})", 6},
      {R"({"box": 2, "bevel": 1})", 4.0f / 3},
      {R"({"box": [2, 3, 2], "taper": 0})", 4},
      {R"({"box": [1, 1, 30], "rot": [0, 20, 0]})", 30},
      {R"({"box": 1, "at": [2, 0, 0], "mirror": "xz"})", 4},
      {R"({"wedge": [1, 2, 3]})", 3},
      {R"({"roof": [1, 2, 3], "scale": [-1, 1, 1]})", 3},
      {R"({"sphere": 1, "sides": 64, "smooth": true})", 4 * kPi / 3},
      {R"({"sphere": 1, "sides": 64, "cut": 0})", 2 * kPi / 3},
      {R"({"ico": 1, "detail": 4})", 4 * kPi / 3},
      {R"({"cylinder": [1, 2], "sides": 4})", 4},
      {R"({"cone": [1, 3], "sides": 4})", 2},
      {R"({"capsule": [1, 4], "sides": 64, "rings": 16})", 10 * kPi / 3},
      {R"({"torus": [2, 1], "sides": 64, "rings": 64})", 4 * kPi * kPi},
      {R"({"extrude": [[0, 0], [0, 2], [1, 2], [1, 1], [2, 1], [2, 0]], "depth": 2})", 6},
      {R"({"tube": [[0, 0, 0], [0, 3, 0]], "radius": 1, "sides": 4})", 6},
  };
  for (const auto& [json, volume] : cases) {
    EXPECT_NEAR(VolumeOf(Model::Parse(json)->GetMesh()), volume, volume * 0.01f) << json;
  }
}

TEST(Models, LongFacesAreCutForTheWorldCurve) {
  const auto model = Model::Parse(R"({"box": [30, 1, 1], "rot": [0, 90, 0]})");
  const Mesh& mesh = model->GetMesh();
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    Bounds triangle;
    for (size_t corner = i; corner < i + 3; ++corner) triangle.Add(mesh.vertices[mesh.indices[corner]].position);
    // Thirty units in eight equal slices make 3.75 each, and the hundredth leaves room for
    // rounding after the turn.
    EXPECT_LE(triangle.Size().z, 4.01f);
  }
  // Neighbouring slices share their corners: each long side has two per cut, and each end four of its own.
  EXPECT_EQ(mesh.indices.size(), 3u * (4 * 2 * 8 + 2 * 2));
  // Eight slices have nine rings of corners, so 72 along the sides and 8 at the ends.
  EXPECT_EQ(mesh.vertices.size(), 4u * 2 * 9 + 2 * 4);
}

TEST(Models, IncludesAndMaterialsRecolourButAFilesOwnPaletteDoesNot) {
  TestApp app;
  app.WriteContent("bush.json", R"({"palette": {"leaf": "#00ff00"}, "box": 1, "color": "leaf"})");
  // The plain include keeps the green of its own palette although this model also names a leaf.
  // The second one is recoloured by its include, whose "autumn" is looked up here, not in the
  // bush.
  const auto model = Model::Parse(R"({"palette": {"leaf": "#0000ff", "autumn": "#ff8000"}, "shapes": [
    "bush", {"include": "bush", "palette": {"leaf": "autumn"}}, {"box": 1, "color": "leaf*0.2"}]})");
  EXPECT_THAT(ColorsOf(model->GetMesh()), testing::ElementsAre("000033", "00ff00", "ff8000"));
  // A material's colour reaches into both bushes, and the factor still applies to it: 255 * 0.2 is
  // 51, or 33 in hex.
  EXPECT_THAT(ColorsOf(model->GetMesh({{"leaf", Color::White()}})), testing::ElementsAre("333333", "ffffff"));
}

TEST(Models, ScatterRepeatsExactlyAndKeepsToItsArea) {
  const auto scattered = [](int seed) {
    return Model::Parse(fmt::format(
        R"({{"box": 0.01, "at": [5, 0, 10], "scatter": {{"count": 40, "area": [2, 20]}}, "seed": {}}})", seed));
  };
  const Bounds bounds = scattered(1)->GetMesh().bounds;
  EXPECT_EQ(bounds.min, scattered(1)->GetMesh().bounds.min);
  EXPECT_NE(bounds.min, scattered(2)->GetMesh().bounds.min);
  // An area of 2 by 20 around (5, 0, 10) runs from (4, 0, 0) to (6, 0, 20). The boxes are tiny, so
  // the bounds of forty of them should come close to its corners.
  EXPECT_LT(glm::distance(bounds.min, Vec3(4, 0, 0)), 0.6f);
  EXPECT_LT(glm::distance(bounds.max, Vec3(6, 0, 20)), 0.6f);
}

TEST(Models, AFaultyFileIsRefusedWithTheReason) {
  TestApp app;
  std::string ring = R"({"shapes": [{"box": 1}, {"extrude": [)";  // convex, so quick to cut but for its size
  for (int i = 0; i < 257; ++i) {
    const float angle = 2 * kPi * static_cast<float>(i) / 257;
    ring += fmt::format("{}[{}, {}]", i ? ", " : "", std::cos(angle), std::sin(angle));
  }
  ring += "]}]}";
  // Three points are numbered 0 to 2, so point 3 does not exist, and two repeats of 2000 multiply
  // to four million copies.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"shapes": [{"box": 1, "sides": 3}]})", "a box has no \"sides\""},
      {R"({"shapes": [{"cube": 1}]})", "exactly one kind of shape"},
      {R"({"box": 1, "color": "moss"})", "no colour \"moss\""},
      {R"({"palette": {"a": "b", "b": "a"}, "box": 1, "color": "a"})", "no colour"},
      {R"({"box": 1, "omit": "-"})", "must list sides"},
      {R"({"cylinder": [1, 1], "sides": 0})", "must be from"},
      {R"({"triangles": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "faces": [[0, 1, 3]]})", "no point 3"},
      {R"({"box": 1, "repeat": [{"count": 2000}, {"count": 2000}]})", "too many copies"},
      {R"({"include": "faulty"})", "itself"},
      {ring.c_str(), "shapes[1].extrude: an outline may have at most 256 points, not 257"},
  };
  for (const auto& [json, reason] : cases) {
    // The texts take turns under one name, which lets the include of "faulty" include itself. A
    // refusal must not be remembered either, or the later texts would report the first one's
    // reason.
    app.WriteContent("faulty.json", json);
    EXPECT_THAT([] { Assets::Load<Model>("faulty"); }, testing::ThrowsMessage<ContentError>(testing::AllOf(
                                                           testing::HasSubstr("faulty"), testing::HasSubstr(reason))));
  }
}

}  // namespace
}  // namespace Testing
