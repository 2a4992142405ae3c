#include "Platform/System/ChildProcess.h"

#include "Platform/System/FileNames.h"

#include "Platform/System/FileDescriptor.h"

#include <QDeadlineTimer>
#include <QFile>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string_view>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kestrune {

namespace {

struct Pipe {
    FileDescriptor ours;
    FileDescriptor theirs;

    /// Our end never blocks.
    bool open(bool childReads)
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return false;
        ours = FileDescriptor(ends[childReads ? 1 : 0]);
        theirs = FileDescriptor(ends[childReads ? 0 : 1]);
        // In a process without standard streams a pipe takes their numbers, and the child would lose it in the shuffle.
        if (theirs.number() <= STDERR_FILENO)
            theirs = FileDescriptor(fcntl(theirs.number(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1));
        return theirs && fcntl(ours.number(), F_SETFL, O_NONBLOCK) == 0;
    }
};

/// Texts in the form that `execve` takes.
class StringVector {
public:
    explicit StringVector(const QStringList& texts)
    {
        for (const QString& text : texts)
            m_bytes.append(FileNames::bytes(text));
        for (QByteArray& bytes : m_bytes)
            m_pointers.push_back(bytes.data());
        m_pointers.push_back(nullptr);
    }

    char* const* data() const { return m_pointers.data(); }

private:
    QList<QByteArray> m_bytes;
    std::vector<char*> m_pointers;
};

/// This process's environment with some variables set, in the form that `execve` takes. Only the variables that are
/// set are converted.
class Environment {
public:
    explicit Environment(const QList<std::pair<QString, QString>>& variables)
    {
        for (const auto& [name, value] : variables) {
            QByteArray encodedName = FileNames::bytes(name);
            std::erase_if(m_set, [&](const auto& entry) { return entry.first == encodedName; });
            m_set.emplace_back(encodedName, encodedName + '=' + FileNames::bytes(value));
        }
        const auto isSet = [this](std::string_view name) {
            return std::ranges::any_of(m_set, [&](const auto& entry) { return entry.first == QByteArrayView(name); });
        };
        // `clearenv` leaves no list at all.
        for (char** entry = environ; entry && *entry; ++entry) {
            const std::string_view text(*entry);
            if (!isSet(text.substr(0, text.find('='))))
                m_pointers.push_back(*entry);
        }
        for (auto& [name, entry] : m_set)
            m_pointers.push_back(entry.data());
        m_pointers.push_back(nullptr);
    }

    char* const* data() const { return m_pointers.data(); }

private:
    /// Each name with its entry.
    std::vector<std::pair<QByteArray, QByteArray>> m_set;
    std::vector<char*> m_pointers;
};

/// Like `write`, but a reader that has gone is only an error: the signal for it would end this process.
ssize_t writeWithoutSignal(int pipe, QByteArrayView bytes)
{
    sigset_t brokenPipe;
    sigset_t previous;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, &previous);

    const ssize_t count = write(pipe, bytes.data(), bytes.size());
    const int writeError = errno;
    // A write that the reader's exit cuts short raises the signal too.
    const timespec noWait {};
    if (count < bytes.size())
        sigtimedwait(&brokenPipe, nullptr, &noWait);

    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = writeError;
    return count;
}

/// Readable once the process has ended.
FileDescriptor openProcessDescriptor(pid_t process)
{
    // By its number: the C library's declaration of it lacks C linkage.
    return FileDescriptor(static_cast<int>(syscall(SYS_pidfd_open, process, 0)));
}

bool isRetryable(int errorNumber)
{
    return errorNumber == EAGAIN || errorNumber == EINTR;
}

/// Ends the programs that this process started when this process ends, however it ends, even by a kill that leaves it
/// no time. A process of its own, a copy of this one made at the first start of a program, learns of each program's
/// group as it starts and ends, through a pipe whose writing end this process alone holds. When the pipe closes, as it
/// does at this process's end, it kills the groups that are still running and ends too.
///
/// A group is forgotten before its leader is reaped, and the leader stays unreaped until it has ended, so the number
/// that is killed is never that of another group. Used from any thread.
class Guard {
public:
    static Guard& shared()
    {
        static Guard guard;
        return guard;
    }

