// The desktop's protected storage. Game code uses engine/net/credentials.h.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/task.h"

namespace Engine {

// Requests are served in order. A profile keeps the items of one data folder apart from those of another.
class Keyring {
 public:
  virtual ~Keyring() = default;
  // Empty text for a missing item; none when the keyring cannot be used.
  virtual Future<std::optional<std::string>> Read(std::string profile, std::string name) = 0;
  virtual Future<bool> Write(std::string profile, std::string name, std::string value) = 0;  // empty text removes
};

// Keeps its items in memory. Two of them may share the items, as two launches share a keyring.
class NullKeyring : public Keyring {
 public:
  using Items = std::map<std::string, std::string>;
  explicit NullKeyring(std::shared_ptr<Items> items = std::make_shared<Items>()) : items_(std::move(items)) {}

  Future<std::optional<std::string>> Read(std::string profile, std::string name) override;
  Future<bool> Write(std::string profile, std::string name, std::string value) override;

 private:
  std::shared_ptr<Items> items_;
};

std::unique_ptr<Keyring> OpenKeyring();  // costs nothing until its first request

}  // namespace Engine
