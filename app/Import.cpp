/*
 * Makes receiver bases from rows, or from a copy of the sample, so that a half-made file never
 * carries the base's name. Sources push rows through a callback, so an Access table and an open
 * base feed the same two writers. A file target is built under a temporary name, synced, then
 * linked to its real name by WriteInPlace. A server target relies on one transaction instead, and
 * gets its search parts after the commit.
 */
#include "app/Import.h"
#include "platform/i18n/Translate.h"

#include "app/ReceiverBase.h"
#include "platform/db/UnicodeCase.h"

#include <charconv>
#include <cstring>
#include <map>
#include <fcntl.h>
#include <unistd.h>

namespace vorlin::app {

namespace fs = std::filesystem;

namespace {


// Errors are dropped because this is cleanup: the side files may not exist, and an exception
// thrown from a catch block would hide the first one.
void RemoveBase(const fs::path& path)
{
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(path.string() + suffix, ignored);
}

// Flushes a file (or a folder's entries) to disk; what was written must
// survive a power failure once the base carries its name.
void SyncToDisk(const fs::path& path)
{
    // Read-only is enough for fsync, and a folder cannot be opened for writing.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        // Kept before close, which may change errno.
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        throw db::Error(i18n::Format(i18n::Tr("Cannot write '%s': %s."), path.string(), std::string(std::strerror(error))));
    }
    ::close(fd);
}

// The whole text must be used up: '12' gives 12, '12a' stops at the 'a' and fails, as do '+12' and
// numbers beyond 64 bits. A minus sign is accepted.
int64_t WholeId(const std::string& text, int64_t row)
{
    int64_t id = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, id);
    if (text.empty() || error != std::errc() || at != end)
        throw db::Error(i18n::Format(i18n::Tr("Row %ld: the id '%s' is not a whole number."), long(row), text));
    return id;
}

} // namespace

fs::path FreeName(const fs::path& path, const std::string& suffix)
{
    std::error_code ec;
    fs::path candidate = path.string() + suffix;
    // exists follows links, so a dangling one needs the is_symlink test. With 'db.mdb.importing'
    // taken, the next try is 'db.mdb.importing.1'.
    for (int n = 1; fs::exists(candidate, ec) || fs::is_symlink(candidate, ec); ++n)
        candidate = path.string() + suffix + "." + std::to_string(n);
    return candidate;
}

namespace {

void RefuseExisting(const fs::path& base)
{
    std::error_code ec;
    if (fs::exists(base, ec) || fs::is_symlink(base, ec))
        throw db::Error(i18n::Format(i18n::Tr("'%s' already exists; an existing file is never overwritten."), base.string()));
}

// Makes a new base beside the target with `write` and gives it the target's
// name only when whole and on disk; on any error nothing is left behind.
void WriteInPlace(const fs::path& base, const std::function<void(const fs::path& partial)>& write)
{
    RefuseExisting(base);
    const fs::path partial = FreeName(base, ".importing");
    try {
        write(partial);
        SyncToDisk(partial);
        // A hard link fails when the name is taken: never over a file made meanwhile.
        if (::link(partial.c_str(), base.c_str()) != 0)
            throw db::Error(i18n::Format(i18n::Tr("Cannot write '%s': %s."), base.string(), std::string(std::strerror(errno))));
        // Both names now stand for one file, so dropping the partial one leaves the base in place.
        RemoveBase(partial);
        // The new name is an entry of the folder, which needs its own sync; a bare file name has
        // an empty parent, hence '.'.
        SyncToDisk(base.parent_path().empty() ? fs::path(".") : base.parent_path());
    } catch (...) {
        RemoveBase(partial);
        throw;
    }
}

void MakeFolderFor(const fs::path& base)
{
    std::error_code ec;
    // create_directories also answers false when the folder is already there, so only a set ec
    // means failure.
    if (!base.parent_path().empty() && !fs::create_directories(base.parent_path(), ec) && ec)
        throw db::Error(i18n::Format(i18n::Tr("Cannot make the folder '%s': %s."), base.parent_path().string(), ec.message()));
}

} // namespace

int64_t WriteImportedBase(const fs::path& base, const ImportSource& rows)
{
    int64_t count = 0;
    WriteInPlace(base, [&](const fs::path& partial) {
        db::Connection c;
        c.Open(partial.string(), db::OpenMode::Create);
        // Nobody else sees the file until it is whole, and a failure throws
        // it away: no flush to disk until the end (SyncToDisk below).
        c.Execute("PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF;");
        c.Execute("BEGIN");
        c.Execute(std::string(ReceiverSchema()));
        db::Query insert(&c);
        std::map<int64_t, int64_t> seen; // id, row
        rows([&](const db::JetFile::Row& row) {
            ++count;
            const int64_t id = WholeId(row.at(0), count);
            // Checked before the insert so that the error can name both rows: ids 7, 9, 7 fail at
            // row 3, with 1 in at->second. Numbers are compared, so '07' repeats '7'.
            if (const auto [at, fresh] = seen.emplace(id, count); !fresh)
                throw db::Error(i18n::Format(i18n::Tr("Row %ld: the id %s repeats (row %ld has it)."), long(count),
                                             row[0], long(at->second)));
            insert.SetSql("INSERT INTO vorlins (reciever_id, reciever_name, reciever_codes) VALUES (:id, :name, :codes)");
            insert.SetParam("id", id);
            insert.SetParam("name", row.at(1));
            insert.SetParam("codes", row.at(2));
            insert.Execute();
        });
        // After the rows, so that one update fills all keys; before the commit, so that schema,
        // rows and keys appear together.
        AddSearchParts(c);
        c.Execute("COMMIT");
    });
    return count;
}

