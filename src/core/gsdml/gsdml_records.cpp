/*
 * Reads the record-data part of a device description: parameter record items with their Ref
 * entries and Const block, value items with their assignments, and the fail-safe parameter record
 * with its F_ parameters. Each reader builds a TElement, reads its attributes in one chain, and
 * reads children only once Attributes_Read succeeds. A failing child either fails the parent,
 * adding its element name to the reader's path, or is forgotten when the parent ignores it.
 */
#include "core/gsdml/gsdml_records.h"

#include "core/gsdml/gsdml_reader_toolkit.h"

namespace cfq::gsdml {

bool TRecordDataReference::Read_Ref(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("ID", ID)
        .Text("TextId", TextId)
        .Text("ValueItemTarget", ValueItemTarget)
        .Number("ByteOffset", ByteOffset)
        .Number("BitOffset", BitOffset)
        .Text("DataType", DataType)
        .Number("Length", Length)
        .Number("BitLength", BitLength)
        .Text("DefaultValue", DefaultValue)
        .Text("AllowedValues", AllowedValues)
        .Flag("Changeable", Changeable)
        .Flag("Visible", Visible);
    return e.Attributes_Read();
}

bool TParameterRecordDataItem::Read_ParameterRecordDataItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("Index", Index_)
        .Number("TransferSequence", TransferSequence)
        .Flag("ChangeableWithBump", ChangeableWithBump)
        .Number("Length", Length);
    if (!e.Attributes_Read()) return false;
    e.Child_Text("Name", "TextId", Name);
    // Only the first Const child counts; its attributes are read by a TElement of its own, and
    // ByteOffset lands in this item's own field.
    if (const auto c = node.child("Const")) {
        TElement constant(c, r);
        constant.Text("Data", ConstData).Number("ByteOffset", ByteOffset);
        // The path of a failure here ends in "Const", because the nested TElement does not add it.
        if (!constant.Attributes_Read()) return r.Through("Const");
    }
    // Ref items are appended in document order; the first failing one is dropped and fails this
    // item, with a path segment such as "Ref[2]".
    return e.Walk(Each("Ref", RecordDataReferenceList, &TRecordDataReference::Read_Ref));
}

bool TAssign::Read_Assign(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("TextId", TextId).Text("Content", Content);
    return e.Attributes_Read();
}

bool TValueItem::Read_ValueItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("ID", ID);
    // An absent Assignments child reads as success with an empty list; Help's TextId is kept only
    // when both the child and the attribute exist.
    return e.Attributes_Read() &&
           e.Child_Text("Help", "TextId", Help)
               .Walk_Child("Assignments", Each("Assign", AssignmentsList, &TAssign::Read_Assign));
}

bool TValueList::Read_ValueList(const pugi::xml_node& node, TReader& r)
{
    return TElement(node, r).Walk(Each("ValueItem", ValueItemList, &TValueItem::Read_ValueItem));
}

template <class Value, bool C, bool V>
bool TF_Parameter<Value, C, V>::Read_F_Parameter(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    // if constexpr compiles only the matching call, so an instantiation with a TText value reads
    // DefaultValue verbatim and every other one uses the integer rule.
    if constexpr (std::is_same_v<Value, TText>)
        e.Text("DefaultValue", DefaultValue);
    else
        e.Number("DefaultValue", DefaultValue);
    e.Text("AllowedValues", AllowedValues).Flag("Changeable", Changeable).Flag("Visible", Visible);
    return e.Attributes_Read();
}

bool TF_ParameterRecordDataItem::Read_F_ParameterRecordDataItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("F_ParamDescCRC", F_ParamDescCRC)
        .Text("F_SupportedParameters", F_SupportedParameters)
        .Number("Index", Index)
        .Number("TransferSequence", TransferSequence)
        .Flag("ChangeableWithBump", ChangeableWithBump);
    constexpr auto Ignore = On_Failure::Ignore;
    // The chain short-circuits, so the first missing or failing required child stops it and leaves
    // the later fields at their defaults. The three ignored children are still created before
    // reading, so a failed one stays allocated with whatever it read.
    return e.Attributes_Read()  //
           && e.Required("F_Check_iPar", F_Check_iPar, &TF_Check_iPar::Read_F_Parameter) &&
           e.Required("F_SIL", F_SIL, &TF_SIL::Read_F_Parameter) &&
           e.Required("F_CRC_Length", F_CRC_Length, &TF_CRC_Length::Read_F_Parameter) &&
           e.Optional("F_CRC_Seed", F_CRC_Seed, &TF_CRC_Seed::Read_F_Parameter, Ignore) &&
           e.Optional("F_Passivation", F_Passivation, &TF_Passivation::Read_F_Parameter, Ignore) &&
           e.Required("F_Block_ID", F_Block_ID, &TF_Block_ID::Read_F_Parameter) &&
           e.Required("F_Par_Version", F_Par_Version, &TF_Par_Version::Read_F_Parameter) &&
           e.Required("F_Source_Add", F_Source_Add, &TF_Source_Add::Read_F_Parameter) &&
           e.Required("F_Dest_Add", F_Dest_Add, &TF_Dest_Add::Read_F_Parameter) &&
           e.Required("F_WD_Time", F_WD_Time, &TF_WD_Time::Read_F_Parameter) &&
           e.Required("F_Par_CRC", F_Par_CRC, &TF_Par_CRC::Read_F_Parameter) &&
           e.Optional("F_iPar_CRC", F_iPar_CRC, &TF_iPar_CRC::Read_F_Parameter, Ignore);
}

bool TRecordDataList::Read_RecordDataList(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    // Optional has already listed the children, so Walk reuses that list unless there are more
    // than 24.
    return e.Optional("F_ParameterRecordDataItem", F_ParameterRecordDataItem,
                      &TF_ParameterRecordDataItem::Read_F_ParameterRecordDataItem, On_Failure::Ignore) &&
           e.Walk(Each("ParameterRecordDataItem", ParameterRecordDataItemList,
                       &TParameterRecordDataItem::Read_ParameterRecordDataItem));
}

}  // namespace cfq::gsdml
