/*
 * Reads the diagnosis parts of an application process: channel diagnosis, process alarms, unit
 * diagnosis types and log book entries. Each list walks its item kinds into vectors through Each.
 * A named item first requests its attributes, then requires the TextId of its Name child, then
 * reads Help and walks its nested extended items or data items. Profile variants reuse their base
 * reader on the same node and add an API attribute, but differ in when API is read and whether it
 * counts. Steps combine with &&, so the first failure skips every later step of that item.
 */
#include "core/gsdml/gsdml_diagnosis.h"

#include "core/gsdml/gsdml_reader_toolkit.h"

namespace cfq::gsdml {

// ---- channel diagnosis -----------------------------------------------------

bool TExtChannelAddValue::Read_DataItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    // Id and DataType are both requested before Attributes_Read decides the result.
    e.Number("Id", Id).Text("DataType", DataType);
    return e.Attributes_Read();
}

bool TExtChannelDiagItem::Read_ExtChannelDiagItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("ErrorType", ErrorType).Text("MaintenanceAlarmState", MaintenanceAlarmState);
    // The TextId of the Name child must be read before Help and the DataItem children of
    // ExtChannelAddValue are taken.
    return e.Attributes_Read() && e.Required_Child_Text("Name", "TextId", Name) &&
           e.Child_Text("Help", "TextId", Help)
               .Walk_Child("ExtChannelAddValue",
                           Each("DataItem", ExtChannelAddValueList, &TExtChannelAddValue::Read_DataItem));
}

bool TChannelDiagItem::Read_ChannelDiagItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("ErrorType", ErrorType).Text("MaintenanceAlarmState", MaintenanceAlarmState);
    // Same shape as the extended item one level down: attributes gate Name, which gates Help and
    // the walk of ExtChannelDiagList.
    return e.Attributes_Read() && e.Required_Child_Text("Name", "TextId", Name) &&
           e.Child_Text("Help", "TextId", Help)
               .Walk_Child("ExtChannelDiagList", Each("ExtChannelDiagItem", ExtChannelDiagList,
                                                      &TExtChannelDiagItem::Read_ExtChannelDiagItem));
}

bool TProfileChannelDiagItem::Read_ProfileChannelDiagItem(const pugi::xml_node& node, TReader& r)
{
    // API is read on a separate TElement whose outcome is not checked; only the base reader's
    // result is returned.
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
    // ErrorType alone gates the walk, no Name or Help is read for this kind, and both extended
    // kinds go into the one ExtChannelDiagList.
    return e.Attributes_Read() &&
           e.Walk_Child("ExtChannelDiagList",
                        Each("ExtChannelDiagItem", ExtChannelDiagList, &TExtChannelDiagItem::Read_ExtChannelDiagItem),
                        Each("ProfileExtChannelDiagItem", ExtChannelDiagList,
                             &TProfileExtChannelDiagItem::Read_ProfileExtChannelDiagItem));
}

bool TProfileExtChannelDiagItem::Read_ProfileExtChannelDiagItem(const pugi::xml_node& node, TReader& r)
{
    // The base reader runs first, and a failure returns before API is read; ErrorType and the
    // extended list come from it.
    if (!Read_SystemDefinedChannelDiagItem(node, r)) return false;
    TElement e(node, r);
    e.Number("API", API);
    return e.Attributes_Read();
}

bool TChannelDiagList::Read_ChannelDiagList(const pugi::xml_node& node, TReader& r)
{
    // Each of the three item kinds is collected into its own vector.
    return TElement(node, r).Walk(Each("ChannelDiagItem", ChannelDiagItemList, &TChannelDiagItem::Read_ChannelDiagItem),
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
    // Reason, then the required Name, then Help and the additional values, in the same order as
    // for extended diagnosis items.
    return e.Attributes_Read() && e.Required_Child_Text("Name", "TextId", Name) &&
           e.Child_Text("Help", "TextId", Help)
               .Walk_Child("ProcessAlarmReasonAddValue", Each("DataItem", ProcessAlarmReasonAddValueList,
                                                              &TProcessAlarmReasonAddValue::Read_DataItem));
}

bool TChannelProcessAlarmItem::Read_ChannelProcessAlarmItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("Reason", Reason);
    // The nested extended alarms are walked only after Name was read.
    return e.Attributes_Read() && e.Required_Child_Text("Name", "TextId", Name) &&
           e.Child_Text("Help", "TextId", Help)
               .Walk_Child("ExtChannelProcessAlarmList",
                           Each("ExtChannelProcessAlarmItem", ExtChannelProcessAlarmList,
                                &TExtChannelProcessAlarmItem::Read_ExtChannelProcessAlarmItem));
}

