// The network command on a project holding the sample device and two corpus
// devices: it prints what the network file holds, in text and JSON, and its
// exit status tells a clean read, a read with losses and a failed read apart.
#include "cli/cli_run_support.h"
#include "core/network/network_file.h"
#include "core/network/sample_device.h"
#include "core/shell/paths.h"
#include "support/temp_folder.h"
#include "support/writable_copy.h"

#include <gtest/gtest.h>

#include <string>

namespace cfq {
namespace {

using namespace cfq::network;
using test::Read_Text;
using test::Temp_Folder;
using test::Write_Text;

// Prepends the network command and runs the tool in dir; paths must be quoted by the caller.
test::Cli_Run Run_Network(const Temp_Folder& dir, const std::string& args)
{
    return test::Run_Cli(dir, "network " + args);
}

// Description files taken from CFQ_CORPUS_DIR. A and B are part of the saved network, while C is
// only ever a source for --add.
const char* const kCorpus_A = "GSDML-V2.4-RT-Labs-P-Net-Sample-App-20230424.xml";
const char* const kCorpus_B = "GSDML-V2.33-Balluff-BNI-PNT-507-005-Z040-20180901.xml";
const char* const kCorpus_C = "GSDML-V2.2-Advantech-ADAM6100-20111216.xml";

// The project folder name holds a space, so every path passed to the tool is quoted. The GSDML
// subfolder holds the description copies that the saved network refers to.
class Network_Cli : public ::testing::Test {
protected:
    Temp_Folder dir;
    std::filesystem::path project = dir / "Plant 1";
    std::filesystem::path gsdml = project / "GSDML";

    // Decodes the description from the project's GSDML folder; the folder path is given as UTF-8
    // with a trailing slash, and the file name separately. It builds a device on the first access
    // point, where at(0) throws if the list is empty, and hands the decoded description to the
    // device.
    std::unique_ptr<TPROFINET_Device> Device_From(const std::string& file_name)
    {
        auto g = std::make_unique<gsdml::TGSDML>();
        EXPECT_TRUE(g->Decode_GSDML(Utf8_From_Path(gsdml) + "/", file_name));
        const auto& dap = g->ProfileBody.ApplicationProcess.DeviceAccessPointList->DevAccPointItemList.at(0);
        return Build_PROFINET_Device(std::move(g), dap);
    }

    // The descriptions must be in the GSDML folder before Device_From decodes them. The three
    // devices are then saved as the network every test starts from.
    void SetUp() override
    {
        std::filesystem::create_directories(gsdml);
        Write_Text(gsdml / Path_From_Utf8(Sample_GSDML_File_Name()), Sample_GSDML_Bytes());
        test::Copy_File_Writable(std::filesystem::path(CFQ_CORPUS_DIR) / kCorpus_A, gsdml / kCorpus_A);
        test::Copy_File_Writable(std::filesystem::path(CFQ_CORPUS_DIR) / kCorpus_B, gsdml / kCorpus_B);

        TPROFINET_Device_List devices;
        devices.push_back(Device_From(std::string(Sample_GSDML_File_Name())));
        auto& kio = *devices[0];
        kio.NameOfStation = "kio-1";
        kio.IPAddress = "127.0.0.11";
        kio.NewSessionSPI = true;
        // The text test shows the value 2 as send clock 32 with reduction ratio 4, which is 4 ms.
        ASSERT_TRUE(kio.CheckUpdateTime(2));  // 4 ms
        kio.UpdateTime = 2;
        // Answer time is factor 5 times the 4 ms update time, giving 20 ms.
        kio.AnswerTime = 2;  // factor 5: 20 ms
        // First subslot of slot 3. Its first parameter, the status flag and the mnemonic show up
        // in the text test as "Measuring range = 2", "map only data: yes" and "tank level".
        auto& ai = kio.SlotList[3].SubSlotList[0];
        ai.ParametersList[0].Parameters_List[0].Value = "2";
        ai.Status = true;
        ai.Mnemonic = "tank level";
        kio.SlotList[5].Select_Module(kio.SlotList[5].ModulesList[1]);  // DO 8 in the empty slot
        // Device 2 gets a station name and an address. Device 3 gets only an address, so the tests
        // find its station name as the file holds it.
        devices.push_back(Device_From(kCorpus_A));
        devices[1]->NameOfStation = "pnet-2";
        devices[1]->IPAddress = "127.0.0.12";
        devices.push_back(Device_From(kCorpus_B));
        devices[2]->IPAddress = "127.0.0.13";
        Save_PROFINET_Network_Project(project / kNetwork_File_Name, devices);
    }

