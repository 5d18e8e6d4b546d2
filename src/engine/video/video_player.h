// Plays a video, in real time and without sound, on the Image of its object. The image is off while there is no
// picture to show. Disabling the player stops it and closes the file.
#pragma once

#include "engine/scene/component.h"
#include "engine/video/video_file.h"

namespace Engine {

class VideoPlayer : public Component {
 public:
  std::filesystem::path file;
  bool loop = false;

  bool Prepare();  // opens the file and shows its first picture; a failure is logged and gives false
  bool IsPrepared() const { return video_ != nullptr; }
  void Play() { playing_ = IsPrepared(); }  // damage met on the way is logged, and the last good picture stays
  bool IsPlaying() const { return playing_; }
  void Stop();

  void Describe(Fields& f) override { f("loop", loop); }
  void OnCreated() override { Show(nullptr); }
  void OnFrame() override;
  void OnDisabled() override { Stop(); }

 private:
  void Begin();
  void Present();
  void Show(std::shared_ptr<Texture> texture);
  void Report(const VideoError& error);

  std::unique_ptr<VideoFile> video_;
  std::shared_ptr<Texture> texture_;
  double time_ = 0;
  std::optional<double> nextDue_;  // of the picture that is decoded and not yet shown
  bool playing_ = false;
};

}  // namespace Engine
