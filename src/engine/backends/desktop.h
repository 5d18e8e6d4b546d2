// What the game asks of the desktop around it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

struct SystemInfo {
  std::string locale = "en_US";  // the language, and the region when it is known
  std::string operatingSystem = "Linux";
  std::string deviceModel = "Desktop";
  std::string processor = "Unknown";
  int processorCount = 4;
  int processorMegahertz = 2000;
  int memoryMegabytes = 4096;
  std::string platform = "Linux";
  std::string deviceType = "Desktop";
  std::string deviceName = "Unknown";
  std::string timeZone = "UTC";

  std::string LanguageName() const;  // in English: "French"
};

class Desktop {
 public:
  virtual ~Desktop() = default;

  bool OpenUrl(const std::string& address);  // http, https and mailto only; false when nothing opened
  bool OpenFile(const std::filesystem::path& file);
  virtual std::string Clipboard() const = 0;
  virtual void SetClipboard(const std::string& text) = 0;
  virtual const SystemInfo& System() const = 0;

 protected:
  virtual bool Launch(const std::string& address) = 0;
};

// Opens nothing, and remembers what it was asked for.
class NullDesktop : public Desktop {
 public:
  std::vector<std::string> opened;
  bool canOpen = true;
  std::string clipboard;
  SystemInfo system;

  std::string Clipboard() const override { return clipboard; }
  void SetClipboard(const std::string& text) override { clipboard = text; }
  const SystemInfo& System() const override { return system; }

 protected:
  bool Launch(const std::string& address) override;
};

std::unique_ptr<Desktop> OpenDesktop();

}  // namespace Engine
