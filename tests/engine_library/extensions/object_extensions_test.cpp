/*
 * Exercises the helpers for scene objects, animation, drawing, asynchronous tasks and UI elements.
 * The scene tests load small hierarchies from JSON, change them through the helpers and read the
 * objects back, stepping frames where an animation has to take effect. The task tests follow one
 * failure through several consumers and compare what was handled with what was logged. The UI test
 * builds a tree of its own and carries it through queries, touches and drawing.
 */
#include "engine/animation/animation.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/view.h"
#include "engine_library/extensions/scene_extensions.h"
#include "engine_library/extensions/task_extensions.h"
#include "engine_library/extensions/ui_extensions.h"
#include "support/test_app.h"

namespace Testing {
namespace {

using namespace BrondelEngine;
using namespace SceneObjectExtensions;

TEST(SceneExtensions, WalkTheHierarchy) {
  TestApp app;
  SceneObject& root = app.Load(R"([{"name": "R", "children": [
    {"name": "A", "active": false, "children": [{"name": "Deep"}]}, {"name": "B"}, {"name": "C"}]}])");
  std::string order;
  for (const SceneObject& child : TransformExtensions::Children(root)) order += child.name;
  // Runs from the last child to the first, hence "CBA" after the "ABC" of the line before. Both
  // visit direct children including the inactive A, but not Deep.
  TransformExtensions::ForEveryChild(root, [&](SceneObject& child) { order += child.name; });
  EXPECT_EQ(order, "ABCCBA");
  SetLayerRecursively(root, 5);
  EXPECT_EQ(root.FindDescendant("Deep")->layer, 5);
  EXPECT_EQ(PathFull(*root.FindDescendant("Deep")), "/R/A/Deep");

  // The cone is the full angle around the forward z axis, and height is ignored. {0, 50, 0} is at
  // flat distance 0 and passes even a 1 degree cone. {1, 9, 1} lies 45 degrees off at flat
  // distance 1.41: half of 91 is 45.5 and takes it in, half of 89 is 44.5 and does not. Straight
  // behind needs the full 360, and a distance of exactly 2 still counts.
  const std::tuple<Vec3, float, bool> cases[] = {{{0, 50, 0}, 1, true},   {{0, 0, -2}, 359, false},
                                                 {{0, 0, -2}, 360, true}, {{1, 9, 1}, 91, true},
                                                 {{1, 0, 1}, 89, false},  {{0, 0, 2.1f}, 360, false}};
  for (const auto& [position, cone, inRange] : cases) {
    root.Child(1).SetPosition(position);
    EXPECT_EQ(TransformExtensions::InRangeOf(root, root.Child(1), 2, cone), inRange) << cone;
  }
  DestroyChildrenImmediate(root);
  EXPECT_EQ(root.ChildCount(), 0);
}

