/*
 * Reads the module part of a device description into the model: module items with their info,
 * subslots, virtual and system-defined submodule lists and usable-submodule references, the
 * submodule and port-submodule lists, and the IO data of submodules down to data items, bit items
 * and channels. Each reader builds a TElement over its node, registers attribute targets in a
 * chain and calls Attributes_Read before reading children through Required, Optional or Walk. The
 * steps are joined by &&, so the first false stops the rest and is returned to the caller. IO
 * sizes are derived afterwards: each data item's octet count comes from its Length or from a fixed
 * table per data type, and Input and Output sum these. Lookups by ID scan a list in order and
 * return the first exact match.
 */
#include "core/gsdml/gsdml_modules.h"

#include "core/gsdml/gsdml_reader_toolkit.h"

#include <utility>

namespace cfq::gsdml {

bool TModuleInfo::Read_ModuleInfo(const pugi::xml_node& node, TReader& r)
{
    // Attributes go first: when Attributes_Read fails, none of the children below are read.
    TElement e(node, r);
    e.Text("CategoryRef", CategoryRef).Text("SubCategory1Ref", SubCategory1Ref);
    // Name and InfoText must be present with a TextId attribute. The four vendor and release
    // children are read from their Value attribute when present. The chain ends in Optional, whose
    // result is returned once the required children pass.
    return e.Attributes_Read()  //
           && e.Required_Child_Text("Name", "TextId", Name) && e.Required_Child_Text("InfoText", "TextId", InfoText) &&
           e.Child_Text("VendorName", "Value", VendorName)
               .Child_Text("OrderNumber", "Value", OrderNumber)
               .Child_Text("HardwareRelease", "Value", HardwareRelease)
               .Child_Text("SoftwareRelease", "Value", SoftwareRelease)
               .Optional("Family", Family, &TFamily::Read_Family);
}

bool TSubslotItem::Read_SubslotItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("SubslotNumber", SubslotNumber).Text("TextId", TextId);
    return e.Attributes_Read();
}

bool TSubslotList::Read_SubslotList(const pugi::xml_node& node, TReader& r)
{
    return TElement(node, r).Walk(Each("SubslotItem", SubslotItemList, &TSubslotItem::Read_SubslotItem));
}

// ---- IO data ---------------------------------------------------------------

bool TBitDataItem::Read_BitDataItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("BitOffset", BitOffset).Text("TextId", TextId);
    return e.Attributes_Read();
}

bool TDataItem::Read_DataItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    // Length is the explicit octet count; GetLenData prefers it only when it is above zero.
    e.Text("DataType", DataType)
        .Number("Length", Length)
        .Flag("UseAsBits", UseAsBits)
        .Flag("Subordinate", Subordinate)
        .Text("TextId", TextId);
    // Bit items are collected only after the item's own attributes have been read.
    return e.Attributes_Read() && e.Walk(Each("BitDataItem", BitDataItemList, &TBitDataItem::Read_BitDataItem));
}

// Octet count of a fixed-length data type name, used by GetLenData when a data item has no
// positive Length.
int Data_Type_Length(std::string_view data_type)
{
    // Fixed-length data types of GSDML. "TimeStamp" and "TimeStampDifference"
    // are 12 octets: status (2), seconds (6) and nanoseconds (4).
    static constexpr std::pair<std::string_view, int> kLengths[] = {
        {"Integer8", 1},
        {"Unsigned8", 1},
        {"Boolean", 1},
        {"Unsigned8_S", 1},
        {"Integer16", 2},
        {"Unsigned16", 2},
        {"Unsigned8+Unsigned8", 2},
        {"Unsigned16_S", 2},
        {"Integer16_S", 2},
        {"N2", 2},
        {"V2", 2},
        {"L2", 2},
        {"R2", 2},
        {"T2", 2},
        {"D2", 2},
        {"E2", 2},
        {"X2", 2},
        {"Unipolar2.16", 2},
        {"OctetString2+Unsigned8", 3},
        {"Integer32", 4},
        {"Unsigned32", 4},
        {"Float32", 4},
        {"TimeOfDay without date indication", 4},
        {"TimeDifference without date indication", 4},
        {"F_MessageTrailer4Byte", 4},
        {"N4", 4},
        {"T4", 4},
        {"C4", 4},
        {"X4", 4},
        {"Float32+Status8", 5},
        {"Float32+Unsigned8", 5},
        {"F_MessageTrailer5Byte", 5},
        {"TimeOfDay with date indication", 6},
        {"TimeDifference with date indication", 6},
        {"Date", 7},
        {"Integer64", 8},
        {"Unsigned64", 8},
        {"Float64", 8},
        {"NetworkTime", 8},
        {"NetworkTimeDifference", 8},
        {"TimeStampDifferenceShort", 8},
        {"TimeStamp", 12},
        {"TimeStampDifference", 12},
    };
    // Linear scan with exact, case-sensitive comparison, so "unsigned8" or a name with different
    // spacing does not match. Any name not in the table, including variable-length types, gives 0.
    for (const auto& [name, length] : kLengths)
        if (name == data_type) return length;
    return 0;
}

