/*
 * Reads the identity part of a device description, meaning who made the device and which family it
 * belongs to. Each reader binds attributes and child texts of its node to fields through a
 * TElement chain.
 */
#include "core/gsdml/gsdml_identity.h"

#include "core/gsdml/gsdml_reader_toolkit.h"

namespace cfq::gsdml {

bool TFamily::Read_Family(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("MainFamily", MainFamily).Text("ProductFamily", ProductFamily);
    return true;
}

bool TDeviceIdentity::Read_DeviceIdentity(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Number("VendorID", VendorID).Number("DeviceID", DeviceID, 1);
    e.Child_Text("InfoText", "TextId", InfoText).Child_Text("VendorName", "Value", VendorName);
    return true;
}

bool TDeviceFunction::Read_DeviceFunction(const pugi::xml_node& node, TReader& r)
{
    // This is the only reader here that can reject its element. Its result is the result of
    // reading the required Family child, so a DeviceFunction without Family fails.
    return TElement(node, r).Required("Family", Family, &TFamily::Read_Family);
}

}  // namespace cfq::gsdml
