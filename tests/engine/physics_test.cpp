/*
 * Checks ray, box and overlap queries, and the trigger contacts of a moving body, against small
 * scenes with known positions. The query tests change the scene and ask again without a step
 * between, so answers must follow the current transforms. The contact tests share a fixture whose
 * log spells out the names met, in order, while a small component moves the body on fixed steps.
 */
#include "engine/physics/physics.h"

#include "support/test_app.h"

namespace Testing {
namespace {

constexpr Vec3 kDown{0, -1, 0};

struct ContactLog : Component {
  std::string met;
  void OnTriggerEnter(Collider& other) override { met += other.Object().name; }
};

// Moves a whole stride in each fixed step, so a long stride leaps over thin boxes.
struct Sprinter : Component {
  float stride = 0;
  void OnFixedStep() override { Object().SetPosition(Object().Position() + kForward * stride); }
};

TEST(Physics, RaysMeetTurnedAndMirroredBoxesWhereTheyAreNow) {
  TestApp app;
  SceneObject& panel = app.Load(R"([{"name": "Panel", "children": [
      {"name": "Ramp", "position": [2, 0, 0], "rotation": [-45, 0, 0],
       "BoxCollider": {"center": [0, -0.5, 0], "size": [1, 1, 6]}}]}])");
  // The ramp's top passes through its pivot and rises at 45 degrees, so at z = 1 it lies at y = 1,
  // four below the start. The direction is three long, but distances count in world units.
  const auto hit = Physics::Raycast({2, 5, 1}, kDown * 3.0f, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 1, 1e-4);
  EXPECT_NEAR(hit->distance, 4, 1e-4);
  EXPECT_NEAR(hit->normal.z, -std::sqrt(0.5f), 1e-4);
  EXPECT_FALSE(Physics::Raycast({2, 5, 1}, kDown, 3.9f));
  EXPECT_FALSE(Physics::Raycast({2, 0.9f, 1}, kDown, 10)) << "it starts inside";

  panel.SetLocalScale({-1, 1, 1});
  EXPECT_FALSE(Physics::Raycast({2, 5, 1}, kDown, 10));
  EXPECT_NEAR(Physics::Raycast({-2, 5, 1}, kDown, 10).value().point.y, 1, 1e-4);
  panel.SetActive(false);
  EXPECT_FALSE(Physics::Raycast({-2, 5, 1}, kDown, 10));
}

TEST(Physics, QueriesKeepToTheirLayersAndToTheBoxItself) {
  TestApp app;
  SceneObject& near = app.Load(R"([
      {"name": "Near", "position": [0, 2, 0], "rotation": [0, 45, 0], "BoxCollider": {"size": [2, 1, 2]}},
      {"name": "Far", "BoxCollider": {}}, {"name": "Next", "position": [0, 0, 1], "BoxCollider": {}}])");
  near.layer = 1;
  // These are masks of bits, not layer numbers: 1 is layer 0 and 2 is layer 1.
  const LayerMask floor{1}, roof{2};
  // The cast box's underside starts at 4.5. Near's top is at 2.5 and the floor's at 0.5, hence 2
  // and 4.
  EXPECT_EQ(Physics::BoxCast({0, 5, 0}, Vec3(0.5f), kDown, 10).value().distance, 2);
  EXPECT_EQ(Physics::BoxCast({0, 5, 0}, Vec3(0.5f), kDown, 10, floor).value().distance, 4);
  EXPECT_TRUE(Physics::Raycast({0, 1, 0.5f}, kDown, 2, floor)) << "down the seam";
  // The box slides with its underside exactly at the floor's height, and touching is not hitting.
  EXPECT_FALSE(Physics::BoxCast({-2, 1, 0}, Vec3(0.5f), kRight, 4, floor)) << "along the top";
  // Turned by 45 degrees, the box covers |x| + |z| up to 1.41. The nearest corner of this query is
  // at 0.9 + 0.9 = 1.8, though its bounds reach it.
  EXPECT_FALSE(Physics::CheckBox({1.1f, 2, 1.1f}, Vec3(0.2f), roof)) << "beside the turned box, within its bounds";
  EXPECT_TRUE(Physics::CheckBox({1.4f, 2, 0}, Vec3(0.2f), roof));

  std::array<Collider*, 2> found{};
  // Three boxes lie in reach, but the count stops at the room in the array.
  EXPECT_EQ(Physics::OverlapBox({}, Vec3(9), found), 2);
  EXPECT_EQ(Physics::OverlapBox({}, Vec3(9), found, roof), 1);
  EXPECT_EQ(found[0]->Object().name, "Near");
}

struct Contacts : testing::Test {
  TestApp app;
  // The boxes are listed in the reverse of the order in which the body meets them, so a log of
  // "abc" cannot come from the loading order.
  SceneObject& body = app.Load(R"([
      {"name": "body", "BoxCollider": {"size": 0.2}, "ContactBody": {}},
      {"name": "c", "position": [0, 0, 22], "BoxCollider": {"size": [1, 1, 20]}},
      {"name": "b", "position": [0, 0, 5], "BoxCollider": {"size": [1, 1, 0.01]}},
      {"name": "a", "position": [0, 0, 4], "BoxCollider": {"size": [1, 1, 0.01]}}])");
  ContactLog& log = body.Add<ContactLog>();
};

TEST_F(Contacts, AFastBodyMeetsEveryThinBoxOnceInOrderOnBothSides) {
  const auto& other = FindObject("b")->Add<ContactLog>();
  // The step from z = 3 to z = 6 leaps over both thin boxes, at 4 and 5, and touches neither at
  // its ends.
  body.Add<Sprinter>().stride = 3;
  app.RunFor(0.5);
  EXPECT_EQ(log.met, "abc");
  EXPECT_EQ(other.met, "body");
}

TEST_F(Contacts, AJumpInPlaceMeetsNothingOnItsWayAndAReusedBoxIsMetAnew) {
  app.RunFor(0.1);
  // Unlike a stride within a fixed step, this move is not swept, so a and b on the way stay unmet.
  // At 20 the body is inside c, which reaches from 12 to 32.
  body.SetPosition({0, 0, 20});
  app.RunFor(0.1);
  EXPECT_EQ(log.met, "c");
  SceneObject& reused = *FindObject("c");
  // Off and on again with no step between must still end the old contact.
  reused.SetActive(false);
  reused.SetActive(true);
  app.RunFor(0.1);
  EXPECT_EQ(log.met, "cc");
}

TEST_F(Contacts, ABoxSwitchedOffByAnEarlierContactOfTheStepIsNotMet) {
  struct Switch : Component {
    // a and b are crossed in the same step, so b is already on the way to being met when a's
    // contact switches it off.
    void OnTriggerEnter(Collider&) override { FindObject("b")->SetActive(false); }
  };
  FindObject("a")->Add<Switch>();
  body.Add<Sprinter>().stride = 3;
  app.RunFor(0.5);
  EXPECT_EQ(log.met, "ac");
}

}  // namespace
}  // namespace Testing
