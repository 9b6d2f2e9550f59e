// The PROFINET network model: the IO devices of a project, each built from
// its decoded device description, with slots, subslots, the chosen modules
// and submodules and the current parameter values.
//
// Ownership: a device owns its description (TGSDML), every module and
// submodule template built from it, and its slots; a slot owns its subslot
// copies; a subslot owns its parameter groups. Every other pointer in the
// model is a reference to a template of the same device, which never changes
// after ReadInfoFromGSDML and lives as long as the device. A device is
// therefore neither copied nor moved: lists hold it through std::unique_ptr.
//
//     auto device = std::make_unique<TPROFINET_Device>();
//     device->DeviceName = "...";            // as the catalog shows the access point
//     device->DeviceCategoryRef = "...";
//     device->DAP_ID = "...";                // the catalog's pick; empty for older files
//     device->Set_GSDML(std::move(decoded)); // also the default station name
//     device->ReadInfoFromGSDML();
//
// (Build_PROFINET_Device below does these steps.)
#pragma once

#include "core/gsdml/gsdml_model.h"
#include "core/network/device_settings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cfq::network {

// One named choice of a parameter.
struct TDiscreteItem {
    int Value = -1;
    std::string Text;
};

// One editable value of a parameter record.
struct TParam {
    int ByteOffset = 0;
    int BitOffset = 0;
    int BitLength = 0;
    std::string Name;
    int Length = 0;  // bytes of string and octet types, 0..65535
    std::string DataType;
    std::string DefaultValue;   // raw
    std::string AllowedValues;  // raw, as the description gives them
    std::string Value;          // as entered; empty: the default applies
    std::string Mnemonic;
    std::vector<TDiscreteItem> DiscreteList;  // the named choices, each value with its text

    // The choices' texts, in order (what a drop-down offers).
    std::vector<std::string> Discrete_Texts() const;

    // Text of the first choice with that value, or empty.
    std::string GetDiscreteByValue(int value) const;
    // Value of the first choice with exactly that text, or -1.
    int GetValueByDiscrete(std::string_view discrete) const;
};

// One parameter record.
struct TParametersGroup {
    std::string GroupName;
    int Ind = 0;  // record index 0..65535
    std::string DataConst;
    int DataByteOffset = 0;
    int Length = 0;
    std::vector<TParam> Parameters_List;
};

// A submodule template.
struct TPROFINET_Submodule {
    std::string ID;
    std::string Name;
    std::string Info;
    std::uint32_t IdentNumber = 0;
    std::uint32_t API = 0;
    bool ParameterizationDisallowed = false;
    int DataLenIn = 0;
    int DataLenOut = 0;
    std::vector<TParametersGroup> ParametersList;
};

// A subslot: a template of a module, or a working copy in a slot. Copying a
// subslot is the copy of the subslot lists: same references, a deep copy of
// the parameter groups.
struct TPROFINET_Subslot {
    bool Fixed = false;
    int SubslotNum = 1;
    std::string SubSlotName;
    int StartAddIn = 0;
    int QuantityIn = 0;
    int StartAddOut = 0;
    int QuantityOut = 0;
    bool Status = false;    // "Map Only Data"
    bool Word_Pos = false;  // "Different Word"
    std::string Mnemonic;
    std::vector<const TPROFINET_Submodule*> SubmodulesList;
    std::vector<std::string> SubModNameList;  // empty for fixed subslots
    const TPROFINET_Submodule* Selected_SubModule = nullptr;
    std::vector<TParametersGroup> ParametersList;  // the current values

    // Position of the first offered submodule with exactly that name, or -1.
    int GetIndexSubmodule(std::string_view NameSubmodule) const;
    void CopySubmoduleParamGroupList(const std::vector<TParametersGroup>& PGL) { ParametersList = PGL; }
    void Clear_SubmoduleParamGroup_List() { ParametersList.clear(); }
    // Selects `submodule` (null: none) with fresh copies of its groups.
    void Select_Submodule(const TPROFINET_Submodule* submodule);
};

// A module template (the same object may be offered in several slots). A
// copy is a plain value that refers to the same submodule templates.
struct TPROFINET_Module {
    std::string ID;
    std::string Name;
    std::string Info;
    std::string Category;     // the name of its module info's category; empty without one
    std::string OrderNumber;  // its module info's order number; empty without one
    std::uint32_t ModuleIdentNumber = 0;
    std::vector<TPROFINET_Subslot> SubslotsList;  // templates with the default choices
};

struct TPROFINET_Slot {
    bool Fixed = false;  // only the access point's slot
    int SlotNum = 0;
    std::vector<const TPROFINET_Module*> ModulesList;
    std::vector<std::string> ModNameList;  // empty for the access point's slot
    const TPROFINET_Module* Selected_Module = nullptr;
    std::vector<TPROFINET_Subslot> SubSlotList;  // mirrors Selected_Module's subslots by position

    // Position of the first offered module with exactly that name, or -1.
    int GetIndexModule(std::string_view NameModule) const;
    void Copy_SubSlot_List(const std::vector<TPROFINET_Subslot>& SubSList) { SubSlotList = SubSList; }
    void Clear_SubSlot_List() { SubSlotList.clear(); }
    // Selects `module` (null: none) with copies of its subslot templates.
    void Select_Module(const TPROFINET_Module* module);
};

// A remark about how a device was built or read: catalog text `Message`
// followed by `Subject`.
struct TNetwork_Warning {
    int Message = 0;
    std::string Subject;
};

class TPROFINET_Device {
public:
    TPROFINET_Device();
    ~TPROFINET_Device();
    TPROFINET_Device(const TPROFINET_Device&) = delete;
    TPROFINET_Device& operator=(const TPROFINET_Device&) = delete;

