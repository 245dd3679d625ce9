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
#include <memory>
#include <optional>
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


// What the two sides send, each a kind byte and a list of texts (a 32-bit
// count, then each text as a 32-bit length and its bytes): the program asks
// (Tables, Columns of a table, Rows of a table's columns), the reader answers
// with lists and rows and ends every answer with Done or Error.
enum class Frame : char {
    List = 'L',
    Row = 'R',
    Error = 'E',
    Done = 'D',
    Tables = 't',
    Columns = 'c',
    Rows = 'r',
};

class FrameWriter {
public:
    explicit FrameWriter(int fd) : fFd(fd) {}
    // False when the other side has gone.
    bool Send(Frame kind, const std::vector<std::string>& texts)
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
                return false;
            at += size_t(n);
        }
        return true;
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
    // A quiet limit below zero waits as long as it takes.
    FrameReader(int fd, int quietLimit, size_t longestText)
        : fFd(fd), fQuietLimit(quietLimit), fLongestText(longestText)
    {
    }
    // False at the end of the stream; throws when the other side stays quiet too long.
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
    // From what was read ahead first, then from the pipe: one read takes
    // as much as there is (many rows), not one field.
    bool Read(char* to, size_t size, bool endAllowed)
    {
        for (size_t at = 0; at < size;) {
            if (fNext == fEnd) {
                if (!Fill()) {
                    if (at == 0 && endAllowed)
                        return false;
                    throw Cut{};
                }
            }
            const size_t n = std::min(size - at, fEnd - fNext);
            std::memcpy(to + at, fBuffer + fNext, n);
            fNext += n;
            at += n;
        }
        return true;
    }
    bool Fill()
    {
        for (;;) {
            pollfd p{fFd, POLLIN, 0};
            const int ready = ::poll(&p, 1, fQuietLimit);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready == 0)
                throw Quiet{};
            const ssize_t n = ::read(fFd, fBuffer, sizeof fBuffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            fNext = 0;
            fEnd = size_t(n);
            return true;
        }
    }
    int fFd;
    int fQuietLimit;
    size_t fLongestText;
    char fBuffer[16384];
    size_t fNext = 0, fEnd = 0;
};

struct ReaderLimits {
    size_t Value;
    size_t Memory;
    int Quiet;
};

} // namespace

namespace detail {

// The reader in a child process: it opens the file, answers Done (or
// Error), then answers the program's questions one at a time until the
// program stops asking. After an error it ends; the program starts another
// for its next question. The child is killed and reaped however the parent
// leaves.
class JetReaderProcess {
public:
    JetReaderProcess(const std::string& path, const ReaderLimits& limits) : fPath(path), fLimits(limits)
    {
        int answers[2], questions[2];
        if (::pipe2(answers, O_CLOEXEC) != 0)
            throw Error(i18n::Format(i18n::Tr("Cannot read '%s': %s."), path, std::string(std::strerror(errno))));
        if (::pipe2(questions, O_CLOEXEC) != 0) {
            const int error = errno;
            ::close(answers[0]);
            ::close(answers[1]);
            throw Error(i18n::Format(i18n::Tr("Cannot read '%s': %s."), path, std::string(std::strerror(error))));
        }
        fPid = ::fork();
        if (fPid < 0) {
            const int error = errno;
            for (int fd : {answers[0], answers[1], questions[0], questions[1]})
                ::close(fd);
            throw Error(i18n::Format(i18n::Tr("Cannot read '%s': %s."), path, std::string(std::strerror(error))));
        }
        if (fPid == 0) {
            ::close(answers[0]);
            ::close(questions[1]);
            RunChild(path, limits, questions[0], answers[1]);
        }
        ::close(answers[1]);
        ::close(questions[0]);
        fAnswers = answers[0];
        fQuestions = questions[1];
        fIn = std::make_unique<FrameReader>(fAnswers, fLimits.Quiet, fLimits.Value + 4096);
        // Opening is its first answer.
        Ask(std::nullopt, {}, [](Frame, const std::vector<std::string>&) {});
    }
    ~JetReaderProcess()
    {
        for (int fd : {fAnswers, fQuestions})
            if (fd >= 0)
                ::close(fd);
        // One told there are no more questions has ended by now, or is ended.
        if (fPid > 0 && ::waitpid(fPid, nullptr, WNOHANG) != fPid) {
            ::kill(fPid, SIGKILL);
            ::waitpid(fPid, nullptr, 0);
        }
    }
    // No more questions: the reader ends on its own while the program goes on.
    void EndQuestions()
    {
        if (fQuestions >= 0)
            ::close(fQuestions);
        fQuestions = -1;
        fUsable = false;
    }
    JetReaderProcess(const JetReaderProcess&) = delete;
    JetReaderProcess& operator=(const JetReaderProcess&) = delete;

