/*
 * Feeds the log and the UTF-8 helpers with broken bytes, control characters and very long texts,
 * and compares the exact result. Log::Quote makes a text from outside into one bounded line, while
 * an entry of the game keeps its own line breaks, indented by two spaces. Entries are observed in
 * two ways: a listener gets each as a LogLine, and PrintedLines catches what goes to standard
 * error. The prefix helpers at the end count characters and can be held to a number of bytes too.
 */
#include <unistd.h>

#include <gmock/gmock.h>

#include <cstdio>
#include <functional>

#include "engine/core/log.h"
#include "engine/core/utf8.h"

namespace Engine {
namespace {

// What a server, a stored copy or an exception holds, as the log shows it: one line of valid UTF-8 that drives no
// terminal, and that quoting again leaves as it is.
TEST(Text, AQuotedTextIsOneLineOfValidUtf8) {
  // A backslash stays single, since doubling it would change a text that is quoted a second time.
  // Some literals are split because a hexadecimal escape would swallow the letters after it, and
  // the text with a null in it states its length of 8. A sequence cut short gives one replacement
  // character, while \xc0\xaf gives two.
  const struct {
    std::string text, quoted;
  } cases[] = {
      {"short", "short"},
      {"Ærø🐦 \\n stays", "Ærø🐦 \\n stays"},
      {"one\nexception: FORGED\r\n\tline", "one\\nexception: FORGED\\r\\n\\tline"},
      {"\x1b[2J\x1b]0;title\x07"
       "bell",
       "\\x1b[2J\\x1b]0;title\\x07bell"},
      {std::string("nul\0del\x7f", 8), "nul\\x00del\\x7f"},
      {"next\u0085line\u2028para\u2029", "next\\u0085line\\u2028para\\u2029"},
      {"name\u202egnp.exe\u2066x\u2069", "name\\u202egnp.exe\\u2066x\\u2069"},
      {"\xff\xfe raw \xc0\xaf end \xe2\x82", "\uFFFD\uFFFD raw \uFFFD\uFFFD end \uFFFD"},
  };
  for (const auto& [text, quoted] : cases) {
    EXPECT_EQ(Log::Quote(text), quoted) << text;
    EXPECT_EQ(Log::Quote(quoted), quoted) << "quoted twice: " << text;
  }
}

TEST(Text, AQuotedTextIsCutBetweenCharactersAndSaysHowLongItWas) {
  EXPECT_EQ(Log::Quote(std::string(Log::kQuotedBytes, 'a')), std::string(Log::kQuotedBytes, 'a')) << "just fits";

  std::string newlines;
  // The loop makes 4,194,304 pairs of two bytes, which are the 8,388,608 bytes named in the note.
  for (int i = 0; i < (4 << 20); ++i) newlines += "\n\x1b";
  EXPECT_EQ(Log::Quote(newlines), [] {
    // Each pair is quoted as 2 + 4 = 6 bytes. After the last whole pair there is room for another
    // \n but not for the \x1b, so the limit counts bytes after escaping, while the note counts
    // them before.
    std::string kept;
    while (kept.size() + 6 <= Log::kQuotedBytes) kept += "\\n\\x1b";
    return kept + "\\n… (cut: 8,388,608 bytes in all)";
  }()) << "an escape that does not fit whole is left out";

  // The "é" takes bytes 4 and 5, and the bird 6 to 9: a character that does not fit whole is left out.
  EXPECT_EQ(Log::Quote("abcé🐦tail", 4), "abc… (cut: 13 bytes in all)");
  // "abcé" takes 5 bytes and the bird 4 more, so a limit of 8 drops it and 9 just holds it. The
  // note about the cut is not counted.
  EXPECT_EQ(Log::Quote("abcé🐦tail", 8), "abcé… (cut: 13 bytes in all)");
  EXPECT_EQ(Log::Quote("abcé🐦tail", 9), "abcé🐦… (cut: 13 bytes in all)");
  EXPECT_EQ(Log::Quote("1234567", 3), "123… (cut: 7 bytes in all)");
  // The escape needs 4 bytes and the replacement character 3. After "ab" only 2 are left.
  EXPECT_EQ(Log::Quote("ab\x1b", 4), "ab… (cut: 3 bytes in all)");
  EXPECT_EQ(Log::Quote("ab\xff", 4), "ab… (cut: 3 bytes in all)") << "nor does the character in place of a broken one";
}

// What standard error shows while it lives.
class PrintedLines {
 public:
  // What is already buffered is flushed first, so it goes to the real standard error and is not
  // caught. The saved descriptor is taken before dup2 replaces the original.
  PrintedLines() : file_(std::tmpfile()), saved_(dup(STDERR_FILENO)) {
    std::fflush(stderr);
    dup2(fileno(file_), STDERR_FILENO);
  }
  // A copy would restore and close the same descriptor and file twice.
  PrintedLines(const PrintedLines&) = delete;
  ~PrintedLines() {
    Restore();
    std::fclose(file_);
  }
  std::vector<std::string> Take() {
    // Restoring flushes the stream, so the file is complete before it is read. The redirected
    // descriptor shares its position, hence the rewind.
    Restore();
    std::rewind(file_);
    std::vector<std::string> lines;
    std::string line;
    // An int tells the end of the file from the byte 0xff.
    for (int c; (c = std::fgetc(file_)) != EOF;) {
      if (c != '\n') {
        line += static_cast<char>(c);
      } else {
        lines.push_back(std::exchange(line, {}));
      }
    }
    return lines;
  }

