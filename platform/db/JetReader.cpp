#include "platform/db/JetReader.h"
#include "platform/i18n/Translate.h"

#include "platform/db/JetFile.h"
#include "platform/lib/SharedLibrary.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlin::db {

namespace {

// mdbtools (with GLib) is opened when the first Access file is read, not
// at every start of the program: importing such a file is rare.
struct LibMdb {
    decltype(&mdb_open) Open = nullptr;
    decltype(&mdb_close) Close = nullptr;
    decltype(&mdb_set_bind_size) SetBindSize = nullptr;
    decltype(&mdb_read_catalog) ReadCatalog = nullptr;
    decltype(&mdb_is_system_table) IsSystemTable = nullptr;
    decltype(&mdb_read_table_by_name) ReadTableByName = nullptr;
    decltype(&mdb_read_columns) ReadColumns = nullptr;
    decltype(&mdb_free_tabledef) FreeTabledef = nullptr;
    decltype(&mdb_rewind_table) RewindTable = nullptr;
    decltype(&mdb_bind_column) BindColumn = nullptr;
    decltype(&mdb_fetch_row) FetchRow = nullptr;
    decltype(&mdb_col_to_string) ColToString = nullptr;
};

const LibMdb& Mdb()
{
    const LibMdb* loaded = lib::LoadOnce<LibMdb>({"libmdb.so.3"}, [](lib::SharedLibrary& library, LibMdb& m) {
        return library.ResolveAll("mdb_open", m.Open, "mdb_close", m.Close, "mdb_set_bind_size", m.SetBindSize,
                                  "mdb_read_catalog", m.ReadCatalog, "mdb_is_system_table", m.IsSystemTable,
                                  "mdb_read_table_by_name", m.ReadTableByName, "mdb_read_columns", m.ReadColumns,
                                  "mdb_free_tabledef", m.FreeTabledef, "mdb_rewind_table", m.RewindTable,
                                  "mdb_bind_column", m.BindColumn, "mdb_fetch_row", m.FetchRow,
                                  "mdb_col_to_string", m.ColToString);
    });
    if (!loaded)
        throw Error(i18n::Tr("Access files cannot be read: mdbtools (libmdb) could not be loaded."));
    return *loaded;
}

// The library converts every Text and Memo value into a fresh buffer of its
// bind size, and keeps the text properties of the catalogue (captions,
// formats, descriptions: hundreds in a real file) in such buffers. So the
// catalogue is read at the library's own size, rows at a moderate one, and
// the rare longer value is converted again at the size it needs. Both hold
// a whole page, which the library copies of long values (the largest is 4 KiB).
constexpr size_t kCatalogBindSize = 16 << 10;
// A value that ends this close to its buffer's end may have been cut: the
// conversion stops before a UTF-8 character that does not fit whole.
constexpr size_t kCutMargin = 4;

std::string LimitText(size_t bytes)
{
    return bytes % (1 << 20) == 0 ? std::to_string(bytes >> 20) + " MiB" : std::to_string(bytes) + " bytes";
}


// mdbtools reports damaged pages by printing them and going on with what it
// has: its messages are caught while it reads, and any of them is an error.
// What it prints to standard output (blank lines of its own) goes nowhere.
class MessageCatch {
public:
    MessageCatch()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        fSavedOut = ::dup(STDOUT_FILENO);
        fSaved = ::dup(STDERR_FILENO);
        fCaught = std::tmpfile();
        if (fSaved >= 0 && fCaught)
            ::dup2(::fileno(fCaught), STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (fSavedOut >= 0 && null >= 0)
            ::dup2(null, STDOUT_FILENO);
        if (null >= 0)
            ::close(null);
    }
    ~MessageCatch() { Release(); }
    // What was printed since; stderr and stdout are given back.
    std::string Release()
    {
        std::string text;
        if (fSaved < 0)
            return text;
        std::fflush(stdout);
        std::fflush(stderr);
        if (fSavedOut >= 0) {
            ::dup2(fSavedOut, STDOUT_FILENO);
            ::close(fSavedOut);
            fSavedOut = -1;
        }
        ::dup2(fSaved, STDERR_FILENO);
        ::close(fSaved);
        fSaved = -1;
        if (fCaught) {
            std::rewind(fCaught);
            char buffer[512];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, fCaught)) > 0;)
                text.append(buffer, n);
            std::fclose(fCaught);
            fCaught = nullptr;
        }
        return text;
    }