    // Asks (nothing: waits for the answer to opening) and hands every frame
    // of the answer but the last to `onFrame`; the reader's errors, crashes
    // and silences raise here, and the reader is of no further use then.
    void Ask(std::optional<Frame> question, const std::vector<std::string>& texts,
             const std::function<void(Frame, const std::vector<std::string>&)>& onFrame)
    {
        if (question)
            Send(*question, texts);
        Receive(onFrame);
    }
    // The two halves of a question: the reader starts on its answer as soon
    // as it is sent, and the answer is taken later (after other work).
    void Send(Frame question, const std::vector<std::string>& texts)
    {
        if (!FrameWriter(fQuestions).Send(question, texts)) {
            fUsable = false;
            throw Error(i18n::Format(i18n::Tr("'%s' is damaged: %s."), fPath, Ending()));
        }
    }
    void Receive(const std::function<void(Frame, const std::vector<std::string>&)>& onFrame)
    {
        fUsable = false;
        Frame kind;
        std::vector<std::string> answer;
        try {
            while (fIn->Next(kind, answer)) {
                if (kind == Frame::Done) {
                    fUsable = true;
                    return;
                }
                if (kind == Frame::Error)
                    throw Error(answer.empty() ? i18n::Format(i18n::Tr("'%s' cannot be read."), fPath) : answer[0]);
                onFrame(kind, answer);
            }
        } catch (const FrameReader::Quiet&) {
            const std::string quiet = fLimits.Quiet % 1000 == 0 ? std::to_string(fLimits.Quiet / 1000) + " s"
                                                                : std::to_string(fLimits.Quiet) + " ms";
            throw Error(i18n::Format(i18n::Tr("'%s' is damaged: %s."), fPath, i18n::Format(i18n::Tr("the reader found nothing for %s and was stopped"), quiet)));
        } catch (const FrameReader::Cut&) {
        }
        throw Error(i18n::Format(i18n::Tr("'%s' is damaged: %s."), fPath, Ending()));
    }
    // False once an answer failed: the reader has ended or cannot be trusted.
    bool Usable() const { return fUsable; }

private:
    // How the child ended, once its stream is closed.
    std::string Ending()
    {
        int status = 0;
        const pid_t pid = fPid;
        fPid = -1;
        if (pid <= 0 || ::waitpid(pid, &status, 0) != pid)
            return "the reader was lost";
        if (WIFSIGNALED(status))
            return "the reader stopped (" + std::string(strsignal(WTERMSIG(status))) + ")";
        return "the reader stopped without an answer";
    }

    [[noreturn]] static void RunChild(const std::string& path, const ReaderLimits& limits, int questions, int answers)
    {
        const rlim_t room = MappedBytes() + limits.Memory;
        const rlimit memory{room, room};
        ::setrlimit(RLIMIT_AS, &memory);
        // Text comes out as UTF-8 whatever the environment asks of the library
        // (Jet 3 text is converted from the code page the file names).
        ::unsetenv("MDBICONV");
        FrameWriter out(answers);
        auto fail = [&](const std::string& why) {
            out.Send(Frame::Error, {why});
            ::_exit(0);
        };
        try {
            JetReader reader(path, limits.Value);
            if (!out.Send(Frame::Done, {}))
                ::_exit(0);
            FrameReader in(questions, -1, limits.Value + 4096);
            Frame kind;
            std::vector<std::string> texts;
            while (in.Next(kind, texts)) {
                switch (kind) {
                case Frame::Tables: out.Send(Frame::List, reader.Tables()); break;
                case Frame::Columns:
                    if (texts.size() != 1)
                        fail("a question out of turn");
                    out.Send(Frame::List, reader.Columns(texts[0]));
                    break;
                case Frame::Rows:
                    if (texts.empty())
                        fail("a question out of turn");
                    reader.ReadRows(texts[0], {texts.begin() + 1, texts.end()},
                                    [&](const std::vector<std::string>& row) {
                                        if (!out.Send(Frame::Row, row))
                                            ::_exit(0); // the program has gone
                                    });
                    break;
                default: fail("a question out of turn");
                }
                if (!out.Send(Frame::Done, {}))
                    break;
            }
        } catch (const std::bad_alloc&) {
            fail(i18n::Format(i18n::Tr("'%s' is damaged: %s."), path, std::string(i18n::Tr("reading it needs more memory than any table can"))));
        } catch (const std::exception& e) {
            fail(e.what());
        } catch (...) {
            fail(i18n::Format(i18n::Tr("'%s' cannot be read."), path));
        }
        // Nothing of the parent's (buffers, exit handlers) runs in the child.
        ::_exit(0);
    }

