// A PostgreSQL server of the tests' own: a cluster made by initdb in a
// folder of its own, reached only through a Unix socket in that folder (no
// TCP port, nothing shared with a system cluster), stopped and removed by
// the destructor, and after a failed start. PostgreSQL refuses to run as
// root: under root the server runs as the unprivileged user "postgres" that
// Debian's package makes. Role "tester" (password "tester-secret") signs in
// with a password; every other role is trusted.
#pragma once

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace vorlin::testing {

class PostgresServer {
public:
    PostgresServer()
    {
        try {
            _Start();
        } catch (...) {
            _Stop();
            throw;
        }
    }

    ~PostgresServer() { _Stop(); }

    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // The folder holding the server's socket.
    std::string SocketFolder() const { return fFolder.string(); }
    // A keyword-list address of a database as the superuser.
    std::string Address(const std::string& database = "postgres") const
    {
        return "host=" + fFolder.string() + " dbname=" + database + " user=postgres";
    }
    // Runs statements as the superuser (psql, stopping at the first error).
    void Sql(const std::string& script, const std::string& database = "postgres") const
    {
        const std::string file = (fFolder / "script.sql").string();
        std::ofstream(file) << script << ";\n";
        const std::string psql = "psql -X -q -v ON_ERROR_STOP=1 -h " + fFolder.string() + " -U postgres -d " + database
                                 + " -f " + file + " > /dev/null 2>&1";
        if (std::system(psql.c_str()) != 0)
            throw std::runtime_error("psql failed: " + script);
    }
    // The server killed (no shutdown: every connection drops as in a crash)
    // and started again on the same data.
    void Restart()
    {
        std::system((fAs + fPgCtl + " -m immediate stop > /dev/null 2>&1").c_str());
        _Run(fPgCtl + " -l " + (fFolder / "server.log").string() + " -w -t 60 -o \"-k " + fFolder.string()
             + " -c listen_addresses='' -c fsync=off -c full_page_writes=off\" start > /dev/null");
    }
    // A new, empty database; answers its name.
    std::string NewDatabase()
    {
        const std::string name = "base" + std::to_string(++fDatabases);
        Sql("CREATE DATABASE " + name);
        return name;
    }

private:
    void _Start()
    {
        namespace fs = std::filesystem;
        const fs::path bin = ServerBinaries();
        // In /tmp itself, whatever TMPDIR says: the server's user must reach
        // the folder, and a socket's path may not be longer than 107 bytes.
        fFolder = fs::path("/tmp") / ("vorlin-pg-" + std::to_string(::getpid()) + "-" + std::to_string(Counter()++));
        fs::remove_all(fFolder);
        fs::create_directories(fFolder);
        if (::geteuid() == 0) {
            const passwd* user = ::getpwnam("postgres");
            if (!user)
                throw std::runtime_error("no user 'postgres' to run the test server as (scripts/setup installs it)");
            fAs = "runuser -u postgres -- ";
            if (::chown(fFolder.c_str(), user->pw_uid, user->pw_gid) != 0)
                throw std::runtime_error("cannot hand " + fFolder.string() + " to user postgres");
        }
        // The server writes its own log (as its user); what initdb says goes beside it.
        const std::string data = (fFolder / "data").string(), log = (fFolder / "server.log").string();
        _Run((bin / "initdb").string() + " -D " + data + " -U postgres -A trust -E UTF8 --locale=C.UTF-8 --no-sync > "
             + (fFolder / "initdb.log").string() + " 2>&1");
        std::ofstream(fFolder / "data" / "pg_hba.conf") << "local all tester scram-sha-256\nlocal all all trust\n";
        fPgCtl = (bin / "pg_ctl").string() + " -D " + data;
        fStarted = true; // a half-made start is stopped too
        _Run(fPgCtl + " -l " + log + " -w -t 60 -o \"-k " + fFolder.string()
             + " -c listen_addresses='' -c fsync=off -c full_page_writes=off\" start > /dev/null");
        Sql("CREATE ROLE tester LOGIN PASSWORD 'tester-secret'");
    }

    void _Stop()
    {
        if (fStarted)
            std::system((fAs + fPgCtl + " -m immediate stop > /dev/null 2>&1").c_str());
        fStarted = false;
        std::error_code ignored;
        if (!fFolder.empty())
            std::filesystem::remove_all(fFolder, ignored);
    }

    static int& Counter()
    {
        static int n = 0;
        return n;
    }

    // Debian keeps the server's programs out of PATH, one folder per version.
    static std::filesystem::path ServerBinaries()
    {
        for (const char* version : {"17", "16", "15"}) {
            const std::filesystem::path bin = std::string("/usr/lib/postgresql/") + version + "/bin";
            if (std::filesystem::exists(bin / "initdb"))
                return bin;
        }
        throw std::runtime_error("PostgreSQL's server programs are not installed (scripts/setup installs postgresql-15)");
    }

    void _Run(const std::string& command) const
    {
        if (std::system((fAs + command).c_str()) == 0)
            return;
        std::string logs;
        for (const char* name : {"initdb.log", "server.log"}) {
            std::ifstream in(fFolder / name);
            logs += std::string(std::istreambuf_iterator<char>(in), {});
        }
        throw std::runtime_error("'" + command + "' failed:\n" + logs);
    }

    std::filesystem::path fFolder;
    std::string fAs;    // "runuser -u postgres -- " when run as root
    std::string fPgCtl; // pg_ctl with its data folder
    bool fStarted = false;
    int fDatabases = 0;
};

} // namespace vorlin::testing
