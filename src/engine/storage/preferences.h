// The key/value store, kept in memory and in preferences.json. Setting an equal value is free. Changes reach the disk
// in the background, from a snapshot taken between frames, so whatever one frame changes is stored together.
#pragma once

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

// For Application.
void Open(const std::filesystem::path& file);
void EndFrame();

}  // namespace Engine::Preferences
