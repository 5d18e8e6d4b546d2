// The OpenGL ES 3 backend.
#include <SDL.h>

#include <cstddef>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backends/gl_objects.h"
#include "engine/backends/gl_shaders.h"
#include "engine/backends/gpu.h"
#include "engine/backends/window.h"
#include "engine/render/sky.h"
#include "engine/render/view.h"
#include "engine/storage/files.h"

namespace Engine {
namespace {

using Kind = Gl::Name::Kind;
constexpr GLenum kTextureMaxAnisotropy = 0x84FE;
// A software renderer only bins triangles as they are sent, and draws them on its own threads once it is flushed. Sent
// in pieces of about this many, a frame is drawn while the rest of it is still being sent, instead of after.
constexpr int kTrianglesPerFlush = 4000;

// Count is both the size of programs_ and the value of shader_ that means no program has been
// chosen yet.
enum class Shader { Model, Shiny, Textured, Shadow, Sky, Flat, FlatTextured, Count };

using Gl::TextOf;

int NumberOf(GLenum name) {
  GLint number = 0;
  glGetIntegerv(name, &number);
  return number;
}

void Switch(GLenum capability, bool on) { on ? glEnable(capability) : glDisable(capability); }
Vec3 Rgb(Color color) { return {color.r, color.g, color.b}; }

// Fills the block that Draw sends to a program whenever it switches to one. The block starts
// zeroed, so without a sky the sky's fields stay 0.
Gl::ViewUniforms UniformsOf(const View& view, bool topRowFirst) {
  Gl::ViewUniforms u{};
  const auto put = [](float* to, const auto& value) { std::memcpy(to, glm::value_ptr(value), sizeof value); };
  // OpenGL stores the bottom row first. Negating y puts the top row first in a texture, but it
  // also reverses the winding of triangles, which Draw makes up for in glFrontFace.
  put(u.viewProjection, Compose({}, {}, {1, topRowFirst ? -1 : 1, 1}) * view.viewProjection);
  put(u.eye, view.eye);
  put(u.forward, view.forward);
  put(u.curve, view.curve);
  u.dip = view.dip;
  u.blink = Clamp01(ShaderGlobals::Get("_BlinkingValue"));

  const Light& light = view.light;
  // A zero vector cannot be normalized, so a light without a direction shines from straight above.
  put(u.toSun, light.direction == Vec3() ? kUp : glm::normalize(light.direction));
  put(u.sun, Rgb(light.sun));
  // Stored as the middle and half the difference, so that adding the two gives the sky's colour
  // and subtracting gives the ground's: 0.8 and 0.2 become 0.5 and 0.3.
  put(u.ambient, (Rgb(light.sky) + Rgb(light.ground)) / 2.0f);
  put(u.ambientUp, (Rgb(light.sky) - Rgb(light.ground)) / 2.0f);

  const Fog& fog = view.fog;
  put(u.fog, Rgb(fog.color));
  u.fogStart = fog.start;
  // Fog from 20 to 70 gives 1/50 = 0.02 per unit. The least gap of 0.01 prevents a division by
  // zero when start and end meet, and a slope of 0 turns fog off.
  u.fogSlope = fog.enabled ? 1 / std::max(fog.end - fog.start, 0.01f) : 0;
  u.middleShare = Sky::kMiddle;
  if (const Sky* sky = view.sky) {
    // With fog on, the sky starts from the fog's colour at the horizon, so distant things fade
    // into it without an edge; horizonToFog is then the shift from the sky's own horizon, and zero
    // without fog.
    const Vec3 horizon = Rgb(fog.enabled ? fog.color : sky->horizon);
    u.inverseZenithSlope = 1 / sky->ZenithSlope();
    put(u.horizonToMiddle, Rgb(sky->Middle()) - horizon);
    put(u.middleToZenith, Rgb(sky->zenith) - Rgb(sky->Middle()));
    put(u.horizonToFog, horizon - Rgb(sky->horizon));
  }
  return u;
}

class GlGpu : public Gpu {
 public:
  explicit GlGpu(std::filesystem::path programCache) {
    info_ = {TextOf(GL_RENDERER), TextOf(GL_VENDOR), TextOf(GL_VERSION), NumberOf(GL_MAX_TEXTURE_SIZE),
             NumberOf(GL_MAX_DRAW_BUFFERS)};
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software"}) {
      info_.software |= info_.name.find(name) != std::string::npos;
    }
    // An estimate, in megabytes: a quarter of the system's memory within limits, so 8192 gives
    // 2048 and 32768 is held to 4096.
    info_.memoryMegabytes = info_.software ? 256 : std::clamp(SDL_GetSystemRAM() / 4, 128, 4096);
    maxSamples_ = NumberOf(GL_MAX_SAMPLES);
    if (NumberOf(GL_NUM_PROGRAM_BINARY_FORMATS) > 0 && !programCache.empty()) {
      programCache_.folder = std::move(programCache);
      Files::RemoveLeftovers(programCache_.folder);
    }
    // With fewer depth bits in the window, DrawWorld goes through a surface of its own.
    windowHasDepth_ = NumberOf(GL_DEPTH_BITS) >= 24;
    anisotropic_ = !info_.software && TextOf(GL_EXTENSIONS).find("texture_filter_anisotropic") != std::string::npos;

