// Processes: this one's number, whether another still runs, and starting a
// program (posix_spawn, CreateProcess) whose end is polled without blocking.
#pragma once

#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cfq::platform {

// Whether program files carry the ".exe" ending here.
#if defined(_WIN32)
inline constexpr bool kPrograms_End_In_Exe = true;
#else
inline constexpr bool kPrograms_End_In_Exe = false;
#endif

// The number of this process.
unsigned long Own_Process_Id();

// The name of the user this process runs for, and of the computer (empty
// when the system does not say).
std::string User_Name();
std::string Host_Name();

// The local time of a moment.
std::tm Local_Time(std::time_t moment);

// Whether a process with this number runs (one this user may not look at
// counts as running).
bool Process_Alive(unsigned long pid);

// A program started by this process. Released while the program still
// runs, it leaves the program running; its end is collected in the background.
class TChild_Process {
public:
    virtual ~TChild_Process() = default;
    // The exit status once the program has ended, without blocking (128 plus
    // the signal's number for a program a signal ended).
    virtual std::optional<int> Exit_Status() = 0;
    // Ends the program at once (when it still runs).
    virtual void Kill() = 0;
};

struct TStart_Options {
    bool hidden = false;                   // no window (where the platform has windows)
    bool quiet = false;                    // standard input, output and error go nowhere
    std::filesystem::path working_folder;  // empty: the caller's
};

// Starts `program` (a path, no search) with `args`; no shell is involved.
// Returns nullptr and sets `error` when the program cannot be started.
std::unique_ptr<TChild_Process> Start_Child(const std::filesystem::path& program, const std::vector<std::string>& args,
                                            const TStart_Options& options, std::string& error);

}  // namespace cfq::platform