private:
    int fSaved = -1;
    int fSavedOut = -1;
    FILE* fCaught = nullptr;
};

std::string FirstLine(const std::string& text)
{
    const size_t start = text.find_first_not_of(" \r\n");
    if (start == std::string::npos)
        return {};
    return text.substr(start, text.find_first_of("\r\n", start) - start);
}

bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y)); });
}

} // namespace

JetReader::JetReader(const std::string& path, size_t valueLimit, size_t rowBufferSize)
    : fPath(path), fValueLimit(valueLimit), fRowBufferSize(rowBufferSize)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        throw Error(i18n::Format(i18n::Tr("Could not find file '%s'."), path));
    if (!S_ISREG(info.st_mode) || !IsAccessFile(path))
        throw Error(i18n::Format(i18n::Tr("'%s' is not a Microsoft Access database."), path));
    MessageCatch messages;
    fMdb = Mdb().Open(path.c_str(), MDB_NOFLAGS);
    const std::string said = messages.Release();
    if (!fMdb)
        throw Error(i18n::Format(i18n::Tr("'%s' cannot be read as a Microsoft Access database: %s."), path,
                                 said.empty() ? std::string(i18n::Tr("its header is damaged")) : FirstLine(said)));
    // A file of a whole number of pages at least; a cut one is damaged.
    const auto page = fMdb->fmt ? fMdb->fmt->pg_size : 0;
    std::string fault;
    if (page <= 0 || info.st_size % page != 0)
        fault = i18n::Tr("it ends inside a page (cut short?)");
    else if (!said.empty())
        fault = FirstLine(said);
    if (!fault.empty()) {
        Mdb().Close(fMdb);
        throw Error(i18n::Format(i18n::Tr("'%s' is damaged: %s."), path, fault));
    }
    Mdb().SetBindSize(fMdb, kCatalogBindSize);
}

JetReader::~JetReader()
{
    if (fMdb)
        Mdb().Close(fMdb);
}

std::vector<std::string> JetReader::Tables()
{
    if (fCatalogRead)
        return fTables;
    MessageCatch messages;
    std::vector<std::string> tables;
    if (Mdb().ReadCatalog(fMdb, MDB_TABLE)) {
        for (unsigned i = 0; i < fMdb->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(fMdb->catalog, i));
            if (entry->object_type == MDB_TABLE && !Mdb().IsSystemTable(entry))
                tables.emplace_back(entry->object_name);
        }
    }
    if (const std::string said = messages.Release(); !said.empty())
        throw Error(i18n::Format(i18n::Tr("'%s' is damaged: %s."), fPath, FirstLine(said)));
    fTables = tables;
    fCatalogRead = true;
    return tables;
}

std::vector<std::string> JetReader::Columns(const std::string& table)
{
    const std::vector<std::string> tables = Tables();
    const auto found = std::find_if(tables.begin(), tables.end(), [&](const std::string& t) { return SameName(t, table); });
    if (found == tables.end())
        throw Error(i18n::Format(i18n::Tr("'%s' has no table %s."), fPath, table));
    MessageCatch messages;
    MdbTableDef* def = Mdb().ReadTableByName(fMdb, const_cast<gchar*>(found->c_str()), MDB_TABLE);
    std::vector<std::string> columns;
    if (def && Mdb().ReadColumns(def)) {
        for (unsigned i = 0; i < def->num_cols; ++i)
            columns.emplace_back(static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i))->name);
    }
    if (def)
        Mdb().FreeTabledef(def);
    if (const std::string said = messages.Release(); !said.empty() || !def)
        throw Error(i18n::Format(i18n::Tr("'%s' is damaged: %s."), fPath,
                                 said.empty() ? i18n::Format(i18n::Tr("the table %s cannot be read"), table) : FirstLine(said)));
    return columns;
}

