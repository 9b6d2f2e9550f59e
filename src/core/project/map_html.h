// The process-image map as one page to look at and print: both images as
// grids of positions (a colour per device, a coloured bar per CAN rule, each
// position's writers and readers when the pointer rests on it), a legend of
// the colours, and the findings. The page stands alone (inline style, no
// script, no outside file) and is written as polyglot XHTML: a browser reads
// it as HTML, an XML parser reads it too.
#pragma once

#include "core/image/process_map.h"
#include "core/messages/message_catalog.h"

#include <string>
#include <string_view>

namespace cfq::project {

// Positions per grid row.
inline constexpr int kMap_Html_Columns = 50;

// The page of `map`, titled after `name` (the project or bank folder), its
// texts in the catalog's language; every text from the map is escaped.
std::string Map_Html(const TImage_Map& map, std::string_view name, const TMessage_Catalog& catalog);

}  // namespace cfq::project
