// The network file: what is written and in which order, reading it back over
// rebuilt devices, what a changed or missing description loses (reported),
// and where reading stops.
#include "network_fixture.h"

#include "core/messages/message_numbers.h"
#include "core/network/network_file.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"
#include "core/shell/version.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace cfq::network::test {
namespace {

using cfq::test::Read_Text;
using cfq::test::Temp_Folder;
using cfq::test::Write_Text;

// Slot 0: the access point (virtual submodule in subslot 1); slot 1: A
// (used) or B; slot 2: B (used). A has one record of two parameters with
// choices; B has subslots 1 and 2 with S1 used, subslot 2 also offering S2.
std::string Network_Description(
    const std::string& a_params =
        R"(<Ref ByteOffset="0" DataType="Unsigned8" DefaultValue="1" ValueItemTarget="VI" TextId="P_Mode"/>)"
        R"(<Ref ByteOffset="1" DataType="Unsigned8" DefaultValue="0" AllowedValues="0..50" TextId="P_Gain"/>)")
{
    // Access point D has slots 0..2. A is allowed only in slot 1 and used there; B is allowed in
    // 1..2 and used in 2. A's virtual submodule VA has API 5, a 2-byte input and record 100
    // holding the given parameters. B's ident is the largest unsigned 32-bit value. S1 has a
    // 4-byte output and ident 7, and value item VI gives 0 and 1 the texts Off and On.
    const auto f = Description(
        Dap(R"(ID="D" PhysicalSlots="0..2" DNS_CompatibleName="dev")",
            R"(<UseableModules><ModuleItemRef ModuleItemTarget="A" AllowedInSlots="1" UsedInSlots="1"/>)"
            R"(<ModuleItemRef ModuleItemTarget="B" AllowedInSlots="1..2" UsedInSlots="2"/></UseableModules>)"
            R"(<VirtualSubmoduleList><VirtualSubmoduleItem ID="HEAD" FixedInSubslots="1"><IOData/></VirtualSubmoduleItem>)"
            R"(</VirtualSubmoduleList>)"),
        "<ModuleList>" +
            Module("A", R"(ModuleIdentNumber="0x10")",
                   R"(<VirtualSubmoduleList><VirtualSubmoduleItem ID="VA" SubmoduleIdentNumber="0x11" API="5">)"
                   R"(<IOData><Input><DataItem DataType="Unsigned16"/></Input></IOData><RecordDataList>)"
                   R"(<ParameterRecordDataItem Index="100" Length="2"><Name TextId="G"/>)" +
                       a_params +
                       R"(</ParameterRecordDataItem></RecordDataList></VirtualSubmoduleItem></VirtualSubmoduleList>)") +
            Module(
                "B", R"(ModuleIdentNumber="0xFFFFFFFF" PhysicalSubslots="1..2")",
                R"(<UseableSubmodules><SubmoduleItemRef SubmoduleItemTarget="S1" AllowedInSubslots="1..2" UsedInSubslots="1..2"/>)"
                R"(<SubmoduleItemRef SubmoduleItemTarget="S2" AllowedInSubslots="2"/></UseableSubmodules>)") +
            "</ModuleList><SubmoduleList>" +
            Submodule("S1", R"(<IOData><Output><DataItem DataType="Unsigned32"/></Output></IOData>)", "", "",
                      R"(SubmoduleIdentNumber="7")") +
            Submodule("S2") +
            R"(</SubmoduleList><ValueList><ValueItem ID="VI"><Assignments><Assign Content="0" TextId="Off"/>)"
            R"(<Assign Content="1" TextId="On"/></Assignments></ValueItem></ValueList>)");
    return f.Document();
}

// Each test gets its own temporary project, with the GSDML folder and the network file path inside
// it. The catalog supplies the message texts the tests search for.
class Network_File : public ::testing::Test {
protected:
    Temp_Folder project;
    std::filesystem::path gsdml_folder = project / "GSDML";
    std::filesystem::path file = project / kNetwork_File_Name;
    TMessage_Catalog catalog;

    // The GSDML folder must exist before Add or a test writes a copy into it.
    void SetUp() override { std::filesystem::create_directories(gsdml_folder); }

    // A description copy in the project and a device built from it.
    std::unique_ptr<TPROFINET_Device> Add(const std::string& document, const std::string& name = "dev.xml",
                                          const std::string& device_name = "Head")
    {
        // The copy is written under the name given and then decoded from there, so a later Load
        // finds the same file. A device name that no access point carries, like "Nobody" below,
        // gives a device without slots.
        Write_Text(gsdml_folder / name, document);
        auto g = std::make_unique<gsdml::TGSDML>();
        EXPECT_TRUE(g->Decode_GSDML(Utf8_From_Path(gsdml_folder) + "/", name));
        return Build_PROFINET_Device(std::move(g), device_name, {}, {});
    }

