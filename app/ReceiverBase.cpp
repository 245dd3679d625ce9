#include "app/ReceiverBase.h"

#include "platform/db/UnicodeCase.h"

#include <unistd.h>

namespace vorlin::app {

namespace {

// Names sort by this collation; the base's index on the name uses it too,
// which lets ordering and prefix ranges walk the index.
constexpr const char* kSelectNames = "SELECT reciever_id, reciever_name FROM vorlins";
constexpr const char* kOrder = " ORDER BY reciever_name COLLATE UNICODE_NOCASE";

// The smallest text above every text that begins with the (folded) prefix,
// or empty when there is none to give.
std::string PastPrefix(const std::string& prefix)
{
    std::string folded = db::FoldCase(prefix);
    // Step back to the last code point's first byte.
    size_t last = folded.size();
    while (last > 0 && (uint8_t(folded[last - 1]) & 0xC0) == 0x80)
        --last;
    if (last == 0)
        return {};
    --last;
    char32_t c = 0;
    auto lead = uint8_t(folded[last]);
    int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (size_t i = last + 1; i < folded.size(); ++i)
        c = (c << 6) | (uint8_t(folded[i]) & 0x3F);
    ++c;
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {};
    folded.resize(last);
    if (c < 0x80) {
        folded += char(c);
    } else if (c < 0x800) {
        folded += char(0xC0 | (c >> 6));
        folded += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        folded += char(0xE0 | (c >> 12));
        folded += char(0x80 | ((c >> 6) & 0x3F));
        folded += char(0x80 | (c & 0x3F));
    } else {
        folded += char(0xF0 | (c >> 18));
        folded += char(0x80 | ((c >> 12) & 0x3F));
        folded += char(0x80 | ((c >> 6) & 0x3F));
        folded += char(0x80 | (c & 0x3F));
    }
    // A bound that folds below the prefix would cut matches off: go without.
    return db::CompareNoCase(folded, prefix) > 0 ? folded : std::string();
}

} // namespace

Statement ListAllStatement() { return {std::string(kSelectNames) + kOrder, {}}; }

Statement SearchStatement(const std::string& typed)
{
    if (typed.empty())
        return ListAllStatement();
    Statement s;
    s.Params.emplace_back("pattern", typed + "%");
    // The part before the first wildcard bounds the range of the name index.
    std::string literal = typed.substr(0, typed.find_first_of("%_"));
    std::string where = " WHERE reciever_name LIKE :pattern";
    if (!literal.empty()) {
        where += " AND reciever_name COLLATE UNICODE_NOCASE >= :low";
        s.Params.emplace_back("low", literal);
        if (std::string high = PastPrefix(literal); !high.empty()) {
            where += " AND reciever_name COLLATE UNICODE_NOCASE < :high";
            s.Params.emplace_back("high", high);
        }
    }
    s.Sql = std::string(kSelectNames) + where + kOrder;
    return s;
}

Statement ByIdStatement(const std::string& id)
{
    return {"SELECT * FROM vorlins WHERE reciever_id=:r_id", {{"r_id", id}}};
}

std::filesystem::path ExecutableFolder()
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::filesystem::current_path();
    return self.parent_path();
}

std::filesystem::path DefaultBasePath() { return ExecutableFolder() / kBaseFileName; }

void CheckReceiverBase(db::Connection& connection)
{
    const std::string name = "'" + connection.Path() + "'";
    bool has;
    try {
        has = connection.HasTable("vorlins");
    } catch (const db::Error& e) {
        throw db::Error(name + " is not a receiver base: " + e.what() + ".");
    }
    if (!has)
        throw db::Error(name + " is not a receiver base: it has no table vorlins.");
}

void PrepareReceiverBase(db::Connection& connection)
{
    CheckReceiverBase(connection);
    // Every update statement commits on its own. With a write-ahead log and
    // NORMAL syncing a commit costs no disk flush: a crash of the program
    // loses nothing, a power failure may lose the last commits, never the
    // base's consistency. A read-only base keeps its journal as it is.
    try {
        connection.Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    } catch (const db::Error&) {
    }
}

void OpenReceiverBase(db::Connection& connection, const std::filesystem::path& path)
{
    connection.Open(path.string(), db::OpenMode::Existing);
    try {
        PrepareReceiverBase(connection);
    } catch (...) {
        connection.Close();
        throw;
    }
}

} // namespace vorlin::app
