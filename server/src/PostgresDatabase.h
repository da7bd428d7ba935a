#pragma once

#include "IPictureStore.h"
#include "UploadLimiter.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;

namespace share {

// The answer to one statement; empty when it failed.
class PostgresResult {
public:
    explicit PostgresResult(pg_result* result) : result_(result) {}
    ~PostgresResult();
    PostgresResult(PostgresResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
    PostgresResult(const PostgresResult&) = delete;
    PostgresResult& operator=(const PostgresResult&) = delete;

    bool ok() const;  // the statement ran
    int rows() const;
    std::string text(int row, int column) const;  // text or, for binary results, the bytes
    bool isNull(int row, int column) const;
    int changed() const;               // rows an INSERT, UPDATE or DELETE touched
    std::string primaryError() const;  // why it failed, in one line; empty when unknown

private:
    pg_result* result_;
};

// One PostgreSQL database that several servers share, reached through a few connections that the
// serving threads take turns with. A connection found broken is made again before its next use.
class PostgresDatabase {
public:
    // Connects and makes the tables when they are missing; throws std::runtime_error.
    PostgresDatabase(const std::string& url, int connections);
    ~PostgresDatabase();
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    // Runs one statement; each parameter is text, or bytes where binary is set. A binary result
    // gives its columns as bytes.
    PostgresResult run(const char* sql, const std::vector<std::string>& parameters,
                       const std::vector<bool>& binary = {}, bool binaryResult = false);

private:
    pg_conn* take();
    void giveBack(pg_conn* connection);

    std::string url_;
    std::mutex mutex_;  // guards idle_ and made_
    std::condition_variable returned_;
    std::vector<pg_conn*> idle_;
    int made_ = 0;
    int most_;
};

// Pictures, bytes and index together in PostgreSQL: a picture and its row come in one statement, so
// no instance ever lists a picture that any instance cannot serve.
class PostgresPictureStore final : public IPictureStore {
public:
    explicit PostgresPictureStore(std::shared_ptr<PostgresDatabase> database)
        : database_(std::move(database)) {}

    std::unique_ptr<PictureDraft> draft(const std::string& jpeg) override;
    std::optional<std::string> add(const std::string& name, const std::string& deleteHash,
                                   std::unique_ptr<PictureDraft> draft) override;
    Lookup name(const std::string& id) override;
    PictureLookup picture(const std::string& id) override;
    Lookup deleteHash(const std::string& id) override;
    bool remove(const std::string& id) override;
    std::optional<int> removeOlderThan(std::int64_t seconds) override;
    // The database's disk is its server's to watch.
    bool hasRoomFor(std::size_t) override { return true; }
    bool answers() override;
    std::optional<std::uint64_t> heldBytes() override;

private:
    // The bytes of a picture that answers are still sending, or null.
    std::shared_ptr<const std::string> beingSent(const std::string& id);
    void sending(const std::string& id, const std::shared_ptr<const std::string>& bytes);

    std::shared_ptr<PostgresDatabase> database_;
    std::mutex mutex_;  // guards the two below
    // Readers of one picture at once share one copy of its bytes, however slowly each reads.
    std::unordered_map<std::string, std::weak_ptr<const std::string>> sending_;
    std::size_t sweepAt_ = 64;  // the size at which entries of pictures no longer sent are dropped
};

// The upload counts in the database, so every server given it keeps one limit; minutes are the
// database's clock, the same for all.
class PostgresUploadLimit final : public IUploadLimit {
public:
    PostgresUploadLimit(std::shared_ptr<PostgresDatabase> database, int perMinute)
        : database_(std::move(database)), perMinute_(perMinute) {}

    bool allows(const std::string& sender) override;
    bool take(const std::string& sender) override;

private:
    std::shared_ptr<PostgresDatabase> database_;
    int perMinute_;
    std::atomic<std::int64_t> sweptBefore_{0};  // the minute whose older counts this server last swept
};

}  // namespace share