    // The devices are handed over through Take_Devices; the rest of the result (completeness,
    // losses, warnings, error) is returned for the checks.
    TNetwork_Load_Result Load(TPROFINET_Device_List& devices)
    {
        auto result = Load_PROFINET_Network_Project(file, gsdml_folder, catalog);
        devices = Take_Devices(result);
        return result;
    }
};

// Attribute names in document order, so a test can check the order in which they were written.
std::vector<std::string> Attribute_Names(const pugi::xml_node& node)
{
    std::vector<std::string> names;
    for (const auto a : node.attributes()) names.push_back(a.name());
    return names;
}

TEST_F(Network_File, Empty_Network_Is_The_Root_With_An_Empty_Network_And_The_Version_Comment)
{
    Save_PROFINET_Network_Project(file, {});
    pugi::xml_document doc;
    // parse_comments is needed, because pugixml's default parse drops comments and the version
    // comment after the root would not be found.
    ASSERT_TRUE(doc.load_file(file.c_str(), pugi::parse_default | pugi::parse_comments));
    const auto root = doc.first_child();
    EXPECT_STREQ(root.name(), "PROFINET_Master_Network");
    EXPECT_STREQ(root.first_child().name(), "Network");
    EXPECT_FALSE(root.first_child().first_child());
    EXPECT_EQ(root.next_sibling().type(), pugi::node_comment);
    EXPECT_EQ(root.next_sibling().value(), std::string("SW_VERSION = ") + kSoftwareVersion);
    // The writer puts no XML declaration in front.
    EXPECT_EQ(Read_Text(file).find("<?xml"), std::string::npos);

    TPROFINET_Device_List devices;
    const auto result = Load(devices);
    EXPECT_TRUE(result.Complete);
    EXPECT_TRUE(devices.empty());
}

TEST_F(Network_File, Writes_Every_Element_And_Attribute_In_Order)
{
    TPROFINET_Device_List devices;
    devices.push_back(Add(Network_Description()));
    auto& d = *devices[0];
    // The second subslot of slot 2 takes S2, its second offer, and A's second parameter gets a
    // value, so the file carries a choice and a value that differ from the defaults.
    d.SlotList[2].SubSlotList[1].Select_Submodule(d.SlotList[2].SubSlotList[1].SubmodulesList[1]);  // S2
    d.SlotList[1].SubSlotList[0].ParametersList[0].Parameters_List[1].Value = "42";
    Save_PROFINET_Network_Project(file, devices);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.c_str()));
    const auto device = doc.child("PROFINET_Master_Network").child("Network").child("Device");
    EXPECT_EQ(Attribute_Names(device),
              (std::vector<std::string>{"GSDML_FileName", "NameOfStation", "DeviceName", "DeviceCategoryRef",
                                        "IPAddress", "NewSessionSPI", "UpdateTime", "SendClock", "ReductionRadio",
                                        "AnswerTime", "DAP_ID"}));
    EXPECT_STREQ(device.attribute("GSDML_FileName").value(), "dev.xml");
    // The station name comes from the access point's DNS_CompatibleName "dev".
    EXPECT_STREQ(device.attribute("NameOfStation").value(), "dev");
    EXPECT_STREQ(device.attribute("DeviceCategoryRef").value(), "");
    EXPECT_STREQ(device.attribute("NewSessionSPI").value(), "0");
    // Clock 32 and ratio 2, in 31.25 us units, give 32 x 2 / 32 = 2 ms, the one update time the
    // description offers.
    EXPECT_STREQ(device.attribute("SendClock").value(), "32");
    EXPECT_STREQ(device.attribute("ReductionRadio").value(), "2");
    EXPECT_STREQ(device.attribute("DAP_ID").value(), "D");

    const auto slot0 = device.child("Slots").child("Slot");
    EXPECT_EQ(Attribute_Names(slot0), (std::vector<std::string>{"Module_ID", "ModuleIdentNumber", "SlotNumber"}));
    EXPECT_STREQ(slot0.attribute("Module_ID").value(), "D");
    // Ident numbers are written in decimal: 0 for the access point, 0x10 as 16.
    EXPECT_STREQ(slot0.attribute("ModuleIdentNumber").value(), "0");
    const auto slot1 = slot0.next_sibling("Slot");
    EXPECT_STREQ(slot1.attribute("ModuleIdentNumber").value(), "16");
    const auto slot2 = slot1.next_sibling("Slot");
    // B's 0xFFFFFFFF must come out as the full unsigned value and not as a negative number.
    EXPECT_STREQ(slot2.attribute("ModuleIdentNumber").value(), "4294967295");
    EXPECT_STREQ(slot2.attribute("SlotNumber").value(), "2");

    const auto subslot = slot1.child("Subslots").child("Subslot");
    EXPECT_EQ(Attribute_Names(subslot),
              (std::vector<std::string>{"SubslotNumber", "Submodule_ID", "Submodule_IdentNumber", "Submodule_LenIN",
                                        "Submodule_LenOUT", "API", "ParameterizationDisallowed", "StartAddIn",
                                        "QuantityIn", "StartAddOut", "QuantityOut", "Status", "Word_Pos", "Mnemonic"}));
    EXPECT_STREQ(subslot.attribute("Submodule_ID").value(), "VA");
    EXPECT_STREQ(subslot.attribute("Submodule_IdentNumber").value(), "17");
    // LenIN 2 comes from VA's Unsigned16 input and API 5 from its item. An unset Status flag is
    // written as "N".
    EXPECT_STREQ(subslot.attribute("Submodule_LenIN").value(), "2");
    EXPECT_STREQ(subslot.attribute("API").value(), "5");
    EXPECT_STREQ(subslot.attribute("ParameterizationDisallowed").value(), "false");
    EXPECT_STREQ(subslot.attribute("Status").value(), "N");
    const auto group = subslot.child("Parameters").child("ParamGroup");
    EXPECT_EQ(Attribute_Names(group),
              (std::vector<std::string>{"GroupName", "Index", "DataConst", "DataByteOffset", "Length"}));
    EXPECT_STREQ(group.attribute("Index").value(), "100");
    const auto param = group.child("Param");
    EXPECT_EQ(Attribute_Names(param),
              (std::vector<std::string>{"Value", "Mnemonic", "ByteOffset", "BitOffset", "BitLength", "Name", "Length",
                                        "DataType", "DefaultValue", "AllowedValues"}));
    // An untouched parameter writes an empty Value beside its DefaultValue, so the file shows
    // which values were typed in.
    EXPECT_STREQ(param.attribute("Value").value(), "");
    EXPECT_STREQ(param.attribute("DefaultValue").value(), "1");
    EXPECT_STREQ(param.attribute("AllowedValues").value(), "");
    EXPECT_STREQ(param.next_sibling("Param").attribute("Value").value(), "42");
    EXPECT_STREQ(param.next_sibling("Param").attribute("AllowedValues").value(), "0..50");

    const auto s2 = slot2.child("Subslots").child("Subslot").next_sibling("Subslot");
    EXPECT_STREQ(s2.attribute("Submodule_ID").value(), "S2");
    // S2 carries no record, so its subslot writes no Parameters element.
    EXPECT_FALSE(s2.child("Parameters"));
}

