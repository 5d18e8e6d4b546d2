/*
 * Computes the rectangles of a layout's children in a column, a row or a grid, and the size such a
 * layout needs. Cells works within a known rectangle; Measure answers for a width, where 0 means
 * that it is not yet known. Columns and rows settle widths before heights, because a child's
 * wanted height depends on its width. Room left over goes first to growing children, and what then
 * remains is split by `align`. The y axis points up, so columns and grids are filled from the top
 * downwards.
 */
#include "engine/ui/layout.h"

#include <numeric>

#include "engine/ui/placement.h"
#include "engine/ui/rect_transform.h"

namespace Engine {
namespace {

float GrowOf(const WidgetParts& child) { return child.transform ? child.transform->grow : 0; }

float Total(const std::vector<float>& extents, float spacing) {
  // Without this the unsigned size() - 1 would wrap round. Three extents of 50 with a spacing of
  // 10 make 170.
  if (extents.empty()) return 0;
  return std::accumulate(extents.begin(), extents.end(), spacing * static_cast<float>(extents.size() - 1));
}

void ShareRoom(const Layout::Children& children, std::vector<float>& extents, float spare) {
  float shares = 0;
  for (const WidgetParts& child : children) shares += GrowOf(child);
  // Hands out spare room but does not shrink anything. A spare of 90 between grow 1 and grow 2
  // gives 30 and 60.
  if (shares <= 0 || spare <= 0) return;
  for (size_t i = 0; i < children.size(); ++i) extents[i] += spare * GrowOf(children[i]) / shares;
}

float WidthInColumn(const WidgetParts& child, float room) {
  // Without a width of its own a child fills the column, unless the room is unknown; then it says
  // what it wants.
  return child.HasOwnWidth() || room <= 0 ? child.WantedWidth(room) : room;
}

std::vector<float> WidthsInRow(const Layout::Children& children, float room, float spacing) {
  std::vector<float> widths;
  float yielding = 0;
  for (const WidgetParts& child : children) {
    // A growing child starts from 0, so its width comes from its share alone and not from its
    // contents.
    const bool onlyGrows = room > 0 && GrowOf(child) > 0 && !child.HasOwnWidth();
    widths.push_back(onlyGrows ? 0 : child.WantedWidth(0));
    if (!child.HasOwnWidth()) yielding += widths.back();
  }
  if (room <= 0) return widths;

  const float spare = room - Total(widths, spacing);
  ShareRoom(children, widths, spare);
  if (spare < 0 && yielding > 0) {
    for (size_t i = 0; i < children.size(); ++i) {
      // Shrinks the yielding children by one common factor. In a room of 300, a fixed 200 and two
      // yielding 100s are 100 over, so the factor is 1 - 100 / 200 and they become 50 each. At a
      // factor of 0 the row may still overflow.
      if (!children[i].HasOwnWidth()) widths[i] *= Clamp01(1 + spare / yielding);
    }
  }
  return widths;
}

}  // namespace

void Layout::Describe(Fields& f) {
  f("padding", padding);
  f("spacing", spacing);
  f("align", align);
}

void Layout::JoinParts(WidgetParts& parts) { parts.layout = this; }

std::vector<Rect> VerticalLayout::Cells(const Children& children, const Rect& inner) const {
  const Vec2 room = inner.Size();
  std::vector<float> widths, heights;
  for (const WidgetParts& child : children) {
    widths.push_back(WidthInColumn(child, room.x));
    heights.push_back(GrowOf(child) > 0 && !child.HasOwnHeight() ? 0 : child.WantedHeight(widths.back()));
  }
  ShareRoom(children, heights, room.y - Total(heights, spacing.y));

  std::vector<Rect> cells;
  // The total is taken again after sharing, so this remainder is about zero if a child has grown.
  // With 100 left and align 0.5, the column starts 50 below the top.
  float top = inner.max.y - (room.y - Total(heights, spacing.y)) * (1 - align.point.y);
  for (size_t i = 0; i < children.size(); ++i) {
    const float left = inner.min.x + (room.x - widths[i]) * align.point.x;
    cells.push_back({{left, top - heights[i]}, {left + widths[i], top}});
    top -= heights[i] + spacing.y;
  }
  return cells;
}

Vec2 VerticalLayout::Measure(const Children& children, float innerWidth) const {
  float widest = 0;
  std::vector<float> heights;
  for (const WidgetParts& child : children) {
    const float width = WidthInColumn(child, innerWidth);
    widest = std::max(widest, width);
    // Growing children count with their wanted height here, unlike in Cells, so the measured size
    // has room for their contents.
    heights.push_back(child.WantedHeight(width));
  }
  return {widest, Total(heights, spacing.y)};
}

std::vector<Rect> HorizontalLayout::Cells(const Children& children, const Rect& inner) const {
  const Vec2 room = inner.Size();
  const std::vector<float> widths = WidthsInRow(children, room.x, spacing.x);
  std::vector<Rect> cells;
  float left = inner.min.x + (room.x - Total(widths, spacing.x)) * align.point.x;
  for (size_t i = 0; i < children.size(); ++i) {
    // The height is the full room unless the child has its own, so `align` moves just the latter.
    const float height = children[i].HasOwnHeight() ? children[i].WantedHeight(widths[i]) : room.y;
    const float bottom = inner.min.y + (room.y - height) * align.point.y;
    cells.push_back({{left, bottom}, {left + widths[i], bottom + height}});
    left += widths[i] + spacing.x;
  }
  return cells;
}

Vec2 HorizontalLayout::Measure(const Children& children, float innerWidth) const {
  const std::vector<float> widths = WidthsInRow(children, innerWidth, spacing.x);
  float tallest = 0;
  for (size_t i = 0; i < children.size(); ++i) tallest = std::max(tallest, children[i].WantedHeight(widths[i]));
  return {Total(widths, spacing.x), tallest};
}

int GridLayout::ColumnsFor(float width, int count) const {
  if (columns > 0) return columns;
  // With no width known, all go in one row. At least 1 is returned because callers divide by it.
  if (width <= 0) return std::max(count, 1);
  // n cells have n - 1 gaps, so one spacing is added to the width: (640 + 20) / (200 + 20) gives 3
  // columns. The 0.01 keeps an exact fit from losing a column to rounding.
  return std::max(static_cast<int>((width + spacing.x + 0.01f) / std::max(cell.x + spacing.x, 1.0f)), 1);
}

std::vector<Rect> GridLayout::Cells(const Children& children, const Rect& inner) const {
  const int count = static_cast<int>(children.size()), across = ColumnsFor(inner.Size().x, count);
  // Measure counts all columns, so a row that is not full is aligned as if it were.
  const Vec2 spare = inner.Size() - Measure(children, inner.Size().x);
  const Vec2 topLeft(inner.min.x + spare.x * align.point.x, inner.max.y - spare.y * (1 - align.point.y));
  std::vector<Rect> cells;
  for (int i = 0; i < count; ++i) {
    // The top left corner of cell i: with 3 across, i = 4 is one step right and one down.
    const Vec2 corner = topLeft + Vec2(i % across, -(i / across)) * (cell + spacing);
    cells.push_back({corner - Vec2(0, cell.y), corner + Vec2(cell.x, 0)});
  }
  return cells;
}

Vec2 GridLayout::Measure(const Children& children, float innerWidth) const {
  const int count = static_cast<int>(children.size()), across = ColumnsFor(innerWidth, count);
  // Rows are rounded up: 7 children in 3 columns take (7 + 2) / 3 = 3. The limit of 0 matters
  // without children, where taking off the last spacing would go negative.
  return glm::max(Vec2(across, (count + across - 1) / across) * (cell + spacing) - spacing, 0.0f);
}

void GridLayout::Describe(Fields& f) {
  Layout::Describe(f);
  f("cell", cell);
  f("columns", columns);
}

}  // namespace Engine
