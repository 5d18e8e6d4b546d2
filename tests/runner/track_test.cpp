/*
 * Checks the track from the text of a panel to the objects the hero meets: parsing into
 * placements, the choice of panels for a zone, streaming with pooled objects, rewinding, moving
 * obstacles and pick-ups. Parsing and selection are tested without starting a run; most other
 * tests start one and inspect the components in the scene. Order matters around Start: the shared
 * rehearsal Config is set before it, while spawn times are set on the track it has built. Scene
 * objects belong to the current run and are looked up again after a new Start.
 */
#include <gmock/gmock.h>

#include "data/save/player_data.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/storage/preferences.h"
#include "runner/objects/collectable_spawner.h"
#include "runner/objects/collectables.h"
#include "runner/objects/obstacles.h"
#include "runner/run_app.h"

namespace Uvro {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(PanelFile, RowsArcsAndPiecesBecomePlacements) {
  RunApp app;
  app.WriteContent("track/test/pieces/pair.json", R"(["low LR 2"])");
  // The arc lifts the middle of the row: three feathers go from x -1.5 to 1.5, and the one at 12
  // is 2 high. The piece is shifted as a whole, so its own 2 m and the 30 m of the line give 32,
  // with y = 1 on both lows.
  const auto panel = app.Panel({"ground M 0..end/20", "feather L>R 10..14 arc=2", "pair M 30 y=1"}, 40);
  std::vector<Vec3> places;
  for (const auto& content : panel->contents) places.push_back(content.transformData.position);
  EXPECT_EQ(places,
            (std::vector<Vec3>{
                {0, 0, 0}, {0, 0, 20}, {-1.5f, 0, 10}, {0, 2, 12}, {1.5f, 0, 14}, {-1.5f, 1, 32}, {1.5f, 1, 32}}));
  EXPECT_EQ(panel->contents.back().assetRef.address, "track/common/low");
}

TEST(PanelFile, ABadLineIsQuotedWithItsProblem) {
  RunApp app;
  app.WriteContent("track/test/pieces/loop.json", R"(["loop M 0"])");
  const std::pair<const char*, const char*> cases[] = {
      {"low M", "expected NAME LANES DISTANCE"},    {"lwo M 3", "no template or piece \"lwo\""},
      {"low X 3", "\"X\" is not a number"},         {"low M 9..3", "ends before it begins"},
      {"low M 0..9/0", "step is too small"},        {"low M 3 size=2", "no option \"size\""},
      {"low M 3 scale=1,2", "one number or three"}, {"loop M 0", "includes itself"},
      {"low LML 3", "lane L comes twice"}};
  for (const auto& [line, problem] : cases) {
    EXPECT_THAT([&] { app.Panel({line}); }, ThrowsMessage<ContentError>(AllOf(HasSubstr(line), HasSubstr(problem))));
  }
}

// Thirty of the piece below in each, so that each level places thirty times as many as the one below it, and p3 names
// p2 once and p2 is placed thirty times.
TEST(PanelFile, EachPieceIsReadOnceAndPiecesWithinPiecesPlaceAtMostTenThousand) {
  RunApp app;
  app.WriteContent("track/test/pieces/p1.json", R"(["low M 0"])");
  for (const int level : {2, 3, 4}) {
    app.WriteContent(fmt::format("track/test/pieces/p{}.json", level),
                     fmt::format(R"(["p{} LMR 0..18/2"])", level - 1));
  }
  const int64_t start = Assets::FilesRead();
  const size_t one = app.Panel({"p1 M 0"})->contents.size();
  const int64_t readForOne = Assets::FilesRead() - start;
  // The first count is the ground plus a single low, so one - 1 leaves the ground, and p3 adds 30
  // x 30 = 900 lows. For p4 it would be 27000, past the limit.
  EXPECT_EQ(app.Panel({"p3 M 0"})->contents.size(), one - 1 + 30 * 30);
  // The second panel costs what the first did plus one read each for p3 and p2, although p2 is
  // placed 30 times and p1 900 times.
  EXPECT_EQ(Assets::FilesRead() - start - readForOne, readForOne + 2);

  EXPECT_THAT([&] { app.Panel({"p4 M 0"}); },
              ThrowsMessage<ContentError>(AllOf(HasSubstr("panels/"), HasSubstr("more than 10000"))));
}

class Selection : public testing::Test {
 protected:
  Selection() { bag.fill(PanelDifficulty::Easy); }