TEST_F(Network_File, Round_Trip_Keeps_Choices_Flags_Values_And_Empty_Places)
{
    TPROFINET_Device_List devices;
    devices.push_back(Add(Network_Description()));
    // The same description copy, but with a device name no access point carries.
    devices.push_back(Add(Network_Description(), "dev.xml", "Nobody"));  // no access point: no slots
    auto& d = *devices[0];
    d.NameOfStation = "station-1";
    d.IPAddress = " 127.0.0.5";
    d.NewSessionSPI = true;
    // Position 0 must pass CheckUpdateTime before it is stored directly.
    ASSERT_TRUE(d.CheckUpdateTime(0));
    d.UpdateTime = 0;
    d.SendClock = 8;  // as an earlier choice left it
    d.AnswerTime = 27;
    d.SlotList[1].Select_Module(d.SlotList[1].ModulesList[1]);  // B instead of the default A
    auto& b1 = d.SlotList[1].SubSlotList[1];
    b1.Select_Submodule(b1.SubmodulesList[1]);  // S2
    b1.Status = true;
    // A mnemonic with XML's special characters must be escaped on writing and come back unchanged.
    b1.Mnemonic = "left <&> \"B\"";
    // A slot the description fills but the user emptied must load empty, not refilled with B.
    d.SlotList[2].Select_Module(nullptr);  // empty although the description places B
    d.SlotList[0].SubSlotList[0].Word_Pos = true;
    d.SlotList[0].SubSlotList[0].Mnemonic = "head";
    Save_PROFINET_Network_Project(file, devices);
    // The saved text is kept so it can be compared with the XML of the loaded list: equal texts
    // mean nothing was lost or reordered.
    const std::string saved = Read_Text(file);

    TPROFINET_Device_List loaded;
    const auto result = Load(loaded);
    ASSERT_TRUE(result.Complete) << result.Error;
    EXPECT_TRUE(result.Losses.empty());
    ASSERT_EQ(loaded.size(), 2u);
    const auto& l = *loaded[0];
    EXPECT_EQ(l.NameOfStation, "station-1");
    EXPECT_EQ(l.IPAddress, " 127.0.0.5");
    EXPECT_TRUE(l.NewSessionSPI);
    EXPECT_EQ(l.SendClock, 8);
    EXPECT_EQ(l.AnswerTime, 27);
    EXPECT_EQ(l.SlotList[1].Selected_Module->ID, "B");
    EXPECT_EQ(l.SlotList[1].SubSlotList[1].Selected_SubModule->ID, "S2");
    EXPECT_TRUE(l.SlotList[1].SubSlotList[1].Status);
    EXPECT_EQ(l.SlotList[1].SubSlotList[1].Mnemonic, "left <&> \"B\"");
    EXPECT_EQ(l.SlotList[2].Selected_Module, nullptr);
    EXPECT_TRUE(l.SlotList[2].SubSlotList.empty());
    EXPECT_TRUE(l.SlotList[0].SubSlotList[0].Word_Pos);
    // The device without an access point loads without slots but keeps its name.
    EXPECT_TRUE(loaded[1]->SlotList.empty());
    EXPECT_EQ(loaded[1]->DeviceName, "Nobody");
    EXPECT_EQ(PROFINET_Network_Xml(loaded), saved);
}

