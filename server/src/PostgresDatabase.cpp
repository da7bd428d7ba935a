#include "PostgresDatabase.h"

#include "ServerLog.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include <libpq-fe.h>

namespace share {
namespace {

// Two servers starting at once make the tables one after the other.
constexpr const char* Schema =
    "SELECT pg_advisory_xact_lock(727318);"
    // Sixteen partitions by id, each with a store of large values of its own: uploads at once would
    // otherwise queue to grow one file. A table made before it was partitioned is kept as it is.
    "DO $$ BEGIN IF to_regclass('pictures') IS NULL THEN"
    " CREATE TABLE pictures (id text PRIMARY KEY, name text NOT NULL, bytes integer NOT NULL,"
    " created timestamptz NOT NULL DEFAULT now(), deleted boolean NOT NULL DEFAULT false, jpeg bytea)"
    " PARTITION BY HASH (id);"
    " FOR part IN 0..15 LOOP EXECUTE format('CREATE TABLE pictures_%s PARTITION OF pictures"
    " FOR VALUES WITH (MODULUS 16, REMAINDER %s)', part, part); END LOOP;"
    " END IF; END $$;"
    // A JPEG does not compress: trying costs the database more than the rest of the upload.
    "ALTER TABLE pictures ALTER COLUMN jpeg SET STORAGE EXTERNAL;"
    // Pictures stored before they had delete tokens keep none.
    "ALTER TABLE pictures ADD COLUMN IF NOT EXISTS delete_hash text;"
    "CREATE TABLE IF NOT EXISTS upload_counts (sender text NOT NULL, minute bigint NOT NULL,"
    " uploads integer NOT NULL, PRIMARY KEY (sender, minute));"
    "CREATE INDEX IF NOT EXISTS upload_counts_by_minute ON upload_counts (minute);";

// The database's minute, as a whole number, and how far into it it is.
constexpr const char* Minute = "extract(epoch FROM clock_timestamp()) / 60";

// By default libpq prints notices to standard error, and CREATE ... IF NOT EXISTS raises one
// whenever the table or index is already there.
void ignoreNotices(void*, const PGresult*) {}

}  // namespace

PostgresResult::~PostgresResult() { PQclear(result_); }

bool PostgresResult::ok() const {
    const auto status = result_ ? PQresultStatus(result_) : PGRES_FATAL_ERROR;
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

int PostgresResult::rows() const { return ok() ? PQntuples(result_) : 0; }

// The cell must exist, so callers check rows() first. SQL NULL comes back as an empty string, and
// only isNull() tells the two apart.
std::string PostgresResult::text(int row, int column) const {
    return std::string(PQgetvalue(result_, row, column), std::size_t(PQgetlength(result_, row, column)));
}

bool PostgresResult::isNull(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }

std::string PostgresResult::primaryError() const {
    const char* message = result_ ? PQresultErrorField(result_, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    return message ? message : "";
}

// PQcmdTuples gives the count as text, and an empty text for statements that have none, which
// becomes 0 here.
int PostgresResult::changed() const {
    const char* count = ok() ? PQcmdTuples(result_) : "";
    return *count ? std::atoi(count) : 0;
}

// Needs at least one connection allowed, or the first take() would wait forever. The first
// connection is opened here, so a wrong address shows at the start, and it then stays in the pool.
PostgresDatabase::PostgresDatabase(const std::string& url, int connections) : url_(url), most_(connections) {
    PGconn* first = take();
    if (!first || PQstatus(first) != CONNECTION_OK) {
        const std::string why = first ? PQerrorMessage(first) : "out of memory";
        PQfinish(first);
        throw std::runtime_error("cannot reach the database: " + why);
    }
    // One transaction holds the whole schema: the advisory lock in it lasts until COMMIT, and an
    // error on the way leaves no half-made tables. PQexec stops at the first error and returns
    // that result, so one status check covers every statement.
    PGresult* made = PQexec(first, (std::string("BEGIN;") + Schema + "COMMIT;").c_str());
    const bool ok = PQresultStatus(made) == PGRES_COMMAND_OK;
    // Copied before giveBack(), after which the connection may no longer be used here.
    const std::string why = PQerrorMessage(first);
    PQclear(made);
    giveBack(first);
    if (!ok) throw std::runtime_error("cannot prepare the database: " + why);
}

// Closes the idle connections only, so every run() must have ended before the database is
// destroyed.
PostgresDatabase::~PostgresDatabase() {
    for (PGconn* connection : idle_) PQfinish(connection);
}

// Hands out an idle connection, opens a new one while fewer than most_ exist, or else waits for
// giveBack(). The connection may be broken, as libpq returns a handle for a failed attempt too;
// null means it had no memory for one.
PGconn* PostgresDatabase::take() {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [this] { return !idle_.empty() || made_ < most_; });
    if (!idle_.empty()) {
        PGconn* connection = idle_.back();
        idle_.pop_back();
        return connection;
    }
    // The place is counted before connecting, so the lock can be dropped during the slow attempt
    // without other threads going over most_.
    ++made_;
    lock.unlock();
    PGconn* connection = PQconnectdb(url_.c_str());
    if (connection) PQsetNoticeReceiver(connection, ignoreNotices, nullptr);
    return connection;
}

// Null gives up the place that take() counted, so a later take() may try again. Either branch
// makes the waiting condition true for one thread, hence one notification.
void PostgresDatabase::giveBack(PGconn* connection) {
    {
        std::lock_guard lock(mutex_);
        if (connection)
            idle_.push_back(connection);
        else
            --made_;
    }
    returned_.notify_one();
}

PostgresResult PostgresDatabase::run(const char* sql, const std::vector<std::string>& parameters,
                                     const std::vector<bool>& binary, bool binaryResult) {
    PGconn* connection = take();
    if (!connection) {
        giveBack(nullptr);
        return PostgresResult(nullptr);
    }
    if (PQstatus(connection) != CONNECTION_OK) PQreset(connection);
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        values.push_back(parameters[i].data());
        lengths.push_back(int(parameters[i].size()));
        formats.push_back(i < binary.size() && binary[i] ? 1 : 0);
    }
    PostgresResult result(PQexecParams(connection, sql, int(parameters.size()), nullptr, values.data(),
                                       lengths.data(), formats.data(), binaryResult ? 1 : 0));
    if (!result.ok()) {
        // The first line alone: the detail of some errors quotes the row, and so a picture's id.
        std::string why = result.primaryError();
        if (why.empty()) why = PQerrorMessage(connection);
        logLine("the database: " + why.substr(0, why.find('\n')));
    }
    giveBack(connection);
    return result;
}

std::unique_ptr<PictureDraft> PostgresPictureStore::draft(const std::string& jpeg) {
    return std::make_unique<PictureDraft>(jpeg);
}

std::optional<std::string> PostgresPictureStore::add(const std::string& name, const std::string& deleteHash,
                                                     std::unique_ptr<PictureDraft> draft) {
    auto id = freshPictureId();
    if (!id) return std::nullopt;
    const std::string& jpeg = draft->jpeg;
    const auto inserted = database_->run(
        "INSERT INTO pictures (id, name, bytes, jpeg, delete_hash) VALUES ($1, $2, $3, $4, $5)",
        {*id, name, std::to_string(jpeg.size()), jpeg, deleteHash}, {false, false, false, true, false});
    if (inserted.changed() != 1) return std::nullopt;
    return id;
}

Lookup PostgresPictureStore::name(const std::string& id) {
    if (!isPictureId(id)) return {};
    const auto found = database_->run("SELECT name, deleted FROM pictures WHERE id = $1", {id});
    if (found.rows() != 1) return {};
    if (found.text(0, 1) == "t") return {Presence::Deleted, {}};
    return {Presence::Listed, found.text(0, 0)};
}

std::shared_ptr<const std::string> PostgresPictureStore::beingSent(const std::string& id) {
    std::lock_guard lock(mutex_);
    const auto found = sending_.find(id);
    return found == sending_.end() ? nullptr : found->second.lock();
}

void PostgresPictureStore::sending(const std::string& id, const std::shared_ptr<const std::string>& bytes) {
    std::lock_guard lock(mutex_);
    sending_[id] = bytes;
    if (sending_.size() < sweepAt_) return;
    std::erase_if(sending_, [](const auto& entry) { return entry.second.expired(); });
    sweepAt_ = std::max<std::size_t>(64, sending_.size() * 2);
}

PictureLookup PostgresPictureStore::picture(const std::string& id) {
    if (!isPictureId(id)) return {};
    if (auto shared = beingSent(id)) {
        // Asked again all the same, so a picture taken down meanwhile is not served.
        const auto found = database_->run("SELECT deleted FROM pictures WHERE id = $1", {id});
        if (found.rows() != 1) return {};
        if (found.text(0, 0) == "t") return {Presence::Deleted, {}, {}};
        return {Presence::Listed, {}, std::move(shared)};
    }
    const auto found = database_->run("SELECT deleted, jpeg FROM pictures WHERE id = $1", {id}, {}, true);
    if (found.rows() != 1) return {};
    // A binary boolean is one byte.
    if (found.text(0, 0) != std::string(1, '\0') || found.isNull(0, 1)) return {Presence::Deleted, {}, {}};
    auto bytes = std::make_shared<const std::string>(found.text(0, 1));
    sending(id, bytes);
    return {Presence::Listed, {}, std::move(bytes)};
}

bool PostgresPictureStore::remove(const std::string& id) {
    if (!isPictureId(id)) return false;
    return database_
               ->run(
                   "UPDATE pictures SET deleted = true, name = '', jpeg = NULL, delete_hash = NULL"
                   " WHERE id = $1 AND NOT deleted",
                   {id})
               .changed() == 1;
}

Lookup PostgresPictureStore::deleteHash(const std::string& id) {
    if (!isPictureId(id)) return {};
    const auto found = database_->run("SELECT deleted, delete_hash FROM pictures WHERE id = $1", {id});
    if (found.rows() != 1) return {};
    if (found.text(0, 0) == "t") return {Presence::Deleted, {}};
    return {Presence::Listed, found.isNull(0, 1) ? std::string() : found.text(0, 1)};
}

std::optional<int> PostgresPictureStore::removeOlderThan(std::int64_t seconds) {
    // A batch at a time, so no statement holds many rows' locks for long.
    constexpr int Batch = 500;
    int removed = 0;
    for (;;) {
        const auto updated = database_->run(
            "UPDATE pictures SET deleted = true, name = '', jpeg = NULL, delete_hash = NULL WHERE id IN"
            " (SELECT id FROM pictures WHERE NOT deleted AND created < now() - make_interval(secs => $1)"
            " LIMIT $2)",
            {std::to_string(seconds), std::to_string(Batch)});
        if (!updated.ok()) return std::nullopt;
        removed += updated.changed();
        if (updated.changed() < Batch) return removed;
    }
}

bool PostgresPictureStore::answers() { return database_->run("SELECT 1", {}).rows() == 1; }

std::optional<std::uint64_t> PostgresPictureStore::heldBytes() {
    const auto sum = database_->run("SELECT coalesce(sum(bytes), 0) FROM pictures WHERE NOT deleted", {});
    if (sum.rows() != 1) return std::nullopt;
    return std::uint64_t(std::stoull(sum.text(0, 0)));
}

// Only reads; count() records an upload. x is the time in minutes, taken once so that all three
// columns agree: 90 seconds after the epoch x is 1.5, so the current minute is 1, the one before
// it 0, and the part gone 0.5.
bool PostgresUploadLimit::allows(const std::string& sender) {
    if (perMinute_ <= 0) return true;
    const std::string sql =
        std::string("WITH t AS (SELECT ") + Minute +
        " AS x) SELECT x - floor(x),"
        " coalesce((SELECT uploads FROM upload_counts WHERE sender = $1 AND minute = floor(x)), 0),"
        " coalesce((SELECT uploads FROM upload_counts WHERE sender = $1 AND minute = floor(x) - 1),"
        " 0) FROM t";
    const auto counts = database_->run(sql.c_str(), {sender});
    // Without the database the limit cannot be told, and the upload fails on storing it anyway.
    if (counts.rows() != 1) return true;
    // The columns go in reverse order: the previous minute's uploads, the current minute's, then
    // the part of the minute gone.
    return UploadLimiter::estimate(std::stod(counts.text(0, 2)), std::stod(counts.text(0, 1)),
                                   std::stod(counts.text(0, 0))) < perMinute_;
}

bool PostgresUploadLimit::take(const std::string& sender) {
    if (perMinute_ <= 0) return true;
    // The check and the count are one statement: the sender's row of this minute is locked while it
    // is counted, so uploads at once on every server pass the limit one at a time.
    const std::string sql =
        std::string("WITH t AS (SELECT ") + Minute +
        " AS x), w AS (SELECT floor(x)::bigint AS minute, (1 - (x - floor(x))) * coalesce((SELECT uploads"
        " FROM upload_counts WHERE sender = $1 AND minute = floor(x) - 1), 0) AS earlier FROM t)"
        " INSERT INTO upload_counts AS c (sender, minute, uploads) SELECT $1, minute, 1 FROM w"
        " WHERE earlier < $2::integer ON CONFLICT (sender, minute) DO UPDATE SET uploads = c.uploads + 1"
        " WHERE (SELECT earlier FROM w) + c.uploads < $2::integer RETURNING minute";
    const auto counted = database_->run(sql.c_str(), {sender, std::to_string(perMinute_)});
    // Without the database the limit cannot be told, and the upload fails on storing it anyway.
    if (!counted.ok()) return true;
    if (counted.rows() != 1) return false;
    // The minutes that no longer weigh go, so the table holds two minutes of senders at most: once a
    // minute, not in a round trip and a commit of every upload.
    const std::int64_t minute = std::stoll(counted.text(0, 0));
    std::int64_t swept = sweptBefore_.load();
    if (minute > swept && sweptBefore_.compare_exchange_strong(swept, minute))
        database_->run("DELETE FROM upload_counts WHERE minute < $1::bigint - 1", {std::to_string(minute)});
    return true;
}

}  // namespace share
