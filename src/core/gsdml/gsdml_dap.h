// Device access points: the head-station variants of a device description,
// each with its identification, slot layout, usable modules, fixed
// submodules, communication interface and ports, and the lookups consumers use
// to find an access point and a subslot's name.
#pragma once

#include "core/gsdml/gsdml_descriptive.h"
#include "core/gsdml/gsdml_interface.h"
#include "core/gsdml/gsdml_modules.h"
#include "core/gsdml/gsdml_types.h"

#include <string_view>

namespace cfq::gsdml {

struct TCertificationInfo {
    TText ConformanceClass;
    TText ApplicationClass;
    TText NetloadClass;
    bool Read_CertificationInfo(const pugi::xml_node& node, TReader& r);
};

struct TIOConfigData {
    TWord MaxInputLength = 0;
    TWord MaxOutputLength = 0;
    TWord MaxDataLength = 0;
    bool ApplicationLengthIncludesIOxS = false;
    TWord MaxApplicationInputLength = 0;
    TWord MaxApplicationOutputLength = 0;
    TWord MaxApplicationDataLength = 0;
    bool Read_IOConfigData(const pugi::xml_node& node, TReader& r);
};

// "TimingProperties" below an access point's application relations.
struct TTimingPropertiesAppRel {
    TText SendClock = "32";
    TText ReductionRatio = "1 2 4 8 16 32 64 128 256 512";
    bool Read_TimingProperties(const pugi::xml_node& node, TReader& r);
};

// "ApplicationRelations" below an access point.
struct TApplicationRelations {
    TWord AR_BlockVersion = 0;
    TWord IOCR_BlockVersion = 0;
    TWord AlarmCR_BlockVersion = 0;
    TWord SubmoduleDataBlockVersion = 0;
    std::unique_ptr<TTimingPropertiesAppRel> TimingProperties;
    bool Read_ApplicationRelations(const pugi::xml_node& node, TReader& r);
};

struct TRequest {
    TCardinal API = 0;
    TWord APStructureIdentifier = 0;
    bool Read_Request(const pugi::xml_node& node, TReader& r);
};

struct TARVendorBlock {
    std::vector<TRequest> RequestList;
    bool Read_ARVendorBlock(const pugi::xml_node& node, TReader& r);
};

struct TSystemRedundancy {
    TText DeviceType;
    TWord MaxSwitchOverTime = 1;  // unreadable: 1
    bool PrimaryAR_OnBothNAPsSupported = false;
    bool RT_InputOnBackupAR_Supported = false;
    TByte NumberOfAR_Sets = 1;  // unreadable: 1
    TWord MinRDHT = 1;          // unreadable: 1
    bool DataInvalidOnBackupAR_Supported = false;
    TWord S2MaxInputOnBackupDelay = 1;  // unreadable: 1
    TWord R2MaxInputOnBackupDelay = 1;  // unreadable: 1
    bool Read_SystemRedundancy(const pugi::xml_node& node, TReader& r);
};

struct TSlotItem {
    TWord SlotNumber = 0;
    TText TextId;
    bool Read_SlotItem(const pugi::xml_node& node, TReader& r);
};

struct TSlotList {
    std::vector<TSlotItem> SlotItemList;
    bool Read_SlotList(const pugi::xml_node& node, TReader& r);
};

struct TSlotGroup {
    TText SlotList;  // raw slot list
    TText Name;      // text id
    TText InfoText;  // text id
    bool Read_SlotGroup(const pugi::xml_node& node, TReader& r);
};

struct TSlotGroups {
    std::vector<TSlotGroup> SlotGroupList;
    bool Read_SlotGroups(const pugi::xml_node& node, TReader& r);
};

struct TFieldbusIntegrationSlots {
    TWord MaxSupported = 1;  // unreadable: 1
    TText Range;             // raw
    bool Read_FieldbusIntegrationSlots(const pugi::xml_node& node, TReader& r);
};

// "DeviceAccessPointItem". Fails without "ModuleInfo" (or with one lacking
// "Name" or "InfoText") or without "IOConfigData"; failures of its other
// children are ignored and leave that child partly read.
struct TDeviceAccessPointItem {
    TText ID;
    TCardinal ModuleIdentNumber = 0;  // unreadable: 1
    TText PNIO_Version;
    TText PhysicalSlots;  // raw slot list
    TWord MinDeviceInterval = 0;
    TText ImplementationType;
    TText DNS_CompatibleName;
    TText AddressAssignment;
    TText AllowedInSlots;      // raw
    TText FixedInSlots = "0";  // raw; the slot of the access point itself
    TWord ObjectUUID_LocalIndex = 0;
    TText RequiredSchemaVersion;
    bool MultipleWriteSupported = false;
    bool IOXS_Required = false;
    TText PhysicalSubslots;  // raw subslot list
    TWord RemoteApplicationTimeout = 0;
    TCardinal MaxSupportedRecordSize = 0;
    TCardinal PowerOnToCommReady = 0;
    bool ParameterizationSpeedupSupported = false;
    bool NameOfStationNotTransferable = false;
    bool SharedDeviceSupported = false;
    bool SharedInputSupported = false;
    bool DeviceAccessSupported = false;
    TByte NumberOfDeviceAccessAR = 0;
    TByte NumberOfImplicitAR = 0;
    TText WebServer;
    bool AutoConfigurationSupported = false;
    bool CIR_Supported = false;
    bool PrmBeginPrmEndSequenceSupported = false;
    bool LLDP_NoD_Supported = false;
    TText ResetToFactoryModes;  // raw
    bool IO_SupervisorSupported = false;
    bool CheckDeviceID_Allowed = false;
    bool PROFIenergyASE_Supported = false;
    bool AdaptsRealIdentification = false;
    TCardinal NumberOfSubmodules = 0;

