// A project whose network holds sample devices (the description that comes
// with the program), for tests that need devices the compile places.
#pragma once

#include "core/image/process_map.h"

#include <filesystem>
#include <string>
#include <vector>

namespace cfq::test {

// Writes the network file of `project_folder`: one sample device per name of
// station, its modules as the description uses them and one in every free slot and a loopback address,
// the description's copy in GSDML/, and a ParGen.xml.
void Write_Sample_Network(const std::filesystem::path& project_folder, const std::vector<std::string>& stations);

// The first position of an image whose device end (the writer in the input
// image, the reader in the output image) is data byte 0 of a subslot of
// device `device` (an index into the layout); -1 when there is none.
int First_Data_Position(const TImage_Map& map, bool input, int device);

}  // namespace cfq::test
