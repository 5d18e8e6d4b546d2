// Handing pictures to other programs: Instagram's stories, the share sheet, and the screenshot that goes with it.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/ui/rect_transform.h"

namespace Clients {

using namespace Engine;

struct Story {
  enum class Kind { Picture, Video };
  Kind kind = Kind::Picture;
  std::filesystem::path background, sticker;
};

// As it stands this is the desktop's kit, which is never available.
class StoryKit {
 public:
  using Completion = std::function<void(bool success, const std::string& error)>;

  static StoryKit& Current();
  static void Install(std::unique_ptr<StoryKit> kit);  // for the rest of the application's life

  virtual ~StoryKit() = default;
  virtual bool IsAvailable() const { return false; }
  virtual void Share(const Story& story, Completion done);
};

// The desktop has no share sheet: the text and the link go on the clipboard, and the file is opened.
struct NativeShare {
  std::string subject, text, link;
  std::filesystem::path file;
  std::string title;

  void Show() const;
};

// Saves what the screen shows as a PNG file.
class ScreenshotCapture : public Component {
 public:
  std::string fileName = "screenshot.png";  // in the data folder's "Screenshots"
  Ref<RectTransform> area;                  // the whole screen when absent

  static Event<Int2>& ExportSucceeded();  // with the picture's size; a failure is only logged

  void Capture();                                                      // once this frame is drawn
  const std::filesystem::path& LastPath() const { return lastPath_; }  // empty before the first export

  void Describe(Fields& f) override;

 private:
  Routine Export();

  std::filesystem::path lastPath_;
};

}  // namespace Clients
