#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace fishserver {

// One prepared SQLite statement with bound parameters (1-based), finalised on
// destruction. Every query of the account store goes through this.
class SqlStatement {
public:
    SqlStatement(sqlite3* db, std::string_view sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    SqlStatement& bind(int index, int64_t value);
    SqlStatement& bind(int index, std::string_view text);
    // Steps once: true while a row is available.
    bool step();
    // Runs to completion; true when it finished without error.
    bool run();

    int64_t integer(int column) const;
    std::string text(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    bool failed_ = false;
};

}  // namespace fishserver
