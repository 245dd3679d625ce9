#include "app/ReceiverBase.h"
#include "platform/i18n/Translate.h"

#include "platform/db/UnicodeCase.h"

#include <cstdlib>
#include <map>
#include <unistd.h>

namespace vorlin::app {

namespace {

constexpr const char* kSelectNames = "SELECT reciever_id, reciever_name FROM vorlins";
// Keyed: the key column's index gives the order and the prefix ranges.
constexpr const char* kKeyOrder = " ORDER BY reciever_key";
// Collated: Vorlin's own collation, which only its connections know.
constexpr const char* kCollatedOrder = " ORDER BY reciever_name COLLATE UNICODE_NOCASE";

// What keyed search needs in a base, beside the key column itself. Plain
// SQL only, so that every SQLite program can read and write the base; a
// rename by another program clears the row's key for Vorlin to refill.
constexpr const char* kKeyIndex = "vorlins_by_key";
constexpr const char* kUnkeyedIndex = "vorlins_unkeyed";
constexpr const char* kRenamedTrigger = "vorlins_renamed";
constexpr const char* kSearchParts =
    "CREATE INDEX IF NOT EXISTS vorlins_by_key ON vorlins (reciever_key, reciever_name);\n"
    "CREATE INDEX IF NOT EXISTS vorlins_unkeyed ON vorlins (reciever_id) WHERE reciever_key IS NULL;\n"
    "CREATE TRIGGER IF NOT EXISTS vorlins_renamed AFTER UPDATE OF reciever_name ON vorlins\n"
    "  WHEN new.reciever_key IS old.reciever_key AND new.reciever_name IS NOT old.reciever_name\n"
    "  BEGIN UPDATE vorlins SET reciever_key = NULL WHERE reciever_id = new.reciever_id; END;\n";
// Vorlin's connections know vorlin_sort_key(); the schema never uses it.
constexpr const char* kFillKeys =
    "UPDATE vorlins SET reciever_key = vorlin_sort_key(reciever_name) WHERE reciever_key IS NULL";
// The index of earlier versions, on Vorlin's collation: other programs
// cannot even count the rows of a base that has it.
constexpr const char* kCollatedIndex = "vorlins_by_name";

// On a server the key is compared byte by byte (its order is the file
// base's binary order), the index holding the file index's tie order, and
// rows without a key first as SQLite sorts them.
constexpr const char* kServerKey = "reciever_key COLLATE \"C\"";
constexpr const char* kServerKeyOrder =
    " ORDER BY reciever_key COLLATE \"C\" NULLS FIRST, reciever_name COLLATE \"C\" NULLS FIRST, reciever_id";
constexpr const char* kServerSearchParts =
    "CREATE INDEX IF NOT EXISTS vorlins_by_key ON vorlins (reciever_key COLLATE \"C\" NULLS FIRST,\n"
    "  reciever_name COLLATE \"C\" NULLS FIRST, reciever_id);\n"
    "CREATE INDEX IF NOT EXISTS vorlins_unkeyed ON vorlins (reciever_id) WHERE reciever_key IS NULL;\n"
    "CREATE OR REPLACE FUNCTION vorlins_renamed() RETURNS trigger LANGUAGE plpgsql AS $$\n"
    "BEGIN\n"
    "  IF NEW.reciever_key IS NOT DISTINCT FROM OLD.reciever_key\n"
    "     AND NEW.reciever_name IS DISTINCT FROM OLD.reciever_name THEN\n"
    "    NEW.reciever_key := NULL;\n"
    "  END IF;\n"
    "  RETURN NEW;\n"
    "END $$;\n"
    "CREATE OR REPLACE TRIGGER vorlins_renamed BEFORE UPDATE OF reciever_name ON vorlins\n"
    "  FOR EACH ROW EXECUTE FUNCTION vorlins_renamed();\n"
    // Every change, by Vorlin or any other program, told to the windows
    // listening: once per statement (the server folds repeats within a
    // transaction into one).
    "CREATE OR REPLACE FUNCTION vorlins_changed() RETURNS trigger LANGUAGE plpgsql AS $$\n"
    "BEGIN\n"
    "  PERFORM pg_notify('vorlins', '');\n"
    "  RETURN NULL;\n"
    "END $$;\n"
    "CREATE OR REPLACE TRIGGER vorlins_changed AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON vorlins\n"
    "  FOR EACH STATEMENT EXECUTE FUNCTION vorlins_changed();\n";
constexpr const char* kChangedTrigger = "vorlins_changed";
// Held to the end of the transaction: desks changing the schema or the keys
// at once take turns instead of deadlocking.
constexpr const char* kServerSchemaLock = "SELECT pg_advisory_xact_lock(hashtext('vorlins schema'));\n";
constexpr const char* kServerKeysLock = "SELECT pg_advisory_xact_lock(hashtext('vorlins keys'))";

std::string OrderOf(NameOrder order)
{
    switch (order) {
    case NameOrder::Keyed: return kKeyOrder;
    case NameOrder::Collated: return kCollatedOrder;
    case NameOrder::ServerKeyed: return kServerKeyOrder;
    }
    return kKeyOrder;
}

// What the user is shown as the base's name: a server's address without its password.
std::string ShownName(const db::Connection& connection)
{
    return connection.IsServer() ? db::RedactedAddress(connection.Path()) : connection.Path();
}

// One UTF-8 character at a time.
std::vector<std::string> Characters(const std::string& text)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}

std::string RegexLiteral(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos)
            out += '\\';
        out += c;
    }
    return out;
}

