/*
 * Makes and frees the OpenGL ES objects the backend draws with: linked programs, mesh buffers,
 * off-screen surfaces and textures. They are built on Name, which generates a GL number when
 * constructed and deletes it when destroyed, unless the context went first. MeshBuffers::Of and
 * Picture::Bind create their objects on first use, keep them in the mesh's or texture's resident
 * pointer and make them again once lost. A Program tries a cached binary before it compiles
 * source. The GL calls act on the current context, and the bindings they change are not put back.
 */
#include "engine/backends/gl_objects.h"

#include <fmt/core.h>

#include <cstddef>
#include <cstring>
#include <utility>

#include "engine/backends/gl_shaders.h"
#include "engine/backends/window.h"
#include "engine/core/log.h"
#include "engine/net/identity.h"
#include "engine/storage/files.h"

namespace Engine::Gl {
namespace {

using enum Name::Kind;

// The version line has to be the first in a shader, so it is put in front here, ahead of the
// defines that open the source.
void AttachShader(GLuint program, GLenum kind, const std::string& source) {
  const GLuint shader = glCreateShader(kind);
  const std::string whole = "#version 300 es\n" + source;
  const char* text = whole.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint compiled = 0;
  char log[1024] = "";
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  glAttachShader(program, shader);
  // Deleting an attached shader only marks it: it goes when the program does. Done before the
  // check below, so a refused shader does not outlive its program either.
  glDeleteShader(shader);
  if (!compiled) throw BackendError(std::string("the graphics driver refuses a shader: ") + log);
}

// A stored program: the SHA-256 of the rest, the driver's format and its binary. One that is cut short or otherwise
// damaged is never handed to the driver.
constexpr size_t kDigest = 32, kFormat = sizeof(GLenum);

// The renderer and the driver's version are part of the name: a home folder shared by machines keeps one program for
// each, and a driver that is updated never sees the binaries of the one before.
std::filesystem::path CacheFile(const std::filesystem::path& cache, std::string_view vertex,
                                std::string_view fragment) {
  // The vertex and fragment texts already contain the defines, so each variant of a program gets a
  // file of its own. Sixteen bytes of the digest make 32 hex digits.
  const std::string key = fmt::format("{}\n{}\n{}\n{}", TextOf(GL_RENDERER), TextOf(GL_VERSION), vertex, fragment);
  return cache / (ToHex(Sha256(key).substr(0, 16)) + ".program");
}

// Drivers' binaries take a few MiB at most.
constexpr size_t kMaxProgramBytes = 64 << 20;

// Returns false for whatever keeps the binary from being used, and the caller then compiles into
// the same program object.
bool LoadProgram(GLuint program, const std::filesystem::path& file) {
  std::optional<std::string> stored;
  try {
    stored = Files::Read(file, kMaxProgramBytes);
  } catch (const FileError&) {
    return false;
  }
  // With a 32-byte digest and a 4-byte format, a file needs at least 37 bytes to hold any binary
  // at all.
  if (!stored || stored->size() <= kDigest + kFormat) return false;
  const std::string_view whole(*stored), body = whole.substr(kDigest);
  if (Sha256(body) != whole.substr(0, kDigest)) return false;
  GLenum format = 0;
  // Copied rather than read through a cast pointer, since the bytes of a string promise no
  // alignment for a GLenum.
  std::memcpy(&format, body.data(), kFormat);
  glProgramBinary(program, format, body.data() + kFormat, static_cast<GLsizei>(body.size() - kFormat));
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked) return true;
  // The refused binary may have raised a GL error. It is drained here, or a later glGetError would
  // blame an unrelated call.
  while (glGetError() != GL_NO_ERROR) {
  }  // a format that this driver no longer knows: compiled afresh
  return false;
}

// Runs after a successful link, and failing to store costs nothing but a compilation at the next
// start: the program in hand stays usable.
void StoreProgram(GLuint program, const std::filesystem::path& file, ProgramCache& cache) {
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  // A driver that offers no binary formats reports a length of zero.
  if (length <= 0) return;
  std::string body(kFormat + static_cast<size_t>(length), '\0');
  GLenum format = 0;
  GLsizei written = 0;
  glGetProgramBinary(program, length, &written, &format, body.data() + kFormat);
  if (written <= 0) return;
  // The driver may write less than it announced. The spare bytes are cut off before the digest is
  // taken, so that they are neither stored nor hashed.
  body.resize(kFormat + static_cast<size_t>(written));
  std::memcpy(body.data(), &format, kFormat);
  try {
    Files::Replace(file, Sha256(body) + body, Files::Writers::Many);
  } catch (const FileError& failure) {
    if (!std::exchange(cache.warned, true)) {
      Log::Warning("Shader programs could not be kept for the next start: {}", failure.what());
    }
  }
}

// Attaches to whichever framebuffer is bound at the time, so the caller binds that first. Zero
// samples gives ordinary storage.
void AttachStorage(GLuint buffer, GLenum attachment, GLenum format, Int2 size, int samples) {
  glBindRenderbuffer(GL_RENDERBUFFER, buffer);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
}

}  // namespace

