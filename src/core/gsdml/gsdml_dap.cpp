/*
 * Reads the device access point part of a GSDML description from pugixml nodes into the model
 * types. Each reader wraps its node in a TElement together with the shared TReader. It chains
 * attribute reads by name into members and gates on Attributes_Read, then reads children with
 * Optional, Required or Walk over Each. The access point item reader fails only when its
 * attributes, ModuleInfo or IOConfigData fail. Two lookups serve later callers: a subslot's name
 * text by number, and an access point by its resolved name and category reference texts.
 */
#include "core/gsdml/gsdml_dap.h"

#include "core/gsdml/gsdml_model.h"
#include "core/gsdml/gsdml_reader_toolkit.h"

namespace cfq::gsdml {

bool TCertificationInfo::Read_CertificationInfo(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("ConformanceClass", ConformanceClass)
        .Text("ApplicationClass", ApplicationClass)
        .Text("NetloadClass", NetloadClass);
    // The result of the chained attribute reads decides success; these chains do not test each
    // link.
    return e.Attributes_Read();
}

bool TIOConfigData::Read_IOConfigData(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("MaxInputLength", MaxInputLength)
        .Number("MaxOutputLength", MaxOutputLength)
        .Number("MaxDataLength", MaxDataLength)
        .Flag("ApplicationLengthIncludesIOxS", ApplicationLengthIncludesIOxS)
        .Number("MaxApplicationInputLength", MaxApplicationInputLength)
        .Number("MaxApplicationOutputLength", MaxApplicationOutputLength)
        .Number("MaxApplicationDataLength", MaxApplicationDataLength);
    return e.Attributes_Read();
}

bool TTimingPropertiesAppRel::Read_TimingProperties(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("SendClock", SendClock).Text("ReductionRatio", ReductionRatio);
    return e.Attributes_Read();
}

bool TApplicationRelations::Read_ApplicationRelations(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("AR_BlockVersion", AR_BlockVersion)
        .Number("IOCR_BlockVersion", IOCR_BlockVersion)
        .Number("AlarmCR_BlockVersion", AlarmCR_BlockVersion)
        .Number("SubmoduleDataBlockVersion", SubmoduleDataBlockVersion);
    // The && means TimingProperties is read only after the attributes were read. Its result is
    // returned, unlike the optional children of the access point item.
    return e.Attributes_Read() &&
           e.Optional("TimingProperties", TimingProperties, &TTimingPropertiesAppRel::Read_TimingProperties);
}

bool TRequest::Read_Request(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("API", API).Number("APStructureIdentifier", APStructureIdentifier);
    return e.Attributes_Read();
}

bool TARVendorBlock::Read_ARVendorBlock(const pugi::xml_node& node, TReader& r)
{
    // This element carries no attributes of its own here; its success is whatever Walk reports for
    // its Request children.
    return TElement(node, r).Walk(Each("Request", RequestList, &TRequest::Read_Request));
}

bool TSystemRedundancy::Read_SystemRedundancy(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("DeviceType", DeviceType)
        .Number("MaxSwitchOverTime", MaxSwitchOverTime, 1)
        .Flag("PrimaryAR_OnBothNAPsSupported", PrimaryAR_OnBothNAPsSupported)
        .Flag("RT_InputOnBackupAR_Supported", RT_InputOnBackupAR_Supported)
        .Number("NumberOfAR_Sets", NumberOfAR_Sets, 1)
        .Number("MinRDHT", MinRDHT, 1)
        .Flag("DataInvalidOnBackupAR_Supported", DataInvalidOnBackupAR_Supported)
        .Number("S2MaxInputOnBackupDelay", S2MaxInputOnBackupDelay, 1)
        .Number("R2MaxInputOnBackupDelay", R2MaxInputOnBackupDelay, 1);
    return e.Attributes_Read();
}

bool TSlotItem::Read_SlotItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("SlotNumber", SlotNumber).Text("TextId", TextId);
    return e.Attributes_Read();
}