    TModuleInfo ModuleInfo;
    std::unique_ptr<TCertificationInfo> CertificationInfo;
    std::unique_ptr<TSubslotList> SubslotList;
    TIOConfigData IOConfigData;
    std::unique_ptr<TUseableModules> UseableModules;
    std::unique_ptr<TARVendorBlock> ARVendorBlock;
    std::unique_ptr<TVirtualSubmoduleList> VirtualSubmoduleList;
    std::unique_ptr<TSystemDefinedSubmoduleList> SystemDefinedSubmoduleList;
    std::unique_ptr<TGraphics> Graphics;
    bool AssetManagement = false;  // the child exists; its content is not read
    std::unique_ptr<TApplicationRelations> ApplicationRelations;
    std::unique_ptr<TSystemRedundancy> SystemRedundancy;
    std::unique_ptr<TUseableSubmodules> UseableSubmodules;
    std::unique_ptr<TSlotList> SlotList;
    std::unique_ptr<TSlotGroups> SlotGroups;
    std::unique_ptr<TFieldbusIntegrationSlots> FieldbusIntegrationSlots;

    bool Read_DeviceAccessPointItem(const pugi::xml_node& node, TReader& r);

    // The text id of the name of subslot `SubSlotNum` (first match of the
    // subslot list); empty without a subslot list or a match.
    TText Get_SubslotName(int SubSlotNum) const;
};

struct TDeviceAccessPointList {
    std::vector<TDeviceAccessPointItem> DevAccPointItemList;
    bool Read_DeviceAccessPointList(const pugi::xml_node& node, TReader& r);

    // The access point a project device refers to: the first whose name text
    // equals `Name_Device` and, when `DeviceCategoryRef` is not empty, whose
    // category text equals `DeviceCategoryRef`. Texts come from `GSDML`'s
    // primary language, compared exactly. Null when none matches.
    const TDeviceAccessPointItem* Get_DeviceAccessPointItem(std::string_view Name_Device,
                                                            std::string_view DeviceCategoryRef,
                                                            const TGSDML& GSDML) const;
};

}  // namespace cfq::gsdml
