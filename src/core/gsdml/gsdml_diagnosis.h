// What a device can report: channel diagnosis, process alarms, unit
// diagnosis types and the texts of its log book entries.
// Numbers default to 0 and read unreadable texts as 0 unless a field says
// otherwise; "Name" and "Help" fields hold text ids (attribute "TextId" of
// the child element of that name), resolved with TGSDML::GetString_ExternalTextList.
#pragma once

#include "core/gsdml/gsdml_types.h"

namespace cfq::gsdml {

// ---- channel diagnosis ("ChannelDiagList") ---------------------------------

// "DataItem" below "ExtChannelAddValue".
struct TExtChannelAddValue {
    TByte Id = 0;
    TText DataType;
    bool Read_DataItem(const pugi::xml_node& node, TReader& r);
};

// "ExtChannelDiagItem": fails without "Name".
struct TExtChannelDiagItem {
    TWord ErrorType = 0;
    TText MaintenanceAlarmState;
    TText Name;
    TText Help;
    std::vector<TExtChannelAddValue> ExtChannelAddValueList;
    bool Read_ExtChannelDiagItem(const pugi::xml_node& node, TReader& r);
};

// "ChannelDiagItem": fails without "Name".
struct TChannelDiagItem {
    TWord ErrorType = 0;
    TText MaintenanceAlarmState;
    TText Name;
    TText Help;
    std::vector<TExtChannelDiagItem> ExtChannelDiagList;
    bool Read_ChannelDiagItem(const pugi::xml_node& node, TReader& r);
};

// "ProfileChannelDiagItem": a channel diagnosis item with its API.
struct TProfileChannelDiagItem : TChannelDiagItem {
    TCardinal API = 0;
    bool Read_ProfileChannelDiagItem(const pugi::xml_node& node, TReader& r);
};

struct TProfileExtChannelDiagItem;

// "SystemDefinedChannelDiagItem". Its extended list holds plain and profile
// extended items in document order.
struct TSystemDefinedChannelDiagItem {
    using Entry = std::variant<std::unique_ptr<TExtChannelDiagItem>, std::unique_ptr<TProfileExtChannelDiagItem>>;
    TSystemDefinedChannelDiagItem();
    TSystemDefinedChannelDiagItem(TSystemDefinedChannelDiagItem&&) noexcept;
    TSystemDefinedChannelDiagItem& operator=(TSystemDefinedChannelDiagItem&&) noexcept;
    ~TSystemDefinedChannelDiagItem();

