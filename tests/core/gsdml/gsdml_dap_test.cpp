// Access points: the lookup by displayed name and category, subslot names,
// the interface and its timing properties.
#include "core/gsdml/gsdml_model.h"

#include "core/gsdml/gsdml_fixture.h"

#include <gtest/gtest.h>

namespace cfq::gsdml::test {
namespace {

TEST(GsdmlDap, FoundByNameTextAndCategoryTextFirstMatchWins)
{
    // Four access points: D1 to D3 share the name text "Head A" with category C1 or C2, and D4
    // names a text id that has no text.
    Fixture f;
    f.dap_list = "<DeviceAccessPointList>" + Dap(R"(ID="D1")", "", "T_HeadA", "CAT1") +
                 Dap(R"(ID="D2")", "", "T_HeadA", "CAT2") + Dap(R"(ID="D3")", "", "T_HeadA", "CAT2") +
                 Dap(R"(ID="D4")", "", "T_NoText") + "</DeviceAccessPointList>";
    f.texts =
        R"(<ExternalTextList><PrimaryLanguage><Text TextId="T_HeadA" Value="Head A"/>)"
        R"(<Text TextId="CAT1" Value="C1"/><Text TextId="CAT2" Value="C2"/></PrimaryLanguage></ExternalTextList>)";
    TGSDML g;
    ASSERT_TRUE(Decode(g, f));
    const auto& list = *g.ProfileBody.ApplicationProcess.DeviceAccessPointList;
    struct Case {
        const char* name;
        const char* category;
        // A null id means that no access point may be returned.
        const char* id;  // null: none
    };
    // Traced case by case. "Head A"/"C2" matches both D2 and D3 and gives D2, the first. An empty
    // category matches any category, so the first access point with the name, D1, is returned.
    // "C3" names no category. Names compare case-sensitively, so "head a" fails. A text id whose
    // text exists is not accepted as a name. A text id without a text resolves to itself and so
    // finds D4.
    const Case
        cases
            [] =
                {
                    {"Head A", "C2", "D2"},    {"Head A", "C1", "D1"},  {"Head A", "", "D1"},
                    {"Head A", "C3", nullptr}, {"head a", "", nullptr}, {"T_HeadA", "", nullptr},
                    {"T_NoText", "", "D4"},  // a name without text is found by its id
                };
    for (const auto& c : cases) {
        // The lookup takes the model so it can turn each item's text ids into displayed texts
        // before comparing. A null result fails the check below without being dereferenced,
        // because && stops at the null.
        const auto* dap = list.Get_DeviceAccessPointItem(c.name, c.category, g);
        if (!c.id)
            EXPECT_EQ(dap, nullptr) << c.name << "/" << c.category;
        else
            EXPECT_TRUE(dap && dap->ID == c.id) << c.name << "/" << c.category;
    }
}

TEST(GsdmlDap, SubslotNameIsTheTextIdOfTheFirstMatch)
{
    TGSDML g;
    ASSERT_TRUE(
        Decode(g, With_Daps("<DeviceAccessPointList>" +
                            Dap(R"(ID="A")", R"(<SubslotList><SubslotItem SubslotNumber="32768" TextId="IF"/>)"
                                             R"(<SubslotItem SubslotNumber="0x8001" TextId="P1"/>)"
                                             R"(<SubslotItem SubslotNumber="32769" TextId="late"/></SubslotList>)") +
                            Dap(R"(ID="B")") + "</DeviceAccessPointList>")));
    const auto& daps = g.ProfileBody.ApplicationProcess.DeviceAccessPointList->DevAccPointItemList;
    // 32768 is written in decimal in the first subslot item, and the match is made on the number.
    EXPECT_EQ(daps[0].Get_SubslotName(32768), "IF");
    // "0x8001" is hex for 32769, so the second item already answers 32769 and the third item,
    // "late", is never returned.
    EXPECT_EQ(daps[0].Get_SubslotName(32769), "P1");
    // An unknown subslot gives an empty name, not an error.
    EXPECT_EQ(daps[0].Get_SubslotName(1), "");
    EXPECT_EQ(daps[1].Get_SubslotName(32768), "");  // no subslot list
}

TEST(GsdmlDap, AccessPointWithoutIOConfigDataRejectsTheFile)
{
    TGSDML g;
    EXPECT_FALSE(Decode(g, With_Daps(R"(<DeviceAccessPointList><DeviceAccessPointItem ID="A"><ModuleInfo>)"
                                     R"(<Name TextId="N"/><InfoText TextId="I"/></ModuleInfo></DeviceAccessPointItem>)"
                                     R"(</DeviceAccessPointList>)")));
    // The reason gives the element path, with a 1-based index among the items.
    EXPECT_EQ(g.Decode_Failure(), "ApplicationProcess/DeviceAccessPointList/DeviceAccessPointItem[1]: no IOConfigData");
}

TEST(GsdmlDap, InterfaceTimingAndAccessPointLevelChildren)
{
    // The interface carries only RT class 3 timing and the access point's own relations carry only
    // a reduction ratio, so the checks can tell the optional timing elements apart.
    const std::string children =
        R"(<SystemDefinedSubmoduleList><InterfaceSubmoduleItem ID="IF" SubslotNumber="32768" TextId="T_IF" )"
        R"(SubmoduleIdentNumber="0x8000" ParameterizationDisallowed="true"><ApplicationRelations NumberOfAR="2">)"
        R"(<RT_Class3TimingProperties SendClock="8 16"/></ApplicationRelations>)"
        R"(<RecordDataList><ParameterRecordDataItem Index="0x8000" Length="2"/></RecordDataList>)"
        R"(</InterfaceSubmoduleItem><PortSubmoduleItem ID="P1" SubslotNumber="32769" TextId="T_P1">)"
        R"(<MAUTypeList ExtensionSupported="true"><MAUTypeItem Value="16" AdjustSupported="true"/></MAUTypeList>)"
        R"(</PortSubmoduleItem></SystemDefinedSubmoduleList>)"
        R"(<AssetManagement/><ApplicationRelations AR_BlockVersion="1"><TimingProperties ReductionRatio="1 2"/>)"
        R"(</ApplicationRelations><UseableModules><ModuleItemRef ModuleItemTarget="M1" AllowedInSlots="1..8" )"
        R"(FixedInSlots="1"/></UseableModules><CertificationInfo ConformanceClass="B"/>)";
    TGSDML g;
    ASSERT_TRUE(
        Decode(g, With_Daps("<DeviceAccessPointList>" + Dap(R"(ID="A" ModuleIdentNumber="0x00000100")", children) +
                            Dap(R"(ID="B")") + "</DeviceAccessPointList>")));
    const auto& daps = g.ProfileBody.ApplicationProcess.DeviceAccessPointList->DevAccPointItemList;
    const auto& a = daps[0];
    // "0x00000100" is read as hexadecimal, giving 256.
    EXPECT_EQ(a.ModuleIdentNumber, 0x100u);
    // AssetManagement only records whether the empty element is present; access point B has none.
    EXPECT_TRUE(a.AssetManagement);
    EXPECT_FALSE(daps[1].AssetManagement);
    const auto& itf = a.SystemDefinedSubmoduleList->InterfaceSubmoduleItem;
    EXPECT_EQ(itf.SubslotNumber, 32768);
    EXPECT_TRUE(itf.ParameterizationDisallowed);
    ASSERT_TRUE(itf.ApplicationRelationsIntSubItem);
    EXPECT_EQ(itf.ApplicationRelationsIntSubItem->NumberOfAR, 2);
    EXPECT_FALSE(itf.ApplicationRelationsIntSubItem->TimingProperties);  // absent stays absent
    EXPECT_EQ(itf.ApplicationRelationsIntSubItem->RT_Class3TimingProperties->SendClock, "8 16");
    // The record index "0x8000" is also read as hexadecimal.
    EXPECT_EQ(itf.RecordDataList->ParameterRecordDataItemList.at(0).Index_, 0x8000);
    const auto& port = a.SystemDefinedSubmoduleList->PortSubmoduleItemList.at(0);
    EXPECT_EQ(port.TextId, "T_P1");
    EXPECT_TRUE(port.MAUTypeList.ExtensionSupported);
    EXPECT_EQ(port.MAUTypeList.MAUTypeItemList.at(0).Value, 16);
    ASSERT_TRUE(a.ApplicationRelations && a.ApplicationRelations->TimingProperties);
    // TimingProperties without a SendClock attribute keeps the default "32", while ReductionRatio
    // keeps the attribute text as written.
    EXPECT_EQ(a.ApplicationRelations->TimingProperties->SendClock, "32");  // default kept
    EXPECT_EQ(a.ApplicationRelations->TimingProperties->ReductionRatio, "1 2");
    // Slot ranges stay as text, such as "1..8", instead of being parsed.
    EXPECT_EQ(a.UseableModules->ModuleItemRefList.at(0).AllowedInSlots, "1..8");
    EXPECT_EQ(a.CertificationInfo->ConformanceClass, "B");
}

TEST(GsdmlDap, SystemDefinedListWithoutInterfaceIsIgnoredByTheAccessPointButFailsAModule)
{
    // A system-defined list that holds a port but no interface.
    const std::string ports_only =
        R"(<SystemDefinedSubmoduleList><PortSubmoduleItem ID="P1"/></SystemDefinedSubmoduleList>)";
    TGSDML under_dap;
    // Under an access point, the list without an interface is accepted and the decode succeeds.
    EXPECT_TRUE(Decode(
        under_dap, With_Daps("<DeviceAccessPointList>" + Dap(R"(ID="A")", ports_only) + "</DeviceAccessPointList>")));
    TGSDML under_module;
    // The same list under a module rejects the whole file, and the reason carries the module's
    // path.
    EXPECT_FALSE(Decode(under_module, With_Process(R"(<ModuleList><ModuleItem ID="M"><ModuleInfo><Name TextId="N"/>)"
                                                   R"(<InfoText TextId="I"/></ModuleInfo>)" +
                                                   ports_only + "</ModuleItem></ModuleList>")));
    EXPECT_EQ(under_module.Decode_Failure(),
              "ApplicationProcess/ModuleList/ModuleItem[1]/SystemDefinedSubmoduleList: no InterfaceSubmoduleItem");
}

}  // namespace
}  // namespace cfq::gsdml::test