    std::string Quoted_Project() const { return "\"" + project.string() + "\""; }
};

TEST_F(Network_Cli, Text_Shows_Every_Device_With_Its_Slots_And_Values)
{
    const auto r = Run_Network(dir, Quoted_Project());
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    for (const char* part :
         {"3 devices", "Device 1: KIO-M8 Head (Head stations)", "access point DAP_KIO_M8", "station name: \"kio-1\"",
          "IP address:   \"127.0.0.11\"", "station problem indicator is active: yes",
          "update time:  4 ms (send clock 32, reduction ratio 4)", "answer time:  20 ms (factor 5)",
          "subslot 32769 Port 1: X1 P1 [PORT1_KIO]", "slot 3: AI 2 x U/I [MOD_AI2]",
          "subslot 1: AI 2 x U/I [SUB_AI2]  in 4 bytes, out 0 bytes; map only data: yes, different word: no; "
          "mnemonic \"tank level\"",
          "Measuring range = 2  [Unsigned8, record 128, byte 0]  choices: 0=\"-10..+10 V\" 1=\"0..10 V\" "
          "2=\"4..20 mA\"",
          "Filter time [ms] = (default 50)", "slot 5: DO 8 x 24 V DC / 0.5 A [MOD_DO8]",
          "subslot 2 Outputs: DO 4 [SUB_DO4]", "station name: \"pnet-2\"", "IP address:   \"127.0.0.13\""})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
    // A clean read prints no loss section and exits 0.
    EXPECT_EQ(r.out.find("Dropped while reading"), std::string::npos);
}

TEST_F(Network_Cli, Json_Gives_The_Same_Facts_By_Name)
{
    const auto r = Run_Network(dir, "--json " + Quoted_Project());
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* part : {R"("dap_id": "DAP_KIO_M8")",
                             R"("dap_name": "KIO-M8 Head")",
                             R"("category": "Head stations")",
                             R"("station": "kio-1")",
                             R"("ip": "127.0.0.11")",
                             R"("new_session": true)",
                             R"("update_time_ms": 4)",
                             R"("answer_time_ms": 20)",
                             R"("send_clock": 32)",
                             R"("reduction_ratio": 4)",
                             R"("module_id": "MOD_AI2")",
                             R"("submodule_name": "AI 2 x U/I")",
                             R"("input_len": 4)",
                             R"("mnemonic": "tank level")",
                             R"("name": "Measuring range")",
                             R"("value": "2")",
                             R"("text": "4..20 mA")",
                             R"("default": "AI-0")",
                             R"("type": "VisibleString")",
                             R"("index": 128)",
                             R"("station": "pnet-2")",
                             R"("losses": [)",
                             R"("warnings": [)"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out.substr(0, 3000);
    // stdout begins with the brace, so nothing but the JSON document is printed before it.
    EXPECT_EQ(r.out.rfind("{", 0), 0u);
}

TEST_F(Network_Cli, A_Missing_Description_Copy_Is_A_Loss_With_Status_One)
{
    // Without its description copy, device 3 cannot be built. It is dropped and reported as a
    // loss, the count falls to 2, and the status is 1 rather than 0 or 2.
    std::filesystem::remove(gsdml / kCorpus_B);
    const auto r = Run_Network(dir, Quoted_Project());
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("2 devices"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(std::string("Dropped while reading:\n  Device 3 (")), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(std::string(kCorpus_B) + "): the device was left out"), std::string::npos) << r.out;
    const auto json = Run_Network(dir, "--json " + Quoted_Project());
    EXPECT_EQ(json.status, 1);
    EXPECT_NE(json.out.find("the device was left out"), std::string::npos);
}

TEST_F(Network_Cli, An_Unreadable_Network_Or_Folder_Gives_Status_Two)
{
    // The root tag is never closed, so the network file cannot be read at all. That is status 2,
    // with the file name on stderr.
    Write_Text(project / kNetwork_File_Name, "<PROFINET_Master_Network><Network>");
    const auto broken = Run_Network(dir, Quoted_Project());
    EXPECT_EQ(broken.status, 2);
    EXPECT_NE(broken.err.find(kNetwork_File_Name), std::string::npos) << broken.err;
    const auto missing = Run_Network(dir, "\"" + (dir / "none").string() + "\"");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("none"), std::string::npos);
    // No arguments is a usage error, also status 2.
    const auto usage = Run_Network(dir, "");
    EXPECT_EQ(usage.status, 2);
}

// --add appends a device as Add From Catalog does: the description is copied
// into the project, the device gets its defaults plus the station name and
// address given, and the network file then reads back with it.
TEST_F(Network_Cli, Add_Appends_A_Device_And_Saves_The_Network)
{
    // The source lies outside the project, so --add must copy it into the GSDML folder.
    const auto source = dir / "incoming" / kCorpus_C;
    std::filesystem::create_directories(source.parent_path());
    std::filesystem::copy_file(std::filesystem::path(CFQ_CORPUS_DIR) / kCorpus_C, source);

    // The access point by its ID here; the list of what the file offers when the name is unknown.
    const auto unknown = Run_Network(dir, Quoted_Project() + " --add \"" + source.string() + "\" --dap nothing");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("has no access point named nothing"), std::string::npos) << unknown.err;
    EXPECT_NE(unknown.err.find("(ID "), std::string::npos) << unknown.err;