// The schema objects of table vorlins by name, with their statements.
std::map<std::string, std::string> SchemaOfVorlins(db::Connection& connection)
{
    db::Query q(&connection);
    q.SetSql("SELECT name, sql FROM sqlite_master WHERE tbl_name = 'vorlins'");
    q.Open();
    std::map<std::string, std::string> objects;
    for (; !q.Eof(); q.Next())
        objects.emplace(q.FieldText(0), q.FieldText(1));
    return objects;
}

bool HasKeyColumn(db::Connection& connection)
{
    db::Query q(&connection);
    q.SetSql(connection.IsServer() ? "SELECT 1 FROM information_schema.columns WHERE table_name = 'vorlins' "
                                     "AND table_schema = ANY (current_schemas(false)) AND column_name = 'reciever_key'"
                                   : "SELECT 1 FROM pragma_table_info('vorlins') WHERE name = 'reciever_key'");
    q.Open();
    return !q.Eof();
}

// The indexes and triggers of table vorlins on a server, by name.
std::map<std::string, std::string> ServerSchemaOfVorlins(db::Connection& connection)
{
    db::Query q(&connection);
    q.SetSql("SELECT indexname, indexdef FROM pg_indexes WHERE tablename = 'vorlins' "
             "AND schemaname = ANY (current_schemas(false)) "
             "UNION ALL SELECT tgname, '' FROM pg_trigger WHERE tgrelid = 'vorlins'::regclass AND NOT tgisinternal");
    q.Open();
    std::map<std::string, std::string> objects;
    for (; !q.Eof(); q.Next())
        objects.emplace(q.FieldText(0), q.FieldText(1));
    return objects;
}

bool HasUnkeyedRows(db::Connection& connection)
{
    db::Query q(&connection);
    q.SetSql("SELECT 1 FROM vorlins WHERE reciever_key IS NULL LIMIT 1");
    q.Open();
    return !q.Eof();
}

} // namespace

Statement ListAllStatement(NameOrder order)
{
    return {std::string(kSelectNames) + OrderOf(order), {}};
}

std::string KeyPattern(const std::string& typed)
{
    // In the key ё is е and the highest code point: a typed е must not match it.
    const std::string e = db::SortKey("е"), yo = db::SortKey("ё");
    const std::string afterE = RegexLiteral(yo.substr(e.size()));
    std::string pattern = "^";
    for (const std::string& c : Characters(typed)) {
        if (c == "%") {
            pattern += ".*";
        } else if (c == "_") {
            pattern += "(?:" + RegexLiteral(yo) + "|.)";
        } else {
            const std::string key = db::SortKey(c);
            pattern += RegexLiteral(key);
            if (key == e)
                pattern += "(?!" + afterE + ")";
        }
    }
    return pattern;
}

