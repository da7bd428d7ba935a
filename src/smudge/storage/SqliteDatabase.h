#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace smudge {

// One connection to an SQLite file, made with its table in place. The store and the analytics
// queue each hold one on the same file.
class SqliteDatabase {
public:
    // Each connection keeps no statement open across calls, so a short wait covers the other one.
    static constexpr int DefaultBusyTimeoutMs = 250;

    // Opens the file, or creates it (and its folder) when `create` says so, and runs `schema`
    // (none when null); a failure leaves it closed. A file the process may not write opens
    // read-only. A call that finds the file locked waits up to `busyTimeoutMs` for it.
    SqliteDatabase(const std::filesystem::path& file, const char* schema,
                   int busyTimeoutMs = DefaultBusyTimeoutMs, bool create = true);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    const std::filesystem::path& file() const { return file_; }
    // Why the last call failed, for the log.
    std::string errorMessage() const;
    // The primary SQLite result code of the last call that failed (of the opening when closed).
    int errorCode() const;
    bool isReadOnly() const;
    void setBusyTimeout(int busyTimeoutMs) const;
    std::int64_t lastInsertRowId() const;
    int changes() const;
    // Runs SQL that has no parameters and no result rows; false when it failed.
    bool exec(const char* sql) const;

    // One prepared statement, finalized when it goes out of scope. Every outside text reaches
    // SQLite as a bound parameter, never as part of the SQL.
    class Statement {
    public:
        Statement(const SqliteDatabase& database, const char* sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        bool bind(int index, const std::string& text);
        bool bind(int index, std::int64_t number);
        // SQLITE_ROW, SQLITE_DONE, or an error code (also when preparing or binding failed).
        int step();
        // Ready to step again, with the same bindings until they are bound anew.
        void reset();
        std::int64_t columnInt(int index);
        std::string columnText(int index);

    private:
        sqlite3_stmt* stmt_ = nullptr;
        bool ok_ = false;
    };

private:
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::string openError_;
    int openErrorCode_ = 0;
};

}  // namespace smudge
