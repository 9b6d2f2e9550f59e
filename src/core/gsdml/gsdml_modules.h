// Modules, submodules and their cyclic IO data: the application process's
// "ModuleList" and "SubmoduleList", module and submodule items with their
// "ModuleInfo", subslot names, the lists of usable modules and submodules, and
// "IOData" with its data items, bit items and channels. Slot and subslot lists
// ("1..4 7") stay raw text; the network model interprets them.
#pragma once

#include "core/gsdml/gsdml_descriptive.h"
#include "core/gsdml/gsdml_identity.h"
#include "core/gsdml/gsdml_interface.h"
#include "core/gsdml/gsdml_records.h"
#include "core/gsdml/gsdml_submodule_features.h"
#include "core/gsdml/gsdml_types.h"

#include <string_view>

namespace cfq::gsdml {

// "ModuleInfo" of an access point, module or submodule. Fails without "Name"
// or "InfoText".
struct TModuleInfo {
    TText CategoryRef;      // id of a category item, raw
    TText SubCategory1Ref;  // raw
    TText Name;             // text id
    TText InfoText;         // text id
    TText VendorName;       // plain text
    TText OrderNumber;
    TText HardwareRelease;
    TText SoftwareRelease;
    std::unique_ptr<TFamily> Family;
    bool Read_ModuleInfo(const pugi::xml_node& node, TReader& r);
};

struct TSubslotItem {
    TWord SubslotNumber = 0;
    TText TextId;
    bool Read_SubslotItem(const pugi::xml_node& node, TReader& r);
};

struct TSubslotList {
    std::vector<TSubslotItem> SubslotItemList;
    bool Read_SubslotList(const pugi::xml_node& node, TReader& r);
};

// ---- IO data ---------------------------------------------------------------

struct TBitDataItem {
    TByte BitOffset = 0;
    TText TextId;
    bool Read_BitDataItem(const pugi::xml_node& node, TReader& r);
};

// "DataItem" of an "Input" or "Output".
struct TDataItem {
    TText DataType;
    TWord Length = 0;
    bool UseAsBits = false;
    bool Subordinate = false;
    TText TextId;
    std::vector<TBitDataItem> BitDataItemList;
    bool Read_DataItem(const pugi::xml_node& node, TReader& r);

    // Byte length: `Length` when above 0, otherwise the fixed length of the
    // data type; 0 for a type without a fixed length (strings, octet strings)
    // and for an unknown name.
    int GetLenData() const;
};

// The fixed byte length of a GSDML data type name (exact, case-sensitive);
// 0 for a name without a fixed length.
int Data_Type_Length(std::string_view data_type);

struct TData {
    TWord BitOffset = 0;
    TWord BitLength = 0;
    bool Read_Data(const pugi::xml_node& node, TReader& r);
};

struct TQuality {
    TWord BitOffset = 0;
    TText Format;
    bool OppositeDirection = false;
    bool Read_Quality(const pugi::xml_node& node, TReader& r);
};

// "Channel": fails without "Data".
struct TChannel {
    TWord Number = 0;
    TData Data;
    std::unique_ptr<TQuality> Quality;  // failures ignored
    bool Read_Channel(const pugi::xml_node& node, TReader& r);
};

// "Input" or "Output".
struct TInputOutput {
    TText Consistency;
    std::vector<TDataItem> DataItemList;
    std::vector<TChannel> ChannelList;
    bool Read_InputOutput(const pugi::xml_node& node, TReader& r);
};

// "IOData" of a submodule.
struct TIOData {
    TByte F_IO_StructureDescVersion = 0;
    TCardinal F_IO_StructureDescCRC = 0;
    std::unique_ptr<TInputOutput> Input;
    std::unique_ptr<TInputOutput> Output;
    bool Read_IOData(const pugi::xml_node& node, TReader& r);

