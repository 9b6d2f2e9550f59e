// A small program the tests start as a child (in place of the updater): what
// it does is named by its first argument.
//
//   child_program exit N       ends with status N
//   child_program sleep        waits for 1000 seconds
//   child_program args A B...  writes "[A][B]..." to args.txt in its working
//                              folder, prints a line on both outputs, ends with 0
//
// Copied under another name (as the updater), it appends its working folder
// and its number of arguments to updater_ran.txt beside itself and ends with
// the status written in NAME.status beside itself (0 when there is none).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

int Run_As_Updater(const std::filesystem::path& self, int argc)
{
    const std::filesystem::path folder = self.parent_path();
    {
        std::ofstream ran(folder / "updater_ran.txt", std::ios::binary | std::ios::app);
        ran << std::filesystem::current_path().string() << ' ' << argc - 1 << '\n';
    }
    int status = 0;
    std::ifstream(folder / (self.stem().string() + ".status")) >> status;
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path self = std::filesystem::absolute(argv[0]);
    if (self.stem() != "cfq_test_child") return Run_As_Updater(self, argc);
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "exit" && argc > 2) return std::atoi(argv[2]);
    if (what == "sleep") {
        std::this_thread::sleep_for(std::chrono::seconds(1000));
        return 0;
    }
    if (what == "args") {
        std::ofstream out("args.txt", std::ios::binary);
        for (int i = 2; i < argc; ++i) out << '[' << argv[i] << ']';
        std::puts("noise");
        std::fputs("noise\n", stderr);
        return out ? 0 : 1;
    }
    std::fputs("usage: child_program exit N | sleep | args A B ...\n", stderr);
    return 2;
}