std::string TextOf(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  // A std::string must not be built from a null pointer.
  return text ? text : "";
}

// For the kinds made by glGen, this only reserves a number; the object itself comes into being
// when it is first bound.
Name::Name(Kind kind, const std::shared_ptr<Context>& context) : kind_(kind), context_(context) {
  switch (kind) {
    case Buffer: glGenBuffers(1, &id_); break;
    case VertexArray: glGenVertexArrays(1, &id_); break;
    case Kind::Texture: glGenTextures(1, &id_); break;
    case Framebuffer: glGenFramebuffers(1, &id_); break;
    case Renderbuffer: glGenRenderbuffers(1, &id_); break;
    case Kind::Program: id_ = glCreateProgram(); break;
  }
}

Name::~Name() {
  // Another context may hand out the same numbers again, so deleting one after its own context has
  // gone could destroy an unrelated object.
  if (Lost()) return;
  switch (kind_) {
    case Buffer: glDeleteBuffers(1, &id_); break;
    case VertexArray: glDeleteVertexArrays(1, &id_); break;
    case Kind::Texture: glDeleteTextures(1, &id_); break;
    case Framebuffer: glDeleteFramebuffers(1, &id_); break;
    case Renderbuffer: glDeleteRenderbuffers(1, &id_); break;
    case Kind::Program: glDeleteProgram(id_); break;
  }
}

// A loaded program spares the driver its shader compiler, which holds several megabytes once it has run.
Program::Program(const std::shared_ptr<Context>& context, const std::string& defines, const std::string& vertexSource,
                 ProgramCache* cache)
    : name(Name::Kind::Program, context) {
  // Both stages get the same defines, so the outputs of the vertex shader match the inputs of the
  // fragment shader.
  const std::string vertex = defines + vertexSource, fragment = defines + kFragment;
  const std::filesystem::path file =
      !cache || cache->folder.empty() ? std::filesystem::path() : CacheFile(cache->folder, vertex, fragment);
  if (file.empty() || !LoadProgram(name, file)) {
    AttachShader(name, GL_VERTEX_SHADER, vertex);
    AttachShader(name, GL_FRAGMENT_SHADER, fragment);
    // The hint only takes effect at the next link, so it has to come first.
    if (!file.empty()) glProgramParameteri(name, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(name);
    GLint linked = 0;
    glGetProgramiv(name, GL_LINK_STATUS, &linked);
    // The name member is complete by now, so throwing here or from AttachShader still deletes the
    // program.
    if (!linked) throw BackendError("the graphics driver cannot link a shader program");
    if (!file.empty()) StoreProgram(name, file, *cache);
  }
  // A uniform the program does not use gets -1, which the glUniform calls ignore. kFlatVertex, for
  // one, has uScale but no uView.
  view = glGetUniformLocation(name, "uView");
  material = glGetUniformLocation(name, "uMaterial");
  sweeps = glGetUniformLocation(name, "uSweeps");
  scale = glGetUniformLocation(name, "uScale");
}

MeshBuffers::MeshBuffers(const std::shared_ptr<Context>& context, const Mesh& mesh)
    : layout(VertexArray, context), vertices(Buffer, context), indices(Buffer, context) {
  using Vertex = Mesh::Vertex;
  // The vertex array records the index buffer and the attribute pointers, so it is bound before
  // either is set. Each pointer also captures the GL_ARRAY_BUFFER bound at that moment.
  glBindVertexArray(layout);
  glBindBuffer(GL_ARRAY_BUFFER, vertices);
  glBufferData(GL_ARRAY_BUFFER, std::ssize(mesh.vertices) * sizeof(Vertex), mesh.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, std::ssize(mesh.indices) * sizeof(uint32_t), mesh.indices.data(),
               GL_STATIC_DRAW);
  const auto input = [](GLuint index, GLint count, GLenum type, size_t offset) {
    // Byte inputs are normalised: an unsigned 255 or a signed 127 reaches the shader as 1.0.
    glVertexAttribPointer(index, count, type, type != GL_FLOAT, sizeof(Vertex), reinterpret_cast<void*>(offset));
  };
  input(0, 3, GL_FLOAT, offsetof(Vertex, position));
  // Four bytes are described, but aNormal is a vec3 and drops the last.
  input(1, 4, GL_BYTE, offsetof(Vertex, normal));
  input(2, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color));
  // Feeds all of aTraits: four bytes starting at emissive.
  input(3, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, emissive));
  input(4, 2, GL_FLOAT, offsetof(Vertex, uv));
  // Covers inputs 0 to 8. Those from 5 on, aRow0 to aTint, advance once per instance (divisor 1);
  // they are enabled here but get no pointer, which must be set before drawing.
  for (GLuint index = 0; index < kFirstInstanceInput + 4; ++index) {
    glEnableVertexAttribArray(index);
    glVertexAttribDivisor(index, index >= kFirstInstanceInput);
  }
}