void JetReader::ReadRows(const std::string& table, const std::vector<std::string>& columns,
                       const std::function<void(const std::vector<std::string>&)>& onRow)
{
    const std::vector<std::string> present = Columns(table);
    std::string actual = table;
    for (const std::string& t : fTables)
        if (SameName(t, table))
            actual = t;
    std::vector<int> numbers;
    for (const std::string& c : columns) {
        const auto at = std::find_if(present.begin(), present.end(), [&](const std::string& p) { return SameName(p, c); });
        if (at == present.end())
            throw Error(i18n::Format(i18n::Tr("'%s': the table %s has no column %s."), fPath, table, c));
        numbers.push_back(int(at - present.begin()) + 1);
    }
    const LibMdb& mdb = Mdb();
    MessageCatch messages;
    MdbTableDef* def = mdb.ReadTableByName(fMdb, const_cast<gchar*>(actual.c_str()), MDB_TABLE);
    if (!def)
        throw Error(i18n::Format(i18n::Tr("'%s' is damaged: %s."), fPath, i18n::Format(i18n::Tr("the table %s cannot be read"), table)));
    std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> owned(def, mdb.FreeTabledef);
    mdb.ReadColumns(def);
    mdb.RewindTable(def);
    // Left uninitialised: only the pages a value reaches are ever touched.
    std::vector<std::unique_ptr<char[]>> buffers;
    std::vector<MdbColumn*> bound;
    for (size_t i = 0; i < columns.size(); ++i) {
        buffers.emplace_back(new char[std::max(fRowBufferSize, kCatalogBindSize) + 1]);
        buffers[i][0] = '\0';
        mdb.BindColumn(def, numbers[i], buffers[i].get(), nullptr);
        bound.push_back(static_cast<MdbColumn*>(g_ptr_array_index(def->columns, numbers[i] - 1)));
    }
    mdb.SetBindSize(fMdb, fRowBufferSize);
    std::vector<std::string> row(columns.size());
    size_t count = 0;
    std::string said;
    while (mdb.FetchRow(def)) {
        ++count;
        for (size_t i = 0; i < columns.size(); ++i) {
            row[i].assign(buffers[i].get(), ::strnlen(buffers[i].get(), fRowBufferSize));
            if (row[i].size() + kCutMargin >= fRowBufferSize && IsText(*bound[i]))
                ConvertWhole(*bound[i], row[i]);
            if (row[i].size() >= fValueLimit)
                throw Error(i18n::Format(i18n::Tr("'%s': row %ld of %s holds a value longer than %s in %s."), fPath, long(count),
                                         table, LimitText(fValueLimit), columns[i]));
        }
        onRow(row);
    }
    said = messages.Release();
    if (!said.empty())
        throw Error(i18n::Format(i18n::Tr("'%s' is damaged: %s."), fPath, FirstLine(said)));
}

bool JetReader::IsText(const MdbColumn& column) { return column.col_type == MDB_TEXT || column.col_type == MDB_MEMO; }

void JetReader::ConvertWhole(const MdbColumn& column, std::string& value)
{
    // The row's page is still the library's current one: the value is
    // converted again from where the fetch found it, in larger buffers
    // until it fits or passes the limit (which the caller reports).
    const LibMdb& mdb = Mdb();
    const size_t ceiling = std::max(fRowBufferSize, fValueLimit + kCutMargin + 1);
    for (size_t size = fRowBufferSize; size < ceiling;) {
        size = std::min(size * 8, ceiling);
        mdb.SetBindSize(fMdb, size);
        char* text = mdb.ColToString(fMdb, fMdb->pg_buf, column.cur_value_start, column.col_type, column.cur_value_len);
        mdb.SetBindSize(fMdb, fRowBufferSize);
        if (!text)
            throw std::bad_alloc();
        value.assign(text, ::strnlen(text, size));
        std::free(text);
        if (value.size() + kCutMargin < size)
            break;
    }
}

} // namespace vorlin::db