TEST_F(Network_File, Parameter_Values_And_Empty_Subslots_Come_Back)
{
    TPROFINET_Device_List devices;
    devices.push_back(Add(Network_Description()));
    auto& params = devices[0]->SlotList[1].SubSlotList[0].ParametersList[0].Parameters_List;
    params[0].Value = "1";
    // "abc" is no Unsigned8 value, yet it is stored and read back as text.
    params[1].Value = "abc";
    params[1].Mnemonic = "gain";
    devices[0]->SlotList[2].SubSlotList[0].Select_Submodule(nullptr);  // S1 is the default there
    Save_PROFINET_Network_Project(file, devices);

    TPROFINET_Device_List loaded;
    ASSERT_TRUE(Load(loaded).Complete);
    const auto& lp = loaded[0]->SlotList[1].SubSlotList[0].ParametersList[0].Parameters_List;
    EXPECT_EQ(lp[0].Value, "1");
    // The value comes back from the file, and the text "On" for 1 comes from the description's
    // value list.
    EXPECT_EQ(lp[0].GetDiscreteByValue(1), "On");  // choices come back from the description
    EXPECT_EQ(lp[1].Value, "abc");
    EXPECT_EQ(lp[1].Mnemonic, "gain");
    EXPECT_EQ(loaded[0]->SlotList[2].SubSlotList[0].Selected_SubModule, nullptr);
}

// A hand-made file over the network description: one device, slots given.
std::string Hand_Made(const std::string& device_attributes, const std::string& slots)
{
    // Unlike the writer's output, this file starts with an XML declaration. Its one device names
    // the copy dev.xml and the device name Head.
    return R"(<?xml version="1.0"?><PROFINET_Master_Network><Network><Device GSDML_FileName="dev.xml" DeviceName="Head" )" +
           device_attributes + ">" + slots + "</Device></Network></PROFINET_Master_Network>";
}

// The four timing numbers a device needs; UpdateTime 0 is the first offered position.
const std::string kTiming = R"(UpdateTime="0" SendClock="32" ReductionRadio="2" AnswerTime="0")";

std::string Subslot_Xml(const std::string& id, const std::string& extra = {}, const std::string& children = {})
{
    // The four address numbers are given as 0, so only what a case adds can make reading fail.
    return R"(<Subslot Submodule_ID=")" + id + R"(" StartAddIn="0" QuantityIn="0" StartAddOut="0" QuantityOut="0" )" +
           extra + ">" + children + "</Subslot>";
}

TEST_F(Network_File, Only_1_And_Y_Count_As_Set)
{
    Add(Network_Description());
    // The device says "true", the subslot gives Status "y" and Word_Pos "Y".
    Write_Text(
        file, Hand_Made(kTiming + R"( NewSessionSPI="true")",
                        R"(<Slots><Slot Module_ID="D"><Subslots>)" + Subslot_Xml("HEAD", R"(Status="y" Word_Pos="Y")") +
                            R"(</Subslots></Slot><Slot Module_ID="A"/><Slot Module_ID="B"/></Slots>)"));
    TPROFINET_Device_List loaded;
    ASSERT_TRUE(Load(loaded).Complete);
    // "true" and lower-case "y" do not count as set; only "Y" does here.
    EXPECT_FALSE(loaded[0]->NewSessionSPI);
    EXPECT_FALSE(loaded[0]->SlotList[0].SubSlotList[0].Status);
    EXPECT_TRUE(loaded[0]->SlotList[0].SubSlotList[0].Word_Pos);
}

TEST_F(Network_File, One_Slot_Fewer_Restores_No_Slot_Choice_And_Says_So)
{
    // The file lists two slots while the description places three, so no slot choice is taken from
    // it. The device's own values still load.
    Add(Network_Description());
    Write_Text(file,
               Hand_Made(R"(UpdateTime="0" SendClock="16" ReductionRadio="4" AnswerTime="5" NameOfStation="kept")",
                         R"(<Slots><Slot Module_ID="D"/><Slot Module_ID="B"/></Slots>)"));
    TPROFINET_Device_List loaded;
    const auto result = Load(loaded);
    ASSERT_TRUE(result.Complete);
    ASSERT_EQ(loaded.size(), 1u);
    // Slot 1 keeps the description's A although the file names B there.
    EXPECT_EQ(loaded[0]->SlotList[1].Selected_Module->ID, "A");  // the default stays
    EXPECT_EQ(loaded[0]->SendClock, 16);
    EXPECT_EQ(loaded[0]->ReductionRadio, 4);
    EXPECT_EQ(loaded[0]->AnswerTime, 5);
    EXPECT_EQ(loaded[0]->NameOfStation, "kept");
    ASSERT_EQ(result.Losses.size(), 1u);
    EXPECT_EQ(result.Losses[0].Device, 1);
    EXPECT_EQ(result.Losses[0].SlotNum, -1);
    // The loss belongs to the device (SlotNum -1). Its text gives the counts, 2 in the file and 3
    // in the description, and names the copy.
    EXPECT_NE(result.Losses[0].Text.find(catalog.Message(msg::kNet_Loss_Slot_Count) + "2, 3"), std::string::npos);
    EXPECT_NE(result.Losses[0].Text.find("dev.xml"), std::string::npos);
}