const MeshBuffers& MeshBuffers::Of(const Mesh& mesh, const std::shared_ptr<Context>& context) {
  const auto* held = static_cast<const MeshBuffers*>(mesh.resident.get());
  if (!held || held->layout.Lost()) {
    // The constructor reads the mesh's vertex and index arrays, so it has to run between Restore
    // and Release.
    mesh.Restore();
    mesh.resident = std::make_shared<MeshBuffers>(context, mesh);
    mesh.Release();
  }
  return *static_cast<const MeshBuffers*>(mesh.resident.get());
}

// With samples, drawing goes to sampled_ and Resolve copies it to plain_, which holds the texture.
// Without, plain_ is drawn into directly, and sampled_ and color_ stay unused numbers. The texture
// is borrowed, not owned.
Surface::Surface(const std::shared_ptr<Context>& context, Int2 size, int samples, GLuint texture)
    : size_(size),
      samples_(samples),
      plain_(Framebuffer, context),
      sampled_(Framebuffer, context),
      color_(Renderbuffer, context),
      depth_(Renderbuffer, context) {
  glBindFramebuffer(GL_FRAMEBUFFER, plain_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  if (samples > 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, sampled_);
    AttachStorage(color_, GL_COLOR_ATTACHMENT0, GL_RGBA8, size, samples);
  }
  // Goes to the framebuffer bound last, the one that Bind selects. Its sample count must equal
  // that of the colour, or the framebuffer is incomplete.
  AttachStorage(depth_, GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24, size, samples);
}

void Surface::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 0 ? sampled_ : plain_);
  glViewport(0, 0, size_.x, size_.y);
}

void Surface::Resolve() const {
  if (samples_ > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sampled_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, plain_);
    // Resolving samples needs identical rectangles and matching formats on both sides. Depth is
    // not copied.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, plain_);
}

// Cleared a band at a time, so that a large atlas does not need a copy of its size in memory while it is made.
Picture::Picture(const std::shared_ptr<Context>& context, Int2 size) : name(Name::Kind::Texture, context) {
  constexpr int kBandBytes = 256 << 10;
  // A width of 1024 takes 4096 bytes a row, so a band has 64 rows. A row wider than a band still
  // gives 1, and the inner max calls keep a zero size from dividing by zero or turning the limits
  // round.
  const int rows = std::clamp(kBandBytes / (4 * std::max(size.x, 1)), 1, std::max(size.y, 1));
  const Bitmap clear(size.x, rows);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  for (int top = 0; top < size.y; top += rows) {
    // The last band may be shorter: a height of 150 in bands of 64 is cleared as 64, 64 and 22
    // rows.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, size.x, std::min(rows, size.y - top), GL_RGBA, GL_UNSIGNED_BYTE,
                    clear.pixels.data());
  }
  // The default filter expects mipmaps, and a texture without them would count as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

Picture& Picture::Bind(Engine::Texture& texture, const std::shared_ptr<Context>& context) {
  const auto* held = static_cast<const Picture*>(texture.resident.get());
  if (!held || held->name.Lost()) texture.resident = std::make_shared<Picture>(context, texture.Size());
  auto& picture = *static_cast<Picture*>(texture.resident.get());
  glBindTexture(GL_TEXTURE_2D, picture.name);
  // Later pieces overwrite earlier ones where they overlap. RGBA rows are multiples of four bytes,
  // so the default unpack alignment fits any width.
  for (const auto& [topLeft, bitmap] : texture.TakePending()) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, topLeft.x, topLeft.y, bitmap.width, bitmap.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    bitmap.pixels.data());
    picture.filtering = -1;
  }
  return picture;
}

}  // namespace Engine::Gl