    // Sum of the data items' lengths; 0 without "Input" / "Output". Channels
    // and bit items do not count.
    int Get_Input() const;
    int Get_Output() const;
};

// ---- submodules ------------------------------------------------------------

// Common part of a submodule item and a virtual submodule item. `IOData`
// always exists; a submodule without "IOData" fails.
struct TSubmoduleItemBase {
    TText ID;
    TCardinal SubmoduleIdentNumber = 0;
    TCardinal API = 0;
    bool PROFIsafeSupported = false;
    TText Writeable_IM_Records;  // raw list
    bool IM5_Supported = false;
    TCardinal Max_iParameterSize = 0;
    TWord SubsysModuleDirIndex = 0;
    TText SupportedSubstitutionModes;  // raw list
    bool MayIssueProcessAlarm = false;
    TIOData IOData;
    std::unique_ptr<TRecordDataList> RecordDataList;
    std::unique_ptr<TModuleInfo> ModuleInfo;
    std::unique_ptr<TGraphics> Graphics;
    std::unique_ptr<TIsochroneMode> IsochroneMode;
    std::unique_ptr<TSlotCluster> SlotCluster;
    std::unique_ptr<TPROFIenergy> PROFIenergy;
    std::unique_ptr<TReportingSystemEvents> ReportingSystemEvents;
    bool Read_SubmoduleItemBase(const pugi::xml_node& node, TReader& r);
};

// "SubmoduleItem" of the application process's submodule list.
struct TSubmoduleItem : TSubmoduleItemBase {
    TText RequiredSchemaVersion;
    bool Read_SubmoduleItem(const pugi::xml_node& node, TReader& r);
};

// "VirtualSubmoduleItem" of a module or access point.
struct TVirtualSubmoduleItem : TSubmoduleItemBase {
    TText FixedInSubslots = "1";  // raw list
    bool Read_VirtualSubmoduleItem(const pugi::xml_node& node, TReader& r);
};

struct TVirtualSubmoduleList {
    std::vector<TVirtualSubmoduleItem> VirtualSubmoduleItelList;
    bool Read_VirtualSubmoduleList(const pugi::xml_node& node, TReader& r);
};

// One entry of the application process's submodule list: a submodule item or
// a port. A port has no IO data and no module info.
using TSubmoduleListEntry = std::variant<TSubmoduleItem, TPortSubmoduleItem>;

inline bool Is_Port(const TSubmoduleListEntry& entry) { return entry.index() == 1; }
inline const TSubmoduleItem* As_Submodule(const TSubmoduleListEntry& entry)
{
    return std::get_if<TSubmoduleItem>(&entry);
}
inline const TPortSubmoduleItem* As_Port(const TSubmoduleListEntry& entry)
{
    return std::get_if<TPortSubmoduleItem>(&entry);
}
const TText& Entry_ID(const TSubmoduleListEntry& entry);

// "SubmoduleList" of the application process.
struct TSubmoduleList {
    std::vector<TSubmoduleListEntry> SubmoduleList;
    bool Read_SubmoduleList(const pugi::xml_node& node, TReader& r);

    // The first entry whose ID equals `Submodule_ID` exactly, of either kind;
    // null when none.
    const TSubmoduleListEntry* Get_SubmoduleItem(std::string_view Submodule_ID) const;
};

// ---- usable modules and submodules -----------------------------------------

struct TModulesItemRef {
    TText ModuleItemTarget;
    TText AllowedInSlots;  // raw slot lists
    TText UsedInSlots;
    TText FixedInSlots;
    bool Read_ModuleItemRef(const pugi::xml_node& node, TReader& r);
};

struct TUseableModules {
    std::vector<TModulesItemRef> ModuleItemRefList;
    bool Read_UseableModules(const pugi::xml_node& node, TReader& r);
};

struct TSubmoduleItemRef {
    TText SubmoduleItemTarget;
    TText AllowedInSubslots;  // raw subslot lists
    TText UsedInSubslots;
    TText FixedInSubslots;
    bool Read_SubmoduleItemRef(const pugi::xml_node& node, TReader& r);
};

struct TUseableSubmodules {
    std::vector<TSubmoduleItemRef> SubmoduleItemRefList;
    bool Read_UseableSubmodules(const pugi::xml_node& node, TReader& r);
};

// ---- modules ---------------------------------------------------------------

// "ModuleItem". Fails without "ModuleInfo"; failures of its lists fail it too.
struct TModuleItem {
    TText ID;
    TCardinal ModuleIdentNumber = 1;  // unreadable: 1
    TText RequiredSchemaVersion;
    TText PhysicalSubslots;  // raw list
    TWord FieldbusType = 0;
    TModuleInfo ModuleInfo;
    std::unique_ptr<TSubslotList> SubslotList;
    std::unique_ptr<TVirtualSubmoduleList> VirtualSubmoduleList;
    std::unique_ptr<TSystemDefinedSubmoduleList> SystemDefinedSubmoduleList;
    std::unique_ptr<TUseableSubmodules> UseableSubmodules;
    std::unique_ptr<TGraphics> Graphics;
    bool Read_ModuleItem(const pugi::xml_node& node, TReader& r);
};

struct TModuleList {
    std::vector<TModuleItem> ModuleItemList;
    bool Read_ModuleList(const pugi::xml_node& node, TReader& r);

    // The first module item whose ID equals `Module_ID` exactly; null when none.
    const TModuleItem* Get_ModuleItem(std::string_view Module_ID) const;
};

}  // namespace cfq::gsdml