    // An octet of 256 is not a valid address. The request is refused before anything is copied or
    // saved.
    const auto bad_ip =
        Run_Network(dir, Quoted_Project() + " --add \"" + source.string() + "\" --dap ID_DAP1 --ip 10.0.0.256");
    EXPECT_EQ(bad_ip.status, 2);
    EXPECT_NE(bad_ip.err.find("10.0.0.256"), std::string::npos) << bad_ip.err;
    EXPECT_FALSE(std::filesystem::exists(gsdml / kCorpus_C)) << "nothing is copied for a refused request";

    const auto before = Read_Text(project / kNetwork_File_Name);
    // A valid request copies the description, changes the network file and prints the new network
    // as JSON.
    const auto r = Run_Network(dir, Quoted_Project() + " --add \"" + source.string() +
                                        "\" --dap ID_DAP1 --station added-4 --ip 127.0.0.14 --json");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(std::filesystem::exists(gsdml / kCorpus_C));
    EXPECT_NE(Read_Text(project / kNetwork_File_Name), before);

    const auto again = Run_Network(dir, "--json " + Quoted_Project());
    ASSERT_EQ(again.status, 0) << again.err;
    // What --add printed equals a fresh read of the saved file, so it reports the saved state and
    // not a version held only in memory.
    EXPECT_EQ(again.out, r.out) << "what --add printed is what the file now holds";
    EXPECT_NE(again.out.find("\"station\": \"added-4\""), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("\"ip\": \"127.0.0.14\""), std::string::npos);
    EXPECT_NE(again.out.find("\"dap_id\": \"ID_DAP1\""), std::string::npos);
    EXPECT_NE(again.out.find("\"station\": \"kio-1\""), std::string::npos) << "the devices before stay";
}

TEST_F(Network_Cli, Add_Prints_The_Network_As_Text_With_The_New_Device_Numbered)
{
    // The source is taken straight from the corpus folder, without a copy into "incoming".
    const auto source = (std::filesystem::path(CFQ_CORPUS_DIR) / kCorpus_C).string();
    const std::string request = " --add \"" + source + "\" --dap ID_DAP1 --station added-4 --ip 127.0.0.14";

    // A network of three devices: the new one is the fourth.
    const auto r = Run_Network(dir, Quoted_Project() + request);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(r.out.find(": 4 devices\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nDevice 4: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("station name: \"added-4\""), std::string::npos) << r.out;
    // The text printed by --add must equal a plain read run afterwards.
    EXPECT_EQ(r.out, Run_Network(dir, Quoted_Project()).out) << "what --add printed is what the file now holds";

    // An empty network: the new one is the first.
    const auto empty = dir / "Empty";
    std::filesystem::create_directories(empty);
    const auto first = Run_Network(dir, "\"" + empty.string() + "\"" + request);
    ASSERT_EQ(first.status, 0) << first.err << first.out;
    EXPECT_NE(first.out.find(": 1 device\n"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("\nDevice 1: "), std::string::npos) << first.out;
}

TEST_F(Network_Cli, Add_Refuses_A_Station_Name_Outside_The_Name_Rules)
{
    const auto source = (std::filesystem::path(CFQ_CORPUS_DIR) / kCorpus_C).string();
    const auto before = Read_Text(project / kNetwork_File_Name);
    // The refused names are: upper case, an underscore, a port-style name, an address-like name
    // and a leading hyphen. Each gives status 2 and is quoted back in the error.
    for (const char* name : {"Added-4", "added_4", "port-002", "10.0.0.4", "-added"}) {
        const auto r = Run_Network(dir, Quoted_Project() + " --add \"" + source + "\" --dap ID_DAP1 --station " + name);
        EXPECT_EQ(r.status, 2) << name;
        EXPECT_NE(r.err.find(std::string("\"") + name + "\""), std::string::npos) << r.err;
    }
    // None of the refused requests changed the network file.
    EXPECT_EQ(Read_Text(project / kNetwork_File_Name), before);
}

TEST_F(Network_Cli, Add_Never_Saves_Over_A_Network_Read_With_Losses)
{
    // With B's copy gone, the network reads with a loss. --add then refuses with status 1, because
    // saving would write the dropped device out of the file.
    std::filesystem::remove(gsdml / kCorpus_B);
    const auto before = Read_Text(project / kNetwork_File_Name);
    const auto r = Run_Network(dir, Quoted_Project() + " --add \"" + (gsdml / kCorpus_A).string() + "\" --dap IDD_1");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("nothing is added"), std::string::npos) << r.err;
    EXPECT_EQ(Read_Text(project / kNetwork_File_Name), before);
}

// A newer description under the file name of the project's copy: the devices
// built from that copy would lose stored choices, so --add asks for a choice.
TEST_F(Network_Cli, Add_With_A_Different_Description_Of_The_Same_Name_Needs_A_Choice)
{
    const std::string old_copy(Sample_GSDML_Bytes());
    std::string newer = old_copy;
    const std::string offered = R"(ModuleItemTarget="MOD_DO8" AllowedInSlots="1..5")";
    const auto at = newer.find(offered);
    ASSERT_NE(at, std::string::npos);
    // In the newer description, DO 8 is allowed only in slots 1 and 2. The fixture's device 1 has
    // it in slot 5, so replacing the copy would drop that choice.
    newer.replace(at, offered.size(), R"(ModuleItemTarget="MOD_DO8" AllowedInSlots="1..2")");  // not in slot 5
    const auto source = dir / "incoming" / Path_From_Utf8(Sample_GSDML_File_Name());
    std::filesystem::create_directories(source.parent_path());
    Write_Text(source, newer);
    const auto copy = gsdml / Path_From_Utf8(Sample_GSDML_File_Name());
    const auto network = project / kNetwork_File_Name;
    const auto stored = Read_Text(network);

    struct Case {
        const char* flag;
        int status;
        const std::string* copy_after;
        const char* err;  // what the error stream says
    };
    // With no flag the run is refused, and the error points at --replace-description.
    // --keep-description adds the device and leaves the old copy. --replace-description installs
    // the newer copy and reports what was dropped.
    const Case cases[] = {
        {"", 2, &old_copy, "--replace-description"},
        {" --keep-description", 0, &old_copy, ""},
        {" --replace-description", 0, &newer, "Dropped with the new description"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        // The copy and the network are restored before each case, so the cases do not depend on
        // one another.
        Write_Text(copy, old_copy);
        Write_Text(network, stored);
        const auto r =
            Run_Network(dir, Quoted_Project() + " --add \"" + source.string() + "\" --dap DAP_KIO_M8" + c.flag);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_EQ(Read_Text(copy), *c.copy_after);
        // A refused run must leave the network file as it was.
        if (c.status != 0) {
            EXPECT_EQ(Read_Text(network), stored);
            continue;
        }
        // Saved as the project now reads it: four devices, nothing dropped.
        const auto again = Run_Network(dir, "--json " + Quoted_Project());
        EXPECT_EQ(again.status, 0) << again.out << again.err;
        EXPECT_NE(again.out.find("\"station\": \"kio-1\""), std::string::npos);
        std::size_t devices = 0;
        // Counts the "dap_id" keys, one per device: the three saved devices plus the added one
        // make 4.
        for (auto p = again.out.find("\"dap_id\""); p != std::string::npos; p = again.out.find("\"dap_id\"", p + 1))
            ++devices;
        EXPECT_EQ(devices, 4u);
    }
    // Both description flags together are refused even with a source that does not exist.
    EXPECT_NE(Run_Network(dir, Quoted_Project() + " --add x --dap y --keep-description --replace-description").status,
              0);
}

TEST_F(Network_Cli, Add_To_An_Empty_Network_Prints_The_New_Device_As_Device_1)
{
    // With no network file, the added device is the only one and is printed as Device 1.
    std::filesystem::remove(project / kNetwork_File_Name);
    const auto r = Run_Network(dir, Quoted_Project() + " --add \"" + (gsdml / kCorpus_A).string() + "\" --dap IDD_1");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Device 1: "), std::string::npos) << r.out;
}

}  // namespace
}  // namespace cfq