  static std::shared_ptr<SegmentContents> Panel(PanelDifficulty difficulty = PanelDifficulty::Easy) {
    auto panel = std::make_shared<SegmentContents>();
    panel->difficulty = difficulty;
    return panel;
  }
  std::vector<SegmentRef> Draw(const ThemeZone& zone, MissionType mission = MissionType::TravelMeters) {
    auto sequence = selector.SegmentList(
        zone, bag, {Mission::GetMission({MissionType::CollectUVROLetters}), Mission::GetMission({mission, 5})});
    std::vector<SegmentRef> drawn;
    while (const auto next = sequence.Next()) drawn.push_back(*next);
    return drawn;
  }

  Testing::TestApp app;
  PanelSelector selector{true};
  DifficultyBag bag;
};

TEST_F(Selection, AZoneHasItsForcedEndsAndUsesEveryPanelBothWaysBeforeRepeating) {
  const auto first = Panel(), last = Panel(), a = Panel(), b = Panel();
  // Six places: the two forced ends and four between, which two panels in both orientations fill
  // exactly. The null entry in the list must be skipped rather than drawn.
  const auto drawn = Draw({6, 6, first, last, {a, nullptr, b}});
  ASSERT_EQ(drawn.size(), 6u);
  EXPECT_EQ(drawn.front(), SegmentRef{first});
  EXPECT_EQ(drawn.back(), SegmentRef{last});
  for (const SegmentRef& each : {SegmentRef{a, false}, {a, true}, {b, false}, {b, true}})
    EXPECT_EQ(std::ranges::count(drawn, each), 1);
  EXPECT_EQ(Draw({6, 6, nullptr, nullptr, {a}}).size(), 5u);
  EXPECT_TRUE(Draw({6, 6, nullptr, nullptr, {}}).empty());
}

TEST_F(Selection, TheBagChoosesTheDifficultyAndAMissingOneIsStoodInFor) {
  const auto easy = Panel(), hard = Panel(PanelDifficulty::Hard);
  bag[1] = PanelDifficulty::Hard;
  bag[2] = PanelDifficulty::Medium;
  const auto drawn = Draw({4, 4, nullptr, nullptr, {hard, easy}});
  EXPECT_EQ((std::vector{drawn[0].contents, drawn[1].contents, drawn[2].contents}), (std::vector{easy, hard, easy}));
}

TEST_F(Selection, AMissionGetsItsPanelEveryThirdDrawAndAShareOfTheZone) {
  ThemeZone zone{27, 27};
  for (int i = 0; i < 10; ++i) zone.segmentList.push_back(Panel());
  zone.segmentList[7]->flags.Add(PanelFlags::duckable);
  const auto drawn = Draw(zone, MissionType::DuckUnderObjects);
  for (const size_t i : {0u, 3u, 6u}) EXPECT_EQ(drawn[i].contents, zone.segmentList[7]);
  // Every third of the 26 draws, 0 to 24, would make nine; the expected eight shows that the
  // mission's share ends it earlier.
  EXPECT_EQ(std::ranges::count(drawn, zone.segmentList[7], &SegmentRef::contents), 8);  // of the 26 in one bag

  // No panel here suits a predator mission. The zone still comes out at full length, and the
  // shortfall is logged once instead of at every draw.
  EXPECT_EQ(Draw(zone, MissionType::KOPredators).size(), 26u);
  EXPECT_EQ(app.log.Count("quotas cannot be filled"), 1);
}

TEST(Track, AMirroredPanelMirrorsObstaclesMovesFeathersAndLeavesSceneryAlone) {
  RunApp app;
  const auto level = app.Level(nullptr);
  level->theme->zones[0].segmentList = {app.Panel({"low L 30 yaw=20", "ramp L 40", "roadside L 0"})};
  level->difficulty = {.easy = 10};
  app.Start(level);
  const auto& panels = app.Track().segments();
  // The one panel in the list is laid both ways before it repeats, and the mirrored copy has a
  // name ending in True, so it is either the first or the second after the empty one.
  const SceneObject& panel = (panels[1]->Object().name.ends_with("True") ? panels[1] : panels[2])->Object();
  const SceneObject &low = *panel.FindChild("Low"), &ramp = *panel.FindChild("Ramp");
  // On both objects x goes from -1.5 to 1.5, but the low is flipped with a scale of -1 while the
  // ramp keeps 1. Yaw 20 turns into -20, which reads as 340.
  EXPECT_EQ(Vec2(low.LocalPosition().x, low.LocalScale().x), Vec2(1.5f, -1));
  EXPECT_NEAR(ToEuler(low.LocalRotation()).y, 340, 0.01f);
  EXPECT_EQ(Vec2(ramp.LocalPosition().x, ramp.LocalScale().x), Vec2(1.5f, 1));
  EXPECT_EQ(panel.FindChild("Roadside")->LocalPosition().x, -1.5f);
}

TEST(Track, StreamsWithoutMakingObjectsAfterTheBuildAndAnEndlessRunGetsFaster) {
  RunApp app;
  const auto level = app.Level(nullptr);
  level->theme->zones[0] = {3, 3, nullptr, nullptr, {app.Panel({"feather M 2..50", "low LR 30"})}};
  level->timeToReachMaxDifficulty = 20;
  app.Start(level, {.maxSpeed = 10, .maxSpeedEndless = 20, .endless = true});
  // Counted once Start has built the pools; from here on streaming may only recycle, which the
  // equal count at 1495 m proves.
  const int made = app.Track().multiPooler->InstancesMade();
  app.RunTo(1495);
  EXPECT_EQ(app.Track().multiPooler->InstancesMade(), made);
  EXPECT_EQ(app.Track().segments().size(), 5u);
  EXPECT_LE(FindComponents<TrackSegment>().size(), 7u);
  EXPECT_EQ(app.Track().speed(), 20);
  EXPECT_NEAR(app.Track().score(), app.Track().worldDistance(), 1.5);
  // 1495 m is near the end of the 25th panel of 60 m (1440 to 1500), whose last feather lies at
  // 1490. Each panel has 25 feathers, from 2 to 50 by 2, in the free middle lane.
  EXPECT_EQ(app.Track().FeathersCollected(), 25 * 25);
}

TEST(Track, ATemplateThatCannotBeLoadedLeavesItsPlaceEmpty) {
  RunApp app;
  app.WriteContent("track/test/broken.json", R"({"NoSuchThing": {}})");
  app.log.ExpectError("NoSuchThing");
  app.log.ExpectError("Failed to load ");
  app.Start({"broken M 5", "feather M 10"});
  app.RunTo(12);
  EXPECT_EQ(app.Track().FeathersCollected(), 1);
}

SceneObject& TakeFromPool(RunApp& app, const std::string& path) {
  SceneObject* taken = nullptr;
  // GetObject runs as a routine and delivers through the callback, which writes to a local by
  // reference; the wait below gives it time to do so before this function returns. The position at
  // 500 then puts the object far from where the tests' hero runs.
  app.Track().StartRoutine(
      app.Track().multiPooler->GetObject(PrehashedString({path}), "", [&](SceneObject* got) { taken = got; }));
  EXPECT_TRUE(app.RunUntil([&] { return taken != nullptr; }));
  taken->SetLocalPosition({0, 0, 500});
  taken->SetParent(nullptr);
  return *taken;
}

TEST(Pools, AReusedObjectBehavesAsANewOne) {
  RunApp app;
  app.Start(Lines{});
  SceneObject& chaser = TakeFromPool(app, "track/common/stoat_chaser");
  const float speed = chaser.Get<Predator>()->speed;
  chaser.FindChild("Model")->SetActive(false);
  chaser.Get<Predator>()->Impacted();
  app.Track().multiPooler->FreeObject(chaser);
  // The same address is essential: a different chaser would pass the checks below without having
  // been reset.
  ASSERT_EQ(&TakeFromPool(app, "track/common/stoat_chaser"), &chaser);
  EXPECT_EQ(chaser.Get<Predator>()->speed, speed);
  EXPECT_TRUE(chaser.FindChild("Model")->ActiveInHierarchy());
  for (const Collider* collider : chaser.GetAllInChildren<Collider>()) EXPECT_TRUE(collider->Enabled());

  const int& popups = app.Count<PowerupGrabbedMsg>();
  // The skip is asked for first, so that the second round finds out whether it was wiped: a
  // leftover flag would keep the popup count at 0.
  for (const bool skips : {true, false}) {
    SceneObject& seed = TakeFromPool(app, "track/common/pickups/seed");
    if (skips) seed.Get<Seed>()->SkipPopupThisTime();
    seed.Get<Seed>()->Impacted();
    EXPECT_EQ(popups, skips ? 0 : 1);
    app.Track().multiPooler->FreeObject(seed);
  }
}

TEST(Pools, VariationsAreMadeInTurnAndHandedOutNewestFirst) {
  RunApp app;
  app.WriteContent("rocks.json", R"({"PooledVariations": {}, "PoolSize": {"startingPoolSize": 2},
                                     "children": [{"name": "a"}, {"name": "b"}, {"name": "c"}]})");
  Pooler pool(Assets::Load<Template>("rocks"), 9);
  std::string names;
  for (int i = 0; i < 4; ++i) names += pool.Get().name;
  // The pool starts with a and b and hands out the newest first, giving b, then a. With both out
  // it makes c as the next in turn, and after the third variation it begins again with a.
  EXPECT_EQ(names, "baca");
}

