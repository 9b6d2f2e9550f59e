// One device of the network: its rule, parameter records and connection
// blocks need the decoded description copy, which this build cannot decode
// yet. Such a device is refused rather than left out, so that no bank is
// ever written without a device the network names.
#include "core/image/compile_error.h"
#include "core/messages/message_numbers.h"
#include "core/image/device_section.h"
#include "core/shell/paths.h"

#include <pugixml.hpp>

namespace cfq {

bool Compile_Device(TDevice_Section& section, TNetwork_Totals& totals, const pugi::xml_node& device,
                    std::size_t position, const std::filesystem::path& gsdml_file,
                    const std::filesystem::path& network_file)
{
    (void)section;
    (void)totals;
    throw Compile_Error(msg::kDevice_Not_Compiled,
                        {device.attribute("DeviceName").value(), std::to_string(position + 1),
                         Utf8_From_Path(network_file), Utf8_From_Path(gsdml_file.filename())});
}

}  // namespace cfq
