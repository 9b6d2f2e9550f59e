/*
 * Runs child programs through posix_spawn and follows them by pid with waitpid; a TPosix_Process
 * collects its child's end once, in Exit_Status, in Kill, or in a detached thread its destructor
 * starts. The other functions read the environment, the host name and the local time, and probe a
 * pid with signal 0.
 */
#if !defined(_WIN32)

#include "core/platform/process.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;

namespace cfq::platform {

unsigned long Own_Process_Id() { return static_cast<unsigned long>(::getpid()); }

std::string User_Name()
{
    for (const char* variable : {"USER", "LOGNAME"})
        if (const char* name = std::getenv(variable); name && *name) return name;
    return {};
}

std::tm Local_Time(std::time_t moment)
{
    std::tm local{};
    localtime_r(&moment, &local);
    return local;
}

std::string Host_Name()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

bool Process_Alive(unsigned long pid)
{
    // Zero, or a number too large for a positive pid_t, would make kill address a process group,
    // so those count as not running.
    if (pid == 0 || pid > 0x7FFFFFFFul) return false;
    // Signal 0 only checks; EPERM means the process exists but belongs to another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

namespace {

class TPosix_Process final : public TChild_Process {
public:
    explicit TPosix_Process(pid_t pid) : pid_(pid) {}
    ~TPosix_Process() override
    {
        if (ended_) return;
        // Collect the end of a program that outlives this object.
        const pid_t pid = pid_;
        // The pid is copied because the object is gone when the thread runs; without this wait the
        // ended child would stay a zombie.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        }).detach();
    }
    std::optional<int> Exit_Status() override
    {
        if (ended_) return code_;
        int status = 0;
        pid_t r;
        do {
            r = waitpid(pid_, &status, WNOHANG);
        } while (r < 0 && errno == EINTR);
        // Zero from WNOHANG: the program still runs.
        if (r == 0) return std::nullopt;
        // The code is kept because a child can be collected only once: exit 3 gives 3, SIGTERM
        // (15) gives 143.
        ended_ = true;
        if (r < 0)
            code_ = -1;  // collected elsewhere: it has ended all the same
        else if (WIFEXITED(status))
            code_ = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            code_ = 128 + WTERMSIG(status);
        else
            code_ = -1;
        return code_;
    }
    void Kill() override
    {
        if (ended_) return;
        kill(pid_, SIGKILL);
        int status = 0;
        // Waits for the end so the child is collected; 128 + SIGKILL (9) gives 137.
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
        ended_ = true;
        code_ = 128 + SIGKILL;
    }

private:
    pid_t pid_;
    bool ended_ = false;
    int code_ = 0;
};

}  // namespace

std::unique_ptr<TChild_Process> Start_Child(const std::filesystem::path& program, const std::vector<std::string>& args,
                                            const TStart_Options& options, std::string& error)
{
    const std::string file = program.string();
    std::vector<std::string> argv_text;
    argv_text.push_back(file);
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into argv_text, which must live until posix_spawn returns; argv[0] is the
    // program's own path.
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    // An empty mask and a default SIGPIPE keep the child from inheriting this process's blocked
    // signals or an ignored SIGPIPE.
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (options.quiet) {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    const std::string folder = options.working_folder.string();
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    pid_t pid = 0;
    const int rc = posix_spawn(&pid, file.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // posix_spawn returns its error number instead of setting errno.
    if (rc != 0) {
        error = std::strerror(rc);
        return nullptr;
    }
    return std::make_unique<TPosix_Process>(pid);
}

}  // namespace cfq::platform

#endif