TEST(Pools, ARandomSpawnIsDrawnOnceForEachPlacement) {
  RunApp app;
  app.WriteContent("track/test/maybe.json", R"({"RandomSpawn": {"spawnChance": 0.25}})");
  app.Start({"maybe M 0..39.9/0.1"});
  // 400 placements at a chance of 0.25 leave about 100. Were the draw made twice for one
  // placement, about 25 would remain.
  EXPECT_NEAR(static_cast<double>(FindComponents<RandomSpawn>().size()), 100, 30);
}

TEST(Rewind, RevivesTheHeroWithRoomToRunWhateverSavePointsThereAre) {
  struct Case {
    const char* name;
    Lines lines;
    int maxSavePoints;
    float frequency, rewindDistance;
    float killerZ, earliest, latest;
  };
  const Lines pit{"ground M 0", "pit M 20", "ground M 40"};
  // In the usual row the hero dies near 50 and goes back 16, to 34 or a little before, since save
  // points are about 3 apart. The bounds of the other rows follow from their own distances or,
  // without a usable save point, from the spot of the death.
  const Case cases[] = {{"usual", {"tall M 50"}, 30, 3, 16, 50, 30, 34},
                        {"all too young", {"tall M 50"}, 2, 3, 100, 50, 35, 39},
                        {"none", {"tall LMR 50"}, 0, 3, 16, 50, 35, 39},
                        {"none, in a pit", pit, 0, 3, 16, 28, 14, 19},
                        {"only just before a pit", pit, 1, 1, 0, 28, 14, 19},
                        {"two panels back", {"tall M 50"}, 30, 3, 68, 50, -20, -16}};
  RunApp app;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Config is a shared reference, so every row writes all three values; otherwise a row would
    // inherit those of the one before.
    InGameConfig& config = Drive::Rehearsal::Config();
    config.maxSavePoints = test.maxSavePoints;
    config.savePointDistanceMinFrequency = test.frequency;
    config.rewindDistance = test.rewindDistance;
    const auto level = app.Level(app.Panel(test.lines));
    // 68 is found only in the last row and picks its layout: a plain panel of 40 and then walls at
    // 10 of the next, so the hero dies at 50, and 50 - 68 = -18 lies in the empty panel before
    // metre 0.
    if (test.rewindDistance == 68) {
      level->theme->zones[0].segmentList = {app.Panel({"tall LMR 10"})};
      level->theme->zones[0].forcedFirst = app.Panel({}, 40);
      level->theme->emptySegment = app.Panel({}, 40);
    }
    app.Start(level);
    app.RunTo(60);
    ASSERT_TRUE(app.Dead());
    app.RunFor(1);

    app.Track().RewindTorrik();
    EXPECT_THAT(app.Z(), AllOf(testing::Gt(test.earliest - 3), testing::Lt(test.latest)));
    // The test gives back the life and restarts the track by hand. Without the life RunTo would
    // stop at once, as it ends on a dead hero.
    app.Hero().currentLife = 1;
    app.Track().StartMove(false);
    app.RunTo(test.killerZ - 1);
    EXPECT_FALSE(app.Dead());
    EXPECT_NEAR(app.Feet().y, 0, 0.01f);
  }
}

