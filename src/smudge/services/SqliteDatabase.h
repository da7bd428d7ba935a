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
    // Opens or creates the file (and its folder) and runs `schema`; a failure leaves it closed.
    SqliteDatabase(const std::filesystem::path& file, const char* schema);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    const std::filesystem::path& file() const { return file_; }
    // Why the last call failed, for the log.
    std::string errorMessage() const;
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
};

}  // namespace smudge
