// Inputs far beyond anything real: every reader of outside input either reads
// them or refuses them with a message, in bounded memory and without hanging.
// Each case runs in a process of its own, so that its peak memory is its own
// and a case that runs away is stopped instead of stopping the tests.
#include "core/can/can_dbc.h"
#include "core/can/can_frame_desc.h"
#include "core/can/can_frame_rules.h"
#include "core/can/can_table_text.h"
#include "core/catalog/catalog_loader.h"
#include "core/catalog/catalog_tree.h"
#include "core/gsdml/gsdml_model.h"
#include "core/language/language_file.h"
#include "core/messages/message_catalog.h"
#include "core/network/network_edit.h"
#include "core/network/network_file.h"
#include "core/network/sample_device.h"
#include "core/network/slot_list_text.h"
#include "core/settings/pargen.h"
#include "core/shell/paths.h"
#include "core/shell/xml_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#endif

#include <cctype>
#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

namespace cfq {
namespace {

#if !defined(_WIN32)

namespace fs = std::filesystem;

// What a case ends with when it neither crashes nor throws an exception it does not catch.
enum class Outcome { Read, Refused };

// Compared with the peak resident size the child reports, which is read as KiB.
constexpr long kMemory_Bound_KiB = 1024L * 1024;  // 1 GiB
// Past this a child is killed, and a run that took longer no longer counts as ended.
constexpr auto kHang_After = std::chrono::seconds(90);

struct Apart_Run {
    // Set from the elapsed time when the child is reaped, so a child killed for hanging still
    // reports its status but ended stays false.
    bool ended = false;  // false: stopped as hung
    int status = -1;     // 0 read, 1 refused, else a crash
    long peak_kib = 0;
};

// Runs `work` in a child process: its exit status says whether the input was
// read (0) or refused with a message (1); an exception it does not document
// or a crash gives another status.
Apart_Run Run_Apart(const std::function<Outcome()>& work)
{
    // The child runs the work and leaves through _exit, which skips the atexit handlers and stream
    // flushing it inherited from the test program.
    const pid_t child = ::fork();
    if (child == 0) {
        int code = 3;
        try {
            code = work() == Outcome::Read ? 0 : 1;
        } catch (...) {
            // Any exception the case does not catch gives 4, kept apart from 0 and 1.
            code = 4;
        }
        ::_exit(code);
    }
    Apart_Run run;
    // If fork fails, the run counts as not ended and the test stops there.
    if (child < 0) return run;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        int status = 0;
        rusage usage{};
        // WNOHANG lets the loop keep watching the clock, and wait4 also fills in the child's
        // resource use, including its peak memory.
        const pid_t done = ::wait4(child, &status, WNOHANG, &usage);
        if (done == child) {
            run.ended = std::chrono::steady_clock::now() - start < kHang_After;
            // A child ended by a signal gets 128 plus the signal number, e.g. 137 for SIGKILL,
            // which can never pass for 0 or 1.
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            run.peak_kib = usage.ru_maxrss;
            return run;
        }
        // The kill is repeated on each poll until the child is reaped.
        if (std::chrono::steady_clock::now() - start > kHang_After) ::kill(child, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string Sample_Text() { return std::string(network::Sample_GSDML_Bytes()); }

// The sample description with `extra` put before the end of its primary language's texts.
std::string Sample_With_Texts(const std::string& extra)
{
    std::string text = Sample_Text();
    // The insertion relies on the sample containing this closing tag.
    const auto at = text.find("</PrimaryLanguage>");
    return text.insert(at, extra);
}

std::string Replace_All(std::string text, const std::string& from, const std::string& to)
{
    // The search goes on after the inserted text, so a replacement that contains the searched text
    // is not replaced again.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

void Write(const fs::path& file, const std::string& text) { test::Write_Text(file, text); }

struct Case {
    const char* what;
    Outcome expected;
    std::function<Outcome(const fs::path& dir)> work;
};

// Maps a reader's success flag to the outcome the case expects.
Outcome Decoded(bool ok) { return ok ? Outcome::Read : Outcome::Refused; }

const Case kCases[] = {
    {"a description of 100 MB", Outcome::Refused,
     [](const fs::path& dir) {
         std::string texts;
         const std::string value(200, 'x');
         // Each text element holds 200 value characters plus its markup, so several hundred
         // thousand of them are added before the texts pass 100 MiB.
         for (int i = 0; texts.size() < 100u * 1024 * 1024; ++i)
             texts += "<Text TextId=\"T_Big" + std::to_string(i) + "\" Value=\"" + value + "\"/>";
         Write(dir / "big.xml", Sample_With_Texts(texts));
         // Releasing the generated texts keeps them from adding to the memory the decoder uses on
         // top.
         texts = {};
         gsdml::TGSDML g;
         try {
             // Refusal may come as a false result or as an Xml_Error; both are accepted.
             return Decoded(g.Decode_GSDML(Utf8_From_Path(dir) + "/", "big.xml"));
         } catch (const Xml_Error&) {
             return Outcome::Refused;
         }
     }},
    {"slot lists 0..4294967295", Outcome::Read,
     [](const fs::path& dir) {
         (void)network::Read_List_Text("0..4294967295 1..2147483647");
         std::string text = Replace_All(Sample_Text(), "PhysicalSlots=\"0..5\"", "PhysicalSlots=\"0..4294967295\"");
         text = Replace_All(text, "AllowedInSlots=\"1..5\"", "AllowedInSlots=\"1..2147483647\"");
         Write(dir / "wide.xml", text);
         network::TPROFINET_Device_List devices;
         const auto outcome = network::Add_Device_From_Description(devices, dir / "wide.xml", dir / "GSDML", "", "",
                                                                   "DAP_KIO_M8", network::TDescription_Copy::Replace);
         // Only a device actually added counts as read.
         return Decoded(outcome == network::TAdd_Outcome::Added);
     }},
    {"a language file of a million lines", Outcome::Read,
     [](const fs::path&) {
         std::string text;
         for (int i = 0; i < 1000000; ++i)
             text += "STR" + std::to_string(i % 4000) + " = text " + std::to_string(i) + "\r\n";
         TMessage_Catalog catalog;
         Apply_Language_Text(catalog, text);
         return Outcome::Read;
     }},
    {"a CAN file of 100,000 rows", Outcome::Read,
     [](const fs::path& dir) {
         std::string text = "<Receive_Frames>";
         for (int i = 0; i < 100000; ++i)
             text += "<row Enable=\"Y\" COBID=\"" + std::to_string(i % 2048) +
                     "\" CAN_Type=\"2.0A (11 bits)\" Dim=\"1\" "
                     "TimeOut=\"0\" Byte1=\"1\"/>";
         Write(dir / "CAN_Rec_Frames.xml", text + "</Receive_Frames>");
         TCAN_Frames frames(Receive_CAN_Desc());
         const auto load = frames.Load_File(dir / "CAN_Rec_Frames.xml");
         // Rejected or duplicate rows still count as read; only an unreadable file is a refusal.
         return Decoded(load.status != TCAN_Load_Result::TStatus::Unreadable);
     }},
    {"a network file of 10,000 devices", Outcome::Refused,
     [](const fs::path& dir) {
         Write(dir / "sample.xml", Sample_Text());
         network::TPROFINET_Device_List devices;
         network::Add_Device_From_Description(devices, dir / "sample.xml", dir / "GSDML", "", "", "DAP_KIO_M8");
         const std::string one = network::PROFINET_Network_Xml(devices);
         const auto begin = one.find("<Device ");
         const auto end = one.rfind("</Network>");
         // The prefix ends before the first device, so the loop writes exactly 10,000 copies of
         // the device part and the closing part follows once.
         std::string many = one.substr(0, begin);
         for (int i = 0; i < 10000; ++i) many += one.substr(begin, end - begin);
         Write(dir / "PROFINET_Master_Network.xml", many + one.substr(end));
         const TMessage_Catalog catalog;
         const auto result =
             network::Load_PROFINET_Network_Project(dir / "PROFINET_Master_Network.xml", dir / "GSDML", catalog);
         // A load that is not complete counts as the refusal this case expects.
         return Decoded(result.Complete);
     }},
    {"XML nested 100,000 levels deep", Outcome::Read,
     [](const fs::path& dir) {
         std::string deep;
         for (int i = 0; i < 100000; ++i) deep += "<a>";
         for (int i = 0; i < 100000; ++i) deep += "</a>";
         Write(dir / "ParGen.xml", "<Par_Gen>" + deep + "<CAN_BAUDRATE>7</CAN_BAUDRATE></Par_Gen>");
         (void)Read_ParGen_File(dir / "ParGen.xml");
         gsdml::TGSDML g;
         std::string text = Sample_Text();
         // 20 is the length of "<ApplicationProcess>", so the deep list goes just inside that
         // element.
         text.insert(text.find("<ApplicationProcess>") + 20, "<ModuleList>" + deep + "</ModuleList>");
         (void)g.Decode_GSDML_Bytes(text, "deep.xml");
         return Outcome::Read;
     }},
    {"a DBC of 100,000 messages", Outcome::Read,
     [](const fs::path&) {
         std::string text = "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: ECU\n\n";
         for (int i = 0; i < 100000; ++i)
             text += "BO_ " + std::to_string(i % 2048) + " M" + std::to_string(i) +
                     ": 8 ECU\n SG_ S1 : 0|8@1+ (1,0) [0|255] \"\" Vector__XXX\n\n";
         return Decoded(!Parse_DBC(text).messages.empty());
     }},
    {"a DBC with a line of 100 MB", Outcome::Refused,
     [](const fs::path& dir) {
         std::string text = "VERSION \"\"\n\nBU_: ECU\n\nBO_ 1 M: 8 ECU\nCM_ BO_ 1 \"";
         text.append(100u * 1024 * 1024, 'c');
         Write(dir / "long.dbc", text + "\";\n");
         text = {};
         try {
             // A refusal may come as no messages or as a runtime_error.
             return Decoded(!Read_DBC_File(dir / "long.dbc").messages.empty());
         } catch (const std::runtime_error&) {
             return Outcome::Refused;
         }
     }},
    {"a CSV of a million rows", Outcome::Refused,
     [](const fs::path&) {
         std::string text = "COBID,Dim,Byte1\r\n";
         // A million rows after the header; any std::exception counts as a refusal.
         for (int i = 0; i < 1000000; ++i) text += std::to_string(i % 2048) + ",1," + std::to_string(i % 1440) + "\r\n";
         TCAN_Frames frames(Receive_CAN_Desc());
         try {
             CAN_Import_CSV(frames, text, TMessage_Catalog{});
             return Outcome::Read;
         } catch (const std::exception&) {
             return Outcome::Refused;
         }
     }},
    {"a catalog folder of 10,000 files that are no descriptions", Outcome::Read,
     [](const fs::path& dir) {
         fs::create_directories(dir / "cat");
         for (int i = 0; i < 10000; ++i)
             Write(dir / "cat" / ("GSDML-" + std::to_string(i) + ".xml"), "<note>" + std::to_string(i) + "</note>");
         catalog::TPROFINET_Catalog catalog;
         // Two loader threads go through the folder.
         const auto result = catalog::Load_Catalog(catalog, dir / "cat", {.Threads = 2});
         // Read only if the folder is found and every one of the 10,000 files is skipped as no
         // description.
         return Decoded(result.Folder_Found && result.Skipped.size() == 10000);
     }},
};

// Lets gtest print a case by its description instead of by its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class Bounded_Inputs : public ::testing::TestWithParam<Case> {};

TEST_P(Bounded_Inputs, Are_Read_Or_Refused_In_Bounded_Memory_Without_Hanging)
{
    const Case& c = GetParam();
    test::Temp_Folder dir;
    const Apart_Run run = Run_Apart([&] { return c.work(dir.path()); });
    // Status and memory say nothing about a killed run, so the test stops here.
    ASSERT_TRUE(run.ended) << "stopped after " << kHang_After.count() << " s";
    EXPECT_EQ(run.status, c.expected == Outcome::Read ? 0 : 1) << "0 read, 1 refused, else a crash";
    EXPECT_LT(run.peak_kib, kMemory_Bound_KiB) << "peak " << run.peak_kib / 1024 << " MiB";
    // The peak is kept in the test report even when it stays under the bound.
    RecordProperty("peak_MiB", static_cast<int>(run.peak_kib / 1024));
}

INSTANTIATE_TEST_SUITE_P(Inputs, Bounded_Inputs, ::testing::ValuesIn(kCases), [](const auto& param_info) {
    std::string name;
    for (const char ch : std::string(param_info.param.what))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

#endif

}  // namespace
}  // namespace cfq