TEST(Rewind, NoSavePointStandsTheHeroUpInAnOverheadOrDropsItOntoAnObstacle) {
  const std::pair<Lines, Key> cases[] = {{{"overhead M 30"}, Key::Down},
                                         {{"overhead M 30.1"}, Key::Down},
                                         {{"ramp M 10", "platform M 18", "platform M 26", "low L 28"}, Key::Left}};
  RunApp app;
  for (const auto& [lines, move] : cases) {
    SCOPED_TRACE(lines.front());
    InGameConfig& config = Drive::Rehearsal::Config();
    config.maxSavePoints = 1000;
    // No spacing and no rewind distance make save points as dense as they come, so the loop below
    // can visit them one by one.
    config.savePointDistanceMinFrequency = config.rewindDistance = 0;
    app.Start(lines);
    app.PressAt(27.5f, move);
    app.RunTo(36);
    app.Hero().StopMoving();
    while (app.Z() > 20 && !app.Dead()) {  // back through every one of them
      app.Track().RewindTorrik();
      app.RunFor(0.5);
    }
    EXPECT_FALSE(app.Dead()) << "at " << app.Z();
  }
}

TEST(MovingObstacles, StartWhenTheHeroIsNearAndMeetItWhereTheyWerePut) {
  RunApp app;
  for (const std::string name : {"moving", "stoat_chaser"}) {
    app.Start({name + " L 70"}, 100);
    const Ref<MovingObstacle> mover = FindComponent<MovingObstacle>();
    app.RunTo(69 - mover->distanceToEnable);
    EXPECT_FALSE(mover->IsMoving());
    app.RunTo(70);
    EXPECT_NEAR(mover->Object().Position().z, app.Feet().z, 1.2f) << name;
    EXPECT_EQ(mover->Object().Position().y, 0);
    app.RunTo(75);
    EXPECT_EQ(mover->IsRunning(), name == "moving");
  }
}

