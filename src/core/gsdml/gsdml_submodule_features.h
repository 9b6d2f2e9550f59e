// What a submodule supports beyond its data: isochronous mode, slot
// cluster, PROFIenergy and reporting system events.
// Numbers default to 0 and read unreadable texts as 0 unless a field says
// otherwise.
#pragma once

#include "core/gsdml/gsdml_types.h"

namespace cfq::gsdml {

// ---- descriptive children of a submodule -----------------------------------

struct TIsochroneMode {
    TWord T_DC_Base = 0;
    TWord T_DC_Min = 0;
    TWord T_DC_Max = 0;
    TCardinal T_IO_Base = 0;
    TCardinal T_IO_InputMin = 0;
    TCardinal T_IO_OutputMin = 0;
    bool IsochroneModeRequired = false;
    bool Read_IsochroneMode(const pugi::xml_node& node, TReader& r);
};

struct TSlotCluster {
    TWord Count = 0;
    TWord FieldbusType = 0;
    bool Read_SlotCluster(const pugi::xml_node& node, TReader& r);
};

struct TEnergySavingModeItem {
    TByte ID = 0;
    TCardinal TimeToPause = 0;
    TCardinal RTTO = 0;
    TCardinal TimeMinLengthOfStay = 0;
    float PowerConsumption = 0;
    float EnergyConsumptionToDestination = 0;
    float EnergyConsumptionToOperation = 0;
    bool Read_EnergySavingModeItem(const pugi::xml_node& node, TReader& r);
};

struct TEnergySavingModeList {
    std::vector<TEnergySavingModeItem> EnergySavingModeItemList;
    bool Read_EnergySavingModeList(const pugi::xml_node& node, TReader& r);
};

struct TMeasurementValue {
    TWord ID = 0;
    TByte AccuracyDomain = 0;
    TByte AccuracyClass = 0;
    bool Read_MeasurementValue(const pugi::xml_node& node, TReader& r);
};

// "MeasurementItem": its "Number" must be a number, otherwise the item fails.
struct TMeasurementItem {
    TWord Number = 0;
    std::vector<TMeasurementValue> MeasurementValueList;
    bool Read_MeasurementItem(const pugi::xml_node& node, TReader& r);
};

struct TMeasurementList {
    std::vector<TMeasurementItem> MeasurementItemList;
    bool Read_MeasurementList(const pugi::xml_node& node, TReader& r);
};

// "PROFIenergy": failures of its two lists are ignored.
struct TPROFIenergy {
    TText ProfileVersion;
    TText EntityClass;
    TText EntitySubclass;
    bool DynamicTimeAndEnergyValues = false;
    bool PESAP_uses_PROFIenergyASE = false;
    std::unique_ptr<TEnergySavingModeList> EnergySavingModeList;
    std::unique_ptr<TMeasurementList> MeasurementList;
    bool Read_PROFIenergy(const pugi::xml_node& node, TReader& r);
};

struct TObserver {
    TText TypeObserver;  // attribute "Type"
    bool Read_Observer(const pugi::xml_node& node, TReader& r);
};

struct TReportingSystemEvents {
    std::vector<TObserver> ObserverList;
    bool Read_ReportingSystemEvents(const pugi::xml_node& node, TReader& r);
};

}  // namespace cfq::gsdml
