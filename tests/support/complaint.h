// What a reader of outside data complains of, for tests that look at the complaint itself.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/data.h"

namespace Testing {

// The message of the ContentError that `read` throws; a failure of the test, naming `what`, when it throws none.
inline std::string ComplaintOf(const std::function<void()>& read, std::string_view what) {
  try {
    read();
  } catch (const Engine::ContentError& error) {
    return error.what();
  }
  ADD_FAILURE() << "no complaint: " << what;
  return {};
}

}  // namespace Testing