TEST(SceneExtensions, ChangeOnlyWhatTheyAreAskedTo) {
  TestApp app;
  SceneObject& root = app.Load(R"([{"name": "R", "position": [1, 2, 3], "scale": [2, 2, 2],
    "children": [{"name": "A", "position": [5, 0, 0], "active": false}]}])");
  SceneObject& child = root.Child(0);
  child.hideFlags = HideFlags::DontSave;
  HideInHierarchy(child);
  // The flag replaces DontSave instead of being added to it.
  EXPECT_EQ(child.hideFlags, HideFlags::HideInHierarchy);
  ResetTransformation(child);
  // The position is reset in world space but the scale in local space. Under a parent at (1, 2, 3)
  // with scale 2, the local position therefore becomes (-0.5, -1, -1.5).
  EXPECT_EQ(child.Position(), Vec3()) << "in the world, under a moved parent";
  EXPECT_EQ(child.LocalScale(), Vec3(1));

  // The result tells whether anything changed: root is active already, so false, while the child
  // starts inactive, so true. Null is accepted and counts as no change.
  EXPECT_FALSE(SetActiveIfChanged(&root, true));
  EXPECT_TRUE(SetActiveIfChanged(&child, true));
  EXPECT_FALSE(SetActiveIfChanged(nullptr, true));
  int made = 0;
  const auto count = [&](MeshRenderer&) { ++made; };
  // The callback runs when a component is created. The second call, made from the component
  // itself, finds the existing one, so the count stays at 1.
  MeshRenderer& added = EnsureComponent<MeshRenderer>(child, count);
  EXPECT_EQ(&ComponentExtensions::EnsureComponent<MeshRenderer>(added, count), &added);
  EXPECT_EQ(made, 1);
  const Ref<MeshRenderer> gone(&added);
  EXPECT_EQ(OrNull(gone), &added);
  // Leaves child and added dangling. From here the Ref may be asked, and OrNull turns its dead
  // target into a null pointer.
  child.DestroyNow();
  EXPECT_EQ(OrNull(gone), nullptr);

  SetTagRecursively(root, "Bird");
  EXPECT_EQ(root.tag, "Bird");
  // Both numbers lie outside 0 to 31. They are logged but still stored, as the -1 below shows. The
  // child is gone by now, so there is one message per call.
  for (const int layer : {32, -1}) SetLayerRecursively(root, layer);
  EXPECT_EQ(app.log.Count("Layer: 32") + app.log.Count("Layer: -1"), 2);
  EXPECT_EQ(root.layer, -1);
}

TEST(SceneExtensions, PoseAndDrawElsewhere) {
  TestApp app;
  SceneObject& root = app.Load(R"([{"name": "R", "position": [9, 0, 0],
    "Animation": {"clip": {"tracks": {"Wing:position.y": {"0": 1, "1": 4}}}}, "children": [{"name": "Wing"}]}])");
  Animation& animation = *root.Get<Animation>();
  AnimationExtensions::SetToLastFrame(animation);
  // Frames are stepped to see that the pose holds: the last key, 4, must still be there
  // afterwards.
  app.Step(5);
  EXPECT_EQ(root.Child(0).LocalPosition().y, 4);
  AnimationExtensions::RewindAndPlay(&animation);
  app.Step(9);
  // Puts Wing back to its first key, y = 1, which the drawing check further down relies on.
  AnimationExtensions::RewindAndStop(&animation);
  app.Step(5);

  auto& renderer = root.Child(0).Add<MeshRenderer>();
  renderer.model = std::make_shared<Model>();
  const auto shared = renderer.material = std::make_shared<Material>();
  // The material the renderer was given keeps its queue of 3000, while the model drawn below
  // carries 3100.
  RendererExtensions::DisableZWrite(renderer);
  EXPECT_EQ(shared->queue, 3000);
  Draw(root, Vec3(0, 0, 7), Quat(), Vec3(2), nullptr, 5);
  ASSERT_EQ(LooseModels().size(), 1u);
  // The fourth column of the matrix is the translation. Wing's local y of 1 is doubled by the
  // scale and moved to z = 7; root's own x of 9 must not appear, since the given pose takes its
  // place.
  EXPECT_EQ(Vec3(LooseModels()[0].matrix[3]), Vec3(0, 2, 7));
  EXPECT_EQ(LooseModels()[0].layer, 5);
  EXPECT_EQ(LooseModels()[0].material->queue, 3100);
}

TEST(TaskExtensions, AFailureIsHandledOrLoggedButNeverLost) {
  TestApp app;
  // Four consumers are attached before it fails: Forget with a handler, Forget without one, a
  // routine and a task that reports the end alone.
  const Future<int> task;
  int handled = 0;
  TaskExtensions::Forget(task, [&](std::exception_ptr) { ++handled; });
  TaskExtensions::Forget(task);
  const RoutineHandle routine = Make<Component>().StartRoutine(TaskExtensions::AsRoutine(task));
  const Future<> ended = AsyncOperationExtensions::AsTask(task);
  app.Step(2);
  EXPECT_TRUE(routine.Running() && !ended.IsDone());
  task.Fail(std::make_exception_ptr(std::runtime_error("no luck")));
  app.log.ExpectError("no luck");
  app.Step(2);
  EXPECT_EQ(handled, 1);
  // One entry comes from the Forget without a handler and one from the routine. The handler takes
  // its failure out of the log, and ended finishes without having failed.
  EXPECT_EQ(app.log.Count("no luck"), 2);
  EXPECT_TRUE(ended.IsDone() && !ended.HasFailed());
}