    void watch(pid_t group) { tell(group); }
    void forget(pid_t group) { tell(-group); }

private:
    Guard()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return;
        // The copy calls nothing but the system: another thread of this process may have held a lock at the moment of
        // the copy. Without the handlers that libraries register for a fork, which may not be safe to call here.
        const pid_t guard = _Fork();
        if (guard == 0)
            guardGroups(ends[0]);
        close(ends[0]);
        if (guard < 0) {
            close(ends[1]);
            return;
        }
        s_writer = ends[1];
        s_process = guard;
        // At an ordinary end the guard is waited for, so that it is gone when this process is.
        std::atexit([] {
            close(std::exchange(s_writer, -1));
            TEMP_FAILURE_RETRY(waitpid(s_process, nullptr, 0));
        });
    }

    void tell(pid_t message)
    {
        const std::int32_t value = message;
        if (s_writer >= 0)
            writeWithoutSignal(s_writer, QByteArrayView(reinterpret_cast<const char*>(&value), sizeof value));
    }

    [[noreturn]] static void guardGroups(int reader)
    {
        // Every call here goes straight to the kernel: the C library's functions may be wrapped by a sanitizer, whose
        // wrappers take locks that another thread may have held at the moment of the copy.
        //
        // Alone in a session of its own, with the terminal's and every other signal held back; only the pipe's end
        // ends it. It keeps no folder in use, which could not be unmounted while this process lives; failing that, it
        // stays where it is.
        syscall(SYS_setsid);
        syscall(SYS_chdir, "/");
        const std::uint64_t everySignal = ~std::uint64_t(0);
        syscall(SYS_rt_sigprocmask, SIG_BLOCK, &everySignal, nullptr, sizeof everySignal);
        // It must hold open no file of this process, such as the pipes of a program's output.
        if (reader > 0)
            syscall(SYS_close_range, 0U, unsigned(reader - 1), 0U);
        syscall(SYS_close_range, unsigned(reader + 1), ~0U, 0U);
        syscall(SYS_prctl, PR_SET_NAME, "kestrune guard", 0UL, 0UL, 0UL);

        static std::array<pid_t, 16384> groups;
        size_t count = 0;
        std::array<char, 4096> buffer;
        size_t kept = 0;
        for (;;) {
            const long read = syscall(SYS_read, reader, buffer.data() + kept, buffer.size() - kept);
            if (read < 0 && errno == EINTR)
                continue;
            if (read <= 0)
                break;
            kept += size_t(read);
            size_t used = 0;
            for (; kept - used >= sizeof(std::int32_t); used += sizeof(std::int32_t)) {
                std::int32_t message = 0;
                std::memcpy(&message, buffer.data() + used, sizeof message);
                if (message > 0 && count < groups.size()) {
                    groups[count++] = message;
                } else if (message < 0) {
                    const auto found = std::find(groups.begin(), groups.begin() + count, -message);
                    if (found != groups.begin() + count)
                        *found = groups[--count];
                }
            }
            std::memmove(buffer.data(), buffer.data() + used, kept - used);
            kept -= used;
        }
        for (size_t index = 0; index < count; ++index)
            syscall(SYS_kill, -groups[index], SIGKILL);
        syscall(SYS_exit_group, 0);
        __builtin_unreachable();
    }

    static inline int s_writer = -1;
    static inline pid_t s_process = 0;
};

/// One run of a program.
class Run {
public:
    Run(const ChildProcess::Command& command, int stopRequest)
        : m_command(command)
        , m_stopRequest(stopRequest)
        , m_unwrittenInput(command.input)
    {
    }

    ~Run()
    {
        // Only when an exception, such as a lack of memory, cut the run short.
        if (m_pid > 0) {
            kill(-m_pid, SIGKILL);
            reap();
        }
    }

