// Parameter records of a submodule ("RecordDataList"), the application
// process's value list, and the PROFIsafe parameter record. Nothing here
// interprets a value: default values, allowed values, constant data and data
// types stay as the raw attribute text.
#pragma once

#include "core/gsdml/gsdml_types.h"

namespace cfq::gsdml {

// "Ref": one editable value of a parameter record.
struct TRecordDataReference {
    TText ID;
    TText TextId;              // text id of the parameter's name
    TText ValueItemTarget;     // id of a value item; empty: no list of choices
    TCardinal ByteOffset = 0;  // byte position in the record
    TInteger BitOffset = 0;    // bit position within the byte for bit fields
    TText DataType;            // GSDML data type name, raw
    TWord Length = 0;          // bytes, for string and octet types
    TInteger BitLength = 0;    // width of a bit area
    TText DefaultValue;        // raw
    TText AllowedValues;       // raw (values and ranges such as "0..255 300")
    bool Changeable = true;
    bool Visible = true;
    bool Read_Ref(const pugi::xml_node& node, TReader& r);
};

// "ParameterRecordDataItem": one record written under its index.
struct TParameterRecordDataItem {
    TWord Index_ = 0;
    TWord TransferSequence = 0;
    bool ChangeableWithBump = false;
    TInteger Length = 0;      // record length in bytes
    TText Name;               // text id
    TText ConstData;          // "Data" of the first "Const", raw (comma-separated bytes)
    TInteger ByteOffset = 0;  // "ByteOffset" of the first "Const"
    std::vector<TRecordDataReference> RecordDataReferenceList;
    bool Read_ParameterRecordDataItem(const pugi::xml_node& node, TReader& r);
};

// "Assign": one choice of a value item.
struct TAssign {
    TText TextId;   // text id of the choice's label
    TText Content;  // the value, raw
    bool Read_Assign(const pugi::xml_node& node, TReader& r);
};

// "ValueItem": a list of choices, found by its ID.
struct TValueItem {
    TText ID;
    TText Help;  // text id
    std::vector<TAssign> AssignmentsList;
    bool Read_ValueItem(const pugi::xml_node& node, TReader& r);
};

// "ValueList" of the application process.
struct TValueList {
    std::vector<TValueItem> ValueItemList;
    bool Read_ValueList(const pugi::xml_node& node, TReader& r);
};

// The shape shared by the twelve PROFIsafe parameters: attributes only.
template <class Value, bool Changeable_Default, bool Visible_Default>
struct TF_Parameter {
    Value DefaultValue{};
    TText AllowedValues;  // raw
    bool Changeable = Changeable_Default;
    bool Visible = Visible_Default;
    bool Read_F_Parameter(const pugi::xml_node& node, TReader& r);
};

struct TF_Check_iPar : TF_Parameter<TText, false, false> {};
struct TF_SIL : TF_Parameter<TText, true, true> {};
struct TF_CRC_Length : TF_Parameter<TText, false, false> {};
struct TF_CRC_Seed : TF_Parameter<TText, false, true> {};
struct TF_Passivation : TF_Parameter<TText, false, true> {};
struct TF_Block_ID : TF_Parameter<TInteger, false, true> {};
struct TF_Par_Version : TF_Parameter<TInteger, false, true> {};
struct TF_Source_Add : TF_Parameter<TWord, true, true> {};
struct TF_Dest_Add : TF_Parameter<TWord, true, true> {};
struct TF_WD_Time : TF_Parameter<TWord, true, true> {};
struct TF_Par_CRC : TF_Parameter<TWord, true, true> {};
struct TF_iPar_CRC : TF_Parameter<TCardinal, true, true> {};

// "F_ParameterRecordDataItem": the PROFIsafe parameters. A required parameter
// that is missing stops the reading there; what came before is kept.
struct TF_ParameterRecordDataItem {
    TWord F_ParamDescCRC = 0;
    TText F_SupportedParameters;
    TWord Index = 0;
    TWord TransferSequence = 0;
    bool ChangeableWithBump = false;
    TF_Check_iPar F_Check_iPar;
    TF_SIL F_SIL;
    TF_CRC_Length F_CRC_Length;
    std::unique_ptr<TF_CRC_Seed> F_CRC_Seed;
    std::unique_ptr<TF_Passivation> F_Passivation;
    TF_Block_ID F_Block_ID;
    TF_Par_Version F_Par_Version;
    TF_Source_Add F_Source_Add;
    TF_Dest_Add F_Dest_Add;
    TF_WD_Time F_WD_Time;
    TF_Par_CRC F_Par_CRC;
    std::unique_ptr<TF_iPar_CRC> F_iPar_CRC;
    bool Read_F_ParameterRecordDataItem(const pugi::xml_node& node, TReader& r);
};

// "RecordDataList" of a submodule, interface or port.
struct TRecordDataList {
    std::unique_ptr<TF_ParameterRecordDataItem> F_ParameterRecordDataItem;  // failures ignored
    std::vector<TParameterRecordDataItem> ParameterRecordDataItemList;
    bool Read_RecordDataList(const pugi::xml_node& node, TReader& r);
};

}  // namespace cfq::gsdml