    std::string fPath;
    ReaderLimits fLimits;
    pid_t fPid = -1;
    int fAnswers = -1;
    int fQuestions = -1;
    std::unique_ptr<FrameReader> fIn; // the answers, read ahead as they come
    bool fUsable = false;
};

} // namespace detail

namespace {

// What a question for rows sends: the table, then its columns.
std::vector<std::string> RowsQuestion(const std::string& table, const std::vector<std::string>& columns)
{
    std::vector<std::string> question{table};
    question.insert(question.end(), columns.begin(), columns.end());
    return question;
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
    fReader.reset();
    fAhead.reset();
    fPath.clear();
    fTables.clear();
    fCatalogRead = false;
}

void JetFile::Open(const std::string& path)
{
    Close();
    // The reader opens the file and stays for the questions that follow.
    fReader = std::make_unique<detail::JetReaderProcess>(path, ReaderLimits{fValueLimit, fMemoryLimit, fQuietLimit});
    fPath = path;
}

detail::JetReaderProcess& JetFile::_Reader()
{
    // A reader that failed is replaced, as if the file were opened again.
    if (!fReader || !fReader->Usable()) {
        fReader.reset();
        fReader = std::make_unique<detail::JetReaderProcess>(fPath, ReaderLimits{fValueLimit, fMemoryLimit, fQuietLimit});
    }
    return *fReader;
}

void JetFile::_Ask(char question, const std::vector<std::string>& texts,
                   const std::function<void(char, const std::vector<std::string>&)>& onFrame)
{
    if (fPath.empty())
        throw Error("No Access file is open.");
    const bool pending = fAhead && fReader && fReader->Usable();
    const bool askedAhead = pending && Frame(question) == Frame::Rows && *fAhead == texts;
    fAhead.reset();
    // An answer asked ahead for another question is taken and dropped.
    if (pending && !askedAhead)
        fReader->Receive([](Frame, const std::vector<std::string>&) {});
    detail::JetReaderProcess& reader = _Reader();
    const auto hand = [&](Frame kind, const std::vector<std::string>& answer) { onFrame(char(kind), answer); };
    if (askedAhead)
        reader.Receive(hand);
    else
        reader.Ask(Frame(question), texts, hand);
}

void JetFile::EndQuestions()
{
    if (fReader)
        fReader->EndQuestions();
    fAhead.reset();
}

void JetFile::ReadRowsAhead(const std::string& table, const std::vector<std::string>& columns)
{
    if (fPath.empty() || fAhead)
        return;
    std::vector<std::string> question = RowsQuestion(table, columns);
    _Reader().Send(Frame::Rows, question);
    fAhead = std::move(question);
}

std::vector<std::string> JetFile::Tables()
{
    if (!fCatalogRead) {
        _Ask(char(Frame::Tables), {}, [&](char, const std::vector<std::string>& texts) { fTables = texts; });
        fCatalogRead = true;
    }
    return fTables;
}

std::vector<std::string> JetFile::Columns(const std::string& table)
{
    std::vector<std::string> columns;
    _Ask(char(Frame::Columns), {table}, [&](char, const std::vector<std::string>& texts) { columns = texts; });
    return columns;
}

void JetFile::ReadRows(const std::string& table, const std::vector<std::string>& columns,
                       const std::function<void(const Row&)>& onRow)
{
    _Ask(char(Frame::Rows), RowsQuestion(table, columns), [&](char kind, const std::vector<std::string>& texts) {
        if (Frame(kind) != Frame::Row || texts.size() != columns.size())
            throw Error(i18n::Format(i18n::Tr("'%s' cannot be read: the reader answered out of turn."), fPath));
        onRow(texts);
    });
}

} // namespace vorlin::db