bool TSlotList::Read_SlotList(const pugi::xml_node& node, TReader& r)
{
    return TElement(node, r).Walk(Each("SlotItem", SlotItemList, &TSlotItem::Read_SlotItem));
}

bool TSlotGroup::Read_SlotGroup(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    // SlotList is kept as text. Name and InfoText come from the TextId of the child elements of
    // those names.
    e.Text("SlotList", SlotList).Child_Text("Name", "TextId", Name).Child_Text("InfoText", "TextId", InfoText);
    return e.Attributes_Read();
}

bool TSlotGroups::Read_SlotGroups(const pugi::xml_node& node, TReader& r)
{
    return TElement(node, r).Walk(Each("SlotGroup", SlotGroupList, &TSlotGroup::Read_SlotGroup));
}

bool TFieldbusIntegrationSlots::Read_FieldbusIntegrationSlots(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("MaxSupported", MaxSupported, 1).Text("Range", Range);
    return e.Attributes_Read();
}

bool TDeviceAccessPointItem::Read_DeviceAccessPointItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("ID", ID)
        .Number("ModuleIdentNumber", ModuleIdentNumber, 1)
        .Text("PNIO_Version", PNIO_Version)
        .Text("PhysicalSlots", PhysicalSlots)
        .Number("MinDeviceInterval", MinDeviceInterval)
        .Text("ImplementationType", ImplementationType)
        .Text("DNS_CompatibleName", DNS_CompatibleName)
        .Text("AddressAssignment", AddressAssignment)
        .Text("AllowedInSlots", AllowedInSlots)
        .Text("FixedInSlots", FixedInSlots)
        .Number("ObjectUUID_LocalIndex", ObjectUUID_LocalIndex)
        .Text("RequiredSchemaVersion", RequiredSchemaVersion)
        .Flag("MultipleWriteSupported", MultipleWriteSupported)
        .Flag("IOXS_Required", IOXS_Required)
        .Text("PhysicalSubslots", PhysicalSubslots)
        .Number("RemoteApplicationTimeout", RemoteApplicationTimeout)
        .Number("MaxSupportedRecordSize", MaxSupportedRecordSize)
        .Number("PowerOnToCommReady", PowerOnToCommReady)
        .Flag("ParameterizationSpeedupSupported", ParameterizationSpeedupSupported)
        .Flag("NameOfStationNotTransferable", NameOfStationNotTransferable)
        .Flag("SharedDeviceSupported", SharedDeviceSupported)
        .Flag("SharedInputSupported", SharedInputSupported)
        .Flag("DeviceAccessSupported", DeviceAccessSupported)
        .Number("NumberOfDeviceAccessAR", NumberOfDeviceAccessAR)
        .Number("NumberOfImplicitAR", NumberOfImplicitAR)
        .Text("WebServer", WebServer)
        .Flag("AutoConfigurationSupported", AutoConfigurationSupported)
        .Flag("CIR_Supported", CIR_Supported)
        .Flag("PrmBeginPrmEndSequenceSupported", PrmBeginPrmEndSequenceSupported)
        .Flag("LLDP_NoD_Supported", LLDP_NoD_Supported)
        .Text("ResetToFactoryModes", ResetToFactoryModes)
        .Flag("IO_SupervisorSupported", IO_SupervisorSupported)
        .Flag("CheckDeviceID_Allowed", CheckDeviceID_Allowed)
        .Flag("PROFIenergyASE_Supported", PROFIenergyASE_Supported)
        .Flag("AdaptsRealIdentification", AdaptsRealIdentification)
        .Number("NumberOfSubmodules", NumberOfSubmodules);
    // Failing attributes end the item before any child element is read.
    if (!e.Attributes_Read()) return false;

    constexpr auto Ignore = On_Failure::Ignore;
    // ModuleInfo carries the name, category reference and info text that Summarize puts into the
    // catalog, so an item without it fails.
    if (!e.Required("ModuleInfo", ModuleInfo, &TModuleInfo::Read_ModuleInfo)) return false;
    e.Optional("CertificationInfo", CertificationInfo, &TCertificationInfo::Read_CertificationInfo, Ignore);
    e.Optional("SubslotList", SubslotList, &TSubslotList::Read_SubslotList, Ignore);
    // IOConfigData is the second child whose result is tested. The results of the Optional calls
    // below are not tested, so after this line the method returns true.
    if (!e.Required("IOConfigData", IOConfigData, &TIOConfigData::Read_IOConfigData, Ignore)) return false;
    e.Optional("UseableModules", UseableModules, &TUseableModules::Read_UseableModules, Ignore);
    e.Optional("ARVendorBlock", ARVendorBlock, &TARVendorBlock::Read_ARVendorBlock, Ignore);
    e.Optional("VirtualSubmoduleList", VirtualSubmoduleList, &TVirtualSubmoduleList::Read_VirtualSubmoduleList, Ignore);
    e.Optional("SystemDefinedSubmoduleList", SystemDefinedSubmoduleList,
               &TSystemDefinedSubmoduleList::Read_SystemDefinedSubmoduleList, Ignore);
    e.Optional("Graphics", Graphics, &TGraphics::Read_Graphics, Ignore);
    // Only the presence of the element is recorded; none of its content is read.
    AssetManagement = static_cast<bool>(node.child("AssetManagement"));
    e.Optional("ApplicationRelations", ApplicationRelations, &TApplicationRelations::Read_ApplicationRelations, Ignore);
    e.Optional("SystemRedundancy", SystemRedundancy, &TSystemRedundancy::Read_SystemRedundancy, Ignore);
    e.Optional("UseableSubmodules", UseableSubmodules, &TUseableSubmodules::Read_UseableSubmodules, Ignore);
    e.Optional("SlotList", SlotList, &TSlotList::Read_SlotList, Ignore);
    e.Optional("SlotGroups", SlotGroups, &TSlotGroups::Read_SlotGroups, Ignore);
    e.Optional("FieldbusIntegrationSlots", FieldbusIntegrationSlots,
               &TFieldbusIntegrationSlots::Read_FieldbusIntegrationSlots, Ignore);
    return true;
}