TEST_F(Network_File, A_File_Written_When_Subslot_Lists_Lost_Their_Last_Item_Loads_Whole)
{
    // Module C places subslots "3 4 5" and uses S1 in "4 5"; the file was
    // written when such lists lost their last item: subslots 3 and 4 only.
    const auto f = Description(
        Dap(R"(ID="D" PhysicalSlots="0..1")",
            R"(<UseableModules><ModuleItemRef ModuleItemTarget="C" FixedInSlots="1"/></UseableModules>)"),
        "<ModuleList>" +
            Module("C", R"(PhysicalSubslots="3 4 5")",
                   R"(<UseableSubmodules><SubmoduleItemRef SubmoduleItemTarget="S1" AllowedInSubslots="3..5" )"
                   R"(UsedInSubslots="4 5"/></UseableSubmodules>)") +
            "</ModuleList><SubmoduleList>" + Submodule("S1") + "</SubmoduleList>");
    // Module C is fixed in slot 1 with subslots 3, 4 and 5, and S1 is used in 4 and 5.
    Add(f.Document());
    // The file holds subslot 3 empty and subslot 4 with S1, its flag and its mnemonic.
    Write_Text(file, Hand_Made(kTiming, R"(<Slots><Slot Module_ID="D"/><Slot Module_ID="C"><Subslots>)" +
                                            Subslot_Xml("", R"(SubslotNumber="3")") +
                                            Subslot_Xml("S1", R"(SubslotNumber="4" Status="Y" Mnemonic="kept")") +
                                            R"(</Subslots></Slot></Slots>)"));
    TPROFINET_Device_List loaded;
    const auto result = Load(loaded);
    ASSERT_TRUE(result.Complete) << result.Error;
    EXPECT_TRUE(result.Losses.empty()) << result.Losses.at(0).Text;
    ASSERT_EQ(loaded.size(), 1u);
    const auto& subslots = loaded[0]->SlotList.at(1).SubSlotList;
    // All three subslots of the description exist after loading, even though the file lists two.
    ASSERT_EQ(Subslot_Numbers(subslots), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(subslots[0].Selected_SubModule, nullptr);
    ASSERT_NE(subslots[1].Selected_SubModule, nullptr);
    EXPECT_EQ(subslots[1].Mnemonic, "kept");
    EXPECT_TRUE(subslots[1].Status);
    // Subslot 5 takes its default submodule, and the user is told that the
    // file does not hold it yet.
    ASSERT_NE(subslots[2].Selected_SubModule, nullptr);
    EXPECT_EQ(subslots[2].Selected_SubModule->ID, "S1");
    ASSERT_EQ(result.Warnings.size(), 1u);
    EXPECT_NE(result.Warnings[0].find(catalog.Message(msg::kNet_Subslots_Added)), std::string::npos);
    // The warning names the added subslot after ": ".
    EXPECT_NE(result.Warnings[0].find(": 5"), std::string::npos) << result.Warnings[0];

    // Saved again, the file holds all three and reads back without a warning.
    Save_PROFINET_Network_Project(file, loaded);
    TPROFINET_Device_List again;
    const auto second = Load(again);
    EXPECT_TRUE(second.Losses.empty());
    EXPECT_TRUE(second.Warnings.empty());
    EXPECT_EQ(again[0]->SlotList.at(1).SubSlotList.at(1).Mnemonic, "kept");
}

TEST_F(Network_File, A_Changed_Description_Reports_Every_Choice_It_Drops)
{
    TPROFINET_Device_List devices;
    devices.push_back(Add(Network_Description()));
    auto& d = *devices[0];
    d.SlotList[1].SubSlotList[0].ParametersList[0].Parameters_List[0].Value = "1";
    d.SlotList[2].SubSlotList[1].Select_Submodule(d.SlotList[2].SubSlotList[1].SubmodulesList[1]);  // S2
    d.SlotList[2].SubSlotList[1].Mnemonic = "kept";
    Save_PROFINET_Network_Project(file, devices);

    // The new description: A has one parameter fewer, S2 is gone.
    std::string changed =
        Network_Description(R"(<Ref ByteOffset="0" DataType="Unsigned8" DefaultValue="1" TextId="P_Mode"/>)");
    const auto s2 = changed.find(R"(<SubmoduleItemRef SubmoduleItemTarget="S2")");
    // The erase runs from the start of the reference through its closing "/>": length = end
    // position + 2 - start.
    changed.erase(s2, changed.find("/>", s2) + 2 - s2);
    Write_Text(gsdml_folder / "dev.xml", changed);

    TPROFINET_Device_List loaded;
    const auto result = Load(loaded);
    ASSERT_TRUE(result.Complete);
    ASSERT_EQ(result.Losses.size(), 2u);
    EXPECT_EQ(result.Losses[0].SlotNum, 1);
    EXPECT_EQ(result.Losses[0].SubslotNum, 1);
    // The loss text names record G with 2 stored parameters against 1 now, and its place. Losses
    // come in slot order, each with its slot and subslot numbers.
    EXPECT_NE(result.Losses[0].Text.find(catalog.Message(msg::kNet_Loss_Param_Count) + "G, 2, 1"), std::string::npos);
    EXPECT_NE(result.Losses[0].Text.find(catalog.Message(msg::kNet_Where_Slot) + "1"), std::string::npos);
    EXPECT_EQ(result.Losses[1].SlotNum, 2);
    EXPECT_EQ(result.Losses[1].SubslotNum, 2);
    // S2 is named as the dropped submodule of slot 2, subslot 2.
    EXPECT_NE(result.Losses[1].Text.find(catalog.Message(msg::kNet_Loss_Submodule) + "S2"), std::string::npos);
    // The rebuilt defaults stay where the stored choice could not go; the
    // subslot's own mnemonic is still its own.
    EXPECT_EQ(loaded[0]->SlotList[1].SubSlotList[0].ParametersList[0].Parameters_List[0].Value, "");
    EXPECT_EQ(loaded[0]->SlotList[2].SubSlotList[1].Selected_SubModule->ID, "S1");
    EXPECT_EQ(loaded[0]->SlotList[2].SubSlotList[1].Mnemonic, "kept");
}

TEST_F(Network_File, A_Module_No_Longer_Offered_Leaves_The_Default_Without_The_Stored_Subslots)
{
    Add(Network_Description());
    // Slot 1 names a module the description no longer offers, with a subslot stored for it.
    Write_Text(file, Hand_Made(kTiming, R"(<Slots><Slot Module_ID="D"/><Slot Module_ID="GONE"><Subslots>)" +
                                            Subslot_Xml("VA", R"(Mnemonic="not for A")") +
                                            R"(</Subslots></Slot><Slot Module_ID="B"/></Slots>)"));
    TPROFINET_Device_List loaded;
    const auto result = Load(loaded);
    ASSERT_EQ(result.Losses.size(), 1u);
    EXPECT_EQ(result.Losses[0].SlotNum, 1);
    EXPECT_NE(result.Losses[0].Text.find(catalog.Message(msg::kNet_Loss_Module) + "GONE"), std::string::npos);
    EXPECT_EQ(loaded[0]->SlotList[1].Selected_Module->ID, "A");
    // The stored subslots go with the missing module. Even though A's subslot also holds VA, the
    // stored mnemonic is not put on it.
    EXPECT_EQ(loaded[0]->SlotList[1].SubSlotList[0].Mnemonic, "");
}

TEST_F(Network_File, Devices_Without_A_Readable_Copy_Are_Reported_And_The_Others_Load)
{
    Add(Network_Description());
    // broken.xml is well-formed XML that does not decode as a description; noxml.xml is not XML at
    // all.
    Write_Text(gsdml_folder / "broken.xml", "<ISO15745Profile><ProfileHeader/></ISO15745Profile>");
    Write_Text(gsdml_folder / "noxml.xml", "not xml");
    const std::string device = R"(<Device DeviceName="Head" )" + kTiming + R"( GSDML_FileName=")";
    // Five devices: a missing copy, the two unreadable ones, dev.xml, and "../dev.xml". That last
    // one names a path outside the GSDML folder and is reported as having no copy.
    Write_Text(file, "<PROFINET_Master_Network><Network>" + device + R"(missing.xml"/>)" + device + R"(broken.xml"/>)" +
                         device + R"(noxml.xml"/>)" + device + R"(dev.xml"/>)" + device +
                         R"(../dev.xml"/></Network></PROFINET_Master_Network>)");
    const auto result = Load_PROFINET_Network_Project(file, gsdml_folder, catalog);
    ASSERT_TRUE(result.Complete);
    // The device kept carries its place in the file, after the three dropped.
    ASSERT_EQ(result.Devices.size(), 1u);
    // Positions count from 1 in file order, so the kept device is the fourth.
    EXPECT_EQ(result.Devices[0].Position, 4);
    EXPECT_EQ(result.Devices[0].Device->GSDML_FileName(), "dev.xml");
    ASSERT_EQ(result.Losses.size(), 4u);
    EXPECT_EQ(result.Losses[0].Device, 1);
    EXPECT_EQ(result.Losses[0].GSDML_FileName, "missing.xml");
    EXPECT_NE(result.Losses[0].Text.find(catalog.Message(msg::kNet_Loss_No_Copy)), std::string::npos);
    EXPECT_NE(result.Losses[1].Text.find(catalog.Message(msg::kNet_Loss_Not_Decoded) + "broken.xml"),
              std::string::npos);
    // For the file that is not XML, only its name in the loss text is checked.
    EXPECT_NE(result.Losses[2].Text.find("noxml.xml"), std::string::npos);
    EXPECT_EQ(result.Losses[3].Device, 5);
    EXPECT_NE(result.Losses[3].Text.find(catalog.Message(msg::kNet_Loss_No_Copy)), std::string::npos);
}

