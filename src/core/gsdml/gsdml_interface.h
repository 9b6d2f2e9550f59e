// The system-defined submodules of an access point or module: the
// communication interface ("InterfaceSubmoduleItem") with its sub-elements and
// the ports ("PortSubmoduleItem"). Numbers default to 0 and read unreadable
// texts as 0; the two delays of a port are the exception: they must be numbers.
#pragma once

#include "core/gsdml/gsdml_records.h"
#include "core/gsdml/gsdml_types.h"

namespace cfq::gsdml {

// ---- ports -----------------------------------------------------------------

struct TMAUTypeItem {
    TWord Value = 0;
    TWord Extension = 0;
    bool AdjustSupported = false;
    bool Read_MAUTypeItem(const pugi::xml_node& node, TReader& r);
};

// The MAU types of a port: the ExtensionSupported attribute of the list, plus one entry per
// MAUTypeItem child.
struct TMAUTypeList {
    bool ExtensionSupported = false;
    std::vector<TMAUTypeItem> MAUTypeItemList;
    bool Read_MAUTypeList(const pugi::xml_node& node, TReader& r);
};

// Common part of a port. `RecordDataList` and `MAUTypeList` always exist.
// The reader fails only when "MaxPortTxDelay" or "MaxPortRxDelay" is no number.
struct TPortSubmoduleItemBase {
    TText ID;
    TCardinal SubmoduleIdentNumber = 0;
    TText MAUType;
    TText MAUTypes;  // raw list
    TText FiberOpticTypes;
    TWord MaxPortTxDelay = 0;  // strict number
    TWord MaxPortRxDelay = 0;  // strict number
    bool PortDeactivationSupported = false;
    TText LinkStateDiagnosisCapability;
    bool PowerBudgetControlSupported = false;
    bool SupportsRingportConfig = false;
    bool IsDefaultRingport = false;
    bool SupportsMRP_InterconnPortConfig = false;
    bool ParameterizationDisallowed = false;
    TText Writeable_IM_Records;
    bool IM5_Supported = false;
    bool CheckMAUTypeSupported = false;
    bool CheckMAUTypeDifferenceSupported = false;
    bool ShortPreamble100MBitSupported = false;
    // This is a plain member rather than a pointer, so it exists even when the child is absent. A
    // failure while reading it never rejects the port.
    TMAUTypeList MAUTypeList;
    // This follows the same rule as MAUTypeList: it is always present as a member, and a read
    // failure is ignored. This differs from the interface, where RecordDataList is an optional
    // pointer.
    TRecordDataList RecordDataList;
    bool Read_PortSubmoduleItemBase(const pugi::xml_node& node, TReader& r);
};

// "PortSubmoduleItem".
struct TPortSubmoduleItem : TPortSubmoduleItemBase {
    // Read after the common part, by a second pass over the same node.
    TWord SubslotNumber = 0;
    TText TextId;  // the port's name
    bool Read_PortSubmoduleItem(const pugi::xml_node& node, TReader& r);
};

// ---- the interface ---------------------------------------------------------

struct TGeneral {
    TText DCP_FlashOnceSignalUnit;  // text id of the child of that name
    bool Read_General(const pugi::xml_node& node, TReader& r);
};

// Attributes of the RT_Class3Properties element, with no children. None of them can make the
// reader fail on an unreadable number.
struct TRT_Class3Properties {
    TText StartupMode;
    TText ForwardingMode;
    TWord MaxBridgeDelay = 0;
    TWord MaxBridgeDelayFFW = 0;
    TWord MaxDFP_Feed = 0;
    TWord MaxDFP_Frames = 0;
    bool AlignDFP_Subframes = false;
    bool DFP_OutboundTruncationSupported = false;
    bool DFP_RedundantPathLayoutSupported = false;
    TWord MaxNumberIR_FrameData = 0;
    TWord MaxRangeIR_FrameID = 0;
    TText FragmentationType;
    TWord MaxRedPeriodLength = 0;
    TWord MinFSO = 0;
    TWord MinRTC3_Gap = 0;
    TCardinal MinYellowTime = 0;
    TWord YellowSafetyMargin = 0;
    TCardinal MaxRetentionTime = 0;
    bool Read_RT_Class3Properties(const pugi::xml_node& node, TReader& r);
};

struct TSynchronisationMode {
    TText SupportedRole;
    TWord MaxLocalJitter = 0;
    TWord T_PLL_MAX = 0;
    TWord PeerToPeerJitter = 0;
    TText SupportedSyncProtocols;
    bool Read_SynchronisationMode(const pugi::xml_node& node, TReader& r);
};

// "TimingProperties" below an interface's application relations. The lists
// stay raw; TGSDML::GetValuesFromValueList turns them into numbers.
struct TTimingProperties {
    TText SendClock;
    TText ReductionRatio;
    TText ReductionRatioPow2;
    TWord PreferredSendClock = 0;
    bool Read_TimingProperties(const pugi::xml_node& node, TReader& r);
};

// The RT class 3 counterpart of TTimingProperties, with an extra isochrone limit. Its lists are
// also left raw.
struct TRT_Class3TimingProperties {
    TText SendClock;
    TText ReductionRatio;
    TText ReductionRatioPow2;
    TWord MaxReductionRatioIsochroneMode = 0;
    TWord PreferredSendClock = 0;
    bool Read_RT_Class3TimingProperties(const pugi::xml_node& node, TReader& r);
};

// "ApplicationRelations" below an interface.
struct TApplicationRelationsIntSubItem {
    TText StartupMode;
    TWord NumberOfAdditionalInputCR = 0;
    TWord NumberOfAdditionalOutputCR = 0;
    TWord NumberOfAdditionalMulticastProviderCR = 0;
    TWord NumberOfMulticastConsumerCR = 0;
    bool PullModuleAlarmSupported = false;
    TWord NumberOfAR = 0;
    // Null unless the TimingProperties child was read; any code using it must check first.
    std::unique_ptr<TTimingProperties> TimingProperties;
    // Null unless the RT_Class3TimingProperties child was read.
    std::unique_ptr<TRT_Class3TimingProperties> RT_Class3TimingProperties;
    bool Read_ApplicationRelations(const pugi::xml_node& node, TReader& r);
};

struct TInterconnection {
    TText SupportedMRP_InterconnRole;
    TByte MaxMRP_InterconnInstances = 0;
    bool Read_Interconnection(const pugi::xml_node& node, TReader& r);
};

struct TMediaRedundancy {
    TText SupportedRole;
    TText SupportedMultipleRole;
    TByte MaxMRP_Instances = 0;
    bool MRPD_Supported = false;
    bool MRT_Supported = false;
    bool AdditionalProtocolsSupported = false;
    bool AdditionalForwardingRulesSupported = false;
    // Null unless MediaRedundancy has an Interconnection child.
    std::unique_ptr<TInterconnection> Interconnection;
    bool Read_MediaRedundancy(const pugi::xml_node& node, TReader& r);
};

// "InterfaceSubmoduleItem".
struct TInterfaceSubmoduleItem {
    TText ID;
    TCardinal SubmoduleIdentNumber = 0;
    TText TextId;  // the interface's name
    TWord SubslotNumber = 0;
    TText SupportedRT_Class;
    TText SupportedRT_Classes;
    bool IsochroneModeSupported = false;
    TText IsochroneModeInRT_Classes;
    TText SupportedProtocols;
    bool NetworkComponentDiagnosisSupported = false;
    bool DCP_HelloSupported = false;
    bool PTP_BoundarySupported = false;
    bool DCP_BoundarySupported = false;
    bool MulticastBoundarySupported = false;
    bool ParameterizationDisallowed = false;
    bool DelayMeasurementSupported = false;
    TText Writeable_IM_Records;
    bool IM5_Supported = false;
    TWord MaxFrameStartTime = 0;
    TWord MinNRT_Gap = 0;
    bool PDEV_CombinedObjectSupported = false;
    bool UsesStaticARP_CacheEntries = false;
    // Each of these six pointers is filled only when its child element is present and is read
    // before any failure in the chain. Code reading an interface must test every pointer before
    // use.
    std::unique_ptr<TGeneral> General;
    // Unlike a port's record list, this one is optional and can be null.
    std::unique_ptr<TRecordDataList> RecordDataList;
    std::unique_ptr<TRT_Class3Properties> RT_Class3Properties;
    std::unique_ptr<TSynchronisationMode> SynchronisationMode;
    // Filled from the child element named ApplicationRelations.
    std::unique_ptr<TApplicationRelationsIntSubItem> ApplicationRelationsIntSubItem;
    std::unique_ptr<TMediaRedundancy> MediaRedundancy;
    bool Read_InterfaceSubmoduleItem(const pugi::xml_node& node, TReader& r);
};

// "SystemDefinedSubmoduleList": fails without its interface.
struct TSystemDefinedSubmoduleList {
    // A plain member, because the list's reader fails when this child is missing. After a
    // successful read it holds the interface's data.
    TInterfaceSubmoduleItem InterfaceSubmoduleItem;
    // Zero or more ports, one entry for each PortSubmoduleItem child that is read.
    std::vector<TPortSubmoduleItem> PortSubmoduleItemList;
    bool Read_SystemDefinedSubmoduleList(const pugi::xml_node& node, TReader& r);
};

}  // namespace cfq::gsdml
