/*
 * Fills the descriptive children of a submodule from their XML elements. Each reader binds
 * attribute names to its fields on a TElement built from the node and the decode's TReader, then
 * returns Attributes_Read() as the element's acceptance. List readers hand each child of the given
 * name to the item's own reader through Walk and Each, keeping document order. Where an element
 * has both attributes and children, the && reads the children only after the attributes were
 * accepted.
 */
#include "core/gsdml/gsdml_submodule_features.h"

#include "core/gsdml/gsdml_reader_toolkit.h"

namespace cfq::gsdml {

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
    // Real fills the three consumption values, which are float fields; ID lands in a TByte, while
    // the three times are TCardinal.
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
    // No attributes are bound for the list element itself, so its result is only that of walking
    // its items.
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
    // Strict rather than Number: a "Number" text that is not a number makes Attributes_Read fail.
    // The && then skips the walk over MeasurementValue children, so the whole item fails.
    e.Strict("Number", Number);
    return e.Attributes_Read() &&
           e.Walk(Each("MeasurementValue", MeasurementValueList, &TMeasurementValue::Read_MeasurementValue));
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
    // Optional leaves a list pointer null while its element is absent. With On_Failure::Ignore a
    // failing list does not fail PROFIenergy, so the result rests on the attributes alone.
    return e.Attributes_Read() &&
           e.Optional("EnergySavingModeList", EnergySavingModeList, &TEnergySavingModeList::Read_EnergySavingModeList,
                      On_Failure::Ignore) &&
           e.Optional("MeasurementList", MeasurementList, &TMeasurementList::Read_MeasurementList, On_Failure::Ignore);
}

bool TObserver::Read_Observer(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    // The attribute "Type" goes to the field TypeObserver; this reader binds nothing else.
    e.Text("Type", TypeObserver);
    return e.Attributes_Read();
}

bool TReportingSystemEvents::Read_ReportingSystemEvents(const pugi::xml_node& node, TReader& r)
{
    return TElement(node, r).Walk(Each("Observer", ObserverList, &TObserver::Read_Observer));
}

}  // namespace cfq::gsdml