    std::string DeviceName;         // the access point's name text
    std::string DeviceCategoryRef;  // its category text, empty when none
    // The access point's ID: the catalog's pick, or what the file stored. When
    // set, it finds the access point; otherwise name and category do (and the
    // ID of the access point found is kept here).
    std::string DAP_ID;
    std::string NameOfStation;
    std::string IPAddress;
    bool NewSessionSPI = false;
    int UpdateTime = 0;  // index into UpdateTimeVal
    int AnswerTime = 0;  // factor index: watchdog factor = AnswerTime + 3
    int FixedInSlots = 0;
    int MinDevInterval = 0;  // units of 31.25 us, from the access point's "MinDeviceInterval"
    int SendClock = 32;      // units of 31.25 us
    int ReductionRadio = 2;
    std::vector<int> Values_SendClock;
    std::vector<int> Values_ReductionRadio;
    std::vector<std::string> UpdateTimeVal;  // milliseconds, one per (send clock, ratio) pair

    std::vector<std::unique_ptr<TPROFINET_Submodule>> SubmoduleList;  // one per description entry
    std::vector<std::unique_ptr<TPROFINET_Module>> ModulesList;       // one per module item
    std::vector<TPROFINET_Slot> SlotList;                             // access point's slot first

    // Remarks gathered while building and reading (ranges not expanded,
    // fallbacks, clamped stored values).
    std::vector<TNetwork_Warning> Warnings;

    // The decoded description; null until Set_GSDML.
    const gsdml::TGSDML* GSDML() const { return gsdml_.get(); }
    // Takes the description over and sets the default station name.
    void Set_GSDML(std::unique_ptr<gsdml::TGSDML> gsdml);
    // The description's file name (no folder), empty without one.
    std::string GSDML_FileName() const;

    // Builds templates, slots, default choices and the timing lists. Once.
    void ReadInfoFromGSDML();

    // The access point the device was built from; null when none was found.
    const gsdml::TDeviceAccessPointItem* DAP() const { return dap_; }
    // The module of the access point's slot; null when none was found.
    const TPROFINET_Module* DAP_Module() const { return dap_module_.get(); }

    // The send clock and reduction ratio of update time `Index` (the pair
    // UpdateTimeVal[Index] was made of); nothing outside the offered pairs.
    struct TUpdate_Time_Pair {
        int SendClock = 0;
        int ReductionRadio = 0;
    };
    std::optional<TUpdate_Time_Pair> Update_Time_Pair(int Index) const;

    // The texts of the update-time list, one per entry of UpdateTimeVal and
    // in its order (so a list position is still an UpdateTime index): the
    // time with its unit, and for a time that another entry shares, also the
    // send clock and reduction ratio that tell the two apart.
    std::vector<TMessage_Text> Update_Time_Labels() const;

    // Selects update time `Index` (SendClock and ReductionRadio) and tells
    // whether it respects the minimum device interval. A refused time, or an
    // index outside the list, leaves the previous pair in place.
    bool CheckUpdateTime(int Index);

    // The answer time in milliseconds of factor index `Index` under the
    // current UpdateTime (not SendClock / ReductionRadio), and whether it is
    // at most 1920 ms.
    bool CheckAnswerTime(int Index, long double& AnsTime) const;

    // Takes the slot choices of a working copy made from this device's slots
    // (same number and order; its modules may be copies of this device's
    // templates, offered in the same order): each slot selects this device's
    // own template at the chosen module's position and copies the working
    // subslots. Nothing refers into the working copy afterwards. False, and
    // no change, when the slot counts differ.
    bool Take_Slot_Choices(const std::vector<TPROFINET_Slot>& working);

    // Warning `message` + `subject`, kept once.
    void Warn(int message, std::string subject);

private:
    friend class TDevice_Builder;
    std::unique_ptr<gsdml::TGSDML> gsdml_;
    const gsdml::TDeviceAccessPointItem* dap_ = nullptr;
    std::unique_ptr<TPROFINET_Module> dap_module_;
    // Submodules that belong to one module: virtual submodules of modules and
    // of the access point, its interface and its ports.
    std::vector<std::unique_ptr<TPROFINET_Submodule>> fixed_submodules_;
};

using TPROFINET_Device_List = std::vector<std::unique_ptr<TPROFINET_Device>>;

// A device as the network dialog adds one from the catalog's pick: the
// access point's name and category texts and its ID, the decoded
// description (default station name), then built.
std::unique_ptr<TPROFINET_Device> Build_PROFINET_Device(std::unique_ptr<gsdml::TGSDML> gsdml, std::string DeviceName,
                                                        std::string DeviceCategoryRef, std::string DAP_ID);
// The same for access point `dap` of `gsdml` (its texts and ID are taken).
std::unique_ptr<TPROFINET_Device> Build_PROFINET_Device(std::unique_ptr<gsdml::TGSDML> gsdml,
                                                        const gsdml::TDeviceAccessPointItem& dap);

// Finds the access point of a project device: by `dap_id` when it is not
// empty and the description holds it; otherwise the first whose name text
// equals `name` and, when `category` is not empty, whose category text
// equals it. Null when none matches.
const gsdml::TDeviceAccessPointItem* Find_DAP(const gsdml::TGSDML& gsdml, std::string_view dap_id,
                                              std::string_view name, std::string_view category);

// A time in milliseconds in the shortest general decimal form (up to 12
// significant digits, no trailing zeros): 0.25, 1, 512.
std::string Time_Text(long double ms, char decimal_separator = '.');

}  // namespace cfq::network