Statement SearchStatement(const std::string& typed, NameOrder order)
{
    if (typed.empty())
        return ListAllStatement(order);
    Statement s;
    const bool server = order == NameOrder::ServerKeyed;
    const std::string key = server ? kServerKey : "reciever_key";
    std::string where;
    // The part before the first wildcard bounds the range of the key index.
    const std::string literal = typed.substr(0, typed.find_first_of("%_"));
    if (server) {
        // A plain prefix is its key range exactly, unless its key ends in е,
        // whose range holds ё (е and the highest code point) too.
        const std::string low = db::SortKey(literal), e = db::SortKey("е");
        if (literal != typed || low.empty() || low.ends_with(e)) {
            s.Params.emplace_back("pattern", KeyPattern(typed));
            where = " WHERE " + key + " ~ :pattern";
        }
    } else {
        s.Params.emplace_back("pattern", typed + "%");
        where = " WHERE reciever_name LIKE :pattern";
    }
    if (order != NameOrder::Collated && !literal.empty()) {
        const std::string low = db::SortKey(literal);
        where += (where.empty() ? " WHERE " : " AND ") + key + " >= :low";
        s.Params.emplace_back("low", low);
        if (std::string high = db::PastPrefix(low); !high.empty()) {
            where += " AND " + key + " < :high";
            s.Params.emplace_back("high", high);
        }
    }
    s.Sql = std::string(kSelectNames) + where + OrderOf(order);
    return s;
}

Statement ByIdStatement(const std::string& id)
{
    return {"SELECT * FROM vorlins WHERE reciever_id=:r_id", {{"r_id", id}}};
}

BaseLocation LocateBase(const std::filesystem::path& programFolder)
{
    namespace fs = std::filesystem;
    if (const char* configured = std::getenv("VORLIN_DB"); configured && *configured)
        return {configured, {configured}};
    const fs::path beside = programFolder / kBaseFileName;
    std::error_code ec;
    if (fs::exists(beside, ec) || fs::is_symlink(beside, ec))
        return {beside, {beside}};
    const fs::path own = shell::UserDataFolder() / "vorlin" / kBaseFileName;
    return {own, {beside, own}};
}

std::optional<std::filesystem::path> FindSampleBase(const std::filesystem::path& programFolder)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> places;
    for (const fs::path& data : shell::SystemDataFolders())
        places.push_back(data / "vorlin" / "sample.mdb");
    places.push_back(programFolder.parent_path() / "share" / "vorlin" / "sample.mdb");
    std::error_code ec;
    for (const fs::path& place : places)
        if (fs::is_regular_file(place, ec))
            return place;
    return std::nullopt;
}

void CheckReceiverBase(db::Connection& connection)
{
    const std::string name = ShownName(connection);
    bool has;
    try {
        has = connection.HasTable("vorlins");
    } catch (const db::Error& e) {
        throw db::Error(i18n::Format(i18n::Tr("'%s' is not a receiver base: %s."), name, std::string(e.what())));
    }
    if (!has)
        throw db::Error(i18n::Format(i18n::Tr("'%s' is not a receiver base: it has no table vorlins."), name));
}

void RefreshNameKeys(db::Connection& connection)
{
    // Looked for first: the update would take the write lock even for no row.
    if (!HasUnkeyedRows(connection))
        return;
    if (!connection.IsServer()) {
        connection.Execute(kFillKeys);
        return;
    }
    // A server cannot fold names Vorlin's way: the keys are made here and
    // written in one transaction (a row renamed meanwhile keeps its new,
    // empty key for the next refresh).
    connection.Execute("BEGIN");
    try {
        connection.Execute(kServerKeysLock);
        db::Query rows(&connection);
        rows.SetSql("SELECT reciever_id, reciever_name FROM vorlins WHERE reciever_key IS NULL ORDER BY reciever_id");
        rows.Open();
        std::vector<std::pair<std::string, std::string>> keys;
        for (; !rows.Eof(); rows.Next())
            keys.emplace_back(rows.FieldText(0), db::SortKey(rows.FieldText(1)));
        rows.Close();
        db::Query write(&connection);
        for (const auto& [id, key] : keys) {
            write.SetSql("UPDATE vorlins SET reciever_key = :key WHERE reciever_id = CAST(:id AS INTEGER) "
                         "AND reciever_key IS NULL");
            write.SetParam("key", key);
            write.SetParam("id", id);
            write.Execute();
        }
        connection.Execute("COMMIT");
    } catch (...) {
        try {
            connection.Execute("ROLLBACK");
        } catch (const db::Error&) {
        }
        throw;
    }
}

