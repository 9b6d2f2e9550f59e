// Fakes for the device update: a clock that only moves when paused, echo
// clients that answer, stay silent or fail, and a test updater script.
#pragma once

#include "core/update/clock.h"
#include "core/update/echo.h"
#include "core/update/process_start.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cfq::test {

class Fake_Clock : public TClock {
public:
    std::int64_t Now_Ms() override { return now; }
    void Pause_Ms(int ms) override
    {
        now += ms;
        ++pauses;
        if (on_pause) on_pause();
    }
    std::int64_t now = 1000;
    int pauses = 0;
    std::function<void()> on_pause;
};

// How one scripted attempt behaves.
struct Echo_Step {
    enum Kind { Data, No_Data, Silent, Send_Fails, Poll_Fails } kind = Data;
    int delay_ms = 0;  // the answer comes after this much clock time
};

// Plays a script of attempts (the last step repeats) on a fake clock and
// records what was sent.
class Scripted_Echo : public TEcho_Client {
public:
    Scripted_Echo(TClock& clock, std::vector<Echo_Step> script) : clock_(clock), script_(std::move(script)) {}

    std::unique_ptr<TEcho_Attempt> Send(const std::string& address, const std::string& payload) override
    {
        const Echo_Step step = script_[std::min(sent.size(), script_.size() - 1)];
        sent.push_back({address, payload});
        if (step.kind == Echo_Step::Send_Fails) throw Echo_Error("network is unreachable");
        return std::make_unique<Attempt>(clock_, step, clock_.Now_Ms());
    }
    std::string Method_Name() const override { return "scripted echo"; }

    struct Sent {
        std::string address, payload;
    };
    std::vector<Sent> sent;

private:
    class Attempt : public TEcho_Attempt {
    public:
        Attempt(TClock& clock, Echo_Step step, std::int64_t t) : clock_(clock), step_(step), t_(t) {}
        Echo_State Poll() override
        {
            if (step_.kind == Echo_Step::Silent || clock_.Now_Ms() - t_ < step_.delay_ms) return Echo_State::Pending;
            if (step_.kind == Echo_Step::Poll_Fails) throw Echo_Error("answer could not be read");
            return step_.kind == Echo_Step::Data ? Echo_State::Answer_With_Data : Echo_State::Answer_Without_Data;
        }

    private:
        TClock& clock_;
        Echo_Step step_;
        std::int64_t t_;
    };

    TClock& clock_;
    std::vector<Echo_Step> script_;
};

// Starts nothing: its programs end after `polls` status reads with `status`,
// or never when `polls` is negative. Records the programs it was asked for.
class Scripted_Process_Starter : public TProcess_Starter {
public:
    Scripted_Process_Starter(int polls_before_end, int status) : polls_(polls_before_end), status_(status) {}

    std::unique_ptr<TProcess> Start(const std::filesystem::path& program, const std::vector<std::string>&,
                                    const TStart_Options&, std::string&) override
    {
        started.push_back(program);
        return std::make_unique<Process>(polls_, status_);
    }
    std::vector<std::filesystem::path> started;

private:
    class Process : public TProcess {
    public:
        Process(int polls, int status) : polls_(polls), status_(status) {}
        std::optional<int> Exit_Status() override
        {
            if (polls_ < 0) return std::nullopt;
            if (polls_ > 0) {
                --polls_;
                return std::nullopt;
            }
            return status_;
        }
        void Kill() override {}

    private:
        int polls_;
        int status_;
    };
    int polls_;
    int status_;
};

// Writes a program `name` into `folder` that appends its working folder and
// argument count to `folder`/updater_ran.txt and exits with `status`: a shell
// script, or on Windows the tests' child program under that name (with
// ".exe"), which reads its status from a file beside it.
inline std::filesystem::path Write_Test_Updater(const std::filesystem::path& folder, const std::string& name,
                                                int status = 0)
{
#if defined(_WIN32)
    auto file = folder / name;
    if (file.extension() != ".exe") file += ".exe";
    std::filesystem::copy_file(std::filesystem::u8path(CFQ_TEST_CHILD_PATH), file,
                               std::filesystem::copy_options::overwrite_existing);
    Write_Text(folder / (file.stem().string() + ".status"), std::to_string(status));
#else
    const auto file = folder / name;
    Write_Text(file, "#!/bin/sh\nprintf '%s %s\\n' \"$(pwd -P)\" \"$#\" >> \"" + (folder / "updater_ran.txt").string() +
                         "\"\nexit " + std::to_string(status) + "\n");
    std::filesystem::permissions(file, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec);
#endif
    return file;
}

}  // namespace cfq::test
