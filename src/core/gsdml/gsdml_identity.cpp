#include "core/gsdml/gsdml_identity.h"

#include "core/gsdml/gsdml_reader_toolkit.h"

namespace cfq::gsdml {

bool TFamily::Read_Family(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("MainFamily", MainFamily).Text("ProductFamily", ProductFamily);
    return true;
}

bool TDeviceIdentity::Read_DeviceIdentity(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("VendorID", VendorID).Number("DeviceID", DeviceID, 1);
    e.Child_Text("InfoText", "TextId", InfoText).Child_Text("VendorName", "Value", VendorName);
    return true;
}

bool TDeviceFunction::Read_DeviceFunction(const pugi::xml_node& node, TReader& r)
{
    return TElement(node, r).Required("Family", Family, &TFamily::Read_Family);
}

// ---- channel diagnosis -----------------------------------------------------

bool TExtChannelAddValue::Read_DataItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("Id", Id).Text("DataType", DataType);
    return e.Attributes_Read();
}

bool TExtChannelDiagItem::Read_ExtChannelDiagItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("ErrorType", ErrorType).Text("MaintenanceAlarmState", MaintenanceAlarmState);
    return e.Attributes_Read() && e.Required_Child_Text("Name", "TextId", Name)
        && e.Child_Text("Help", "TextId", Help).Walk_Child(
               "ExtChannelAddValue",
               Each("DataItem", ExtChannelAddValueList, &TExtChannelAddValue::Read_DataItem));
}

bool TChannelDiagItem::Read_ChannelDiagItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("ErrorType", ErrorType).Text("MaintenanceAlarmState", MaintenanceAlarmState);
    return e.Attributes_Read() && e.Required_Child_Text("Name", "TextId", Name)
        && e.Child_Text("Help", "TextId", Help).Walk_Child(
               "ExtChannelDiagList",
               Each("ExtChannelDiagItem", ExtChannelDiagList, &TExtChannelDiagItem::Read_ExtChannelDiagItem));
}

bool TProfileChannelDiagItem::Read_ProfileChannelDiagItem(const pugi::xml_node& node, TReader& r)
{
    TElement(node, r).Number("API", API);
    return Read_ChannelDiagItem(node, r);
}

TSystemDefinedChannelDiagItem::TSystemDefinedChannelDiagItem() = default;
TSystemDefinedChannelDiagItem::TSystemDefinedChannelDiagItem(TSystemDefinedChannelDiagItem&&) noexcept = default;
TSystemDefinedChannelDiagItem& TSystemDefinedChannelDiagItem::operator=(TSystemDefinedChannelDiagItem&&) noexcept =
    default;
TSystemDefinedChannelDiagItem::~TSystemDefinedChannelDiagItem() = default;

bool TSystemDefinedChannelDiagItem::Read_SystemDefinedChannelDiagItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("ErrorType", ErrorType);
    return e.Attributes_Read()
        && e.Walk_Child(
               "ExtChannelDiagList",
               Each("ExtChannelDiagItem", ExtChannelDiagList, &TExtChannelDiagItem::Read_ExtChannelDiagItem),
               Each("ProfileExtChannelDiagItem", ExtChannelDiagList,
                    &TProfileExtChannelDiagItem::Read_ProfileExtChannelDiagItem));
}

bool TProfileExtChannelDiagItem::Read_ProfileExtChannelDiagItem(const pugi::xml_node& node, TReader& r)
{
    if (!Read_SystemDefinedChannelDiagItem(node, r)) return false;
    TElement e(node, r);
    e.Number("API", API);
    return e.Attributes_Read();
}

bool TChannelDiagList::Read_ChannelDiagList(const pugi::xml_node& node, TReader& r)
{
    return TElement(node, r).Walk(
        Each("ChannelDiagItem", ChannelDiagItemList, &TChannelDiagItem::Read_ChannelDiagItem),
        Each("SystemDefinedChannelDiagItem", SystemDefinedChannelDiagItemList,
             &TSystemDefinedChannelDiagItem::Read_SystemDefinedChannelDiagItem),
        Each("ProfileChannelDiagItem", ProfileChannelDiagItemList,
             &TProfileChannelDiagItem::Read_ProfileChannelDiagItem));
}

// ---- process alarms --------------------------------------------------------

bool TProcessAlarmReasonAddValue::Read_DataItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("Id", Id).Text("DataType", DataType);
    return e.Attributes_Read();
}

bool TExtChannelProcessAlarmItem::Read_ExtChannelProcessAlarmItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("Reason", Reason);
    return e.Attributes_Read() && e.Required_Child_Text("Name", "TextId", Name)
        && e.Child_Text("Help", "TextId", Help).Walk_Child(
               "ProcessAlarmReasonAddValue",
               Each("DataItem", ProcessAlarmReasonAddValueList, &TProcessAlarmReasonAddValue::Read_DataItem));
}