    /// 0, or the number of the error.
    int start()
    {
        Guard::shared();
        // Keeps a place for the program's descriptor: a process that can open no more files must fail the run before
        // the program starts, not kill it once it has. Only another thread that opens a file in between can take it.
        FileDescriptor placeholder = openProcessDescriptor(getpid());
        if (!placeholder || !m_input.open(true) || !m_output.open(false) || !m_errors.open(false))
            return errno;
        if (const int failure = spawn())
            return failure;
        // The program stays unreaped until it has ended, so that its number, which is also that of its group, cannot
        // pass to another.
        placeholder.close();
        m_exitNotice = openProcessDescriptor(m_pid);
        if (!m_exitNotice)
            return errno;

        for (Pipe* pipe : { &m_input, &m_output, &m_errors })
            pipe->theirs.close();
        if (m_unwrittenInput.isEmpty())
            m_input.ours.close();
        return 0;
    }

    /// Nothing when someone else in this process took the exit status.
    std::optional<ChildProcess::Result> finish()
    {
        while (!isOver()) {
            serveNextEvents();
            if (m_stage != Stage::Running)
                pressStop();
        }
        if (m_result.wasStopped)
            kill(-m_pid, SIGKILL);
        collectRemainingErrors();

        const std::optional<int> status = reap();
        if (!status)
            return std::nullopt;
        m_result.signal = WIFSIGNALED(*status) ? WTERMSIG(*status) : 0;
        m_result.exitStatus = m_result.signal != 0 ? 128 + m_result.signal : WEXITSTATUS(*status);
        return std::move(m_result);
    }

private:
    enum class Stage { Running, Interrupted, Terminated, Killed };

    int spawn()
    {
        const StringVector arguments(QStringList(m_command.program) + m_command.arguments);
        const Environment environment(m_command.environment);

        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_adddup2(&files, m_input.theirs.number(), STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&files, m_output.theirs.number(), STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&files, m_errors.theirs.number(), STDERR_FILENO);
        posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);

        // The program must not inherit the signals that this process ignores or blocks.
        sigset_t all;
        sigset_t none;
        sigfillset(&all);
        sigemptyset(&none);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