TEST_F(Network_File, Reading_Stops_At_A_Missing_Number_And_Keeps_The_Devices_Before)
{
    Add(Network_Description());
    const std::string good = R"(<Device GSDML_FileName="dev.xml" DeviceName="Head" )" + kTiming + "/>";
    struct Case {
        std::string second;
        std::string where;
    };
    // The second device breaks by a missing UpdateTime, a ratio with a trailing space, or a
    // non-number QuantityIn. The expected text gives the path down to the failing number: device
    // 2, slot 0, subslot 1.
    const Case cases[] = {
        {R"(<Device GSDML_FileName="dev.xml" DeviceName="Head" SendClock="32" ReductionRadio="2" AnswerTime="0"/>)",
         catalog.Message(msg::kNet_Where_Device) + "2: " + catalog.Message(msg::kNet_Not_A_Number) + "UpdateTime"},
        {R"(<Device GSDML_FileName="dev.xml" DeviceName="Head" UpdateTime="0" SendClock="32" ReductionRadio="2 " AnswerTime="0"/>)",
         "ReductionRadio"},
        {R"(<Device GSDML_FileName="dev.xml" DeviceName="Head" )" + kTiming +
             R"(><Slots><Slot Module_ID="D"><Subslots><Subslot Submodule_ID="HEAD" StartAddIn="0" QuantityIn="x" )"
             R"(StartAddOut="0" QuantityOut="0"/></Subslots></Slot><Slot/><Slot/></Slots></Device>)",
         catalog.Message(msg::kNet_Where_Device) + "2" + catalog.Message(msg::kNet_Where_Slot) + "0" +
             catalog.Message(msg::kNet_Where_Subslot) + "1: " + catalog.Message(msg::kNet_Not_A_Number) + "QuantityIn"},
    };
    for (const auto& c : cases) {
        Write_Text(file, "<PROFINET_Master_Network><Network>" + good + c.second + good +
                             "</Network></PROFINET_Master_Network>");
        TPROFINET_Device_List loaded;
        const auto result = Load(loaded);
        EXPECT_FALSE(result.Complete) << c.where;
        EXPECT_EQ(loaded.size(), 1u) << c.where;
        // The error starts with the catalog's read-error text followed by the file's path.
        EXPECT_EQ(result.Error.find(catalog.Message(msg::kNet_Read_Error) + Utf8_From_Path(file)), 0u) << result.Error;
        EXPECT_NE(result.Error.find(c.where), std::string::npos) << result.Error;
    }
}

