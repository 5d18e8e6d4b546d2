/*
 * Runs at most one ImGui frame per game frame and turns its output into batches of the engine's
 * draw list. Use opens the frame, feeding it the screen size, time and input, and Draw closes it;
 * the open frame's number, kept in State, tells both whether there is one. ImGui counts units
 * downwards from the top left corner and the engine counts pixels upwards from the bottom left, so
 * positions cross over through State's two conversions.
 */
#include "engine/gui/gui.h"

#include <imgui.h>

#include <filesystem>
#include <span>

#include "engine/app/app.h"
#include "engine/core/app_local.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/draw_list.h"

namespace Engine::Gui {
namespace {

constexpr Vec2 kReference{1080, 1920};
constexpr float kAtlasFontSize = 56;
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Serves twice: the constructor of Context tells ImGui at which index to look for each key, and
// FeedInput fills those same indices. A key that is not listed here never reaches ImGui.
constexpr std::pair<ImGuiKey, Key> kKeys[] = {{ImGuiKey_Tab, Key::Tab},
                                              {ImGuiKey_LeftArrow, Key::Left},
                                              {ImGuiKey_RightArrow, Key::Right},
                                              {ImGuiKey_UpArrow, Key::Up},
                                              {ImGuiKey_DownArrow, Key::Down},
                                              {ImGuiKey_Home, Key::Home},
                                              {ImGuiKey_End, Key::End},
                                              {ImGuiKey_Delete, Key::Delete},
                                              {ImGuiKey_Backspace, Key::Backspace},
                                              {ImGuiKey_Enter, Key::Return},
                                              {ImGuiKey_Escape, Key::Escape},
                                              {ImGuiKey_Space, Key::Space},
                                              {ImGuiKey_A, Key::A},
                                              {ImGuiKey_C, Key::C},
                                              {ImGuiKey_V, Key::V},
                                              {ImGuiKey_X, Key::X},
                                              {ImGuiKey_Y, Key::Y},
                                              {ImGuiKey_Z, Key::Z}};

std::shared_ptr<Texture> BakeFont(ImFontAtlas& atlas) {
  ImFontConfig config;
  config.SizePixels = kAtlasFontSize;
  config.OversampleH = 1;
  if (std::filesystem::exists(kFontFile)) {
    atlas.AddFontFromFileTTF(kFontFile, kAtlasFontSize, &config);
  } else {
    atlas.AddFontDefault(&config);
  }
  unsigned char* coverage = nullptr;
  int width = 0, height = 0;
  atlas.GetTexDataAsAlpha8(&coverage, &width, &height);
  Bitmap bitmap(width, height);
  // The atlas has one byte of coverage to a pixel and the bitmap has four, so each byte is
  // repeated in all channels: coverage 128 becomes 128, 128, 128, 128, which is white with its
  // alpha already multiplied in.
  for (size_t i = 0; i < bitmap.pixels.size(); ++i) bitmap.pixels[i] = coverage[i / 4];
  return std::make_shared<Texture>(std::move(bitmap));
}

// Thick enough for a finger.
void ApplySkin(ImGuiStyle& style) {
  style.WindowRounding = style.FrameRounding = style.GrabRounding = style.ScrollbarRounding = 14;
  style.WindowBorderSize = 0;
  style.ScrollbarSize = 30;
  style.GrabMinSize = 50;
  style.Colors[ImGuiCol_WindowBg] = {0.08f, 0.09f, 0.18f, 0.92f};
}

// The order of the members matters: the ImGui context has to exist before the font can be baked
// into its atlas, and both come before the constructor's body.
struct Context {
  ImGuiContext* imgui = ImGui::CreateContext();
  std::shared_ptr<Texture> font = BakeFont(*ImGui::GetIO().Fonts);

  Context() {
    ImGuiIO& io = ImGui::GetIO();
    // With null names ImGui writes neither its settings file nor its log file.
    io.IniFilename = io.LogFilename = nullptr;
    for (const auto& [imguiKey, key] : kKeys) io.KeyMap[imguiKey] = static_cast<int>(key);
    ApplySkin(ImGui::GetStyle());
  }
  Context(const Context&) = delete;
  ~Context() { ImGui::DestroyContext(imgui); }
};

struct State {
  std::optional<Context> context;  // made on first use
  // The number of the frame in which ImGui's frame was begun; empty once Draw has ended it.
  std::optional<int64_t> openFrame;
  float scale = 1;  // pixels to a unit
  float screenHeight = 0;

