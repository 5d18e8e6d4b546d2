// Everything under content/, whether or not a test happens to play it.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>
#include <set>

#include "data/config/zone_list.h"
#include "data/track/theme_data.h"
#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/render/material.h"
#include "engine/render/model.h"
#include "engine/scene/scene_reader.h"
#include "engine/ui/sprite.h"
#include "engine/video/video_file.h"
#include "engine_library/project_settings.h"
#include "runner/missions/level_mission.h"
#include "shell/menus_controller.h"
#include "support/game_app.h"

namespace Testing {
namespace {

namespace fs = std::filesystem;
using namespace Uvro;
using Names = std::vector<std::string>;

bool Has(std::string_view path, std::string_view part) { return path.find(part) != path.npos; }

// The names that the code asks of the animator or clip player in a component's field.
struct Asked {
  std::string component;
  std::string field;  // empty for the animator on or below the component's object
  // A name may be a state or a parameter of an animator, or a clip of a clip player, so one list
  // can mix them. It is compared as text and must be spelled exactly as the code asks for it.
  Names names;
};
const Names kHeroNames = {"torrik_run",
                          "torrik_idle",
                          "torrik_scorecard_win_a",
                          "torrik_scorecard_win_a_180",
                          "Sliding",
                          "Jump",
                          "Hit",
                          "ChnageLaneLeft",
                          "ChnageLaneRight",
                          "UpSpeed",
                          "Grounded",
                          "Tackle",
                          "Dead"};
// A component with several fields has one entry for each, as CustomizeScreen does. The address of
// an entry serves as its identity when the test records which ones were checked, so the array must
// not be copied.
const Asked kAsked[] = {
    {"Character", "normalAnimator", kHeroNames},
    {"TorrikRenderScene",
     "normalAnimator",
     {"torrik_scorecard_win_a", "torrik_scorecard_win_b", "torrik_scorecard_lose_a", "torrik_scorecard_lose_b"}},
    {"Predator", "", {"run"}},
    {"LocationButton", "_controller", {"LOCKED", "UNLOCKED", "GO_TO_UNLOCKED"}},
    {"IconStatus",
     "",
     {"GOTO_LOCKED", "GOTO_UNLOCKED", "GOTO_COMPLETED", "GOTO_FULL_COMPLETED", "GOTO_COMPLETED_READY",
      "GOTO_CURRENTLY_SELECTED_TRANSITION", "GOTO_NORMAL_COMPLETED_TRANSITION", "GOTO_PERFECT_COMPLETED_TRANSITION"}},
    {"LevelInfoPointScreen", "animatorController", {"Talking", "Party"}},
    {"LootBoxPopupScreen", "eggAnimator", {"Open", "Reset"}},
    {"CustomizeScreen", "torrikAnimator", {"ForceIdle"}},
    {"CustomizeScreen", "twirl", {"twirl"}},
    {"UIUvroLetters", "anim", {"show", "hide"}},
    {"MissionProgressPopup", "anim", {"show", "hide"}},
    {"CloudTransitionScreen", "cloudsAnimation", {"clouds_in", "clouds_out"}},
    {"WhiteFadeinTransitionScreen", "animation", {"whitefade_in", "whitefade_out"}},
};

class Content : public testing::Test {
 protected:
  static Names JsonFiles() {
    Names paths = Assets::List("");
    // JSON files are listed without an extension, so whatever still has one, such as a picture or
    // a sound, is dropped.
    std::erase_if(paths, [](const std::string& path) { return fs::path(path).has_extension(); });
    return paths;
  }

  // Files that are read as a part of another, and need not be whole by themselves.
  void CollectParts(const Json& value) {
    if (!value.is_structured()) return;
    for (const auto& [key, member] : value.items()) {
      const bool nests = key == "template" || key == "include" || key == "palette" || key == "extends";
      if (nests && member.is_string()) parts.insert(member.get<std::string>());
      // The choice gives an empty list unless this is a palette in list form, so the loop does
      // nothing for other members.
      for (const Json& item : key == "palette" && member.is_array() ? member : Json::array()) {
        if (item.is_string()) parts.insert(item.get<std::string>());
      }
      // Objects inside a palette or a template's overrides can name further parts, so the walk
      // goes on below a key that has already matched.
      CollectParts(member);
    }
  }