bool TSystemDefinedChannelProcessAlarmItem::Read_SystemDefinedChannelProcessAlarmItem(const pugi::xml_node& node,
                                                                                      TReader& r)
{
    TElement e(node, r);
    e.Number("Reason", Reason);
    // Like the plain alarm item without Name or Help: only Reason gates the walk.
    return e.Attributes_Read() && e.Walk_Child("ExtChannelProcessAlarmList",
                                               Each("ExtChannelProcessAlarmItem", ExtChannelProcessAlarmList,
                                                    &TExtChannelProcessAlarmItem::Read_ExtChannelProcessAlarmItem));
}

bool TProfileExtChannelProcessAlarmItem::Read_ProfileExtChannelProcessAlarmItem(const pugi::xml_node& node, TReader& r)
{
    // A failing base read returns before API is read; Reason and the extended list come from the
    // base reader.
    if (!Read_SystemDefinedChannelProcessAlarmItem(node, r)) return false;
    TElement e(node, r);
    e.Number("API", API);
    return e.Attributes_Read();
}

bool TProfileChannelProcessAlarmItem::Read_ProfileChannelProcessAlarmItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    // API and Reason are read here instead of through a base reader, and both extended kinds share
    // ExtChannelProcessAlarmList.
    e.Number("API", API).Number("Reason", Reason);
    return e.Attributes_Read() && e.Required_Child_Text("Name", "TextId", Name) &&
           e.Child_Text("Help", "TextId", Help)
               .Walk_Child("ExtChannelProcessAlarmList",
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
    // All eight attributes are requested in one chain, and a single Attributes_Read decides the
    // result.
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
    // Name and Help are both read through Child_Text here, and every Ref child goes into
    // ValueItemReferenceList.
    return e.Attributes_Read() && e.Child_Text("Name", "TextId", Name)
                                      .Child_Text("Help", "TextId", Help)
                                      .Walk(Each("Ref", ValueItemReferenceList, &TValueItemReference::Read_Ref));
}

bool TProfileUnitDiagTypeItem::Read_ProfileUnitDiagTypeItem(const pugi::xml_node& node, TReader& r)
{
    // The base reader runs first and API is read whatever its result; only the base result is
    // returned.
    const bool ok = Read_UnitDiagTypeItem(node, r);
    TElement(node, r).Number("API", API);
    return ok;
}

bool TUnitDiagTypeList::Read_UnitDiagTypeList(const pugi::xml_node& node, TReader& r)
{
    // Both kinds are collected into the same UnitDiagTypeList.
    return TElement(node, r).Walk(
        Each("UnitDiagTypeItem", UnitDiagTypeList, &TUnitDiagTypeItem::Read_UnitDiagTypeItem),
        Each("ProfileUnitDiagTypeItem", UnitDiagTypeList, &TProfileUnitDiagTypeItem::Read_ProfileUnitDiagTypeItem));
}

// ---- log book --------------------------------------------------------------

bool TErrorCode2Value::Read_ErrorCode2Value(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    // The TextId of Name is required; Help and the attribute check follow only after it.
    return e.Required_Child_Text("Name", "TextId", Name) && e.Child_Text("Help", "TextId", Help).Attributes_Read();
}

bool TErrorCode2Item::Read_ErrorCode2Item(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("ErrorCode2", ErrorCode2);
    // ErrorCode2 gates Name, which in turn gates Help.
    return e.Attributes_Read() && e.Required_Child_Text("Name", "TextId", Name) &&
           e.Child_Text("Help", "TextId", Help).Attributes_Read();
}

bool TLogBookEntryItem::Read_LogBookEntryItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("Status", Status);
    // Status gates the single ErrorCode2Value child, whose success gates the walk of
    // ErrorCode2List.
    return e.Attributes_Read() &&
           e.Optional("ErrorCode2Value", ErrorCode2Value, &TErrorCode2Value::Read_ErrorCode2Value) &&
           e.Walk_Child("ErrorCode2List",
                        Each("ErrorCode2Item", ErrorCode2List, &TErrorCode2Item::Read_ErrorCode2Item));
}

bool TLogBookEntryList::Read_LogBookEntryList(const pugi::xml_node& node, TReader& r)
{
    return TElement(node, r).Walk(
        Each("LogBookEntryItem", LogBookEntryList, &TLogBookEntryItem::Read_LogBookEntryItem));
}

}  // namespace cfq::gsdml
