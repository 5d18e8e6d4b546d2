/*
 * Plays by keeping one picture decoded ahead: Present shows the held one and decodes the next,
 * whose due time OnFrame compares with its own clock. An error closes the file but leaves the
 * texture, so the last picture stays.
 */
#include "engine/video/video_player.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"

namespace Engine {
namespace {

constexpr double kShortestPicture = 1.0 / 60;

}  // namespace

bool VideoPlayer::Prepare() {
  Stop();
  try {
    video_ = std::make_unique<VideoFile>(file);
    Begin();
  } catch (const VideoError& error) {
    Report(error);
  }
  return IsPrepared();
}

void VideoPlayer::Stop() {
  playing_ = false;
  video_.reset();
  Show(nullptr);
}

void VideoPlayer::OnFrame() {
  if (!playing_) return;
  time_ += Time::UnscaledDelta();
  try {
    // When frames are slow, pictures that are overdue are passed over without being converted.
    while (nextDue_ && *nextDue_ + Time::UnscaledDelta() + kShortestPicture < time_) nextDue_ = video_->Advance();
    if (nextDue_) {
      // With the clock at 2.00, a picture due at 1.99 is shown now and one due at 2.03 waits.
      if (*nextDue_ <= time_) Present();
    } else if (loop) {
      video_->Rewind();
      Begin();
    } else {
      playing_ = false;
    }
  } catch (const VideoError& error) {
    Report(error);
  }
}

void VideoPlayer::Begin() {
  // The clock starts at the first picture's own time, which need not be 0.
  time_ = video_->Advance().value_or(0);
  Present();
}

void VideoPlayer::Present() {
  // Must precede the Advance below, which overwrites the decoded frame.
  Bitmap picture = video_->Picture();
  if (texture_ && texture_->Size() == Int2(picture.width, picture.height)) {
    // Reusing the texture leaves the image's sprite as it is.
    texture_->Write({}, std::move(picture));
  } else {
    Show(std::make_shared<Texture>(std::move(picture)));
  }
  nextDue_ = video_->Advance();
}

void VideoPlayer::Show(std::shared_ptr<Texture> texture) {
  texture_ = std::move(texture);
  Image* image = Get<Image>();
  if (!image) return;
  image->sprite = texture_ ? Sprite::FromTexture(texture_, true) : nullptr;
  image->SetEnabled(texture_ != nullptr);
}

void VideoPlayer::Report(const VideoError& error) {
  Log::Error("Cannot play the video {}: {}", file.string(), error.what());
  playing_ = false;
  video_.reset();
}

}  // namespace Engine