// A quality preset may set another fixed step; the obstacle keeps its speed per second.
TEST(MovingObstacles, AdvanceByTheFixedStepInForce) {
  RunApp app;
  for (const float step : {0.01f, 0.04f}) {
    Time::SetFixedDelta(step);
    app.Start({"moving L 70"}, 100);
    const Ref<MovingObstacle> mover = FindComponent<MovingObstacle>();
    ASSERT_TRUE(app.RunUntil([&] { return mover->IsMoving(); }, 20));
    const float from = mover->Object().LocalPosition().z;
    const int64_t steps = Time::FixedStepCount();
    app.Step(10);
    const auto moved = static_cast<double>(mover->Object().LocalPosition().z - from);
    // Frames and fixed steps need not match, so the expected distance uses the steps that really
    // passed: speed x step x count.
    EXPECT_NEAR(moved, mover->speed * step * static_cast<double>(Time::FixedStepCount() - steps), 1e-3) << step;
  }
}

// The track, the hero and the obstacle keep their pace per second at any fixed step, and so still meet where placed.
TEST(MovingObstacles, MeetTheHeroWhereTheyWerePutAtAnyFixedStep) {
  constexpr float kPlaced = 70;
  RunApp app;
  for (const float step : {0.01f, 0.02f, 0.04f}) {
    SCOPED_TRACE(step);
    Time::SetFixedDelta(step);
    app.Start({"moving L 70"}, 100);

    const float startSpeed = app.Track().speed(), startDistance = app.Track().worldDistance();
    const int64_t startStep = Time::FixedStepCount();
    app.RunFor(1);
    const float seconds = step * static_cast<float>(Time::FixedStepCount() - startStep);
    EXPECT_NEAR(app.Track().speed() - startSpeed, seconds * 1, 1e-3) << "gains 1 m/s each second";
    EXPECT_NEAR(app.Track().worldDistance() - startDistance, startSpeed * seconds + seconds * seconds / 2, 0.05);

    // Where the obstacle stands, in the hero's metres, when the hero passes its placed point (between two frames).
    const Ref<MovingObstacle> mover = FindComponent<MovingObstacle>();
    // Subtracting the hero's world z and adding Z() turns the scene position into metres of the
    // first panel, the scale kPlaced is in.
    const auto moverZ = [&] { return mover->Object().Position().z - app.Hero().Object().Position().z + app.Z(); };
    float heroBefore = app.Z(), moverBefore = moverZ(), offset = NAN;
    ASSERT_TRUE(app.RunUntil([&] {
      const float hero = app.Z(), there = moverZ();
      if (hero >= kPlaced) {
        // Interpolates between two frames. With the hero at 69.9 then 70.1 and the obstacle at
        // 70.3 then 70.1, the obstacle is taken halfway, at 70.2, an offset of 0.2.
        offset = moverBefore + (there - moverBefore) * (kPlaced - heroBefore) / (hero - heroBefore) - kPlaced;
        return true;
      }
      std::tie(heroBefore, moverBefore) = std::tuple(hero, there);
      return false;
    }));
    // The obstacle sets off in the first frame after the mark, so up to a frame's or a step's run late: 0.24 m at most.
    EXPECT_NEAR(offset, 0, 0.25);
  }
}

