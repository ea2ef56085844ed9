#include "server/storage/SqlStatement.h"

#include <sqlite3.h>

#include "server/transport/ServerLog.h"

namespace fishserver {

SqlStatement::SqlStatement(sqlite3* db, std::string_view sql) : db_(db) {
    if (!db_ ||
        sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
        ServerLog::error("sql: cannot prepare \"%.*s\": %s", static_cast<int>(sql.size()), sql.data(),
                         db_ ? sqlite3_errmsg(db_) : "no database");
        stmt_ = nullptr;
    }
}

SqlStatement::~SqlStatement() {
    if (stmt_) sqlite3_finalize(stmt_);
}

SqlStatement& SqlStatement::bind(int index, int64_t value) {
    if (stmt_ && sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) failed_ = true;
    return *this;
}

SqlStatement& SqlStatement::bind(int index, std::string_view text) {
    if (stmt_ && sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                                   SQLITE_TRANSIENT) != SQLITE_OK) {
        failed_ = true;
    }
    return *this;
}

bool SqlStatement::step() {
    if (!stmt_ || failed_) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
        failed_ = true;
        ServerLog::error("sql: step failed: %s", sqlite3_errmsg(db_));
    }
    return false;
}

bool SqlStatement::run() {
    while (step()) {
    }
    return stmt_ && !failed_;
}

int64_t SqlStatement::integer(int column) const {
    return stmt_ ? sqlite3_column_int64(stmt_, column) : 0;
}

std::string SqlStatement::text(int column) const {
    if (!stmt_) return {};
    const unsigned char* value = sqlite3_column_text(stmt_, column);
    return value ? std::string(reinterpret_cast<const char*>(value)) : std::string{};
}

}  // namespace fishserver