 private:
  void Restore() {
    std::fflush(stderr);
    // Setting saved_ to -1 makes a second call harmless: Take and the destructor both come here.
    if (saved_ >= 0) dup2(saved_, STDERR_FILENO), close(std::exchange(saved_, -1));
  }

  std::FILE* file_;
  int saved_;
};

// A line at the margin of what the log prints is always the start of an entry that the game wrote: a text from
// outside, or the game's own words around one, began lines of its own, and a start-up failure printed raw codes.
TEST(Text, EveryLineAtTheLogsMarginStartsAnEntryOfTheGames) {
  const std::string forged = "error: FORGED\x1b[31m";
  const std::string outside = "\n" + forged + "\r\n" + forged + "\xff\n";
  const struct {
    std::function<void()> write;
    const char* start;  // of the entry's first line
  } cases[] = {
      {[&] { Log::Warning("A reply: {}", outside); }, "warning: A reply: "},
      {[&] { Log::Error("Own\nlines, then {}", outside); }, "error: Own"},
      {[&] { Log::Write(LogLevel::Exception, outside, "a routine" + outside); }, "exception in a routine"},
      {[&] { Log::PrintFailure("pellowin", "cannot use the data folder /home" + outside); },
       "pellowin: cannot use the data folder /home"},
  };
  std::vector<LogLine> heard;
  const auto subscription = Log::Listen([&](const LogLine& line) { heard.push_back(line); });
  PrintedLines printed;
  for (const auto& each : cases) each.write();
  const std::vector<std::string> lines = printed.Take();

  std::vector<std::string> starts;
  for (const std::string& line : lines) {
    // Decoding turns a broken byte into the replacement character, so encoding again gives back
    // the same line only if it was valid.
    EXPECT_EQ(Utf8::Encode(Utf8::Decode(line)), line) << "not UTF-8: " << line;
    EXPECT_FALSE(std::ranges::any_of(line, [](unsigned char c) { return c < 0x20 && c != '\t'; })) << line;
    // Lines that continue an entry are indented by two spaces. What remains should be one line for
    // each case, in the same order.
    if (!line.starts_with("  ")) starts.push_back(line);
  }
  ASSERT_EQ(starts.size(), std::size(cases)) << testing::PrintToString(lines);
  for (size_t i = 0; i < starts.size(); ++i) EXPECT_THAT(starts[i], testing::StartsWith(cases[i].start));
  // PrintFailure prints but tells no listener, so three of the four cases are heard.
  ASSERT_EQ(heard.size(), std::size(cases) - 1) << "a failure printed so is no entry";
  for (const LogLine& line : heard) {
    for (size_t at = line.text.find('\n'); at != std::string::npos; at = line.text.find('\n', at + 1)) {
      EXPECT_EQ(line.text.compare(at + 1, 2, "  "), 0) << "what a listener hears is what is printed: " << line.text;
    }
  }
}

// The game's own entries keep their lines, and no entry, however made, is endless, invalid or a terminal's command.
TEST(Text, TheLogCutsEachEntryAndMakesItValidButKeepsTheGamesOwnLines) {
  std::vector<LogLine> lines;
  const auto subscription = Log::Listen([&](const LogLine& line) { lines.push_back(line); });
  const auto last = [&] { return lines.back().text; };

  Log::Info("Cannot switch to: a\nA state change to: b was already requested\t(and kept)");
  EXPECT_EQ(last(), "Cannot switch to: a\n  A state change to: b was already requested\t(and kept)");
  Log::Info("raw \xff\xfe, \x1b[2J\r and \x07");
  EXPECT_EQ(last(), "raw \uFFFD\uFFFD, \\x1b[2J\\r and \\x07");

  Log::Info(std::string(4 << 20, 'a'));
  EXPECT_EQ(last(), std::string(Log::kMaxEntryBytes, 'a') + "… (cut: 4,194,304 bytes in all)");
  // The bird and the letters take 4 + (limit - 6) bytes and leave 2 free, too few for another
  // bird. The total of 16,390 is the limit plus 6.
  Log::Info("🐦" + std::string(Log::kMaxEntryBytes - 6, 'a') + "🐦🐦");
  EXPECT_EQ(last(), "🐦" + std::string(Log::kMaxEntryBytes - 6, 'a') + "… (cut: 16,390 bytes in all)")
      << "cut between characters";

  // An origin is quoted, unlike the entry's text. Its first 10 bytes become 11 because the line
  // break is written as two, hence the 11 taken off below.
  Log::Write(LogLevel::Error, "at", "an\norigin " + std::string(2000, 'o'));
  EXPECT_EQ(lines.back().origin,
            "an\\norigin " + std::string(Log::kMaxOriginBytes - 11, 'o') + "… (cut: 2,010 bytes in all)");

  try {
    throw std::runtime_error("refused\nexception: FORGED LINE from the server\x1b[0m " + std::string(5000, 'x'));
  } catch (...) {
    // Called inside the handler, as it is given no exception and has to find the one being
    // handled.
    Log::CurrentException("the test");
  }
  EXPECT_EQ(lines.back().level, LogLevel::Exception);
  EXPECT_THAT(last(), testing::StartsWith("refused\\nexception: FORGED LINE from the server\\x1b[0m xxx"));
  EXPECT_THAT(last(), testing::EndsWith("x… (cut: 5,051 bytes in all)"));
  // The text fills its limit exactly, since it is cut among letters of one byte. The message has
  // 51 + 5000 bytes.
  EXPECT_EQ(last().size(), Log::kQuotedBytes + std::string_view("… (cut: 5,051 bytes in all)").size());
}

TEST(Text, APrefixCountsCharactersAndNeverSplitsOne) {
  const std::string name = "Ærø🐦Torrik";
  EXPECT_EQ(Utf8::Length(name), 10u);
  EXPECT_EQ(Utf8::Prefix(name, 4), "Ærø🐦");
  // "Ærø" takes 5 bytes and the bird would bring it to 9, over the 7 allowed, although four
  // characters were asked for.
  EXPECT_EQ(Utf8::Prefix(name, 4, 7), "Ærø") << "the bird would pass the bytes allowed";
  EXPECT_EQ(Utf8::Prefix(name, 40), name);
  EXPECT_EQ(Utf8::Prefix(name, 0), "");
  EXPECT_EQ(Utf8::Prefix("\xff\xfe"
                         "ab",
                         2),
            "\xff\xfe")
      << "a broken byte is one character";
  EXPECT_EQ(Utf8::Length("\xe2\x82"), 1u) << "so is a sequence that the text cuts short";
}

}  // namespace
}  // namespace Engine
