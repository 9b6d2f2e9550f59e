/*
 * Reads the system-defined submodules of an access point or module: the interface item with its
 * optional sub-elements, and the port items with their MAU type and record lists. Each reader
 * first binds attributes to fields on a TElement for its node and checks them with
 * Attributes_Read. Only after that does it read child elements, so an attribute failure stops all
 * child reading. Children are read through Optional, Required, Existing or Walk in the order
 * written, and each && chain stops at the first failure. TSystemDefinedSubmoduleList sits on top:
 * it needs the interface first and then collects the ports.
 */
#include "core/gsdml/gsdml_interface.h"

#include "core/gsdml/gsdml_reader_toolkit.h"

namespace cfq::gsdml {

// ---- ports -----------------------------------------------------------------

bool TMAUTypeItem::Read_MAUTypeItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    // Value, Extension and AdjustSupported are attributes of the item node itself, and no child
    // elements are read.
    e.Number("Value", Value).Number("Extension", Extension).Flag("AdjustSupported", AdjustSupported);
    return e.Attributes_Read();
}

bool TMAUTypeList::Read_MAUTypeList(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Flag("ExtensionSupported", ExtensionSupported);
    // ExtensionSupported is an attribute of the list element. The MAUTypeItem children are walked
    // only after that attribute check passes, each one into MAUTypeItemList, and the list's result
    // combines both steps.
    return e.Attributes_Read() && e.Walk(Each("MAUTypeItem", MAUTypeItemList, &TMAUTypeItem::Read_MAUTypeItem));
}

bool TPortSubmoduleItemBase::Read_PortSubmoduleItemBase(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    // MAUType, MAUTypes and FiberOpticTypes are kept as raw text. The two delays use Strict
    // instead of Number, so an unreadable delay makes Attributes_Read fail rather than fall back
    // to 0.
    e.Text("ID", ID)
        .Number("SubmoduleIdentNumber", SubmoduleIdentNumber)
        .Text("MAUType", MAUType)
        .Text("MAUTypes", MAUTypes)
        .Text("FiberOpticTypes", FiberOpticTypes)
        .Strict("MaxPortTxDelay", MaxPortTxDelay)
        .Strict("MaxPortRxDelay", MaxPortRxDelay)
        .Flag("PortDeactivationSupported", PortDeactivationSupported)
        .Text("LinkStateDiagnosisCapability", LinkStateDiagnosisCapability)
        .Flag("PowerBudgetControlSupported", PowerBudgetControlSupported)
        .Flag("SupportsRingportConfig", SupportsRingportConfig)
        .Flag("IsDefaultRingport", IsDefaultRingport)
        .Flag("SupportsMRP_InterconnPortConfig", SupportsMRP_InterconnPortConfig)
        .Flag("ParameterizationDisallowed", ParameterizationDisallowed)
        .Text("Writeable_IM_Records", Writeable_IM_Records)
        .Flag("IM5_Supported", IM5_Supported)
        .Flag("CheckMAUTypeSupported", CheckMAUTypeSupported)
        .Flag("CheckMAUTypeDifferenceSupported", CheckMAUTypeDifferenceSupported)
        .Flag("ShortPreamble100MBitSupported", ShortPreamble100MBitSupported);
    // Returning here skips both child lists, so a port with a bad delay gets no MAU types or
    // records read.
    if (!e.Attributes_Read()) return false;
    constexpr auto Ignore = On_Failure::Ignore;
    // Ignore keeps a MAUTypeList or RecordDataList that fails to read from rejecting the port. As
    // a result, once the attribute check has passed, this reader returns true.
    e.Existing("MAUTypeList", MAUTypeList, &TMAUTypeList::Read_MAUTypeList, Ignore);
    e.Existing("RecordDataList", RecordDataList, &TRecordDataList::Read_RecordDataList, Ignore);
    return true;
}

bool TPortSubmoduleItem::Read_PortSubmoduleItem(const pugi::xml_node& node, TReader& r)
{
    // The common part is read first from the same node. A port with a bad delay is therefore
    // rejected before SubslotNumber and TextId are looked at.
    if (!Read_PortSubmoduleItemBase(node, r)) return false;
    // A second TElement on the same node picks up only the two attributes that a PortSubmoduleItem
    // adds to the common part.
    TElement e(node, r);
    e.Number("SubslotNumber", SubslotNumber).Text("TextId", TextId);
    return e.Attributes_Read();
}