TEST_F(Network_File, Unreadable_Files_Name_The_File_And_The_Missing_Element)
{
    // An unclosed document, a wrong root, and a root without Network each stop reading and name
    // the file.
    const std::pair<std::string, std::string> cases[] = {
        {"<PROFINET_Master_Network><Network>", "not valid XML"},
        {"<Other/>", catalog.Message(msg::kNet_Missing_Element) + "PROFINET_Master_Network"},
        {"<PROFINET_Master_Network/>", catalog.Message(msg::kNet_Missing_Element) + "Network"},
    };
    for (const auto& [text, what] : cases) {
        Write_Text(file, text);
        TPROFINET_Device_List loaded;
        const auto result = Load(loaded);
        EXPECT_FALSE(result.Complete);
        EXPECT_NE(result.Error.find(Utf8_From_Path(file)), std::string::npos) << result.Error;
        EXPECT_NE(result.Error.find(what), std::string::npos) << result.Error;
    }
    std::filesystem::remove(file);
    TPROFINET_Device_List loaded;
    // With no file at all, loading is complete and gives no devices.
    EXPECT_TRUE(Load(loaded).Complete);
}

TEST_F(Network_File, Stored_Times_Outside_The_Offered_Lists_Fall_Back_To_The_First_With_A_Warning)
{
    Add(Network_Description());  // one update time offered (2 ms)
    // Stored update position 1 and answer position 253 are outside the offered lists. Both fall
    // back to position 0 with one warning each, update time first.
    Write_Text(file, Hand_Made(R"(UpdateTime="1" SendClock="64" ReductionRadio="2" AnswerTime="253")", ""));
    TPROFINET_Device_List loaded;
    ASSERT_TRUE(Load(loaded).Complete);
    const auto& d = *loaded[0];
    EXPECT_EQ(d.UpdateTime, 0);
    EXPECT_EQ(d.AnswerTime, 0);
    EXPECT_EQ(d.SendClock, 64);  // the stored timing stays until a time is chosen
    ASSERT_EQ(d.Warnings.size(), 2u);
    EXPECT_EQ(d.Warnings[0].Message, msg::kNet_Update_Time_Clamped);
    // The warning text is the catalog message followed by the stored position, "1".
    EXPECT_EQ(Warning_Text(d.Warnings[0], catalog), catalog.Message(msg::kNet_Update_Time_Clamped) + "1");
    EXPECT_EQ(d.Warnings[1].Message, msg::kNet_Answer_Time_Clamped);
}

TEST_F(Network_File, The_Stored_Access_Point_ID_Picks_The_Twin_And_Older_Files_Take_The_First)
{
    // Two access points share the name text and category, and differ in ID and slot count: First
    // has 2 slots, Second has 3.
    const auto twins = Description(Dap(R"(ID="First" PhysicalSlots="0..1")", "", "T_Dap", "C") +
                                   Dap(R"(ID="Second" PhysicalSlots="0..2")", "", "T_Dap", "C"));
    Write_Text(gsdml_folder / "twins.xml", twins.Document());
    const std::string device =
        R"(<Device GSDML_FileName="twins.xml" DeviceName="Head" DeviceCategoryRef="C" )" + kTiming;
    // The first device stores DAP_ID "Second"; the second device stores none, as older files do.
    Write_Text(file, "<PROFINET_Master_Network><Network>" + device + R"( DAP_ID="Second"/>)" + device +
                         "/></Network></PROFINET_Master_Network>");
    TPROFINET_Device_List loaded;
    ASSERT_TRUE(Load(loaded).Complete);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]->DAP()->ID, "Second");
    EXPECT_EQ(loaded[0]->SlotList.size(), 3u);
    EXPECT_EQ(loaded[1]->DAP()->ID, "First");
    EXPECT_EQ(loaded[1]->SlotList.size(), 2u);
}

