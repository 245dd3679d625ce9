#include "platform/db/JetFile.h"
#include "platform/i18n/Translate.h"

#include "platform/db/FileHead.h"
#include "platform/db/JetReader.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorlin::db {

namespace {

// The address space the reader may add to what the program had when it
// started it: the reader holds the catalogue, a few buffers and the values
// of one row; a damaged file that makes the library allocate without end
// stops here. Counted from the program's own size, so that a large program
// (or a sanitizer's reserved shadow) leaves the reader the same room.
size_t MappedBytes()
{
    FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (statm) {
        if (std::fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return size_t(pages) * size_t(::sysconf(_SC_PAGESIZE));
}


// What the child sends, each a kind byte and a list of texts (a 32-bit
// count, then each text as a 32-bit length and its bytes).
enum class Frame : char { List = 'L', Row = 'R', Error = 'E', Done = 'D' };

class FrameWriter {
public:
    explicit FrameWriter(int fd) : fFd(fd) {}
    void Send(Frame kind, const std::vector<std::string>& texts)
    {
        std::string bytes(1, char(kind));
        Put(bytes, uint32_t(texts.size()));
        for (const std::string& t : texts) {
            Put(bytes, uint32_t(t.size()));
            bytes += t;
        }
        for (size_t at = 0; at < bytes.size();) {
            const ssize_t n = ::write(fFd, bytes.data() + at, bytes.size() - at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                ::_exit(3); // the parent has gone
            at += size_t(n);
        }
    }

private:
    static void Put(std::string& bytes, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes += char((v >> (8 * i)) & 0xFF);
    }
    int fFd;
};

class FrameReader {
public:
    FrameReader(int fd, int quietLimit, size_t longestText)
        : fFd(fd), fQuietLimit(quietLimit), fLongestText(longestText)
    {
    }
    // False at the end of the stream; throws when the child stays quiet too long.
    bool Next(Frame& kind, std::vector<std::string>& texts)
    {
        char k;
        if (!Read(&k, 1, true))
            return false;
        kind = Frame(k);
        const uint32_t count = Word();
        texts.clear();
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t size = Word();
            if (size > fLongestText)
                throw Cut{};
            std::string t(size, '\0');
            Read(t.data(), t.size(), false);
            texts.push_back(std::move(t));
        }
        return true;
    }

    struct Quiet {};
    struct Cut {};

private:
    uint32_t Word()
    {
        unsigned char b[4];
        Read(reinterpret_cast<char*>(b), 4, false);
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    bool Read(char* to, size_t size, bool endAllowed)
    {
        for (size_t at = 0; at < size;) {
            pollfd p{fFd, POLLIN, 0};
            const int ready = ::poll(&p, 1, fQuietLimit);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready == 0)
                throw Quiet{};
            const ssize_t n = ::read(fFd, to + at, size - at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (at == 0 && endAllowed)
                    return false;
                throw Cut{};
            }
            at += size_t(n);
        }
        return true;
    }
    int fFd;
    int fQuietLimit;
    size_t fLongestText;
};

// One run of the reader in a child process. The child is killed and
// reaped however the parent leaves.
class ReaderProcess {
public:
    ReaderProcess(const std::string& path, size_t valueLimit, size_t memoryLimit,
                  const std::function<void(JetReader&, FrameWriter&)>& work)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            throw Error(i18n::Format(i18n::Tr("Cannot read '%s': %s."), path, std::string(std::strerror(errno))));
        fPid = ::fork();
        if (fPid < 0) {
            const int error = errno;
            ::close(fds[0]);
            ::close(fds[1]);
            throw Error(i18n::Format(i18n::Tr("Cannot read '%s': %s."), path, std::string(std::strerror(error))));
        }
        if (fPid == 0) {
            ::close(fds[0]);
            RunChild(path, valueLimit, memoryLimit, work, fds[1]);
        }
        ::close(fds[1]);
        fFd = fds[0];
    }
    ~ReaderProcess()
    {
        if (fFd >= 0)
            ::close(fFd);
        if (fPid > 0) {
            ::kill(fPid, SIGKILL);
            ::waitpid(fPid, nullptr, 0);
        }
    }
    ReaderProcess(const ReaderProcess&) = delete;
    ReaderProcess& operator=(const ReaderProcess&) = delete;

    int Fd() const { return fFd; }
    // How the child ended, once its stream is closed.
    std::string Ending()
    {
        int status = 0;
        const pid_t pid = fPid;
        fPid = -1;
        if (::waitpid(pid, &status, 0) != pid)
            return "the reader was lost";
        if (WIFSIGNALED(status))
            return "the reader stopped (" + std::string(strsignal(WTERMSIG(status))) + ")";
        return "the reader stopped without an answer";
    }

private:
    [[noreturn]] static void RunChild(const std::string& path, size_t valueLimit, size_t memoryLimit,
                                      const std::function<void(JetReader&, FrameWriter&)>& work, int fd)
    {
        const rlim_t room = MappedBytes() + memoryLimit;
        const rlimit memory{room, room};
        ::setrlimit(RLIMIT_AS, &memory);
        // Text comes out as UTF-8 whatever the environment asks of the library
        // (Jet 3 text is converted from the code page the file names).
        ::unsetenv("MDBICONV");
        FrameWriter out(fd);
        try {
            JetReader reader(path, valueLimit);
            work(reader, out);
            out.Send(Frame::Done, {});
        } catch (const std::bad_alloc&) {
            out.Send(Frame::Error, {i18n::Format(i18n::Tr("'%s' is damaged: %s."), path, std::string(i18n::Tr("reading it needs more memory than any table can")))});
        } catch (const std::exception& e) {
            out.Send(Frame::Error, {e.what()});
        }
        // Nothing of the parent's (buffers, exit handlers) runs in the child.
        ::_exit(0);
    }
    pid_t fPid = -1;
    int fFd = -1;
};

// Runs `work` in a reader process and hands every frame but the last to
// `onFrame`; the child's errors, crashes and silences raise here.
struct ReaderLimits {
    size_t Value;
    size_t Memory;
    int Quiet;
};

void Converse(const std::string& path, const ReaderLimits& limits, const std::function<void(JetReader&, FrameWriter&)>& work,
              const std::function<void(Frame, const std::vector<std::string>&)>& onFrame)
{
    ReaderProcess child(path, limits.Value, limits.Memory, work);
    FrameReader in(child.Fd(), limits.Quiet, limits.Value + 4096);
    Frame kind;
    std::vector<std::string> texts;
    try {
        while (in.Next(kind, texts)) {
            if (kind == Frame::Done)
                return;
            if (kind == Frame::Error)
                throw Error(texts.empty() ? i18n::Format(i18n::Tr("'%s' cannot be read."), path) : texts[0]);
            onFrame(kind, texts);
        }
    } catch (const FrameReader::Quiet&) {
        const std::string quiet = limits.Quiet % 1000 == 0 ? std::to_string(limits.Quiet / 1000) + " s"
                                                           : std::to_string(limits.Quiet) + " ms";
        throw Error(i18n::Format(i18n::Tr("'%s' is damaged: %s."), path, i18n::Format(i18n::Tr("the reader found nothing for %s and was stopped"), quiet)));
    } catch (const FrameReader::Cut&) {
    }
    throw Error(i18n::Format(i18n::Tr("'%s' is damaged: %s."), path, child.Ending()));
}

} // namespace

bool IsAccessFile(const std::string& path)
{
    const std::optional<std::string> head = ReadFileHead(path, 20);
    return head && NamesAccessEngine(*head);
}

JetFile::JetFile() = default;
JetFile::~JetFile() = default;

void JetFile::Close()
{
    fPath.clear();
    fTables.clear();
    fCatalogRead = false;
}

void JetFile::Open(const std::string& path)
{
    Close();
    // Opening is checked once here; every later call opens it again in its reader.
    Converse(path, {fValueLimit, fMemoryLimit, fQuietLimit}, [](JetReader&, FrameWriter&) {}, [](Frame, const auto&) {});
    fPath = path;
}

std::vector<std::string> JetFile::Tables()
{
    if (fPath.empty())
        throw Error("No Access file is open.");
    if (!fCatalogRead) {
        Converse(
            fPath, {fValueLimit, fMemoryLimit, fQuietLimit}, [](JetReader& r, FrameWriter& out) { out.Send(Frame::List, r.Tables()); },
            [&](Frame, const std::vector<std::string>& texts) { fTables = texts; });
        fCatalogRead = true;
    }
    return fTables;
}

std::vector<std::string> JetFile::Columns(const std::string& table)
{
    if (fPath.empty())
        throw Error("No Access file is open.");
    std::vector<std::string> columns;
    Converse(
        fPath, {fValueLimit, fMemoryLimit, fQuietLimit},
        [&](JetReader& r, FrameWriter& out) { out.Send(Frame::List, r.Columns(table)); },
        [&](Frame, const std::vector<std::string>& texts) { columns = texts; });
    return columns;
}

void JetFile::ReadRows(const std::string& table, const std::vector<std::string>& columns,
                       const std::function<void(const Row&)>& onRow)
{
    if (fPath.empty())
        throw Error("No Access file is open.");
    Converse(
        fPath, {fValueLimit, fMemoryLimit, fQuietLimit},
        [&](JetReader& r, FrameWriter& out) {
            r.ReadRows(table, columns, [&](const std::vector<std::string>& row) { out.Send(Frame::Row, row); });
        },
        [&](Frame kind, const std::vector<std::string>& texts) {
            if (kind != Frame::Row || texts.size() != columns.size())
                throw Error(i18n::Format(i18n::Tr("'%s' cannot be read: the reader answered out of turn."), fPath));
            onRow(texts);
        });
}

} // namespace vorlin::db
