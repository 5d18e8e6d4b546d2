// The key/value store, kept in memory and in preferences.json. Setting an equal value is free. Changes reach the disk
// in the background, from a snapshot taken between frames, so whatever one frame changes is stored together.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine::Preferences {

// A missing key, or one that holds another kind of value, gives the fallback.
int GetInt(std::string_view key, int fallback = 0);
float GetFloat(std::string_view key, float fallback = 0);
std::string GetString(std::string_view key, std::string_view fallback = {});
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
bool Save();  // writes now; a failure is logged and gives false

// A number that changes whenever the key's value may have changed: it is set to another value, deleted, or the store
// is read again from its file. It never comes back, so an equal number means the value is the one it was then, and a
// caller that keeps a large value's number need not copy or compare the value to know that it has not changed.
uint64_t Revision(std::string_view key);
int64_t StringsHandedOut();  // how often GetString has copied out a stored text, so that hot paths can be kept from it

// For Application.
void Open(const std::filesystem::path& file);
void EndFrame();

}  // namespace Engine::Preferences
