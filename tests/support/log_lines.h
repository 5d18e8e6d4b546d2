// What every line of the log must be, whatever a service or a stored copy held.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/utf8.h"
#include "support/test_app.h"

namespace Testing {

// Valid UTF-8, within the length of an entry, and without a control character but the line breaks and tabs of the
// game's own entries, each line after the first indented, so that none is at the margin, where `forged` (what a
// server wrote) would read as an entry of the game's.
inline void ExpectEveryLineSound(const LogWatch& log, std::string_view forged) {
  const size_t longest = Log::kMaxEntryBytes + std::string_view("… (cut: 4,294,967,296 bytes in all)").size();
  for (const std::string& line : log.Lines("")) {
    const std::string_view start(line.data(), std::min<size_t>(line.size(), 120));
    EXPECT_LE(line.size(), longest) << start;
    EXPECT_EQ(Utf8::Encode(Utf8::Decode(line)), line) << "not UTF-8: " << start;
    EXPECT_FALSE(
        std::ranges::any_of(line, [](unsigned char c) { return (c < 0x20 && c != '\n' && c != '\t') || c == 0x7f; }))
        << "a control character: " << start;
    EXPECT_EQ(line.find("\n" + std::string(forged)), std::string::npos) << "a line of the server's: " << start;
    for (size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at + 1)) {
      EXPECT_EQ(line.compare(at + 1, 2, "  "), 0) << "a line at the margin: " << line.substr(at + 1, 80);
    }
  }
}

}  // namespace Testing