    // Colours must arrive already multiplied by their alpha. A colour with alpha 0 is then simply
    // added to what is there.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);
    // Negative offsets pull a surface towards the viewer. Draw enables this for shadows alone, so
    // that they do not flicker against the ground they lie on.
    glPolygonOffset(-1, -2);
    glDisable(GL_DITHER);

    using Vertex = DrawList::Vertex;
    // The vertex array must be bound first, because it records the index buffer and the inputs set
    // below. DrawOverlay then needs to bind only the layout to have them back.
    glBindVertexArray(flatLayout_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, flatIndices_);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), Offset(offsetof(Vertex, color)));
    for (GLuint input = 0; input < 3; ++input) glEnableVertexAttribArray(input);
  }

  const GpuInfo& Info() const override { return info_; }
  FrameStats Stats() const override { return stats_; }
  void Finish() override { glFinish(); }
  void Upload(Texture& texture) override { Gl::Picture::Bind(texture, context_); }

  void DrawFrame(Int2 screenSize) override {
    stats_ = {};
    unflushed_ = 0;
    if (screenSize.x <= 0 || screenSize.y <= 0) return;
    const auto& vSyncCount = Graphics::Quality().vSyncCount;
    // An unset count leaves the swap interval alone; a set one reaches SDL only when it differs
    // from the last.
    if (vSyncCount && std::exchange(vSyncCount_, vSyncCount) != vSyncCount) SDL_GL_SetSwapInterval(*vSyncCount);

    const DrawList& overlay = Graphics::Overlay();
    std::vector<Camera*> onScreen;
    for (Camera* camera : CamerasInOrder()) {
      if (const auto& target = camera->Target(); !target) {
        // A camera that clears hides those before it.
        if (camera->clears) onScreen.clear();
        if (!overlay.hidesWorld) onScreen.push_back(camera);
      } else if (std::ranges::count(overlay.batches, target, &DrawList::Batch::texture) > 0) {
        DrawIntoTexture(*camera, *target);
      }
    }
    DrawWorld(onScreen, screenSize);
    DrawOverlay(overlay, screenSize);
  }

  // Attaches the texture to a temporary framebuffer and puts the earlier read binding back
  // afterwards. Rows come as the texture stores them, without the flip of ReadFrame. An incomplete
  // framebuffer gives an empty bitmap.
  Bitmap ReadTexture(Texture& texture, Int2 topLeft, Int2 size) override {
    const Gl::Picture& picture = Gl::Picture::Bind(texture, context_);
    const Gl::Name framebuffer(Gl::Name::Kind::Framebuffer, context_);
    GLint bound = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture.name, 0);
    Bitmap bitmap(size.x, size.y);
    if (glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
      glReadPixels(topLeft.x, topLeft.y, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.pixels.data());
    } else {
      bitmap = {};
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(bound));
    return bitmap;
  }

  Bitmap ReadFrame(Int2 size) override {
    Bitmap bitmap(size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.pixels.data());
    const auto row = [&](int y) { return bitmap.pixels.begin() + ptrdiff_t{4} * size.x * y; };
    // OpenGL returns the bottom row first, so rows are swapped from the outside in: of five, 0
    // with 4 and 1 with 3, while row 2 stays.
    for (int y = 0; y < size.y / 2; ++y) std::swap_ranges(row(y), row(y + 1), row(size.y - 1 - y));
    // Blending leaves arbitrary alpha in the window, which would make parts of the saved picture
    // transparent.
    for (size_t i = 3; i < bitmap.pixels.size(); i += 4) bitmap.pixels[i] = 255;
    return bitmap;
  }

 private:
  static void* Offset(size_t bytes) { return reinterpret_cast<void*>(bytes); }

  // Builds a program the first time it is asked for, keeps it, and makes it current. Textured is
  // built with both SHINY and TEXTURED, so it can do all that Shiny does.
  const Gl::Program& Use(Shader shader) {
    auto& program = programs_[static_cast<size_t>(shader)];
    if (!program) {
      const bool flat = shader == Shader::Flat || shader == Shader::FlatTextured;
      std::string defines;
      if (shader == Shader::Shiny || shader == Shader::Textured) defines += "#define SHINY\n";
      if (shader == Shader::Textured || shader == Shader::FlatTextured) defines += "#define TEXTURED\n";
      if (shader == Shader::Shadow) defines += "#define SHADOW\n";
      const std::string vertex =
          flat ? Gl::kFlatVertex
               : std::string(Gl::kWorldInputs) + (shader == Shader::Sky ? Gl::kSkyVertex : Gl::kModelVertex);
      program.emplace(context_, defines, vertex, &programCache_);
    }
    glUseProgram(program->name);
    return *program;
  }

  // The player's setting wins over what the caller thinks affordable, up to the driver's limit: 8
  // wanted with a limit of 4 gives 4. One sample is no smoothing, so it becomes 0.
  int Samples(int affordable) const {
    const int wanted = Graphics::Quality().antiAliasing.value_or(affordable);
    return wanted < 2 ? 0 : std::min(wanted, maxSamples_);
  }

  void Prepare(Gl::Picture& picture, Int2 size, int samples) {
    if (!picture.surface || !picture.surface->Fits(size, samples)) {
      picture.surface = std::make_unique<Gl::Surface>(context_, size, samples, picture.name);
    }
    picture.surface->Bind();
  }

  static void Clear(std::optional<Color> color) {
    if (color) glClearColor(color->r, color->g, color->b, color->a);
    // glClear obeys the depth mask, and a blended or sky draw may have left it off; the depth
    // would then survive into the next view.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT | (color ? GL_COLOR_BUFFER_BIT : 0));
  }

  void DrawIntoTexture(Camera& camera, Texture& target) {
    Gl::Picture& picture = Gl::Picture::Bind(target, context_);
    Prepare(picture, target.Size(), Samples(4));
    // Collect comes before Clear, which needs the ground colour that it finds. Resolve comes last,
    // so that the texture holds the finished picture when it is sampled.
    view_.Collect(camera);
    Clear(view_.ground.value_or(Color::Clear()));
    DrawView(true);
    picture.surface->Resolve();
  }

  void DrawWorld(const std::vector<Camera*>& cameras, Int2 screenSize) {
    const float scale = std::clamp(Graphics::Quality().resolutionScale, 0.1f, 1.0f);
    // A 1280 by 720 screen at scale 0.5 is drawn at 640 by 360; neither side falls below one
    // pixel.
    const Int2 size = glm::max(Int2(Vec2(screenSize) * scale), Int2(1));
    const int samples = Samples(info_.software ? 0 : 4);
    // Draws straight into the window when nothing needs scaling or smoothing and its depth is
    // precise enough, which saves the final copy. With no cameras there is only a clear to do.
    const bool direct = cameras.empty() || (size == screenSize && samples == 0 && windowHasDepth_);
    if (direct) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, size.x, size.y);
    } else {
      if (!world_ || !world_->surface->Fits(size, samples)) world_.emplace(context_, size);
      Prepare(*world_, size, samples);
    }
    // Must run after the target is bound and before the first clear, which wipes what the warm-up
    // drew.
    if (!warm_ && AnyMeshRenderer()) WarmUp();
    if (cameras.empty() || !cameras.front()->clears) Clear(Color::Black());
    for (Camera* camera : cameras) {
      view_.Collect(*camera);
      // A camera that does not clear still gets fresh depth, so its models cover the earlier
      // picture whatever their distance.
      Clear(camera->clears ? std::optional(view_.ground.value_or(camera->clearColor.WithAlpha(1))) : std::nullopt);
      DrawView(false);
    }
    if (direct) return;
    world_->surface->Resolve();
    // Only the drawing side is rebound: the blit reads from the framebuffer that Resolve leaves
    // bound for reading.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, screenSize.x, screenSize.y, GL_COLOR_BUFFER_BIT,
                      size == screenSize ? GL_NEAREST : GL_LINEAR);
  }

  // Drivers compile a shader when it is first drawn with. This has them do so as the first level loads, not in mid-run.
  void WarmUp() {
    warm_ = true;
    const auto model = Model::Parse(R"({"quad": 1})");
    Material plain, shiny, sky;
    shiny.shine = 1;
    sky.sky = std::make_shared<Sky>();
    // Kept and put back, so the nine warm-up draws do not show in the frame's statistics.
    const FrameStats stats = stats_;
    BeginView({View::Instance{}});
    for (const Material* material : {&plain, &shiny, &sky}) {
      for (const Pass pass : {Pass::Solid, Pass::Shadow, Pass::Blended}) {
        Draw({&model->GetMesh(), material, 0, 6, 0, 1, pass, false});
      }
    }
    stats_ = stats;
  }

  void BeginView(const std::vector<View::Instance>& instances) {
    // Forces the next Draw to choose its program anew, send the uniforms of this view and forget
    // material_. That pointer may be left from an earlier view, even from the local materials of
    // WarmUp, and must not be compared with a new one.
    shader_ = Shader::Count;
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferData(GL_ARRAY_BUFFER, std::ssize(instances) * sizeof(View::Instance), instances.data(), GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
  }

  // Of the view just collected.
  void DrawView(bool topRowFirst) {
    // Solid things go first and fill the depth buffer, so the sky is drawn only where they leave
    // it visible. Blended ones go last because they mix with the colours already there.
    uniforms_ = UniformsOf(view_, topRowFirst);
    topRowFirst_ = topRowFirst;
    BeginView(view_.instances);
    for (const View::Batch& batch : view_.solid) Draw(batch);
    glDisable(GL_CULL_FACE);
    for (const View::Batch& batch : view_.skyLayers) Draw(batch);
    glEnable(GL_CULL_FACE);
    for (const View::Batch& batch : view_.blended) Draw(batch);
  }

  // The order of the tests matters: the shadow of a textured model must take the shadow shader,
  // not the textured one. Below a shaderLod of 300 shine alone is dropped, while sweeps still need
  // Shiny.
  static Shader ShaderOf(const View::Batch& batch) {
    const Material& material = *batch.material;
    if (material.sky) return Shader::Sky;
    if (batch.pass == Pass::Shadow) return Shader::Shadow;
    if (material.texture) return Shader::Textured;
    const bool shines = (material.shine > 0 || batch.mesh->shines) && Graphics::Quality().shaderLod >= 300;
    return shines || !material.sweeps.empty() ? Shader::Shiny : Shader::Model;
  }

  void Draw(const View::Batch& batch) {
    const Material& material = *batch.material;
    if (const Shader shader = ShaderOf(batch); std::exchange(shader_, shader) != shader) {
      // Sends the whole struct as one array of Vec4 that starts at its first member, so
      // ViewUniforms must stay free of gaps and a multiple of 16 bytes long. Each program holds
      // its own uniforms, hence the resend and the forgotten material after a switch.
      glUniform4fv(Use(shader).view, sizeof uniforms_ / sizeof(Vec4), uniforms_.viewProjection);
      material_ = nullptr;
    }
    if (std::exchange(material_, &material) != &material && !material.sky) Wear(material);
    Switch(GL_BLEND, batch.pass != Pass::Solid);
    Switch(GL_POLYGON_OFFSET_FILL, batch.pass == Pass::Shadow);
    // Solid draws write depth and blended ones only if their material asks for it; shadows and the
    // sky never do.
    glDepthMask(!material.sky && (batch.pass == Pass::Solid || (batch.pass == Pass::Blended && material.depthWrite)));
    // Mirroring and the flipped y each reverse the winding, and together they cancel out. Exactly
    // one of them makes counter-clockwise the front; none or both leave it clockwise.
    glFrontFace(batch.mirrored != topRowFirst_ ? GL_CCW : GL_CW);

    glBindVertexArray(Gl::MeshBuffers::Of(*batch.mesh, context_).layout);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // The draw call has no parameter for a first instance, so the inputs are pointed at the
    // batch's own part of the buffer each time: with firstInstance 10, input 2 starts 10 instances
    // plus 32 bytes in. The mesh's layout must be bound already, since it stores these pointers.
    for (GLuint i = 0; i < 4; ++i) {
      glVertexAttribPointer(Gl::MeshBuffers::kFirstInstanceInput + i, 4, GL_FLOAT, GL_FALSE, sizeof(View::Instance),
                            Offset(batch.firstInstance * sizeof(View::Instance) + i * sizeof(Vec4)));
    }
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                            Offset(batch.firstIndex * sizeof(uint32_t)), static_cast<GLsizei>(batch.instanceCount));
    // 36 indices and 10 instances make 12 * 10 = 120 triangles.
    const auto triangles = static_cast<int>(batch.indexCount / 3 * batch.instanceCount);
    stats_.triangles += triangles;
    ++stats_.drawCalls;
    // A GPU draws alongside anyway, and a tiled one would pay for each flush by storing and reloading its tiles.
    if (info_.software && (unflushed_ += triangles) >= kTrianglesPerFlush) {
      glFlush();
      unflushed_ = 0;
    }
  }

  // Sends the material to the program of shader_, which Draw must have made current.
  void Wear(const Material& material) {
    constexpr float kNeverReached = 100;
    const Gl::Program& program = *programs_[static_cast<size_t>(shader_)];
    const Vec4 values[] = {{material.curves, material.fogs, material.blinks, material.unlit},
                           {material.additive, material.shine, material.textureOffset}};
    glUniform4fv(program.material, 2, &values[0].x);
    if (shader_ == Shader::Model || shader_ == Shader::Shadow) return;

    Vec4 sweeps[Material::kMaxSweeps];
    for (size_t i = 0; i < Material::kMaxSweeps; ++i) {
      const auto* sweep = i < material.sweeps.size() ? &material.sweeps[i] : nullptr;
      // Slots without a sweep are filled too, or the program would keep those of the material
      // before.
      sweeps[i] = sweep ? Vec4(Rgb(sweep->color), material.GetFloat(sweep->property)) : Vec4(kNeverReached);
    }
    glUniform4fv(program.sweeps, Material::kMaxSweeps, &sweeps[0].x);
    if (!material.texture) return;

    Gl::Picture& picture = Gl::Picture::Bind(*material.texture, context_);
    const int filtering = std::clamp(Graphics::Quality().anisotropicFiltering, 0, 2);
    // These settings belong to the texture and outlast the frame, so they and the mipmaps are
    // redone only when the quality changes. The texture is bound above even when this returns
    // early.
    if (std::exchange(picture.filtering, filtering) == filtering) return;
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    // The multiplication comes before the shift: levels 0, 1 and 2 give 1, 4 and 16.
    if (anisotropic_) glTexParameteri(GL_TEXTURE_2D, kTextureMaxAnisotropy, 1 << 2 * filtering);
  }

  void DrawOverlay(const DrawList& list, Int2 screenSize) {
    // Comes before the early return, so the window is bound at the end of a frame even without an
    // overlay.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (list.batches.empty()) return;
    glViewport(0, 0, screenSize.x, screenSize.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(flatLayout_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVertices_);
    glBufferData(GL_ARRAY_BUFFER, std::ssize(list.vertices) * sizeof(DrawList::Vertex), list.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, std::ssize(list.indices) * sizeof(uint32_t), list.indices.data(),
                 GL_STREAM_DRAW);

    const Rect screen{{}, Vec2(screenSize)};
    // Makes the first batch send the scale again, as the window may have changed size since the
    // last frame.
    shader_ = Shader::Count;
    for (const DrawList::Batch& batch : list.batches) {
      const Rect clip = batch.clip.Intersection(screen);
      if (clip.Empty() || batch.indexCount == 0) continue;
      // Edges are rounded, not the width, so neighbouring clips meet without a gap: 10.4 to 20.6
      // becomes 10 to 21, 11 pixels wide.
      const Int2 low(glm::round(clip.min)), high(glm::round(clip.max));
      Switch(GL_SCISSOR_TEST, clip != screen);
      glScissor(low.x, low.y, high.x - low.x, high.y - low.y);
      Switch(GL_BLEND, !batch.opaque);
      if (const Shader shader = batch.texture ? Shader::FlatTextured : Shader::Flat;
          std::exchange(shader_, shader) != shader) {
        // Pixels to clip space, which is 2 units across: at a width of 1280 each pixel is 2/1280.
        glUniform2f(Use(shader).scale, 2 / screen.max.x, 2 / screen.max.y);
      }
      if (batch.texture) Gl::Picture::Bind(*batch.texture, context_);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                     Offset(batch.firstIndex * sizeof(uint32_t)));
      ++stats_.drawCalls;
    }
    // Left on, it would also cut the clears and the blit of the next frame.
    glDisable(GL_SCISSOR_TEST);
  }

  // Declared before the names below because their initializers take it.
  std::shared_ptr<Gl::Context> context_ = std::make_shared<Gl::Context>();
  Gl::Name instances_{Kind::Buffer, context_};
  Gl::Name flatLayout_{Kind::VertexArray, context_};
  Gl::Name flatVertices_{Kind::Buffer, context_};
  Gl::Name flatIndices_{Kind::Buffer, context_};
  std::array<std::optional<Gl::Program>, static_cast<size_t>(Shader::Count)> programs_;
  Gl::ProgramCache programCache_;
  std::optional<Gl::Picture> world_;

  GpuInfo info_;
  int maxSamples_ = 0;
  bool windowHasDepth_ = false;
  bool anisotropic_ = false;
  bool warm_ = false;
  int unflushed_ = 0;  // triangles sent since the last flush
  std::optional<int> vSyncCount_;
  FrameStats stats_;

  // Of the view being drawn.
  View view_;
  Gl::ViewUniforms uniforms_{};
  bool topRowFirst_ = false;
  Shader shader_ = Shader::Count;
  const Material* material_ = nullptr;
};

}  // namespace

// Needs a context that is already current. Without a version text there is none, and this throws
// before GlGpu creates anything.
std::unique_ptr<Gpu> OpenGpu(const std::filesystem::path& programCache) {
  if (TextOf(GL_VERSION).empty()) throw BackendError("there is no OpenGL ES context to draw in");
  return std::make_unique<GlGpu>(programCache);
}

}  // namespace Engine
