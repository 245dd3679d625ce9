// The receiver base: where its file is, table vorlins in it, the statements
// that read it, and the checks made when it is opened. Shared by the main
// window and vorlinctl.
#pragma once

#include "platform/db/Database.h"
#include "platform/shell/DataFolders.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlin::app {

inline constexpr const char* kIdField = "reciever_id";
inline constexpr const char* kNameField = "reciever_name";
inline constexpr const char* kCodesField = "reciever_codes";
inline constexpr const char* kBaseFileName = "db.mdb";

// A statement text with the values of its named parameters.
struct Statement {
    std::string Sql;
    std::vector<std::pair<std::string, std::string>> Params;
};

// How an open base orders and searches names.
enum class NameOrder {
    Keyed,    // by the name-key column and its index (every writable base)
    Collated, // by Vorlin's collation and LIKE, without an index (a read-only
              // base whose keys are missing or not all set)
    ServerKeyed, // a server base: by the key column compared byte by byte,
                 // the typed pattern matched against the key (the server
                 // knows neither Vorlin's collation nor its LIKE)
};

// Every receiver (id and name), sorted by name without regard to letter case.
Statement ListAllStatement(NameOrder order = NameOrder::Keyed);
// Receivers whose names begin with the typed text, in the same order. The
// text is a parameter, never part of the statement: "%" and "_" in it are
// wildcards of the prefix pattern, a quote is just a character. An empty
// text lists everything.
Statement SearchStatement(const std::string& typed, NameOrder order = NameOrder::Keyed);
// One receiver, all its fields, by its id given as text (parameter r_id).
Statement ByIdStatement(const std::string& id);

// Gives a statement's parameter values to a query object of either kind;
// its text is set first, as setting the text forgets earlier values.
template <typename QueryLike>
void SetParams(QueryLike& query, const Statement& statement)
{
    for (const auto& [name, value] : statement.Params)
        query.SetParam(name, value);
}

// Where the receiver base is, and the places that were considered, for
// telling the user where Vorlin looked.
struct BaseLocation {
    std::filesystem::path Path;
    std::vector<std::filesystem::path> Looked;
};
// $VORLIN_DB when set; else db.mdb beside the program when it is there (the
// build folder, portable copies); else db.mdb in the user's data folder
// ($XDG_DATA_HOME/vorlin, by default ~/.local/share/vorlin).
// (The program's folder is given by tests.)
BaseLocation LocateBase(const std::filesystem::path& programFolder = shell::ProgramFolder());
// The sample base installed with the program (vorlin/sample.mdb in a
// system data folder, or share/vorlin beside the program's bin folder), if any.
std::optional<std::filesystem::path> FindSampleBase(const std::filesystem::path& programFolder = shell::ProgramFolder());

// The statements that make a new, empty receiver base (resources/base/schema.sql),
// and a server base (resources/base/server-schema.sql).
std::string_view ReceiverSchema();
std::string_view ServerReceiverSchema();

// Raises when the open base has no receiver table.
void CheckReceiverBase(db::Connection& connection);
// Checks the base, sets how it is written (a write-ahead log, synced at
// checkpoints rather than at every statement) and makes it searchable: a
// writable base gets the name-key column, its index and trigger where they
// are missing (every row kept), and every row without a key gets one.
NameOrder PrepareReceiverBase(db::Connection& connection);
// A new base file, within the transaction that fills it: keys for its rows
// and what the search needs, as PrepareReceiverBase would add them. Its
// write-ahead log is set up when the base is first opened.
void AddSearchParts(db::Connection& connection);
// Gives every row without a name key one: rows written since by the update
// statements or by other programs. One index probe when there are none.
void RefreshNameKeys(db::Connection& connection);
// The pattern a server matches the name key against for the typed text:
// the same names as Vorlin's LIKE of typed% on the names.
std::string KeyPattern(const std::string& typed);
// Opens an existing base (read-write where the file allows) and prepares
// it; the errors name the file.
NameOrder OpenReceiverBase(db::Connection& connection, const std::filesystem::path& path,
                           db::OpenMode mode = db::OpenMode::Existing);

} // namespace vorlin::app
