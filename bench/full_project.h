// The full project of the benchmarks: ten PROFINET devices and a full CAN
// table (512 received and 512 sent rules) whose bytes lie on the devices'
// data positions, each rule's eight bytes at the next eight, round and round;
// compiled once.
#pragma once

#include "core/image/compile_image.h"
#include "core/image/process_map.h"
#include "core/messages/message_catalog.h"
#include "core/project/project_map.h"
#include "ten_device_project.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace cfq::bench {

// The data positions of the devices in one image, from the map of the devices alone.
inline std::vector<int> Device_Data(const cfq::TProcess_Image& image)
{
    std::vector<int> positions;
    for (int p = 0; p < image.Size; ++p)
        for (const auto& end : image.Input ? image.Cells[static_cast<std::size_t>(p)].Writers
                                           : image.Cells[static_cast<std::size_t>(p)].Readers)
            if (!end.CAN && end.Role == cfq::network::TImage_Role::Data) {
                positions.push_back(p);
                break;
            }
    return positions;
}

struct Full_Project : Ten_Device_Project {
    Full_Project() : Ten_Device_Project(false)
    {
        const auto devices = cfq::Build_Image_Map(cfq::project::Project_Devices(folder), cfq::TMessage_Catalog{});
        const auto output = Device_Data(devices.Output);
        const auto input = Device_Data(devices.Input);
        if (output.empty() || input.empty()) return;  // the compile below says what is wrong
        const auto spread = [](const std::vector<int>& positions) {
            return [&positions](int row, int byte) {
                return positions[static_cast<std::size_t>(row * 8 + byte) % positions.size()];
            };
        };
        Write_CAN(CAN_Rows(512, spread(output)), CAN_Rows(512, spread(input)));
        compiled = cfq::Compile_Image(cfq::TCompile_Input::For_Project(folder));
    }

    // Why the project does not serve, or empty.
    std::string Problem() const
    {
        if (!compiled.Ok()) return "the project did not compile: " + compiled.Error_Message(cfq::TMessage_Catalog{});
        if (compiled.Banks->Devices != 10) return "not every device was compiled";
        if (compiled.Banks->CAN_Entries != 1024) return "the CAN table is not full";
        return {};
    }

    cfq::TCompile_Result compiled;
};

// One project for all three: its making decodes ten descriptions.
inline const Full_Project& Project()
{
    static const Full_Project project;
    return project;
}

// The project when it serves; else the benchmark stops with the reason.
inline const Full_Project* Ready(benchmark::State& state)
{
    const auto& project = Project();
    const auto problem = project.Problem();
    if (problem.empty()) return &project;
    state.SkipWithError(problem.c_str());
    return nullptr;
}

}  // namespace cfq::bench