int TDataItem::GetLenData() const
{
    // Example: DataType "OctetString" with Length 10 gives 10, and "Float32+Status8" with Length 0
    // gives 5 from the table. A negative Length also falls back to the table.
    if (Length > 0) return Length;
    return Data_Type_Length(DataType);
}

bool TData::Read_Data(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("BitOffset", BitOffset).Number("BitLength", BitLength);
    return e.Attributes_Read();
}

bool TQuality::Read_Quality(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("BitOffset", BitOffset).Text("Format", Format).Flag("OppositeDirection", OppositeDirection);
    return e.Attributes_Read();
}

bool TChannel::Read_Channel(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("Number", Number);
    // Data must be present; Quality is optional and is the one child here read with
    // On_Failure::Ignore.
    return e.Attributes_Read()  //
           && e.Required("Data", Data, &TData::Read_Data) &&
           e.Optional("Quality", Quality, &TQuality::Read_Quality, On_Failure::Ignore);
}

bool TInputOutput::Read_InputOutput(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("Consistency", Consistency);
    // Data items and channels are walked from the same node into separate lists. Channels add
    // nothing to the lengths summed by Get_Input and Get_Output.
    return e.Attributes_Read() && e.Walk(Each("DataItem", DataItemList, &TDataItem::Read_DataItem),
                                         Each("Channel", ChannelList, &TChannel::Read_Channel));
}

bool TIOData::Read_IOData(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("F_IO_StructureDescVersion", F_IO_StructureDescVersion)
        .Number("F_IO_StructureDescCRC", F_IO_StructureDescCRC);
    return e.Attributes_Read()  //
           && e.Optional("Input", Input, &TInputOutput::Read_InputOutput) &&
           e.Optional("Output", Output, &TInputOutput::Read_InputOutput);
}

namespace {

int Sum_Of_Lengths(const std::unique_ptr<TInputOutput>& io)
{
    // A null Input or Output sums to 0. Example: items Unsigned8 and Float32+Status8 without
    // Length give 1 + 5 = 6, while an item of an unlisted type without Length adds 0.
    int sum = 0;
    if (io)
        for (const auto& item : io->DataItemList) sum += item.GetLenData();
    return sum;
}

}  // namespace

int TIOData::Get_Input() const { return Sum_Of_Lengths(Input); }
int TIOData::Get_Output() const { return Sum_Of_Lengths(Output); }

// ---- submodules ------------------------------------------------------------

bool TSubmoduleItemBase::Read_SubmoduleItemBase(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("ID", ID)
        .Number("SubmoduleIdentNumber", SubmoduleIdentNumber)
        .Number("API", API)
        .Flag("PROFIsafeSupported", PROFIsafeSupported)
        .Text("Writeable_IM_Records", Writeable_IM_Records)
        .Flag("IM5_Supported", IM5_Supported)
        .Number("Max_iParameterSize", Max_iParameterSize)
        .Number("SubsysModuleDirIndex", SubsysModuleDirIndex)
        .Text("SupportedSubstitutionModes", SupportedSubstitutionModes)
        .Flag("MayIssueProcessAlarm", MayIssueProcessAlarm);
    // IOData is the one required child. The optional ones after it are read in this fixed order,
    // and a failure in any of them stops those after it.
    return e.Attributes_Read()  //
           && e.Required("IOData", IOData, &TIOData::Read_IOData) &&
           e.Optional("RecordDataList", RecordDataList, &TRecordDataList::Read_RecordDataList) &&
           e.Optional("ModuleInfo", ModuleInfo, &TModuleInfo::Read_ModuleInfo) &&
           e.Optional("Graphics", Graphics, &TGraphics::Read_Graphics) &&
           e.Optional("IsochroneMode", IsochroneMode, &TIsochroneMode::Read_IsochroneMode) &&
           e.Optional("SlotCluster", SlotCluster, &TSlotCluster::Read_SlotCluster) &&
           e.Optional("PROFIenergy", PROFIenergy, &TPROFIenergy::Read_PROFIenergy) &&
           e.Optional("ReportingSystemEvents", ReportingSystemEvents,
                      &TReportingSystemEvents::Read_ReportingSystemEvents);
}

bool TSubmoduleItem::Read_SubmoduleItem(const pugi::xml_node& node, TReader& r)
{
    // The shared attributes and children are read first; when they fail, RequiredSchemaVersion is
    // left unread. A second TElement over the same node then reads the extra attribute.
    if (!Read_SubmoduleItemBase(node, r)) return false;
    TElement e(node, r);
    e.Text("RequiredSchemaVersion", RequiredSchemaVersion);
    return e.Attributes_Read();
}

bool TVirtualSubmoduleItem::Read_VirtualSubmoduleItem(const pugi::xml_node& node, TReader& r)
{
    // Same two-step read as the submodule item, with FixedInSubslots kept as raw text.
    if (!Read_SubmoduleItemBase(node, r)) return false;
    TElement e(node, r);
    e.Text("FixedInSubslots", FixedInSubslots);
    return e.Attributes_Read();
}

