// Adding a device as Add From Catalog does: the device runs at the update
// time the panel shows, the first offered time it supports.
#include "core/network/network_edit.h"
#include "core/network/sample_device.h"
#include "core/shell/paths.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace cfq::network {
namespace {

using test::Temp_Folder;
using test::Write_Text;

TEST(Add_Device, The_Send_Clock_And_Ratio_Are_Those_Of_The_Update_Time_Shown)
{
    Temp_Folder dir;
    const auto sample = dir / Path_From_Utf8(Sample_GSDML_File_Name());
    Write_Text(sample, std::string(Sample_GSDML_Bytes()));
    const struct {
        const char* file;
        const char* dap_id;
    } corpus[] = {{"GSDML-V2.4-RT-Labs-P-Net-Sample-App-20230424.xml", "IDD_1"},
                  {"GSDML-V2.2-Advantech-ADAM6100-20111216.xml", "ID_DAP1"}};

    TPROFINET_Device_List devices;
    ASSERT_EQ(Add_Device_From_Description(devices, sample, dir / "GSDML", "", "", "DAP_KIO_M8"), TAdd_Outcome::Added);
    for (const auto& c : corpus) {
        const auto source = std::filesystem::path(CFQ_CORPUS_DIR) / c.file;
        ASSERT_EQ(Add_Device_From_Description(devices, source, dir / "GSDML", "", "", c.dap_id), TAdd_Outcome::Added)
            << c.file;
    }
    for (const auto& d : devices) {
        SCOPED_TRACE(d->GSDML_FileName());
        ASSERT_FALSE(d->UpdateTimeVal.empty());
        // What the converter gets (send clock x ratio, in 31.25 us units) is what the panel shows.
        EXPECT_EQ(static_cast<long double>(d->SendClock) * d->ReductionRadio / 32, Update_Time_ms(*d));
        EXPECT_GE(d->SendClock * d->ReductionRadio, d->MinDevInterval);
    }
}

}  // namespace
}  // namespace cfq::network