namespace {

NameOrder PrepareServerBase(db::Connection& connection)
{
    const bool keyColumn = HasKeyColumn(connection);
    const std::map<std::string, std::string> schema = ServerSchemaOfVorlins(connection);
    const bool complete = keyColumn && schema.count(kKeyIndex) && schema.count(kUnkeyedIndex)
                          && schema.count(kRenamedTrigger) && schema.count(kChangedTrigger);
    if (connection.ReadOnly())
        return NameOrder::ServerKeyed; // the keys serve as the last writer left them
    if (!complete) {
        // Once per base, every row kept; the statements of one call are one
        // transaction on the server: all made or none.
        // Desks opening the base at once take turns (their DDL would deadlock).
        connection.Execute(std::string(kServerSchemaLock)
                           + (keyColumn ? "" : "ALTER TABLE vorlins ADD COLUMN IF NOT EXISTS reciever_key TEXT;\n")
                           + kServerSearchParts);
    }
    RefreshNameKeys(connection);
    return NameOrder::ServerKeyed;
}

} // namespace

NameOrder PrepareReceiverBase(db::Connection& connection)
{
    CheckReceiverBase(connection);
    if (connection.IsServer())
        return PrepareServerBase(connection);
    const bool keyColumn = HasKeyColumn(connection);
    const std::map<std::string, std::string> schema = SchemaOfVorlins(connection);
    const auto collatedIndex = schema.find(kCollatedIndex);
    const bool oldIndex = collatedIndex != schema.end()
                          && collatedIndex->second.find("UNICODE_NOCASE") != std::string::npos;
    const bool complete = keyColumn && !oldIndex && schema.count(kKeyIndex) && schema.count(kUnkeyedIndex)
                          && schema.count(kRenamedTrigger);
    if (connection.ReadOnly()) {
        // Nothing can be added: the keys serve only when every row has one.
        return keyColumn && schema.count(kKeyIndex) && !HasUnkeyedRows(connection) ? NameOrder::Keyed
                                                                                     : NameOrder::Collated;
    }
    // Every update statement commits on its own. With a write-ahead log and
    // NORMAL syncing a commit costs no disk flush: a crash of the program
    // loses nothing, a power failure may lose the last commits, never the
    // base's consistency.
    try {
        connection.Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    } catch (const db::Error&) {
    }
    if (!complete) {
        // Once per base, every row kept: a base made by another program or
        // an earlier version gets what the search needs.
        std::string script = "BEGIN IMMEDIATE;\n";
        if (!keyColumn)
            script += "ALTER TABLE vorlins ADD COLUMN reciever_key TEXT;\n";
        if (oldIndex)
            script += std::string("DROP INDEX ") + kCollatedIndex + ";\n";
        // Keys first, indexes after: building an index over filled rows is
        // much quicker than keeping it up to date row by row.
        script += std::string(kFillKeys) + ";\n" + kSearchParts + "COMMIT;\n";
        try {
            connection.Execute(script);
        } catch (...) {
            try {
                connection.Execute("ROLLBACK");
            } catch (const db::Error&) {
            }
            throw;
        }
    }
    RefreshNameKeys(connection);
    return NameOrder::Keyed;
}

void AddSearchParts(db::Connection& connection)
{
    connection.Execute(std::string(kFillKeys) + ";\n" + kSearchParts);
}

NameOrder OpenReceiverBase(db::Connection& connection, const std::filesystem::path& path, db::OpenMode mode)
{
    connection.Open(path.string(), mode);
    try {
        return PrepareReceiverBase(connection);
    } catch (...) {
        connection.Close();
        throw;
    }
}

} // namespace vorlin::app