    TWord ErrorType = 0;
    std::vector<Entry> ExtChannelDiagList;
    bool Read_SystemDefinedChannelDiagItem(const pugi::xml_node& node, TReader& r);
};

// "ProfileExtChannelDiagItem": read as its base, then its API.
struct TProfileExtChannelDiagItem : TSystemDefinedChannelDiagItem {
    TCardinal API = 0;
    bool Read_ProfileExtChannelDiagItem(const pugi::xml_node& node, TReader& r);
};

// "ChannelDiagList": one walk fills the three lists.
struct TChannelDiagList {
    std::vector<TChannelDiagItem> ChannelDiagItemList;
    std::vector<TSystemDefinedChannelDiagItem> SystemDefinedChannelDiagItemList;
    std::vector<TProfileChannelDiagItem> ProfileChannelDiagItemList;
    bool Read_ChannelDiagList(const pugi::xml_node& node, TReader& r);
};

// ---- process alarms ("ChannelProcessAlarmList") ----------------------------

// "DataItem" below "ProcessAlarmReasonAddValue".
struct TProcessAlarmReasonAddValue {
    TByte Id = 0;
    TText DataType;
    bool Read_DataItem(const pugi::xml_node& node, TReader& r);
};

// "ExtChannelProcessAlarmItem": fails without "Name".
struct TExtChannelProcessAlarmItem {
    TWord Reason = 0;
    TText Name;
    TText Help;
    std::vector<TProcessAlarmReasonAddValue> ProcessAlarmReasonAddValueList;
    bool Read_ExtChannelProcessAlarmItem(const pugi::xml_node& node, TReader& r);
};

// "ChannelProcessAlarmItem": fails without "Name".
struct TChannelProcessAlarmItem {
    TWord Reason = 0;
    TText Name;
    TText Help;
    std::vector<TExtChannelProcessAlarmItem> ExtChannelProcessAlarmList;
    bool Read_ChannelProcessAlarmItem(const pugi::xml_node& node, TReader& r);
};

// "SystemDefinedChannelProcessAlarmItem".
struct TSystemDefinedChannelProcessAlarmItem {
    TWord Reason = 0;
    std::vector<TExtChannelProcessAlarmItem> ExtChannelProcessAlarmList;
    bool Read_SystemDefinedChannelProcessAlarmItem(const pugi::xml_node& node, TReader& r);
};

// "ProfileExtChannelProcessAlarmItem": read as its base, then its API.
struct TProfileExtChannelProcessAlarmItem : TSystemDefinedChannelProcessAlarmItem {
    TCardinal API = 0;
    bool Read_ProfileExtChannelProcessAlarmItem(const pugi::xml_node& node, TReader& r);
};

// "ProfileChannelProcessAlarmItem": fails without "Name"; its extended list
// holds plain and profile extended items in document order.
struct TProfileChannelProcessAlarmItem {
    using Entry = std::variant<TExtChannelProcessAlarmItem, TProfileExtChannelProcessAlarmItem>;
    TCardinal API = 0;
    TWord Reason = 0;
    TText Name;
    TText Help;
    std::vector<Entry> ExtChannelProcessAlarmList;
    bool Read_ProfileChannelProcessAlarmItem(const pugi::xml_node& node, TReader& r);
};

// "ChannelProcessAlarmList": one walk fills the three lists.
struct TChannelProcessAlarmList {
    std::vector<TChannelProcessAlarmItem> ChannelProcessAlarmItem;
    std::vector<TSystemDefinedChannelProcessAlarmItem> SystemDefinedChannelProcessAlarmItem;
    std::vector<TProfileChannelProcessAlarmItem> ProfileChannelProcessAlarmItem;
    bool Read_ChannelProcessAlarmList(const pugi::xml_node& node, TReader& r);
};

// ---- unit diagnosis ("UnitDiagTypeList") ----------------------------------

// "Ref" below a unit diagnosis type.
struct TValueItemReference {
    TText ValueItemTarget;
    TCardinal ByteOffset = 0;
    TCardinal BitOffset = 0;
    TCardinal BitLength = 0;
    TText TextId;
    TWord Length = 0;
    TText DataType;
    TText DefaultValue;
    bool Read_Ref(const pugi::xml_node& node, TReader& r);
};

// "UnitDiagTypeItem".
struct TUnitDiagTypeItem {
    TWord UserStructureIdentifier = 0;
    TText Name;
    TText Help;
    std::vector<TValueItemReference> ValueItemReferenceList;
    bool Read_UnitDiagTypeItem(const pugi::xml_node& node, TReader& r);
};

// "ProfileUnitDiagTypeItem": read as its base, then its API.
struct TProfileUnitDiagTypeItem : TUnitDiagTypeItem {
    TCardinal API = 0;
    bool Read_ProfileUnitDiagTypeItem(const pugi::xml_node& node, TReader& r);
};

// "UnitDiagTypeList": both kinds in document order.
struct TUnitDiagTypeList {
    using Entry = std::variant<TUnitDiagTypeItem, TProfileUnitDiagTypeItem>;
    std::vector<Entry> UnitDiagTypeList;
    bool Read_UnitDiagTypeList(const pugi::xml_node& node, TReader& r);
};

// ---- log book ("LogBookEntryList") -----------------------------------------

// "ErrorCode2Value": fails without "Name".
struct TErrorCode2Value {
    TText Name;
    TText Help;
    bool Read_ErrorCode2Value(const pugi::xml_node& node, TReader& r);
};

// "ErrorCode2Item": fails without "Name".
struct TErrorCode2Item {
    TByte ErrorCode2 = 0;
    TText Name;
    TText Help;
    bool Read_ErrorCode2Item(const pugi::xml_node& node, TReader& r);
};

// "LogBookEntryItem".
struct TLogBookEntryItem {
    TCardinal Status = 0;
    std::unique_ptr<TErrorCode2Value> ErrorCode2Value;
    std::vector<TErrorCode2Item> ErrorCode2List;
    bool Read_LogBookEntryItem(const pugi::xml_node& node, TReader& r);
};

struct TLogBookEntryList {
    std::vector<TLogBookEntryItem> LogBookEntryList;
    bool Read_LogBookEntryList(const pugi::xml_node& node, TReader& r);
};

}  // namespace cfq::gsdml