TEST(MovingObstacles, PredatorsFollowTheSoundSwitchAndAllVanishWithTheMissions) {
  RunApp app;
  for (const int soundOn : {0, 1}) {
    Preferences::SetInt("SFX_STATUS", soundOn);
    app.Start({"rat_chaser L 50", "moving R 30"});
    EXPECT_EQ(FindComponent<Predator>()->audioSource->mute, !soundOn);
  }
  app.Track().InvokeMissionsComplete();
  EXPECT_EQ(FindComponent<MovingObstacle>(), nullptr);
}

TEST(PickUps, EveryLetterOnTheTrackShowsTheNextOneAndTheRestGoAfterTheFourth) {
  RunApp app;
  app.Start({"track/tutorial/letter M 5..30/5"});
  app.RunTo(12);
  const auto letters = FindComponents<UvroLetter>();
  // By 12 the letters at 5 and 10 are taken. The other four of the six all change to the third, R,
  // not just the nearest.
  ASSERT_EQ(letters.size(), 4u);
  for (const UvroLetter* letter : letters) {
    for (const auto& shown : letter->letters) EXPECT_EQ(shown->ActiveSelf(), shown->name == "R");
  }
  app.RunTo(35);
  EXPECT_EQ(app.Track().LettersCollected(), 4);
  EXPECT_EQ(FindComponent<UvroLetter>(), nullptr);
}

TEST(PickUps, ASpawnPointYieldsTheAllowedKindThatHasBeenDueLongest) {
  struct Case {
    const char* fields;
    double letter, seed, torrik;  // seconds from now
    bool endless, forcesLetters;
    std::string expected;
  };
  const char* any =
      R"({"seed": true, "torrik": true, "letter": true, "forceSpawn": true, "forceRimuSeed": true, "forceTorrik": true})";
  // With everything due at once the letter wins, or the seed in an endless run, where letters are
  // not allowed. In the third row the torrik has the earliest time. The force fields of the first
  // rows do not beat the clock: at 99 nothing appears, whereas forceAppear and forceLetterSpawn
  // bring a letter anyway.
  const Case cases[] = {{any, 0, 0, 0, false, false, "Letter"},
                        {any, 0, 0, 0, true, false, "Seed"},
                        {any, 2, 1, 0, false, false, "Lost Torrik"},
                        {any, 99, 99, 99, false, false, ""},
                        {R"({"letter": true})", 0, 0, 0, true, false, ""},
                        {R"({"letter": true, "forceAppear": true})", 99, 0, 0, false, false, "Letter"},
                        {R"({"seed": true})", 99, 99, 99, false, true, "Letter"}};
  RunApp app;
  int index = 0;
  for (const Case& test : cases) {
    const std::string name = fmt::format("spawner{}", index++);
    app.WriteContent("track/test/" + name + ".json", fmt::format(R"({{"CollectableSpawner": {}}})", test.fields));
    const auto level = app.Level(nullptr);
    level->theme->zones[0] = {
        5, 5, nullptr, app.Panel({name + " M 5"}), {app.Panel({}, 20)}};  // laid at the first hand-over
    app.Start(level, {.maxSpeed = 10, .maxSpeedEndless = 10, .endless = test.endless});
    TrackManager& track = app.Track();
    // These times still take effect after Start because the spawner is created later, when its
    // panel is laid.
    track.nextLetterSpawnTime = Time::Now() + test.letter;
    track.nextSeedSpawnTime = Time::Now() + test.seed;
    track.nextTorrikSpawnTime = Time::Now() + test.torrik;
    track.forceLetterSpawn = test.forcesLetters;
    app.RunTo(5);
    const auto* pickUp = FindComponent<Collectable>();
    EXPECT_EQ(pickUp ? pickUp->Object().name : "", test.expected) << name;
  }
}

}  // namespace
}  // namespace Uvro