TEST_F(Network_File, A_Fixed_Choice_Without_An_ID_Survives_The_Round_Trip)
{
    TPROFINET_Device_List devices;
    // The access point's only subslot is a system-defined interface item with ident 9 and no ID.
    devices.push_back(Add(Description(Dap(R"(ID="D")", R"(<SystemDefinedSubmoduleList><InterfaceSubmoduleItem )"
                                                       R"(SubslotNumber="32768" SubmoduleIdentNumber="9"/>)"
                                                       R"(</SystemDefinedSubmoduleList>)"))
                              .Document()));
    ASSERT_EQ(devices[0]->SlotList[0].SubSlotList.size(), 1u);
    Save_PROFINET_Network_Project(file, devices);
    TPROFINET_Device_List loaded;
    ASSERT_TRUE(Load(loaded).Complete);
    ASSERT_NE(loaded[0]->SlotList[0].SubSlotList[0].Selected_SubModule, nullptr);
    // The choice comes back, shown by its ident number 9, since it has no ID.
    EXPECT_EQ(loaded[0]->SlotList[0].SubSlotList[0].Selected_SubModule->IdentNumber, 9u);
}

TEST_F(Network_File, A_Failed_Save_Names_The_File_And_Leaves_The_Old_One)
{
    Write_Text(file, "old");
    // A folder at the target path makes the write fail with a File_Write_Error that names the
    // path.
    std::filesystem::create_directories(project / "blocked.xml");
    try {
        Save_PROFINET_Network_Project(project / "blocked.xml", {});
        FAIL() << "a folder in the way must stop the save";
    } catch (const File_Write_Error& e) {
        EXPECT_NE(std::string(e.what()).find("blocked.xml"), std::string::npos);
    }
    // The network file beside it keeps its text.
    EXPECT_EQ(Read_Text(file), "old");
}

TEST_F(Network_File, A_Save_Over_A_File_Read_Short_Keeps_The_Old_One_First)
{
    Add(Network_Description());
    const std::string good = R"(<Device GSDML_FileName="dev.xml" DeviceName="Head" )" + kTiming + "/>";
    const std::string bad = R"(<Device GSDML_FileName="dev.xml" DeviceName="Head" UpdateTime="x"/>)";
    const std::string lost = R"(<Device GSDML_FileName="gone.xml" DeviceName="Head" )" + kTiming + "/>";
    // Wraps the device elements in the root and Network elements.
    const auto network = [](const std::string& devices) {
        return "<PROFINET_Master_Network><Network>" + devices + "</Network></PROFINET_Master_Network>";
    };
    struct Case {
        std::string stored;
        bool kept;  // a copy is kept before the save
    };
    const Case cases[] = {
        {network(good + bad + good), true},  // reading stops at the second device
        {network(good + lost), true},        // the second device has no description copy
        {network(good + good), false},       // read whole
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The backup is removed first, so its existence shows only what this save did.
        std::filesystem::remove(Backup_Path(file));
        Write_Text(file, c.stored);
        TPROFINET_Device_List loaded;
        const auto result = Load(loaded);
        // Reading that stopped early or dropped a device counts as leaving data behind.
        // Save_PROFINET_Network_Over then copies the stored text to the backup path before
        // writing.
        EXPECT_EQ(Read_Left_Data_Behind(result), c.kept);
        Save_PROFINET_Network_Over(file, loaded, result);
        EXPECT_EQ(std::filesystem::exists(Backup_Path(file)), c.kept);
        if (c.kept) {
            EXPECT_EQ(Read_Text(Backup_Path(file)), c.stored);
        }
        // In every case the file then holds exactly the loaded list's XML.
        EXPECT_EQ(Read_Text(file), PROFINET_Network_Xml(loaded));
    }

    // No copy, no save: the damaged file stays as it was.
    const std::string stored = network(good + bad + good);
    Write_Text(file, stored);
    std::filesystem::remove(Backup_Path(file));
    // A folder at the backup path makes the copy fail. The save throws an error naming the backup
    // file and leaves the damaged file as it was.
    std::filesystem::create_directory(Backup_Path(file));
    TPROFINET_Device_List loaded;
    const auto result = Load(loaded);
    try {
        Save_PROFINET_Network_Over(file, loaded, result);
        FAIL() << "the save must not go ahead without the copy";
    } catch (const File_Write_Error& e) {
        EXPECT_NE(std::string(e.what()).find(Utf8_From_Path(Backup_Path(file).filename())), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(Read_Text(file), stored);
}

}  // namespace
}  // namespace cfq::network::test
