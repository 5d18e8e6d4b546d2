// OpenGL ES objects that free themselves.
#pragma once

#include <GLES3/gl3.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace Engine::Gl {

std::string TextOf(GLenum name);  // of the current context: empty when it has none

// Lives as long as the backend. An object that outlasts it went with its context, and is not freed again.
struct Context {};

class Name {
 public:
  enum class Kind { Buffer, VertexArray, Texture, Framebuffer, Renderbuffer, Program };

  Name(Kind kind, const std::shared_ptr<Context>& context);
  Name(const Name&) = delete;
  ~Name();

  operator GLuint() const { return id_; }
  bool Lost() const { return context_.expired(); }

 private:
  Kind kind_;
  GLuint id_ = 0;
  std::weak_ptr<Context> context_;
};

// Where linked programs are kept between starts, for every program of one start. Several games may share the folder.
struct ProgramCache {
  std::filesystem::path folder;  // none: no cache
  bool warned = false;           // that a program could not be kept: once is enough
};

struct Program {
  // Loaded from the cache folder when it holds this program whole and the driver takes it; otherwise compiled and
  // stored there. No folder, no cache.
  Program(const std::shared_ptr<Context>& context, const std::string& defines, const std::string& vertexSource,
          ProgramCache* cache = nullptr);

  Name name;
  GLint view, material, sweeps, scale;  // uniforms
};

struct MeshBuffers {
  static constexpr GLuint kFirstInstanceInput = 5;

  MeshBuffers(const std::shared_ptr<Context>& context, const Mesh& mesh);
  static const MeshBuffers& Of(const Mesh& mesh, const std::shared_ptr<Context>& context);

  Name layout, vertices, indices;
};

// Where a camera draws when it cannot draw straight into the window.
class Surface {
 public:
  Surface(const std::shared_ptr<Context>& context, Int2 size, int samples, GLuint texture);

  bool Fits(Int2 size, int samples) const { return size == size_ && samples == samples_; }
  void Bind() const;
  void Resolve() const;  // leaves the picture in the texture, and bound for reading

 private:
  Int2 size_;
  int samples_;
  Name plain_, sampled_, color_, depth_;
};

struct Picture {
  Picture(const std::shared_ptr<Context>& context, Int2 size);
  static Picture& Bind(Texture& texture, const std::shared_ptr<Context>& context);  // with its pending pixels

  Name name;
  std::unique_ptr<Surface> surface;
  int filtering = -1;  // as a model's texture
};

}  // namespace Engine::Gl
