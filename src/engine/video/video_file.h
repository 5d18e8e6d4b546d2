// The pictures of an MP4 file, one after another. Its sound, if any, is not read.
// FFmpeg's libraries are large and few players ever see a video, so they are loaded when the first file is opened.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/render/texture.h"

namespace Engine {

struct VideoError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Every operation throws VideoError for a file that is missing or damaged, or when the libraries are not installed.
class VideoFile {
 public:
  explicit VideoFile(const std::filesystem::path& file);
  ~VideoFile();

  // Decodes the next picture and gives the second at which it is due. None at the end.
  std::optional<double> Advance();
  Bitmap Picture();  // the one last decoded
  void Rewind();

 private:
  struct Decoder;
  std::unique_ptr<Decoder> decoder_;
};

}  // namespace Engine
