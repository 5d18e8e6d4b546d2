// Reads a sound file piece by piece. A reader belongs to one thread at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

struct sf_private_tag;

namespace Engine {

class SoundFile {
 public:
  // Throws, naming the file, unless it holds mono or stereo sound.
  explicit SoundFile(const std::filesystem::path& path);

  int Channels() const { return channels_; }
  int Rate() const { return rate_; }
  double Seconds() const { return static_cast<double>(frames_) / rate_; }

  void Seek(double seconds);
  // Up to that many seconds of interleaved samples, none at the end. With `loop`, the beginning follows the end.
  std::vector<float> Read(double seconds, bool loop = false);

 private:
  std::unique_ptr<sf_private_tag, int (*)(sf_private_tag*)> file_;
  int channels_ = 0;
  int rate_ = 0;
  std::int64_t frames_ = 0;
};

}  // namespace Engine
