/*
 * Wraps one SQLite file: opening it, running statements and turning error codes into exceptions.
 * The constructor sets a damaged file aside and starts a new one, while other errors reach the
 * caller. Run binds the values and returns each row as texts.
 */
#include "clients/local/database.h"

#include <sqlite3.h>

#include "engine/core/log.h"
#include "engine/storage/files.h"

namespace Clients::Local {

using namespace Engine;

Database::Database(const std::filesystem::path& file, const char* schema) {
  try {
    Open(file, schema);
  } catch (const DatabaseError& error) {
    if (!error.damaged) throw;
    // Closes the damaged file before it is moved.
    handle_.reset();
    Log::Warning("{} cannot be read ({}). It is kept as {}.", Log::Quote(file.string()), Log::Quote(error.what()),
                 Log::Quote(Files::SetAside(file).string()));
    Open(file, schema);
  }
}

void Database::Open(const std::filesystem::path& file, const char* schema) {
  // SQLite is not given the flag to create files, so an empty one must exist first.
  if (!std::filesystem::exists(file)) Files::Replace(file, "");
  sqlite3* opened = nullptr;
  const int result = sqlite3_open_v2(file.c_str(), &opened, SQLITE_OPEN_READWRITE, nullptr);
  // Owned before the check, because a failed open can still leave a handle to close, and Check
  // reads its message.
  handle_.reset(opened, sqlite3_close);
  Check(result);
  // With a write-ahead log a commit does not wait for the disk, and so does not stall a frame.
  constexpr const char* kSetUp =
      "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
      "PRAGMA foreign_keys = ON; PRAGMA secure_delete = ON;";
  // The schema runs at each opening, so it must accept tables that already exist.
  for (const char* script : {kSetUp, schema}) Check(sqlite3_exec(opened, script, nullptr, nullptr, nullptr));
}

void Database::Check(int result) const {
  if (result == SQLITE_OK || result == SQLITE_DONE) return;
  throw DatabaseError(sqlite3_errmsg(handle_.get()), result == SQLITE_NOTADB || result == SQLITE_CORRUPT);
}

std::vector<Database::Row> Database::Run(const char* sql, const std::vector<Value>& values) {
  sqlite3_stmt* statement = nullptr;
  Check(sqlite3_prepare_v2(handle_.get(), sql, -1, &statement, nullptr));
  // Finalises the statement even when a later check throws.
  const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> owner(statement, sqlite3_finalize);
  int place = 0;
  for (const Value& value : values) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      // SQLITE_STATIC makes no copy, which works because values outlives the statement.
      Check(sqlite3_bind_text64(statement, ++place, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8));
    } else {
      Check(sqlite3_bind_int64(statement, ++place, std::get<int64_t>(value)));
    }
  }

  std::vector<Row> rows;
  int result = SQLITE_OK;
  while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
    Row& row = rows.emplace_back();
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      // The text is fetched before its length, since fetching may convert the value. NULL becomes
      // an empty string.
      row.emplace_back(text ? text : "", sqlite3_column_bytes(statement, column));
    }
  }
  Check(result);
  return rows;
}

std::string Database::First(const char* sql, const std::vector<Value>& values) {
  const auto rows = Run(sql, values);
  return rows.empty() ? std::string() : rows[0][0];
}

// The result is ignored, so a call without an open transaction does not throw.
void Database::RollBack() { sqlite3_exec(handle_.get(), "ROLLBACK", nullptr, nullptr, nullptr); }

}  // namespace Clients::Local
