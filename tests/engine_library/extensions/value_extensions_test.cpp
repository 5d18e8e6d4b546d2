/*
 * Checks the helpers for strings, dates, durations, vectors, colours, debug lines and JSON, mostly
 * as tables of a computed value beside the expected one. ExpectTexts and ExpectPoints compare such
 * tables, so results of other types are first turned into a string or a vector. Tests that depend
 * on locale or clock set them on their app before computing the table. The debug shapes draw into
 * a recorder whose lines are then checked by index. The last test merges two very wide objects and
 * compares the complete output.
 */
#include <nlohmann/json.hpp>

#include "engine/render/camera.h"
#include "engine_library/extensions/debug_extensions.h"
#include "engine_library/extensions/geometry_extensions.h"
#include "engine_library/extensions/json_extensions.h"
#include "engine_library/extensions/string_extensions.h"
#include "engine_library/extensions/time_extensions.h"
#include "support/test_app.h"

namespace Testing {
namespace {

using namespace BrondelEngine;
using namespace std::chrono;

// The list is built in full before the call, so an exception in one row ends the test before any
// row has been compared.
void ExpectTexts(std::initializer_list<std::pair<std::string, std::string>> cases) {
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

void ExpectPoints(std::initializer_list<std::pair<Vec3, Vec3>> cases) {
  // Taken by reference so that its address lies in the list's own array; the difference to begin()
  // is then the row number. With a copy that subtraction would be meaningless.
  for (const auto& row : cases)
    EXPECT_LT(glm::distance(row.first, row.second), 1e-4f) << "row " << &row - cases.begin();
}

TEST(StringExtensions, CountUtf16Units) {
  using namespace StringExtensions;
  TestApp app;
  // German writes a decimal comma, which is why the rotation row expects 22,5. Set it before the
  // table is built.
  app.Desktop().system.locale = "de_DE";
  // Positions count UTF-16 units: the emoji takes units 1 and 2, so the slice from 1 to 3 holds it
  // whole. A negative end counts from the back, so -1 in a text of six means 5. Blank text passes
  // through Shorten even with a length of -1, which throws for "abc" below. ConvertToAlphanumeric
  // drops leading digits, and with true it keeps inner periods but not those at either end.
  ExpectTexts({{Slice("abcdef", 1, -1), "bcde"},
               {Slice("abcdef", 2, 2), ""},
               {Slice("é😀z", 1, 3), "😀"},
               {*Shorten("ééééé", 3), "ééé"},
               {*Shorten("abc", 9), "abc"},
               {*Shorten(" \u00a0 ", -1), " \u00a0 "},
               {ConvertToAlphanumeric("12.ab-c_9..", true), "abc_9"},
               {ConvertToAlphanumeric("9ä.b.", true), "ä.b"},
               {ConvertToAlphanumeric("9a.b."), "ab"},
               {ConvertToAlphanumeric("123"), ""},
               {*Shorten("abcde", 5), "abcde"},
               {RichColor(RichSize("x", 12), "#f00"), "<color=#f00><size=12>x</size></color>"},
               {RichItalic(RichUnderline(RichStrikethrough("x"))), "<i><u><s>x</s></u></i>"},
               {RichFont(RichAlign("x", "right"), "Bold SDF"), "<font=Bold SDF><align=right>x</align></font>"},
               {RichSpace("x", -3), "<space=-3>x</space>"},
               {RichGradient(RichBold("x"), "red", "#fff"), "<gradient=red,#fff><b>x</b></gradient>"},
               {RichRotation("x", 22.5f), "<rotate=22,5>x</rotate>"}});
  // In a text of six units: a start at the very end, a negative start, an end past the text, and
  // an end of 6 - 4 = 2 that lies before the start of 3. Equal positions inside the text are fine
  // and gave "" above.
  for (const auto& [start, end] : {std::pair(6, 6), {-1, 2}, {0, 7}, {3, -4}}) {
    EXPECT_THROW(Slice("abcdef", start, end), std::out_of_range);
  }
  EXPECT_THROW(Slice(" ", 0, 1), std::invalid_argument);
  EXPECT_THROW(Shorten("abc", -1), std::out_of_range);
}

TEST(TimeExtensions, MoveThroughTheCalendar) {
  using namespace DateTimeExtensions;
  TestApp app;
  app.Clock().localOffset = 2h;
  // The 1500 microseconds show that output is cut to whole milliseconds: the texts end in .001.
  const DateTime wednesday{local_days(2024y / 1 / 31) + 9h + 1500us, DateTime::Kind::Utc};
  // No kind is given, so the reading is taken as local time: 14:00 with the offset of 2 hours is
  // 12:00 GMT.
  const DateTime noon{local_days(2025y / 6 / 15) + 14h};
  // Sixteen characters reach just past the year, as in "Mon, 05 Feb 2024".
  const auto day = [](DateTime dt) { return ToRfc1123String(dt).substr(0, 16); };
  // Builds the moment that lies span before noon. A UTC reading is moved back by the 2-hour
  // offset, so that it names the same instant as a local one. Negative spans lie in the future and
  // must give "0 seconds ago".
  const auto ago = [&](TimeSpan span, DateTime::Kind kind = DateTime::Kind::Unspecified) {
    return ToRelativeTime({noon.reading - (kind == DateTime::Kind::Utc ? 2h : 0h) - span, kind});
  };
  const auto later = [&](int count) { return DateTime{wednesday.reading + days(count), wednesday.kind}; };
  // WithDate keeps the parts left out and shortens the day to fit the month: 31 January becomes 29
  // February in 2024 and 28 February in 2023. Business days skip weekends, so three from Wednesday
  // the 31st are Thursday, Friday and Monday the 5th; starting on a Saturday, one day forward is
  // that same Monday. Next and Previous exclude the day itself, so from a Wednesday to a Wednesday
  // is a whole week.
  ExpectTexts({{ToIsoString(WithDate(wednesday, {}, 2)), "2024-02-29T09:00:00.001Z"},
               {day(WithDate(wednesday, 2023, 2)), "Tue, 28 Feb 2023"},
               {ToIsoString(EndOfDay(WithDate(wednesday, 1))), "0001-01-31T23:59:59.999Z"},
               {day(AddBusinessDays(wednesday, 3)), "Mon, 05 Feb 2024"},
               {day(AddBusinessDays(wednesday, -3)), "Fri, 26 Jan 2024"},
               {day(AddBusinessDays(later(2), 1)), "Mon, 05 Feb 2024"},
               {day(AddBusinessDays(later(3), 1)), "Mon, 05 Feb 2024"},
               {day(AddBusinessDays(later(4), -1)), "Fri, 02 Feb 2024"},
               {day(AddBusinessDays(later(5), -1)), "Fri, 02 Feb 2024"},
               {ToIsoString(AddBusinessDays(wednesday, 0)), "2024-01-31T09:00:00.001Z"},
               {ToIsoString(StartOfDay(wednesday)), "2024-01-31T00:00:00.000Z"},
               {ToIsoString(WithTime(wednesday, 23, 5, 9, 7)), "2024-01-31T23:05:09.007Z"},
               {day(Next(wednesday, Wednesday)), "Wed, 07 Feb 2024"},
               {day(Next(wednesday, Monday)), "Mon, 05 Feb 2024"},
               {day(Previous(wednesday, Wednesday)), "Wed, 24 Jan 2024"},
               {day(Previous(wednesday, Tuesday)), "Tue, 30 Jan 2024"},
               {ToRfc1123String(noon), "Sun, 15 Jun 2025 12:00:00 GMT"},
               {ago(-1h), "0 seconds ago"},
               {ago(-90s), "0 seconds ago"},
               {ago(-1s, DateTime::Kind::Utc), "0 seconds ago"},
               {ago(90s, DateTime::Kind::Utc), "1 minute ago"},
               {ago(3h, DateTime::Kind::Local), "3 hours ago"},
               {ago(90s), "1 minute ago"},
               {ago(61min), "1 hour ago"},
               {ago(days(6)), "6 days ago"},
               {ago(days(14)), "2 weeks ago"},
               {ago(days(45)), "1 month ago"},
               {ago(days(400)), "1 year ago"}});
  for (int count = 0; count < 7; ++count) EXPECT_EQ(IsWeekend(later(count)), count == 3 || count == 4) << count;
  EXPECT_EQ(FromUnixTimeSeconds(ToUnixTimeSeconds(noon)).reading, noon.reading);
  EXPECT_EQ(ToUnixTimeMilliseconds(wednesday), 1706691600001);
  EXPECT_THROW(WithDate(wednesday, {}, 13), std::out_of_range);
  // The date is 31 December 9999, so the next Monday would fall in the year 10000, beyond the
  // supported range.
  EXPECT_THROW(Next(WithDate(wednesday, 9999, 12), Monday), std::out_of_range);
  EXPECT_THROW(FromUnixTimeSeconds(INT64_MAX), std::out_of_range);
}

TEST(TimeExtensions, WriteDurations) {
  using namespace TimeSpanExtensions;
  // Units that are zero are left out, and negative spans become zero. Hours in ToHms and minutes
  // in ToMs keep growing instead of wrapping. The compact form shows at most the largest unit and
  // the one right below it, so 1 hour and 30 seconds is just "1h".
  ExpectTexts({{ToReadableString(26h + 1s), "1 day 2 hrs 1 sec"},
               {ToReadableString(-5min), "0 sec"},
               {ToHms(26h + 5min + 9s), "26:05:09"},
               {ToMs(75min + 3s), "75:03"},
               {ToCompactString(59min + 30s), "59m 30s"},
               {ToCompactString(1h + 30s), "1h"},
               {ToCompactString(51h), "2d 3h"},
               {ToCompactString(999ms), "0s"}});
}

TEST(GeometryExtensions, MatchWorkedExamples) {
  using namespace Vector3Extensions;
  using namespace ColourExtensions;
  TestApp app;
  // Packs axis and angle into one vector for the table. The added 1 keeps the axis visible when
  // the angle is 0, where axis * angle would be zero for any axis.
  const auto turn = [](Quat q) {
    const auto [axis, angle] = QuaternionExtensions::QuaternionToAxisAngleRad(q);
    return axis * (1 + angle);
  };
  // A zero divisor leaves its component as it was, here 6. Flat ground has no uphill direction and
  // gives a zero vector. Quat(2, 0, 0, 0) is an identity that is not of unit length, and it must
  // still give angle 0 with the default axis.
  ExpectPoints({{ComponentDivide({6, 6, 6}, {2, 0, -3}), {3, 6, -2}},
                {TripleProduct(kRight, kUp, kRight), kUp},
                {GetUphillVector(kUp), {}},
                {GetUphillVector({0.6f, 0.8f, 0}), {-0.8f, 0.6f, 0}},
                {turn(Quat(2, 0, 0, 0)), kRight},
                {turn(QuaternionExtensions::ToCorvaneQuaternion({0, 1, 0, 0})), kUp * (1 + kPi)}});
  // Channels are clamped: 0.8 + 0.5 ends at FF and 10 - 20 at 00. Alpha takes part in the
  // subtraction, FF - 80 = 7F. Invert leaves alpha alone, and a blend amount of 2 acts like 1,
  // giving the second colour.
  ExpectTexts({{ToHex(Add(Color{0.8f, 0.8f, 0.2f, 1}, Color{0.5f, 0, 0.2f, 0.5f})), "#FFCC66FF"},
               {ToHex(Subtract(FromHex("#102030"), FromHex("#20101080"))), "#0010207F"},
               {ToHex(Blend(Color::Black(), Invert({0.2f, 0.4f, 1, 0.6f}), 2)), "#CC990099"}});
  // The flat vector's y corresponds to z in space, in both directions. In the last row Add gives
  // (2, 3, 1), then With replaces y and leaves x as it is.
  ExpectPoints({{ToVector3({1, 2}), {1, 0, 2}},
                {Vec3(Vector2Extensions::ToVector2({1, 2, 3}), 0), {1, 3, 0}},
                {With(Add(Vec3(1), 1, 2), {}, 0), {2, 0, 1}}});
  for (int i = 0; i < 20; ++i) {
    // Equal radii are allowed and shrink the ring to a circle, so the distance must be 2. The
    // height of the centre is kept.
    const Vec3 point = RandomPointInAnnulus(Vec3(1, 5, 1), 2, 2);
    EXPECT_TRUE(point.y == 5 && std::abs(glm::distance(point, Vec3(1, 5, 1)) - 2) < 1e-5f) << point.x;
  }
  // The points are a 3-4-5 triangle apart, so a range of 5 is met exactly and counts. A range of
  // -5 behaves like 5.
  const std::tuple<float, bool> ranges[] = {{5, true}, {-5, true}, {4.99f, false}};
  for (const auto& [range, inRange] : ranges) {
    EXPECT_EQ(InRangeOf({1, 1, 1}, {4, 5, 1}, range), inRange) << range;
    EXPECT_EQ(Vector2Extensions::InRangeOf({1, 1}, {4, 5}, range), inRange) << range;
  }
  EXPECT_TRUE(NumberExtensions::IsOdd(-3) && !NumberExtensions::IsEven(-3) && NumberExtensions::IsEven(-4));
  // A total of 0 gives 0 instead of a division by zero.
  EXPECT_EQ(NumberExtensions::PercentageOf(1, 4) + NumberExtensions::PercentageOf(3, 0), 0.25f);
  Camera& camera = Make<Camera>();
  camera.nearClip = 2;
  camera.fieldOfView = 90;
  const Vec2 extents = CameraExtensions::GetViewportExtentsWithMargin(camera);
  // At a field of view of 90 degrees and distance 2, the half height is 2 * tan(45) = 2. The
  // default margin adds 0.2 to both axes, and the half width is the half height times the aspect.
  EXPECT_TRUE(std::abs(extents.y - 2.2f) < 1e-5f && std::abs(extents.x - 2 * camera.Aspect() - 0.2f) < 1e-5f);
  EXPECT_NEAR(CameraExtensions::GetViewportExtentsWithMargin(camera, Vec2(1, 0)).y, 2, 1e-5f);
  EXPECT_THROW(FromHex(""), std::invalid_argument);
  // The mask has bit 0 set, and layer 32 wraps round to it.
  EXPECT_TRUE(LayerMaskExtensions::Contains({1}, 32));
  // The tolerance grows with the numbers: half a unit is nothing at a million, while near 0 even
  // 1e-9 counts as a difference.
  EXPECT_TRUE(NumberExtensions::Approx(1e6f, 1e6f + 0.5f) && !NumberExtensions::Approx(0, 1e-9f));

  // Counts points nearer than 2. Area grows with the square of the radius, so their share is (4 -
  // 1) / (9 - 1) = 3/8, or 375 in 1000. Drawing the radius evenly would put about 500 there, well
  // outside the tolerance of 50.
  int inner = 0;
  for (int i = 0; i < 1000; ++i) {
    const Vec3 point = RandomPointInAnnulus(Vec3(0, 5, 0), 1, 3) - Vec3(0, 5, 0);
    ASSERT_TRUE(point.y == 0 && glm::length(point) > 0.999f && glm::length(point) < 3.001f);
    inner += glm::length(point) < 2;
  }
  EXPECT_NEAR(inner, 375, 50) << "three eighths of the area";
}

TEST(DebugShapeExtensions, DrawTheirLines) {
  using namespace DebugShapeExtensions;
  struct : Gizmos {
    std::vector<Vec3> from, to;
    void DrawLine(Vec3 a, Vec3 b) override {
      from.push_back(a);
      to.push_back(b);
    }
    // Recorded as a line of no length, so spheres take a place in the same numbering as lines.
    void DrawWireSphere(Vec3 center, float) override { DrawLine(center, center); }
  } g;
  DrawCircle(g, {}, kUp, 2, {}, 4);
  DrawArrow(g, kUp, kRight * 3.0f, {}, std::sqrt(2.0f), 45);
  DrawCapsuleCast(g, {}, {}, 1, kRight * 9.0f, 5, {});
  // Four lines for the circle, three for the arrow and six for the capsule cast. The indices below
  // depend on this order.
  ASSERT_EQ(g.to.size(), 13u);
  // The circle's last line must end where the first began, and with four segments one step is a
  // quarter turn. The arrow's tip is at (3, 1, 0); a head of length sqrt(2) at 45 degrees goes 1
  // back and 1 to either side. The cast ends at x = 5 although its direction is 9 long, so only
  // the direction's heading counts.
  ExpectPoints({{g.to[3], g.from[0]},
                {g.to[0], glm::cross(kUp, g.from[0])},
                {g.to[5], {2, 1, 1}},
                {g.to[6], {2, 1, -1}},
                {g.to[8], {5, 0, 0}},
                {g.to[9], {5, 1, 0}}});
  EXPECT_FLOAT_EQ(glm::length(g.from[0]), 2);
  g.from.clear();
  g.to.clear();
  DrawCircle(g, kUp, {}, 2, {}, 3);
  ASSERT_EQ(g.to.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(g.from[i] == kUp && g.to[i] == kUp) << "a circle without a normal is a point";
}

TEST(JsonExtensions, CleanLeavesStringsAlone) {
  using JsonExtensions::Clean;
  ExpectTexts({{Clean(" // {x}\n{\"a\": /* 1\n */2} tail"), R"({"a": 2})"},
               {Clean(R"({"u": "https://a/*b*/\"//\\"} // "c")"), R"({"u": "https://a/*b*/\"//\\"})"},
               {Clean("[1] /*/ open"), "[1] /*/ open"},
               {Clean("[1] /* a // b\n \"/*\" /* c"), "[1] /* a \n \"/*\" /* c"}});
}

TEST(JsonExtensions, ReadAndMerge) {
  using namespace JsonExtensions;
  LogWatch log;
  const Json a = *LoadJson(R"({"a": {"x": 1, "y": "12"}, "b": 2.5})");
  const Json b = *LoadJson(R"({"c": [{"d.e": null}], "a": {"y": 3}})");
  const Json merged = *MergeJsonObjects(&a, &b);
  // Merging goes into nested objects and lets the second win, so y becomes 3; new members follow
  // the old ones. A path that leads nowhere, even through a number, is written as "{}", while a
  // null that is present stays "null". TryGetString gives "" for such a null and not the fallback.
  ExpectTexts({{SafeToJson(&merged), R"({"a":{"x":1,"y":3},"b":2.5,"c":[{"d.e":null}]})"},
               {SafeToJson(JsonAtPath(&a, "a.x")), "1"},
               {SafeToJson(JsonAtPath(&a, "b/x/y")), "{}"},
               {SafeToJson(TryGet(&b, "$.c[0]['d.e']")), "null"},
               {SafeToJson(TryGet(&b, "c[1]")), "{}"},
               {TryGetString(TryGet(&b, "c[0]"), "d.e", "fallback"), ""},
               {ToDebug(&b["a"], "T"), "T:\n{\n  \"y\": 3\n}\n"},
               {ToDebug(nullptr), "\n"}});
  // The text "12" is read as 12, 2.5 is cut to 2, and the missing member gives its default of 100:
  // 114 together.
  EXPECT_EQ(TryGetInt(&a["a"], "y") + TryGetInt(&a, "b") + TryGetInt(&a, "none", 100), 114);
  EXPECT_THROW(TryGetBool(&a["a"], "y"), ContentError);
  // Here b is an object while the other side has a number; merging the two kinds throws.
  const Json clash = *LoadJson(R"({"b": {}})");
  EXPECT_THROW(MergeJsonObjects(&a, &clash), ContentError);
  std::map<std::string, int> numbers;
  EXPECT_TRUE(TryCopyToDictionary(&a["a"], numbers));
  EXPECT_EQ(numbers, (std::map<std::string, int>{{"x", 1}, {"y", 12}}));
  const Json stopping = *LoadJson(R"({"n": " 7", "bad": "twelve", "x": 1})");
  // The map is emptied first, so the earlier x and y are gone. Members are taken in the order of
  // the text: n is stored, "twelve" fails, and x behind it is not reached.
  EXPECT_FALSE(TryCopyToDictionary(&stopping, numbers));
  EXPECT_EQ(numbers, (std::map<std::string, int>{{"n", 7}}));
  std::map<std::string, bool> truths;
  const Json truthful = *LoadJson(R"({"t": " TRUE", "f": 0, "one": 1})");
  EXPECT_TRUE(TryCopyToDictionary(&truthful, truths));
  EXPECT_EQ(truths, (std::map<std::string, bool>{{"t", true}, {"f", false}, {"one", true}}));
  std::map<std::string, double> reals;
  const Json real = *LoadJson(R"({"d": "2.5", "i": 3, "b": true})");
  EXPECT_TRUE(TryCopyToDictionary(&real, reals));
  EXPECT_EQ(reals, (std::map<std::string, double>{{"d", 2.5}, {"i", 3}, {"b", 1}}));
  std::map<std::string, std::string> texts;
  const Json textual = *LoadJson(R"({"s": "a", "n": 12, "z": null})");
  EXPECT_TRUE(TryCopyToDictionary(&textual, texts));
  EXPECT_EQ(texts, (std::map<std::string, std::string>{{"s", "a"}, {"n", "12"}, {"z", ""}}));
  log.ExpectError("LoadJson: Exception:");
  EXPECT_FALSE(LoadJson("{"));
}

// Objects from outside may be wide. Merged by a search of the one for each member of the other, these would take more
// than five minutes.
TEST(JsonExtensions, MergesTwoWideObjectsInOnePass) {
  using namespace JsonExtensions;
  constexpr int kMembers = 600'000;
  // nest stands first in b but last in a, so the expected text proves that merged members keep
  // their place from a. Members found in b alone are gathered in added and come at the very end.
  std::string a = "{", b = R"({"nest": {"y": 3, "z": {"deep": true}})", expected = "{", added;
  for (int i = 0; i < kMembers; ++i) {
    a += fmt::format(R"("a{}":{},)", i, i);
    // Even numbers override a member of a, odd ones bring a new one: "a2" goes from 2 to -2, while
    // "a3" stays 3 and "b3" is appended.
    b += i % 2 ? fmt::format(R"(,"b{}":{})", i, i) : fmt::format(R"(,"a{}":{})", i, -i);
    expected += fmt::format(R"("a{}":{},)", i, i % 2 ? i : -i);
    if (i % 2) added += fmt::format(R"(,"b{}":{})", i, i);
  }
  a += R"("nest":{"x":1,"y":2}})";
  b += "}";
  expected += R"("nest":{"x":1,"y":3,"z":{"deep":true}})" + added + "}";
  const Json first = *LoadJson(a), second = *LoadJson(b);
  const Json merged = *MergeJsonObjects(&first, &second);
  // Compared inside EXPECT_TRUE so that a failure does not print both texts, which are several
  // megabytes long.
  EXPECT_TRUE(SafeToJson(&merged) == expected);
  EXPECT_EQ(first.size(), size_t{kMembers} + 1) << "the objects merged are left as they were";
}

}  // namespace
}  // namespace Testing