  // The order of the cases matters. Scenes are recognised by folder before the object test, and
  // the test for files already loaded stands before the folders of models and materials, so that
  // only files nothing else has read are loaded there.
  void Load(const std::string& path) {
    const Data file = Assets::ReadData(path);
    if (file.IsList() && Has(path, "/pieces/")) return;  // read by the panels that use it
    if (path.starts_with("resources/Localization/")) return;

    // An object is known by its template, its children or its name. A name together with "shapes"
    // does not count, so such a file falls through to the later cases.
    const bool isObject = file["template"] || file["children"] || (file["name"] && !file["shapes"]);
    if (path.starts_with("scenes/")) {
      for (const auto& root : ReadObjects(file["objects"].Items())) CheckTree(*root);
    } else if (isObject && !parts.contains(path)) {
      CheckTree(Assets::Load<Template>(path)->Root());
    } else if (Has(path, "/panels/")) {
      // Loading a panel does not load the things it refers to, so each reference is followed here,
      // and a broken one fails under the panel's own path.
      for (const auto& thing : Assets::Load<SegmentContents>(path)->contents) thing.assetRef.Load();
    } else if (Assets::IsLoaded(path) || parts.contains(path)) {
      return;
    } else if (Has(path, "models/")) {
      Assets::Load<Model>(path);
    } else if (Has(path, "materials/")) {
      Assets::Load<Material>(path);
    } else {
      // Not yet a failure: a file later in the list may still load this one, so the test looks
      // again at the end.
      unread.push_back(path);
    }
  }

  void CheckTree(const SceneObject& root) {
    // Inactive objects are included, since much of the interface is hidden until it is needed.
    for (Component* component : root.GetAllInChildren<Component>(Inactive::Include)) {
      BindClips(*component);
      for (const Asked& asked : kAsked) {
        if (component->Type().name == asked.component) CheckNames(*component, asked);
      }
    }
  }

  // A clip looks for its objects only when it is first played.
  static void BindClips(Component& component) {
    // Gathers the clips from both kinds of player, the single clip and named clips of an Animation
    // or those of all states in an Animator's layers, so that one loop can check them all.
    std::vector<std::shared_ptr<AnimationClip>> clips;
    if (const auto* player = dynamic_cast<Animation*>(&component)) {
      clips.push_back(player->clip);
      for (const auto& [name, clip] : player->clips) clips.push_back(clip);
    } else if (const auto* animator = dynamic_cast<Animator*>(&component); animator && animator->controller) {
      for (const auto& layer : animator->controller->layers) {
        for (const auto& state : layer.states) clips.push_back(state.clip);
      }
    }
    for (const auto& clip : clips) {
      // A player or a state may have no clip, which is allowed and leaves nothing to bind.
      if (!clip) continue;
      ClipSampler().Bind(component.Object(), *clip);
      // The receiver must be on the same object as the player. One on a parent or a child does not
      // count.
      EXPECT_TRUE(clip->events.empty() || component.Get<AnimationEventReceiver>())
          << "nothing hears the events on " << component.Object().HierarchyPath();
    }
  }

