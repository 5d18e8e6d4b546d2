// A SQLite file. Values only ever reach a statement as bound parameters.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace Clients::Local {

struct DatabaseError : std::runtime_error {
  DatabaseError(const std::string& message, bool isDamage) : std::runtime_error(message), damaged(isDamage) {}
  bool damaged;  // the file is no database, or a broken one
};

class Database {
 public:
  using Value = std::variant<std::string, int64_t>;
  using Row = std::vector<std::string>;  // NULL is empty text

  // Makes the file when it is missing, readable only by the user, and runs the schema. A damaged file is set aside.
  Database(const std::filesystem::path& file, const char* schema);

  std::vector<Row> Run(const char* sql, const std::vector<Value>& values = {});
  std::string First(const char* sql, const std::vector<Value>& values);  // of the first row; empty when there is none
  void RollBack();                                                       // harmless outside a transaction

 private:
  void Open(const std::filesystem::path& file, const char* schema);
  void Check(int result) const;

  std::shared_ptr<sqlite3> handle_;
};

}  // namespace Clients::Local