// ---- the interface ---------------------------------------------------------

bool TGeneral::Read_General(const pugi::xml_node& node, TReader& r)
{
    // The flash-once unit is the TextId attribute of a child element of that name. General is
    // accepted whatever Child_Text finds.
    TElement(node, r).Child_Text("DCP_FlashOnceSignalUnit", "TextId", DCP_FlashOnceSignalUnit);
    return true;
}

bool TRT_Class3Properties::Read_RT_Class3Properties(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    // RT class 3 properties are attributes only. StartupMode, ForwardingMode and FragmentationType
    // stay text, and everything else is a number or a flag.
    e.Text("StartupMode", StartupMode)
        .Text("ForwardingMode", ForwardingMode)
        .Number("MaxBridgeDelay", MaxBridgeDelay)
        .Number("MaxBridgeDelayFFW", MaxBridgeDelayFFW)
        .Number("MaxDFP_Feed", MaxDFP_Feed)
        .Number("MaxDFP_Frames", MaxDFP_Frames)
        .Flag("AlignDFP_Subframes", AlignDFP_Subframes)
        .Flag("DFP_OutboundTruncationSupported", DFP_OutboundTruncationSupported)
        .Flag("DFP_RedundantPathLayoutSupported", DFP_RedundantPathLayoutSupported)
        .Number("MaxNumberIR_FrameData", MaxNumberIR_FrameData)
        .Number("MaxRangeIR_FrameID", MaxRangeIR_FrameID)
        .Text("FragmentationType", FragmentationType)
        .Number("MaxRedPeriodLength", MaxRedPeriodLength)
        .Number("MinFSO", MinFSO)
        .Number("MinRTC3_Gap", MinRTC3_Gap)
        .Number("MinYellowTime", MinYellowTime)
        .Number("YellowSafetyMargin", YellowSafetyMargin)
        .Number("MaxRetentionTime", MaxRetentionTime);
    return e.Attributes_Read();
}

bool TSynchronisationMode::Read_SynchronisationMode(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("SupportedRole", SupportedRole)
        .Number("MaxLocalJitter", MaxLocalJitter)
        .Number("T_PLL_MAX", T_PLL_MAX)
        .Number("PeerToPeerJitter", PeerToPeerJitter)
        .Text("SupportedSyncProtocols", SupportedSyncProtocols);
    return e.Attributes_Read();
}

bool TTimingProperties::Read_TimingProperties(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    // SendClock and both reduction ratio lists stay raw text here. Only PreferredSendClock is
    // parsed as a number at this point.
    e.Text("SendClock", SendClock)
        .Text("ReductionRatio", ReductionRatio)
        .Text("ReductionRatioPow2", ReductionRatioPow2)
        .Number("PreferredSendClock", PreferredSendClock);
    return e.Attributes_Read();
}

bool TRT_Class3TimingProperties::Read_RT_Class3TimingProperties(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    // This follows the same pattern as TimingProperties, plus MaxReductionRatioIsochroneMode for
    // the isochrone limit.
    e.Text("SendClock", SendClock)
        .Text("ReductionRatio", ReductionRatio)
        .Text("ReductionRatioPow2", ReductionRatioPow2)
        .Number("MaxReductionRatioIsochroneMode", MaxReductionRatioIsochroneMode)
        .Number("PreferredSendClock", PreferredSendClock);
    return e.Attributes_Read();
}

bool TApplicationRelationsIntSubItem::Read_ApplicationRelations(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("StartupMode", StartupMode)
        .Number("NumberOfAdditionalInputCR", NumberOfAdditionalInputCR)
        .Number("NumberOfAdditionalOutputCR", NumberOfAdditionalOutputCR)
        .Number("NumberOfAdditionalMulticastProviderCR", NumberOfAdditionalMulticastProviderCR)
        .Number("NumberOfMulticastConsumerCR", NumberOfMulticastConsumerCR)
        .Flag("PullModuleAlarmSupported", PullModuleAlarmSupported)
        .Number("NumberOfAR", NumberOfAR);
    // The timing children are read only after the attributes pass, and in this order. If
    // TimingProperties fails, RT_Class3TimingProperties is never read and the whole
    // ApplicationRelations element is rejected.
    return e.Attributes_Read() &&
           e.Optional("TimingProperties", TimingProperties, &TTimingProperties::Read_TimingProperties) &&
           e.Optional("RT_Class3TimingProperties", RT_Class3TimingProperties,
                      &TRT_Class3TimingProperties::Read_RT_Class3TimingProperties);
}