TText TDeviceAccessPointItem::Get_SubslotName(int SubSlotNum) const
{
    // The first subslot with that number wins. Without a subslot list or a match, an empty TText
    // is returned.
    if (SubslotList)
        for (const auto& item : SubslotList->SubslotItemList)
            if (item.SubslotNumber == SubSlotNum) return item.TextId;
    return {};
}

bool TDeviceAccessPointList::Read_DeviceAccessPointList(const pugi::xml_node& node, TReader& r)
{
    return TElement(node, r).Walk(
        Each("DeviceAccessPointItem", DevAccPointItemList, &TDeviceAccessPointItem::Read_DeviceAccessPointItem));
}

const TDeviceAccessPointItem* TDeviceAccessPointList::Get_DeviceAccessPointItem(std::string_view Name_Device,
                                                                                std::string_view DeviceCategoryRef,
                                                                                const TGSDML& GSDML) const
{
    // The same rule as TGSDML_Summary::Find_Dap, applied to the decoded model. The name must match
    // the resolved text, an empty category reference accepts any category, and the first item in
    // document order wins.
    for (const auto& item : DevAccPointItemList) {
        if (GSDML.GetString_ExternalTextList(item.ModuleInfo.Name) != Name_Device) continue;
        if (DeviceCategoryRef.empty() ||
            GSDML.GetString_ExternalTextList(item.ModuleInfo.CategoryRef) == DeviceCategoryRef)
            return &item;
    }
    return nullptr;
}

}  // namespace cfq::gsdml
