/*
 * Runs a bank write in a forked child whose save hook kills it at one chosen step, and tells
 * whether the parent saw the child die by SIGKILL.
 */
#include "support/killed_write.h"

#if !defined(_WIN32)

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cfq::test {

bool Write_Banks_Killed_At(const TBank_Images& banks, const TProject_Files& files, Save_Step step,
                           const std::string& file, int n)
{
    const pid_t child = ::fork();
    if (child == -1) return false;
    if (child == 0) {
        int seen = 0;
        Set_Save_Fault_Hook([&](Save_Step s, const std::filesystem::path& f) {
            // rfind at position 0 is a prefix test, and seen counts only matching calls, so n = 2
            // kills the child at the second match.
            if (s == step && f.filename().string().rfind(file, 0) == 0 && ++seen == n) ::raise(SIGKILL);
            return 0;
        });
        try {
            Write_Bank_Files(banks, files);
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return false;
    // A write that ends normally or throws exits with 0, so this returns false.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace cfq::test

#endif
