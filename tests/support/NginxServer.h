// A real nginx on a loopback port for the HTTP tests, in a folder of its own:
// it answers the update endpoint's path, whatever the query, with the file
// www/update.xml (404 while there is none), with its ETag and Last-Modified
// (304 to a request that has them), compressed for clients that accept it. Started by the constructor,
// stopped by the destructor.
#pragma once

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace vorlin::testing {

class NginxServer {
public:
    NginxServer()
    {
        namespace fs = std::filesystem;
        fFolder = fs::temp_directory_path() / ("vorlin-nginx-" + std::to_string(::getpid()) + "-"
                                               + std::to_string(Counter()++));
        fs::remove_all(fFolder);
        fs::create_directories(fFolder / "www");
        fs::create_directories(fFolder / "temp");
        for (int attempt = 0; attempt < 5 && fPid <= 0; ++attempt)
            _Start(FreePort());
        if (fPid <= 0)
            throw std::runtime_error("nginx did not start: " + ReadFile(fFolder / "error.log"));
    }

    ~NginxServer()
    {
        if (fPid > 0) {
            ::kill(fPid, SIGTERM);
            ::waitpid(fPid, nullptr, 0);
        }
        std::filesystem::remove_all(fFolder);
    }

    int Port() const { return fPort; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(fPort); }
    // What the endpoint answers from now on.
    void Serve(const std::string& bytes) const
    {
        std::ofstream(fFolder / "www" / "update.xml", std::ios::binary) << bytes;
    }
    void ServeNothing() const { std::filesystem::remove(fFolder / "www" / "update.xml"); }

    // A loopback port that nothing listens on (just freed).
    static int FreePort()
    {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t length = sizeof a;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
        ::close(s);
        return ntohs(a.sin_port);
    }

private:
    static int& Counter()
    {
        static int n = 0;
        return n;
    }

    static std::string ReadFile(const std::filesystem::path& p)
    {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void _Start(int port)
    {
        const std::string dir = fFolder.string();
        const std::string temp = dir + "/temp";
        std::ofstream(fFolder / "nginx.conf")
            << "daemon off;\nmaster_process off;\nworker_processes 1;\npid " << dir << "/nginx.pid;\n"
            << "error_log " << dir << "/error.log;\nevents { worker_connections 64; }\n"
            << "http {\n  access_log off;\n  gzip on;\n  gzip_types text/xml;\n  gzip_min_length 1;\n"
            << "  client_body_temp_path " << temp << "/body;\n"
            << "  proxy_temp_path " << temp << "/proxy;\n  fastcgi_temp_path " << temp << "/fastcgi;\n"
            << "  uwsgi_temp_path " << temp << "/uwsgi;\n  scgi_temp_path " << temp << "/scgi;\n"
            << "  server {\n    listen 127.0.0.1:" << port << ";\n    root " << dir << "/www;\n"
            << "    location = /future/vl_update/update.php { default_type text/xml; try_files /update.xml =404; }\n"
            << "    location / { return 404; }\n  }\n}\n";
        const char* binary = std::filesystem::exists("/usr/sbin/nginx") ? "/usr/sbin/nginx" : "nginx";
        pid_t pid = ::fork();
        if (pid == 0) {
            ::execlp(binary, binary, "-p", dir.c_str(), "-c", (dir + "/nginx.conf").c_str(), "-e",
                     (dir + "/error.log").c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Ready once it accepts a connection; gone if the port was taken.
        for (int i = 0; i < 100; ++i) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return;
            int s = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(uint16_t(port));
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            bool up = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
            ::close(s);
            if (up) {
                fPid = pid;
                fPort = port;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }

    std::filesystem::path fFolder;
    pid_t fPid = 0;
    int fPort = 0;
};

} // namespace vorlin::testing