bool TChannelProcessAlarmItem::Read_ChannelProcessAlarmItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("Reason", Reason);
    return e.Attributes_Read() && e.Required_Child_Text("Name", "TextId", Name)
        && e.Child_Text("Help", "TextId", Help).Walk_Child(
               "ExtChannelProcessAlarmList",
               Each("ExtChannelProcessAlarmItem", ExtChannelProcessAlarmList,
                    &TExtChannelProcessAlarmItem::Read_ExtChannelProcessAlarmItem));
}

bool TSystemDefinedChannelProcessAlarmItem::Read_SystemDefinedChannelProcessAlarmItem(const pugi::xml_node& node,
                                                                                       TReader& r)
{
    TElement e(node, r);
    e.Number("Reason", Reason);
    return e.Attributes_Read()
        && e.Walk_Child("ExtChannelProcessAlarmList",
                        Each("ExtChannelProcessAlarmItem", ExtChannelProcessAlarmList,
                             &TExtChannelProcessAlarmItem::Read_ExtChannelProcessAlarmItem));
}

bool TProfileExtChannelProcessAlarmItem::Read_ProfileExtChannelProcessAlarmItem(const pugi::xml_node& node,
                                                                                 TReader& r)
{
    if (!Read_SystemDefinedChannelProcessAlarmItem(node, r)) return false;
    TElement e(node, r);
    e.Number("API", API);
    return e.Attributes_Read();
}

bool TProfileChannelProcessAlarmItem::Read_ProfileChannelProcessAlarmItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("API", API).Number("Reason", Reason);
    return e.Attributes_Read() && e.Required_Child_Text("Name", "TextId", Name)
        && e.Child_Text("Help", "TextId", Help).Walk_Child(
               "ExtChannelProcessAlarmList",
               Each("ExtChannelProcessAlarmItem", ExtChannelProcessAlarmList,
                    &TExtChannelProcessAlarmItem::Read_ExtChannelProcessAlarmItem),
               Each("ProfileExtChannelProcessAlarmItem", ExtChannelProcessAlarmList,
                    &TProfileExtChannelProcessAlarmItem::Read_ProfileExtChannelProcessAlarmItem));
}

bool TChannelProcessAlarmList::Read_ChannelProcessAlarmList(const pugi::xml_node& node, TReader& r)
{
    return TElement(node, r).Walk(
        Each("ChannelProcessAlarmItem", ChannelProcessAlarmItem,
             &TChannelProcessAlarmItem::Read_ChannelProcessAlarmItem),
        Each("SystemDefinedChannelProcessAlarmItem", SystemDefinedChannelProcessAlarmItem,
             &TSystemDefinedChannelProcessAlarmItem::Read_SystemDefinedChannelProcessAlarmItem),
        Each("ProfileChannelProcessAlarmItem", ProfileChannelProcessAlarmItem,
             &TProfileChannelProcessAlarmItem::Read_ProfileChannelProcessAlarmItem));
}

// ---- unit diagnosis --------------------------------------------------------

bool TValueItemReference::Read_Ref(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("ValueItemTarget", ValueItemTarget)
        .Number("ByteOffset", ByteOffset)
        .Number("BitOffset", BitOffset)
        .Number("BitLength", BitLength)
        .Text("TextId", TextId)
        .Number("Length", Length)
        .Text("DataType", DataType)
        .Text("DefaultValue", DefaultValue);
    return e.Attributes_Read();
}

bool TUnitDiagTypeItem::Read_UnitDiagTypeItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("UserStructureIdentifier", UserStructureIdentifier);
    return e.Attributes_Read()
        && e.Child_Text("Name", "TextId", Name)
               .Child_Text("Help", "TextId", Help)
               .Walk(Each("Ref", ValueItemReferenceList, &TValueItemReference::Read_Ref));
}

bool TProfileUnitDiagTypeItem::Read_ProfileUnitDiagTypeItem(const pugi::xml_node& node, TReader& r)
{
    const bool ok = Read_UnitDiagTypeItem(node, r);
    TElement(node, r).Number("API", API);
    return ok;
}

bool TUnitDiagTypeList::Read_UnitDiagTypeList(const pugi::xml_node& node, TReader& r)
{
    return TElement(node, r).Walk(
        Each("UnitDiagTypeItem", UnitDiagTypeList, &TUnitDiagTypeItem::Read_UnitDiagTypeItem),
        Each("ProfileUnitDiagTypeItem", UnitDiagTypeList, &TProfileUnitDiagTypeItem::Read_ProfileUnitDiagTypeItem));
}

// ---- log book --------------------------------------------------------------

bool TErrorCode2Value::Read_ErrorCode2Value(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    return e.Required_Child_Text("Name", "TextId", Name) && e.Child_Text("Help", "TextId", Help).Attributes_Read();
}

bool TErrorCode2Item::Read_ErrorCode2Item(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("ErrorCode2", ErrorCode2);
    return e.Attributes_Read() && e.Required_Child_Text("Name", "TextId", Name)
        && e.Child_Text("Help", "TextId", Help).Attributes_Read();
}

bool TLogBookEntryItem::Read_LogBookEntryItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("Status", Status);
    return e.Attributes_Read()
        && e.Optional("ErrorCode2Value", ErrorCode2Value, &TErrorCode2Value::Read_ErrorCode2Value)
        && e.Walk_Child("ErrorCode2List",
                        Each("ErrorCode2Item", ErrorCode2List, &TErrorCode2Item::Read_ErrorCode2Item));
}