  // Starts with the first animator on or below the object. If a field is named, the target of its
  // reference takes the place of that animator, even when the reference is empty.
  void CheckNames(Component& component, const Asked& asked) {
    Tracked* target = component.Object().GetInChildren<Animator>(Inactive::Include);
    if (!asked.field.empty()) {
      const Fields fields = Fields::Of(component);
      const Field* field = fields.Find(asked.field);
      ASSERT_TRUE(field) << asked.component << " has no field " << asked.field;
      ForEachReference(field->value, *field->type, [&](RefBase& reference) { target = reference.Target(); });
    }
    // The cast of a null target gives null for both. Each name then fails the expectation with a
    // message instead of crashing the test.
    const auto* animator = dynamic_cast<Animator*>(target);
    const auto* player = dynamic_cast<Animation*>(target);
    for (const std::string& name : asked.names) {
      EXPECT_TRUE(animator ? animator->HasState(name) || animator->HasParameter(name)
                           : player && player->FindClip(name))
          << component.Object().HierarchyPath() << ": " << asked.field << " lacks " << name;
    }
    // Reached only if the field exists, so an entry whose field is missing is also reported as
    // unchecked at the end of the test.
    checked.insert(&asked);
  }

  static std::shared_ptr<ZoneList> Zones() { return Assets::Load<ZoneList>(Assets::PathOfAddress("zoneList")); }