  // On a 540 x 960 screen the scale is 0.5, so the pixel (270, 960), at the middle of the top
  // edge, becomes (540, 0) in units.
  ImVec2 ToUnits(Vec2 pixel) const { return {pixel.x / scale, (screenHeight - pixel.y) / scale}; }
  Vec2 ToPixels(float x, float y) const { return {x * scale, screenHeight - y * scale}; }
};

void FeedInput(ImGuiIO& io, const State& gui) {
  const std::vector<Touch>& touches = Input::Touches();
  io.MousePos = gui.ToUnits(Input::PointerPosition());
  // An ended touch stays in the list for its last frame, so its phase is tested too; otherwise the
  // button would be released a frame late.
  io.MouseDown[0] = touches.size() == 1 && touches[0].phase != TouchPhase::Ended;
  if (touches.size() > 1) io.MousePos = {-FLT_MAX, -FLT_MAX};  // a gesture must not press what lies under it
  io.MouseWheel = Input::Wheel().y;
  // A key pressed and released within one frame is no longer held, but still counts as down here,
  // so that ImGui sees the press.
  for (const auto& [imguiKey, key] : kKeys)
    io.KeysDown[static_cast<int>(key)] = Input::KeyHeld(key) || Input::KeyDown(key);
  io.KeyCtrl = Input::KeyHeld(Key::LeftControl) || Input::KeyHeld(Key::RightControl);
  io.KeyShift = Input::KeyHeld(Key::LeftShift) || Input::KeyHeld(Key::RightShift);
  io.AddInputCharactersUTF8(Input::TypedText().c_str());
}

// Multiplies the colour by its alpha, as in the font's texture. A channel of 200 at alpha 128
// gives 200 * 128 / 255 = 100.
DrawList::Vertex Convert(const ImDrawVert& vertex, const State& gui) {
  const auto channel = [&](int shift) { return (vertex.col >> shift) & 0xff; };
  const auto alpha = static_cast<uint8_t>(channel(IM_COL32_A_SHIFT));
  const auto premultiplied = [&](int shift) { return static_cast<uint8_t>(channel(shift) * alpha / 255); };
  return {gui.ToPixels(vertex.pos.x, vertex.pos.y),
          {vertex.uv.x, vertex.uv.y},
          {premultiplied(IM_COL32_R_SHIFT), premultiplied(IM_COL32_G_SHIFT), premultiplied(IM_COL32_B_SHIFT), alpha}};
}

}  // namespace

// May be called any number of times in a frame: only the first call does the work. Input and
// display size must be set before NewFrame, which reads them.
void Use() {
  State& gui = AppLocal<State>();
  if (gui.openFrame == Time::FrameCount()) return;
  if (gui.openFrame) ImGui::EndFrame();  // it was never drawn
  if (!gui.context) gui.context.emplace();
  gui.openFrame = Time::FrameCount();

  // At least one pixel each way, so that the scale, by which positions are divided, is never zero.
  const Vec2 screen = glm::max(Vec2(Screen::Size()), Vec2(1));
  // The smaller ratio, so that the whole reference area fits; the other axis gets extra units. A
  // 1440 x 1920 screen has scale min(1.33, 1) = 1 and is 1440 units wide.
  gui.scale = std::min(screen.x / kReference.x, screen.y / kReference.y);
  gui.screenHeight = screen.y;
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = {screen.x / gui.scale, screen.y / gui.scale};
  // ImGui requires a positive time step once its first frame is past.
  io.DeltaTime = std::max(Time::UnscaledDelta(), 1e-4f);
  FeedInput(io, gui);
  ImGui::NewFrame();
}

// ImGui takes a factor on the baked size, so 28 units become 28 / 56 = 0.5.
void SetFontSize(float units) { ImGui::SetWindowFontScale(units / kAtlasFontSize); }

void Label(const Rect& area, std::string_view text, float fontSize, Color color) {
  Use();
  const State& gui = AppLocal<State>();
  // The background list is drawn behind all ImGui windows. The end of the text is passed because a
  // string view need not end in a zero; the last argument wraps lines at the area's width.
  ImGui::GetBackgroundDrawList()->AddText(nullptr, fontSize / gui.scale, gui.ToUnits({area.min.x, area.max.y}),
                                          ImColor(color.r, color.g, color.b, color.a), text.data(),
                                          text.data() + text.size(), area.Size().x / gui.scale);
}

void Draw(DrawList& list) {
  State& gui = AppLocal<State>();
  // Clears the mark as it tests it, so a second call in the same frame appends nothing.
  if (!std::exchange(gui.openFrame, std::nullopt)) return;
  ImGui::Render();
  const ImDrawData& data = *ImGui::GetDrawData();
  for (const ImDrawList* source : std::span(data.CmdLists, static_cast<size_t>(data.CmdListsCount))) {
    const auto firstVertex = static_cast<uint32_t>(list.vertices.size());
    const auto firstIndex = static_cast<uint32_t>(list.indices.size());
    for (const ImDrawVert& vertex : source->VtxBuffer) list.vertices.push_back(Convert(vertex, gui));
    // ImGui numbers the vertices of each of its lists from zero, while here they all share one
    // array: with 100 vertices already present, index 3 becomes 103.
    for (const ImDrawIdx index : source->IdxBuffer) list.indices.push_back(firstVertex + index);
    for (const ImDrawCmd& command : source->CmdBuffer) {
      // ImGui gives left, top, right, bottom. Since y is flipped, the bottom makes the minimum: at
      // scale 1 on a screen 1920 high, 100 to 300 becomes 1620 to 1820.
      const ImVec4& clip = command.ClipRect;
      list.batches.push_back({.texture = gui.context->font,
                              .clip = {gui.ToPixels(clip.x, clip.w), gui.ToPixels(clip.z, clip.y)},
                              .firstIndex = firstIndex + command.IdxOffset,
                              .indexCount = command.ElemCount});
    }
  }
}

}  // namespace Engine::Gui