bool TLogBookEntryList::Read_LogBookEntryList(const pugi::xml_node& node, TReader& r)
{
    return TElement(node, r).Walk(
        Each("LogBookEntryItem", LogBookEntryList, &TLogBookEntryItem::Read_LogBookEntryItem));
}

// ---- graphics and categories -----------------------------------------------

bool TGraphicItem::Read_GraphicItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("ID", ID).Text("GraphicFile", GraphicFile);
    return e.Attributes_Read();
}

bool TGraphicsList::Read_GraphicsList(const pugi::xml_node& node, TReader& r)
{
    return TElement(node, r).Walk(Each("GraphicItem", GraphicsList, &TGraphicItem::Read_GraphicItem));
}

bool TGraphicItemRef::Read_GraphicItemRef(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("Type", TypeGraph).Text("GraphicItemTarget", GraphicItemTarget);
    return e.Attributes_Read();
}

bool TGraphics::Read_Graphics(const pugi::xml_node& node, TReader& r)
{
    return TElement(node, r).Walk(
        Each("GraphicItemRef", GraphicItemRefList, &TGraphicItemRef::Read_GraphicItemRef));
}

bool TCategoryItem::Read_CategoryItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("ID", ID).Text("TextId", TextId);
    return e.Attributes_Read() && e.Child_Text("InfoText", "TextId", InfoText).Attributes_Read();
}

bool TCategoryList::Read_CategoryList(const pugi::xml_node& node, TReader& r)
{
    return TElement(node, r).Walk(Each("CategoryItem", CategoryList, &TCategoryItem::Read_CategoryItem));
}

// ---- descriptive children of a submodule -----------------------------------

bool TIsochroneMode::Read_IsochroneMode(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("T_DC_Base", T_DC_Base)
        .Number("T_DC_Min", T_DC_Min)
        .Number("T_DC_Max", T_DC_Max)
        .Number("T_IO_Base", T_IO_Base)
        .Number("T_IO_InputMin", T_IO_InputMin)
        .Number("T_IO_OutputMin", T_IO_OutputMin)
        .Flag("IsochroneModeRequired", IsochroneModeRequired);
    return e.Attributes_Read();
}

bool TSlotCluster::Read_SlotCluster(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("Count", Count).Number("FieldbusType", FieldbusType);
    return e.Attributes_Read();
}

bool TEnergySavingModeItem::Read_EnergySavingModeItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("ID", ID)
        .Number("TimeToPause", TimeToPause)
        .Number("RTTO", RTTO)
        .Number("TimeMinLengthOfStay", TimeMinLengthOfStay)
        .Real("PowerConsumption", PowerConsumption)
        .Real("EnergyConsumptionToDestination", EnergyConsumptionToDestination)
        .Real("EnergyConsumptionToOperation", EnergyConsumptionToOperation);
    return e.Attributes_Read();
}

bool TEnergySavingModeList::Read_EnergySavingModeList(const pugi::xml_node& node, TReader& r)
{
    return TElement(node, r).Walk(
        Each("EnergySavingModeItem", EnergySavingModeItemList, &TEnergySavingModeItem::Read_EnergySavingModeItem));
}

bool TMeasurementValue::Read_MeasurementValue(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("ID", ID).Number("AccuracyDomain", AccuracyDomain).Number("AccuracyClass", AccuracyClass);
    return e.Attributes_Read();
}

bool TMeasurementItem::Read_MeasurementItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Strict("Number", Number);
    return e.Attributes_Read()
        && e.Walk(Each("MeasurementValue", MeasurementValueList, &TMeasurementValue::Read_MeasurementValue));
}

bool TMeasurementList::Read_MeasurementList(const pugi::xml_node& node, TReader& r)
{
    return TElement(node, r).Walk(
        Each("MeasurementItem", MeasurementItemList, &TMeasurementItem::Read_MeasurementItem));
}

bool TPROFIenergy::Read_PROFIenergy(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("ProfileVersion", ProfileVersion)
        .Text("EntityClass", EntityClass)
        .Text("EntitySubclass", EntitySubclass)
        .Flag("DynamicTimeAndEnergyValues", DynamicTimeAndEnergyValues)
        .Flag("PESAP_uses_PROFIenergyASE", PESAP_uses_PROFIenergyASE);
    return e.Attributes_Read()
        && e.Optional("EnergySavingModeList", EnergySavingModeList, &TEnergySavingModeList::Read_EnergySavingModeList,
                      On_Failure::Ignore)
        && e.Optional("MeasurementList", MeasurementList, &TMeasurementList::Read_MeasurementList,
                      On_Failure::Ignore);
}

bool TObserver::Read_Observer(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("Type", TypeObserver);
    return e.Attributes_Read();
}

bool TReportingSystemEvents::Read_ReportingSystemEvents(const pugi::xml_node& node, TReader& r)
{
    return TElement(node, r).Walk(Each("Observer", ObserverList, &TObserver::Read_Observer));
}

}  // namespace cfq::gsdml
