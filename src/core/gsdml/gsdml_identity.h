// Who made a device and what it is: "DeviceIdentity" and "DeviceFunction"
// with its "Family", also read below modules.
// Numbers default to 0 and read unreadable texts as 0 unless a field says
// otherwise; "InfoText" is a text id, resolved with
// TGSDML::GetString_ExternalTextList.
#pragma once

#include "core/gsdml/gsdml_types.h"

namespace cfq::gsdml {

// "Family": main and product family, plain texts. Always accepted.
struct TFamily {
    TText MainFamily;
    TText ProductFamily;
    bool Read_Family(const pugi::xml_node& node, TReader& r);
};

// "DeviceIdentity". Always accepted.
struct TDeviceIdentity {
    TWord VendorID = 0;
    TWord DeviceID = 1;  // unreadable: 1
    TText InfoText;      // text id
    TText VendorName;    // plain text (child "VendorName", attribute "Value")
    bool Read_DeviceIdentity(const pugi::xml_node& node, TReader& r);
};

// "DeviceFunction": fails without its "Family" child.
struct TDeviceFunction {
    TFamily Family;
    bool Read_DeviceFunction(const pugi::xml_node& node, TReader& r);
};

}  // namespace cfq::gsdml