        pid_t pid = 0;
        const int failure
            = posix_spawn(&pid, arguments.data()[0], &files, &attributes, arguments.data(), environment.data());
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&files);
        m_pid = failure == 0 ? pid : 0;
        if (m_pid > 0)
            Guard::shared().watch(m_pid);
        return failure;
    }

    std::optional<int> reap()
    {
        Guard::shared().forget(m_pid);
        int status = 0;
        const pid_t reaped = TEMP_FAILURE_RETRY(waitpid(m_pid, &status, 0));
        m_pid = 0;
        return reaped > 0 ? std::optional(status) : std::nullopt;
    }

    /// A process that has left the group may hold the output open for ever, so a kill does not wait for that.
    bool isOver() const { return m_hasExited && (!m_output.ours || m_stage == Stage::Killed); }

    void serveNextEvents()
    {
        std::array<pollfd, 5> watched { {
            { m_input.ours.number(), POLLOUT },
            { m_output.ours.number(), POLLIN },
            { m_errors.ours.number(), POLLIN },
            { m_hasExited ? -1 : m_exitNotice.number(), POLLIN },
            { m_stage == Stage::Running ? m_stopRequest : -1, POLLIN },
        } };
        if (poll(watched.data(), watched.size(), static_cast<int>(m_deadline.remainingTime())) <= 0)
            return;

        const auto& [input, output, errors, exit, stop] = watched;
        if (input.revents)
            feedInput();
        if (output.revents)
            collect(m_output.ours, m_result.output);
        if (errors.revents)
            collect(m_errors.ours, m_result.errors);
        if (exit.revents)
            m_hasExited = true;
        if (stop.revents) {
            m_result.wasStopped = true;
            enter(Stage::Interrupted, SIGINT, m_command.interruptGrace);
            m_input.ours.close();
        }
    }

    /// A shell's background jobs ignore the interrupt, so there is no point in waiting for them once it has gone.
    void pressStop()
    {
        if (m_stage == Stage::Interrupted && (m_hasExited || m_deadline.hasExpired()))
            enter(Stage::Terminated, SIGTERM, m_command.terminateGrace);
        else if (m_stage == Stage::Terminated && m_deadline.hasExpired())
            enter(Stage::Killed, SIGKILL, QDeadlineTimer::Forever);
    }

    void enter(Stage stage, int signal, QDeadlineTimer deadline)
    {
        m_stage = stage;
        m_deadline = deadline;
        kill(-m_pid, signal);
        // A stopped program, such as one that read from the terminal in the background, takes no signal but the kill
        // until it goes on.
        kill(-m_pid, SIGCONT);
        // The program itself may have moved to another group.
        if (stage == Stage::Killed)
            kill(m_pid, signal);
    }

    void feedInput()
    {
        const ssize_t count = writeWithoutSignal(m_input.ours.number(), m_unwrittenInput);
        if (count > 0)
            m_unwrittenInput = m_unwrittenInput.sliced(count);
        if (m_unwrittenInput.isEmpty() || (count < 0 && !isRetryable(errno)))
            m_input.ours.close();
    }

    /// Answers the number of bytes read.
    static qsizetype collect(FileDescriptor& pipe, QByteArray& collected)
    {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): read fills what is used; clearing it would cost more
        std::array<char, 65536> block;
        const ssize_t count = read(pipe.number(), block.data(), block.size());
        if (count > 0)
            collected.append(block.data(), count);
        else if (count == 0 || !isRetryable(errno))
            pipe.close();
        return std::max<qsizetype>(count, 0);
    }

    /// Takes what is in the pipe now and no more: a job that the program left behind may go on writing to it.
    void collectRemainingErrors()
    {
        int waiting = 0;
        if (m_errors.ours)
            ioctl(m_errors.ours.number(), FIONREAD, &waiting);
        for (qsizetype left = waiting; left > 0;) {
            const qsizetype count = collect(m_errors.ours, m_result.errors);
            left = count > 0 ? left - count : 0;
        }
    }

    const ChildProcess::Command& m_command;
    const int m_stopRequest;
    QByteArrayView m_unwrittenInput;
    Pipe m_input;
    Pipe m_output;
    Pipe m_errors;
    FileDescriptor m_exitNotice;
    pid_t m_pid = 0;
    bool m_hasExited = false;
    Stage m_stage = Stage::Running;
    QDeadlineTimer m_deadline = QDeadlineTimer::Forever;
    ChildProcess::Result m_result;
};

} // namespace

ChildProcess::ChildProcess(Command command) : m_command(std::move(command)), m_stopRequest(eventfd(0, EFD_CLOEXEC)) { }

ChildProcess::~ChildProcess()
{
    if (m_stopRequest >= 0)
        close(m_stopRequest);
}

std::optional<ChildProcess::Result> ChildProcess::run(Error* error)
{
    pollfd stopRequest { m_stopRequest, POLLIN };
    if (poll(&stopRequest, 1, 0) > 0)
        return Result { .wasStopped = true };

    Run run(m_command, m_stopRequest);
    if (const int failure = m_stopRequest < 0 ? EMFILE : run.start()) {
        reportError(error, Error::fromErrno(failure, QString("“%1” could not be started.").arg(m_command.program)));
        return std::nullopt;
    }
    std::optional<Result> result = run.finish();
    if (!result)
        reportError(error, Error::fromErrno(ECHILD, QString("It is unknown how “%1” ended.").arg(m_command.program)));
    return result;
}

void ChildProcess::stop()
{
    eventfd_write(m_stopRequest, 1);
}

void ChildProcess::startGuard()
{
    Guard::shared();
}

} // namespace kestrune