  TestApp app;
  std::set<std::string> parts;
  std::set<const Asked*> checked;
  Names unread;
};

TEST_F(Content, EveryFileLoadsWithItsReferencesAndHasTheNamesThatTheCodeAsksFor) {
  // Called for the loading alone. What the zone list leads to is then already loaded when the
  // files are gone through.
  Zones();
  ASSERT_TRUE(Assets::LoadResource<BrondelEngine::ProjectSettings>("ProjectSettings"));
  // This pass must be complete before the next one starts, because a part can be listed ahead of
  // the file that names it.
  for (const std::string& path : JsonFiles()) CollectParts(Assets::ReadData(path).Raw());
  for (const std::string& path : JsonFiles()) {
    SCOPED_TRACE(path);
    // An exception is reported with the path and the loop continues, so one run shows every broken
    // file.
    EXPECT_NO_THROW(Load(path));
  }
  for (const Asked& asked : kAsked) EXPECT_TRUE(checked.contains(&asked)) << "there is no " << asked.component;

  std::erase_if(unread, [](const std::string& path) { return Assets::IsLoaded(path); });
  // The match is exact. A new file that nothing leads to fails here, and so does one of these four
  // once something loads it as an asset.
  EXPECT_THAT(unread, testing::UnorderedElementsAre("addresses", "layers", "settings", "stand_in"))
      << "nothing leads to the other files";
}

TEST_F(Content, EveryPictureSoundAndVideoCanBeDecodedAndAllOfItIsSmall) {
  uintmax_t bytes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(Assets::Folder())) {
    if (!entry.is_regular_file()) continue;
    // Counts each regular file, also those of a kind that is not decoded below.
    bytes += entry.file_size();
    const std::string path = entry.path().lexically_relative(Assets::Folder());
    SCOPED_TRACE(path);
    if (path.ends_with(".svg") || path.ends_with(".png")) {
      const Bitmap picture = Assets::Load<Sprite>(path)->Rasterise({48, 48});
      // A picture can load without an error and still draw nothing, so at least one value among
      // its pixels must differ from zero.
      EXPECT_TRUE(std::ranges::any_of(picture.pixels, std::identity())) << "it is blank";
    } else if (path.ends_with(".ogg")) {
      EXPECT_GT(Assets::Load<AudioClip>(path)->Length(), 0);
    } else if (path.ends_with(".mp4")) {
      EXPECT_TRUE(VideoFile(entry.path()).Advance());
    }
  }
  EXPECT_LT(bytes, 20'000'000u);
}

// The selector serves a mission from the panels of the difficulty that is due.
TEST_F(Content, EveryLevelHasPanelsForItsMissionsAndLettersAtEachOfItsDifficulties) {
  int levels = 0, infoPoints = 0;
  const auto& zones = Zones()->zones;
  // Skips the first zone, which is not part of the counts below.
  for (const auto& zone : std::span(zones).subspan(1)) {
    for (const auto& level : zone->levels) {
      SCOPED_TRACE(level->Path());
      ++(level->IsInfoPoint() ? infoPoints : levels);
      for (const InfoPage& page : level->info.infoPages) {
        // A page needs a picture or a video, and a video is only a name until it is played, so the
        // file itself is looked for.
        EXPECT_TRUE(page.sprite || fs::exists(Assets::StreamingFolder() / (page.video + ".mp4")));
      }
      if (level->IsInfoPoint()) continue;

      const DifficultyDefinition& mix = level->difficulty;
      // Shares out of ten, in the order of the difficulty values that index them. With easy 5 and
      // medium 3, 2 are left for the last. A share of 0 means that panels of that difficulty are
      // never due and cannot serve the level.
      const int shares[] = {mix.easy, mix.medium, 10 - mix.easy - mix.medium};
      // The letters are needed in every level, so their flag is there before those of the missions
      // are added.
      std::vector<PanelFlags> needed{PanelFlags::uvro};
      for (const MissionDefinition& definition : {level->mission1, level->mission2, level->mission3}) {
        if (const auto mission = Mission::GetMission(definition)) needed.push_back(mission->RelatedPanels());
      }
      // A mission that needs no special panel gives EMPTY, which no panel has to carry.
      std::erase(needed, PanelFlags::EMPTY);
      for (const PanelFlags flag : needed) {
        const auto serves = [&](const std::shared_ptr<SegmentContents>& panel) {
          return panel && panel->flags.Check(flag) && shares[static_cast<size_t>(panel->difficulty)] > 0;
        };
        // Each stretch of the theme must be able to serve every flag by itself, since the runner
        // may be in any of them when a panel is due.
        for (const ThemeZone& stretch : level->theme->zones) {
          EXPECT_TRUE(std::ranges::any_of(stretch.segmentList, serves)) << "no panel has the flag " << EnumName(flag);
        }
      }
    }
  }
  // The exact counts also show that the loops above did not pass merely because the lists were
  // empty. They have to be changed along with the levels.
  EXPECT_EQ(levels, 24);
  EXPECT_EQ(infoPoints, 9);
}

// States are components of one object, so their order is also that of their steps within a frame.
TEST(States, AreAllRegisteredInOrderAndFindTheirScreens) {
  GameApp game;
  game.Play("until TITLE_SCREEN");
  Names registered;
  for (PCState* state : UvroMenusController::_instance->Object().GetAllInChildren<PCState>()) {
    registered.push_back(state->Id());
    // A state finds its screen when it is initialized, which otherwise waits for its first entry.
    // Calling it here covers the states that the game has not visited yet.
    state->CallInitialize();
    const auto* menu = dynamic_cast<MenuState*>(state);
    // INIT is the one state that may be without a screen. Any other must be a MenuState with a
    // screen bound to it.
    EXPECT_TRUE(state->Id() == "INIT" || (menu && menu->BoundScreen())) << state->Id() << " has no screen";
  }
  EXPECT_EQ(fmt::format("{}", fmt::join(registered, " ")),
            "INIT LOADING_RIR CHARITY_LOGO TITLE_SCREEN MAIN_MENU CREDITS LOCATION_VIEW LEVEL_SELECT INGAME ENDLESS "
            "ENDLESS_MENU LEADERBOARDS GAME_OVER PLAYER_DATA IAP_STORE SETTINGS RESOURCES CHARACTERS SHOP "
            "DEBUG_SETTINGS NEWS_POPUP COMING_SOON_POPUP LOCATION_INFO LEVEL_DETAILS LEVEL_SELECT_INFO "
            "INGAME_PAUSED ENDLESS_PAUSED YES_NO_POPUP SIMPLE_POPUP CTA_POPUP UVRO_POPUP TWITTER_PLEDGE SHARE_SCORE "
            "QUESTION_POPUP ZIBBLE_POPUP CUSTOMIZE NEW_SHOP YES_NO_SHOP_POPUP POWERUP_POPUP CTA_RATING_REVIEW_POPUP "
            "YES_NO_IAP_STORE_POPUP LOOT_BOX");
}

}  // namespace
}  // namespace Testing
