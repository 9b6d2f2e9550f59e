// Field types of the device-description model (GSDML).
//
// Every model class is a plain object: its constructor sets the defaults, one
// reader named Read_ followed by the element name fills it from one XML
// element and returns whether the element was accepted. Sub-objects and lists
// are owned by the object holding them; the root TGSDML owns the whole tree.
// An optional sub-object that is created only when its element is present is
// a std::unique_ptr (null while absent). Lists keep document order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace pugi {
class xml_node;
}

namespace cfq::gsdml {

using TWord = std::uint16_t;      // unsigned 16 bit
using TByte = std::uint8_t;       // unsigned 8 bit
using TCardinal = std::uint32_t;  // unsigned 32 bit
using TInteger = std::int32_t;    // signed 32 bit

class TReader;  // the state of one decode (gsdml_reader_toolkit.h)
class TGSDML;   // the root (gsdml_model.h)

}  // namespace cfq::gsdml