void CreateEmptyBase(const fs::path& base)
{
    MakeFolderFor(base);
    WriteImportedBase(base, [](const auto&) {});
}

void CopySampleBase(const fs::path& sample, const fs::path& base)
{
    MakeFolderFor(base);
    WriteInPlace(base, [&](const fs::path& partial) {
        std::error_code ec;
        if (!fs::copy_file(sample, partial, ec))
            throw db::Error(i18n::Format(i18n::Tr("Cannot copy the sample base '%s': %s."), sample.string(), ec.message()));
        // The sample is installed read-only; the copy is the user's to change.
        fs::permissions(partial, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
        // Prepared under the partial name: a sample without table vorlins throws here and never
        // becomes the base.
        db::Connection c;
        c.Open(partial.string());
        PrepareReceiverBase(c);
    });
}

namespace {

// Every receiver of an open base, by id.
void ReadReceivers(db::Connection& base, const std::function<void(const db::JetFile::Row&)>& each)
{
    // The key column is not read: a read-only source may lack it, and both writers make the keys
    // themselves.
    db::Query rows(&base);
    rows.SetSql("SELECT reciever_id, reciever_name, reciever_codes FROM vorlins ORDER BY reciever_id");
    for (rows.Open(); !rows.Eof(); rows.Next())
        each({std::string(rows.FieldText(0)), std::string(rows.FieldText(1)), std::string(rows.FieldText(2))});
}

// An existing table must be empty; a missing one is made in the same transaction as the rows. The
// sequence is set with false, so its value is the next id: a highest id of 41 gives 42, no rows
// give 1.
int64_t WriteServerBase(const std::string& target, const ImportSource& rows)
{
    db::Connection c;
    c.Open(target);
    const std::string shown = db::RedactedAddress(target);
    c.Execute("BEGIN");
    try {
        if (c.HasTable("vorlins")) {
            db::Query any(&c);
            any.SetSql("SELECT 1 FROM vorlins LIMIT 1");
            any.Open();
            if (!any.Eof())
                throw db::Error(i18n::Format(i18n::Tr("'%s' already holds receivers; a base is only copied into an empty one."), shown));
        } else {
            c.Execute(std::string(ServerReceiverSchema()));
        }
        // The key column may be missing from a table made by another program.
        c.Execute("ALTER TABLE vorlins ADD COLUMN IF NOT EXISTS reciever_key TEXT");
        db::Query insert(&c);
        int64_t count = 0;
        rows([&](const db::JetFile::Row& row) {
            ++count;
            insert.SetSql("INSERT INTO vorlins (reciever_id, reciever_name, reciever_codes, reciever_key) "
                          "VALUES (:id, :name, :codes, :key)");
            insert.SetParam("id", WholeId(row.at(0), count));
            insert.SetParam("name", row.at(1));
            insert.SetParam("codes", row.at(2));
            // The server cannot fold names Vorlin's way, so the key goes in with the row.
            insert.SetParam("key", db::SortKey(row.at(1)));
            insert.Execute();
        });
        // New receivers get ids after the copied ones.
        c.Execute("SELECT setval(pg_get_serial_sequence('vorlins', 'reciever_id'), COALESCE(max(reciever_id), 0) + 1, "
                  "false) FROM vorlins");
        c.Execute("COMMIT");
        // Only after the commit, as RefreshNameKeys may begin a transaction of its own.
        PrepareReceiverBase(c);
        return count;
    } catch (...) {
        // A failed rollback, as on a lost connection, is swallowed so that the first error is the
        // one rethrown.
        try {
            c.Execute("ROLLBACK");
        } catch (const db::Error&) {
        }
        throw;
    }
}

} // namespace

int64_t MigrateBase(const std::string& source, const std::string& target)
{
    db::Connection from;
    // Opened before the target is touched, so a bad source creates nothing. Rows are read while
    // the target is written, so this connection must outlive the writer's call.
    OpenReceiverBase(from, source, db::OpenMode::ReadOnly);
    const ImportSource rows = [&](const std::function<void(const db::JetFile::Row&)>& each) { ReadReceivers(from, each); };
    if (db::IsServerAddress(target))
        return WriteServerBase(target, rows);
    MakeFolderFor(target);
    return WriteImportedBase(target, rows);
}

int64_t ImportAccessBase(const fs::path& access, const fs::path& base, const ImportColumns& columns)
{
    db::JetFile jet;
    jet.Open(access.string());
    // The reader reads while the new base is made.
    jet.ReadRowsAhead(columns.Table, {columns.Id, columns.Name, columns.Codes});
    const ImportSource rows = [&](const std::function<void(const db::JetFile::Row&)>& each) {
        jet.ReadRows(columns.Table, {columns.Id, columns.Name, columns.Codes}, each);
        jet.EndQuestions();
    };
    // The base's folder is not made here, unlike in MigrateBase.
    return db::IsServerAddress(base.string()) ? WriteServerBase(base.string(), rows) : WriteImportedBase(base, rows);
}

} // namespace vorlin::app