bool TInterconnection::Read_Interconnection(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("SupportedMRP_InterconnRole", SupportedMRP_InterconnRole)
        .Number("MaxMRP_InterconnInstances", MaxMRP_InterconnInstances);
    return e.Attributes_Read();
}

bool TMediaRedundancy::Read_MediaRedundancy(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("SupportedRole", SupportedRole)
        .Text("SupportedMultipleRole", SupportedMultipleRole)
        .Number("MaxMRP_Instances", MaxMRP_Instances)
        .Flag("MRPD_Supported", MRPD_Supported)
        .Flag("MRT_Supported", MRT_Supported)
        .Flag("AdditionalProtocolsSupported", AdditionalProtocolsSupported)
        .Flag("AdditionalForwardingRulesSupported", AdditionalForwardingRulesSupported);
    // Interconnection is read only when the attributes pass. If it fails to read, the whole
    // MediaRedundancy element is rejected.
    return e.Attributes_Read() &&
           e.Optional("Interconnection", Interconnection, &TInterconnection::Read_Interconnection);
}

bool TInterfaceSubmoduleItem::Read_InterfaceSubmoduleItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("ID", ID)
        .Number("SubmoduleIdentNumber", SubmoduleIdentNumber)
        .Text("TextId", TextId)
        .Number("SubslotNumber", SubslotNumber)
        .Text("SupportedRT_Class", SupportedRT_Class)
        .Text("SupportedRT_Classes", SupportedRT_Classes)
        .Flag("IsochroneModeSupported", IsochroneModeSupported)
        .Text("IsochroneModeInRT_Classes", IsochroneModeInRT_Classes)
        .Text("SupportedProtocols", SupportedProtocols)
        .Flag("NetworkComponentDiagnosisSupported", NetworkComponentDiagnosisSupported)
        .Flag("DCP_HelloSupported", DCP_HelloSupported)
        .Flag("PTP_BoundarySupported", PTP_BoundarySupported)
        .Flag("DCP_BoundarySupported", DCP_BoundarySupported)
        .Flag("MulticastBoundarySupported", MulticastBoundarySupported)
        .Flag("ParameterizationDisallowed", ParameterizationDisallowed)
        .Flag("DelayMeasurementSupported", DelayMeasurementSupported)
        .Text("Writeable_IM_Records", Writeable_IM_Records)
        .Flag("IM5_Supported", IM5_Supported)
        .Number("MaxFrameStartTime", MaxFrameStartTime)
        .Number("MinNRT_Gap", MinNRT_Gap)
        .Flag("PDEV_CombinedObjectSupported", PDEV_CombinedObjectSupported)
        .Flag("UsesStaticARP_CacheEntries", UsesStaticARP_CacheEntries);
    // The six optional children are read in this order and the chain stops at the first failure,
    // so children after a failing one stay unread. The XML child ApplicationRelations fills the
    // member ApplicationRelationsIntSubItem.
    return e.Attributes_Read()  //
           && e.Optional("General", General, &TGeneral::Read_General) &&
           e.Optional("RecordDataList", RecordDataList, &TRecordDataList::Read_RecordDataList) &&
           e.Optional("RT_Class3Properties", RT_Class3Properties, &TRT_Class3Properties::Read_RT_Class3Properties) &&
           e.Optional("SynchronisationMode", SynchronisationMode, &TSynchronisationMode::Read_SynchronisationMode) &&
           e.Optional("ApplicationRelations", ApplicationRelationsIntSubItem,
                      &TApplicationRelationsIntSubItem::Read_ApplicationRelations) &&
           e.Optional("MediaRedundancy", MediaRedundancy, &TMediaRedundancy::Read_MediaRedundancy);
}

bool TSystemDefinedSubmoduleList::Read_SystemDefinedSubmoduleList(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    // The interface child is required, and ports are walked only after it has been read. Each
    // PortSubmoduleItem child that is read is added to PortSubmoduleItemList.
    return e.Required("InterfaceSubmoduleItem", InterfaceSubmoduleItem,
                      &TInterfaceSubmoduleItem::Read_InterfaceSubmoduleItem) &&
           e.Walk(Each("PortSubmoduleItem", PortSubmoduleItemList, &TPortSubmoduleItem::Read_PortSubmoduleItem));
}

}  // namespace cfq::gsdml