TEST(TaskExtensions, AFinishedTaskIsDealtWithAtOnce) {
  TestApp app;
  const Future<int> failed;
  failed.Fail(std::make_exception_ptr(std::runtime_error("too late")));
  int handled = 0;
  TaskExtensions::Forget(failed, [&](std::exception_ptr) { ++handled; });
  EXPECT_EQ(handled, 1) << "before Forget returns";
  // A null pointer is a valid result: the task counts as done, not as empty or failed.
  const Future<std::shared_ptr<int>> none = TaskExtensions::AsCompletedTask(std::shared_ptr<int>());
  EXPECT_TRUE(none.IsDone() && !none.Result());
  const RoutineHandle ended = Make<Component>().StartRoutine(TaskExtensions::AsRoutine(none));
  EXPECT_FALSE(ended.Running()) << "without a frame of waiting";
  // Has to be announced first, because the routine raises the error inside StartRoutine.
  app.log.ExpectError("too late");
  const RoutineHandle raised = Make<Component>().StartRoutine(TaskExtensions::AsRoutine(failed));
  EXPECT_FALSE(raised.Running());
  EXPECT_EQ(app.log.Count("too late"), 1);
}

TEST(UiExtensions, BuildSearchAndTouchATree) {
  using namespace UiElementExtensions;
  using namespace UiQueryExtensions;
  struct Row : UiElement {
    float key = 2;
  };
  struct Counter : Manipulator {
    int touches = 0;
    // The count converts to true from the first touch on, so the touch is reported as handled.
    bool OnTouch(UiElement&, const Touch&) override { return ++touches; }
  };
  const auto root = std::make_shared<UiElement>();
  const auto counter = std::make_shared<Counter>();
  // The empty class name and the repeated "a" are dropped, which leaves "a" and "b".
  UiElement& list = WithManipulator(CreateChild(*root, {"a", "", "b", "a"}), counter);
  Row &first = CreateChild<Row>(list), &low = CreateChild<Row>(list), &last = CreateChild<Row>(*root, {"a"});
  low.key = 1;
  EXPECT_EQ(list.Classes(), (std::vector<std::string>{"a", "b"}));
  // low comes first with key 1. The other two tie at 2 and must keep their order in the tree, so
  // the sort has to be stable.
  const auto sorted = SortByNumericValue(UiQuery<Row>{root}, [](const Row& row) { return row.key; });
  EXPECT_TRUE(sorted[0].get() == &low && sorted[1].get() == &first && sorted[2].get() == &last);
  // The list also has class "a" and comes earlier, but it is not a Row, so the query passes over
  // it.
  EXPECT_EQ(FirstOrDefault(UiQuery<Row>{root, "a"}).get(), &last);
  // low already lies below root, so joining the two again is refused.
  EXPECT_THROW(AddTo(root, low), std::invalid_argument);

  list.style.rect = low.style.rect = {{0, 0}, {10, 10}};
  // The touch lands on low, which has no manipulator; the counter on its parent list handles it.
  // At x = 15 the point is outside both rectangles and nobody takes it.
  EXPECT_TRUE(root->SendTouch({.position = {5, 5}}));
  EXPECT_FALSE(root->SendTouch({.position = {15, 5}}));
  const auto texture = std::make_shared<Texture>(Int2(4));
  SetImageFromSprite(low, Sprite::FromTexture(texture));
  DrawList drawn;
  root->Draw(drawn);
  // Of the whole tree only low has an image, hence a single batch.
  EXPECT_TRUE(drawn.batches.size() == 1 && drawn.batches[0].texture == texture);
}

}  // namespace
}  // namespace Testing
