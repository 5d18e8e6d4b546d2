/*
 * Wraps libsndfile so that callers work in seconds while the file works in frames, one sample for
 * each channel. Reads in a row give consecutive pieces until Seek moves the position.
 */
#include "engine/audio/sound_file.h"

#include <fmt/core.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

SoundFile::SoundFile(const std::filesystem::path& path) : file_(nullptr, sf_close) {
  SF_INFO info{};
  file_.reset(sf_open(path.c_str(), SFM_READ, &info));
  if (!file_)
    throw std::runtime_error(fmt::format("{}: cannot be read as sound: {}", path.string(), sf_strerror(nullptr)));
  if (info.channels > 2)
    throw std::runtime_error(fmt::format("{}: only mono and stereo sound is played", path.string()));
  channels_ = info.channels;
  rate_ = info.samplerate;
  frames_ = info.frames;
}

void SoundFile::Seek(double seconds) {
  sf_seek(file_.get(), std::clamp<sf_count_t>(std::llround(seconds * rate_), 0, frames_), SEEK_SET);
}

// At 44100 Hz, 0.25 seconds of stereo is 11025 frames, or 22050 floats.
std::vector<float> SoundFile::Read(double seconds, bool loop) {
  const sf_count_t wanted = std::llround(seconds * rate_);
  std::vector<float> samples(wanted * channels_);
  sf_count_t done = sf_readf_float(file_.get(), samples.data(), wanted);
  while (loop && done < wanted) {
    Seek(0);
    const sf_count_t more = sf_readf_float(file_.get(), samples.data() + done * channels_, wanted - done);
    // Nothing came even from the beginning, so the file is empty and the loop would never end.
    if (more == 0) break;
    done += more;
  }
  samples.resize(done * channels_);
  return samples;
}

}  // namespace Engine