bool TVirtualSubmoduleList::Read_VirtualSubmoduleList(const pugi::xml_node& node, TReader& r)
{
    return TElement(node, r).Walk(
        Each("VirtualSubmoduleItem", VirtualSubmoduleItelList, &TVirtualSubmoduleItem::Read_VirtualSubmoduleItem));
}

const TText& Entry_ID(const TSubmoduleListEntry& entry)
{
    // A regular submodule item is recognised through As_Submodule. Any other entry is taken as a
    // port submodule item, and std::get throws std::bad_variant_access if the entry holds a
    // different alternative.
    if (const auto* s = As_Submodule(entry)) return s->ID;
    return std::get<TPortSubmoduleItem>(entry).ID;
}

bool TSubmoduleList::Read_SubmoduleList(const pugi::xml_node& node, TReader& r)
{
    // Regular and port submodule items both go into the one SubmoduleList vector, so a lookup by
    // ID covers both kinds.
    return TElement(node, r).Walk(
        Each("SubmoduleItem", SubmoduleList, &TSubmoduleItem::Read_SubmoduleItem),
        Each("PortSubmoduleItem", SubmoduleList, &TPortSubmoduleItem::Read_PortSubmoduleItem));
}

const TSubmoduleListEntry* TSubmoduleList::Get_SubmoduleItem(std::string_view Submodule_ID) const
{
    // Linear scan returning the first entry with an exactly equal ID, or null. The pointer refers
    // into the vector and stays valid only while the list is not changed.
    for (const auto& entry : SubmoduleList)
        if (Entry_ID(entry) == Submodule_ID) return &entry;
    return nullptr;
}

// ---- usable modules and submodules -----------------------------------------

bool TModulesItemRef::Read_ModuleItemRef(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    // Slot lists stay raw text here; AllowedInSlots, UsedInSlots and FixedInSlots are not parsed
    // into numbers.
    e.Text("ModuleItemTarget", ModuleItemTarget)
        .Text("AllowedInSlots", AllowedInSlots)
        .Text("UsedInSlots", UsedInSlots)
        .Text("FixedInSlots", FixedInSlots);
    return e.Attributes_Read();
}

bool TUseableModules::Read_UseableModules(const pugi::xml_node& node, TReader& r)
{
    return TElement(node, r).Walk(Each("ModuleItemRef", ModuleItemRefList, &TModulesItemRef::Read_ModuleItemRef));
}

bool TSubmoduleItemRef::Read_SubmoduleItemRef(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("SubmoduleItemTarget", SubmoduleItemTarget)
        .Text("AllowedInSubslots", AllowedInSubslots)
        .Text("UsedInSubslots", UsedInSubslots)
        .Text("FixedInSubslots", FixedInSubslots);
    return e.Attributes_Read();
}

bool TUseableSubmodules::Read_UseableSubmodules(const pugi::xml_node& node, TReader& r)
{
    return TElement(node, r).Walk(
        Each("SubmoduleItemRef", SubmoduleItemRefList, &TSubmoduleItemRef::Read_SubmoduleItemRef));
}

// ---- modules ---------------------------------------------------------------

bool TModuleItem::Read_ModuleItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("ID", ID)
        .Number("ModuleIdentNumber", ModuleIdentNumber, 1)
        .Text("RequiredSchemaVersion", RequiredSchemaVersion)
        .Text("PhysicalSubslots", PhysicalSubslots)
        .Number("FieldbusType", FieldbusType);
    // ModuleInfo is required; the other children are optional and are read in this order after it.
    return e.Attributes_Read()  //
           && e.Required("ModuleInfo", ModuleInfo, &TModuleInfo::Read_ModuleInfo) &&
           e.Optional("SubslotList", SubslotList, &TSubslotList::Read_SubslotList) &&
           e.Optional("VirtualSubmoduleList", VirtualSubmoduleList,
                      &TVirtualSubmoduleList::Read_VirtualSubmoduleList) &&
           e.Optional("SystemDefinedSubmoduleList", SystemDefinedSubmoduleList,
                      &TSystemDefinedSubmoduleList::Read_SystemDefinedSubmoduleList) &&
           e.Optional("UseableSubmodules", UseableSubmodules, &TUseableSubmodules::Read_UseableSubmodules) &&
           e.Optional("Graphics", Graphics, &TGraphics::Read_Graphics);
}

bool TModuleList::Read_ModuleList(const pugi::xml_node& node, TReader& r)
{
    return TElement(node, r).Walk(Each("ModuleItem", ModuleItemList, &TModuleItem::Read_ModuleItem));
}

const TModuleItem* TModuleList::Get_ModuleItem(std::string_view Module_ID) const
{
    // Returns the first module with an exactly equal ID, or null when there is none. With
    // duplicate IDs, the earliest in the list wins.
    for (const auto& item : ModuleItemList)
        if (item.ID == Module_ID) return &item;
    return nullptr;
}

}  // namespace cfq::gsdml
