/*
 * Starts a program through a starter that tests can replace, then polls its exit status every 10
 * ms until it ends or the limit passes. The platform starter wraps each started child in a process
 * object that only forwards the exit status and the kill.
 */
#include "core/update/process_start.h"

namespace cfq {

TProgram_Run_Result Start_Program(TProcess_Starter& starter, TClock& clock, const std::filesystem::path& program,
                                  const std::vector<std::string>& args, const TStart_Options& options, int limit_ms,
                                  const Wait_Progress& progress)
{
    TProgram_Run_Result result;
    auto process = starter.Start(program, args, options, result.error);
    if (!process) {
        // A starter that failed without giving a reason still leaves a non-empty error.
        if (result.error.empty()) result.error = "the program could not be started";
        return result;
    }
    const std::int64_t t0 = clock.Now_Ms();
    if (progress) progress(0);
    while (true) {
        if (auto status = process->Exit_Status()) {
            // One more pause follows the end, so the clock's pause runs at least once even when
            // the program had ended by the first poll.
            clock.Pause_Ms(kProgram_Poll_Step_Ms);
            result.run = Program_Run::Ended;
            result.exit_code = status;
            return result;
        }
        // The exit is checked before the limit, so a program found ended at the limit counts as
        // ended. A program still running is left running when its process object is released on
        // return.
        if (clock.Now_Ms() - t0 >= limit_ms) {
            result.run = Program_Run::Still_Running;
            return result;
        }
        clock.Pause_Ms(kProgram_Poll_Step_Ms);
        if (progress) progress(clock.Now_Ms() - t0);
    }
}

namespace {

class TSystem_Process final : public TProcess {
public:
    explicit TSystem_Process(std::unique_ptr<platform::TChild_Process> child) : child_(std::move(child)) {}
    std::optional<int> Exit_Status() override { return child_->Exit_Status(); }
    void Kill() override { child_->Kill(); }

private:
    std::unique_ptr<platform::TChild_Process> child_;
};

}  // namespace

std::unique_ptr<TProcess> TSystem_Process_Starter::Start(const std::filesystem::path& program,
                                                         const std::vector<std::string>& args,
                                                         const TStart_Options& options, std::string& error)
{
    auto child = platform::Start_Child(program, args, options, error);
    // The platform has already set `error`.
    if (!child) return nullptr;
    return std::make_unique<TSystem_Process>(std::move(child));
}

}  // namespace cfq
