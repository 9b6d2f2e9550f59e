// Starting an external program and waiting for it: the updater of the device
// update and the system's ping program. The platform's way of starting a
// program sits behind an interface that tests replace.
#pragma once

#include "core/platform/process.h"
#include "core/update/clock.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cfq {

// Whether the program gets a window, where its output goes, its working folder.
using platform::TStart_Options;

class TProcess {
public:
    virtual ~TProcess() = default;
    // The exit status once the program has ended, without blocking.
    virtual std::optional<int> Exit_Status() = 0;
    // Ends the program at once (when it still runs).
    virtual void Kill() = 0;
};

class TProcess_Starter {
public:
    virtual ~TProcess_Starter() = default;
    // Starts `program` (a path, no search) with `args`; no shell is involved.
    // Returns nullptr and sets `error` when the program cannot be started.
    virtual std::unique_ptr<TProcess> Start(const std::filesystem::path& program, const std::vector<std::string>& args,
                                            const TStart_Options& options, std::string& error) = 0;
};

// The platform's starter. A process object released while its program still
// runs leaves the program running; its end is collected in the background.
class TSystem_Process_Starter : public TProcess_Starter {
public:
    std::unique_ptr<TProcess> Start(const std::filesystem::path& program, const std::vector<std::string>& args,
                                    const TStart_Options& options, std::string& error) override;
};

enum class Program_Run { Not_Started, Ended, Still_Running };

struct TProgram_Run_Result {
    Program_Run run = Program_Run::Not_Started;
    std::string error;             // why it did not start
    std::optional<int> exit_code;  // when it ended
};

inline constexpr int kProgram_Wait_Limit_Ms = 150000;
inline constexpr int kProgram_Poll_Step_Ms = 10;

// Told how long the wait for a started program has lasted (0 right after the
// start, then after every poll step).
using Wait_Progress = std::function<void(std::int64_t elapsed_ms)>;

// Starts the program and waits for it to end, polling every 10 ms, at most
// `limit_ms`; a program still running then is left running. The clock's
// pause decides whether a user interface stays alive during the wait.
TProgram_Run_Result Start_Program(TProcess_Starter& starter, TClock& clock, const std::filesystem::path& program,
                                  const std::vector<std::string>& args, const TStart_Options& options,
                                  int limit_ms = kProgram_Wait_Limit_Ms, const Wait_Progress& progress = {});

}  // namespace cfq
