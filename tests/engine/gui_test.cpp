/*
 * Checks that the GUI makes no ImGui context before its first use and that a label stays within
 * its area.
 */
#include "engine/gui/gui.h"

#include <imgui.h>

#include "engine/render/draw_list.h"
#include "support/test_app.h"

namespace Testing {
namespace {

TEST(Gui, CostsNothingUntilUsedThenDrawsALabelInItsArea) {
  TestApp app;
  app.Step(2);
  EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);

  const Rect area{{100, 0}, {400, 40}};
  Gui::Label(area, "16.7 ms", 38, {0, 0, 1, 0.5f});
  DrawList list;
  Gui::Draw(list);
  ASSERT_FALSE(list.batches.empty());
  for (const auto& vertex : list.vertices) {
    EXPECT_TRUE(area.Contains(vertex.position));
    EXPECT_EQ(vertex.color[2], vertex.color[3]) << "premultiplied";
  }

  // The label is not asked for again, so the next frame must draw nothing.
  list.Clear();
  app.Step();
  Gui::Draw(list);
  EXPECT_TRUE(list.vertices.empty());
}

}  // namespace
}  // namespace Testing
