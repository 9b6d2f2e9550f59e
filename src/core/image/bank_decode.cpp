/*
 * Decodes the two bank files back into structures. Bank 1 is read field by field from its
 * fixed-size settings block. Bank 2 is read as its CAN table, then a device section that
 * TSection_Reader walks in layout order. The reader keeps one running device address `a` that each
 * stage moves forward. Each address stored in the bank must equal that running address, and each
 * device-section read is preceded by a bounds check. A mismatch, a short file or trailing bytes
 * therefore throw Bank_Format_Error instead of reading past the end.
 */
#include "core/image/bank_decode.h"

#include "core/image/settings_block.h"

#include <sstream>

namespace cfq {

namespace {

// Formats a value for error messages as upper-case hexadecimal with a 0x prefix; 255 gives 0xFF.
std::string Hex(std::uint64_t v)
{
    std::ostringstream s;
    s << "0x" << std::hex << std::uppercase << v;
    return s.str();
}

// Four consecutive bytes from `at`, in stored order, for the address-style fields.
std::array<std::uint8_t, 4> Octets(const Byte_Buffer& b, std::size_t at)
{
    return {b.u8(at), b.u8(at + 1), b.u8(at + 2), b.u8(at + 3)};
}

}  // namespace

TBank1_Contents Decode_Bank1(const Byte_Buffer& bank)
{
    // Only the exact settings-block size is accepted, since every field offset below assumes it.
    if (bank.size() != kSettings_Block_Size)
        throw Bank_Format_Error("wrong size for bank 1: " + std::to_string(bank.size()) + " bytes instead of " +
                                std::to_string(kSettings_Block_Size));
    TBank1_Contents c;
    c.Baudrate = bank.u32le(settings_field::CAN_Baudrate);
    c.IP_Address = Octets(bank, settings_field::IP_Address);
    c.Subnet_Mask = Octets(bank, settings_field::Subnet_Mask);
    c.Gateway = Octets(bank, settings_field::Gateway);
    // The name stops at the first zero byte; a name that fills all Station_Name_Size bytes has no
    // terminator and is taken whole.
    for (std::size_t i = 0; i < settings_field::Station_Name_Size; ++i) {
        const std::uint8_t ch = bank.u8(settings_field::Station_Name + i);
        if (ch == 0) break;
        c.Station_Name.push_back(static_cast<char>(ch));
    }
    c.CAN_Count = bank.u32le(settings_field::CAN_Count);
    c.Input_Length = bank.u32le(settings_field::PROFINET_Input_Length);
    c.Output_Length = bank.u32le(settings_field::PROFINET_Output_Length);
    c.CAN_Table_Address = bank.u32le(settings_field::CAN_Table_Address);
    c.Device_Count = bank.u32le(settings_field::Device_Count);
    c.Device_Section_Address = bank.u32le(settings_field::Device_Section_Address);
    c.Stored_Checksum = bank.u32le(settings_field::Checksum);
    // Recomputed from the bytes so that Checksum_Ok can compare it with the stored value; a
    // mismatch does not throw.
    c.Computed_Checksum = Settings_Checksum(bank);
    return c;
}

// Relies on the defaulted operator==, so an entry is empty only when every field, including all
// eight positions, equals a default-constructed entry.
bool Is_Empty_CAN_Entry(const TCAN_Frame_Entry& entry) { return entry == TCAN_Frame_Entry{}; }

namespace {

// Walks the device section as Place_Device_Section lays it out and checks
// that every stored address is where the layout puts it.
class TSection_Reader {
public:
    explicit TSection_Reader(const Byte_Buffer& bank) : bank_(bank) {}

    // Reads in layout order: the header at kDevice_Section_Address, the rule table, each device's
    // input and output position lists, then the parameter, expected-submodule and IOCR tables.
    TDevice_Section Read()
    {
        TDevice_Section s;
        s.Base = kDevice_Section_Address;
        // One check covers the header and all kMax_Devices rules, so the header and rule reads
        // below need no checks of their own.
        Need(s.Base, kSection_Header_Size + kMax_Devices * kRule_Size, "section header and rules");
        Get_Value(bank_, Offset(s.Base), s.Header);
        // The rule table must directly follow the header; because the rules are read at the stored
        // address, this check also keeps those reads inside the range checked above.
        Expect(s.Header[Rule_Table], s.Base + kSection_Header_Size, "rule table address");

        // Variable-length data start after the fixed rule table. `a` is passed by reference to the
        // helpers and moved past each piece they consume.
        std::uint64_t a = s.Base + kSection_Header_Size + kMax_Devices * kRule_Size;
        for (std::size_t i = 0; i < kMax_Devices; ++i) {
            auto& rule = s.Rules[i];
            rule = Get_Record<TPROFINET_Master_Rule>(bank_, Offset(s.Header[Rule_Table]) + i * kRule_Size);
            const std::string what = "device " + std::to_string(i);
            // Lists lie back to back: device i's input list at `a`, and its output list right
            // after the input list's terminator.
            Expect(rule.Pos_Add_In, a, what + " input position list address");
            rule.Pos_In_Arr = Position_List(a, what + " input position list");
            Expect(rule.Pos_Add_Out, a, what + " output position list address");
            rule.Pos_Out_Arr = Position_List(a, what + " output position list");
        }
        // The three tables follow the last output list in this fixed order, and each must start
        // where the previous one ended.
        Record_Table(s.wr_Data, s.Header[Parameter_Table], a, "parameter table");
        Record_Table(s.ESMB, s.Header[ESMB_Table], a, "expected-submodule table");
        Record_Table(s.IOCR, s.Header[IOCR_Table], a, "IOCR table");
        s.End_Address = static_cast<std::uint32_t>(a);
        // Bytes left after the section make the file invalid; the min keeps the reported count
        // from wrapping.
        if (Offset(a) != bank_.size())
            throw Bank_Format_Error("bank 2 has " +
                                    std::to_string(bank_.size() - std::min<std::size_t>(Offset(a), bank_.size())) +
                                    " bytes after the end of its device section at " + Hex(a));
        return s;
    }

private:
    // Maps a device address to a buffer offset by subtracting kBank2_Device_Address; Need rejects
    // addresses below kDevice_Section_Address before the offset is used.
    static std::size_t Offset(std::uint64_t address)
    {
        return static_cast<std::size_t>(address - kBank2_Device_Address);
    }

    void Need(std::uint64_t address, std::uint64_t n, const std::string& what) const
    {
        // Throws unless the n bytes from `address` lie inside the bank; `what` names the part
        // being read.
        if (address < kDevice_Section_Address || Offset(address) + n > bank_.size())
            throw Bank_Format_Error("bank 2 ends inside its " + what + " (device address " + Hex(address) + ")");
    }

    static void Expect(std::uint64_t stored, std::uint64_t layout, const std::string& what)
    {
        if (stored != layout)
            throw Bank_Format_Error("bank 2 " + what + " is " + Hex(stored) + " where the layout puts " + Hex(layout));
    }

    // Reads entries of kPosition_Entry_Size bytes until one made wholly of
    // kPosition_List_End_Byte. The terminator is consumed, since `a` moves past it, but it is not
    // added. An empty list is just the terminator.
    std::vector<TPosition_Rule> Position_List(std::uint64_t& a, const std::string& what) const
    {
        std::vector<TPosition_Rule> list;
        for (;;) {
            Need(a, kPosition_Entry_Size, what);
            const std::size_t at = Offset(a);
            a += kPosition_Entry_Size;
            bool terminator = true;
            for (std::size_t k = 0; k < kPosition_Entry_Size; ++k)
                terminator = terminator && bank_.u8(at + k) == kPosition_List_End_Byte;
            if (terminator) return list;
            list.push_back(Get_Record<TPosition_Rule>(bank_, at));
        }
    }

    // Reads one table: kMax_Devices list addresses, then for each device a zero-terminated address
    // list followed by its records. Each record has kRecord_Size<Record> header bytes plus
    // Data_Size() bytes of data. For example, with 4-byte addresses and two records, the list
    // takes 12 bytes. The first record starts right after it, and the second right after the first
    // record's data.
    template <typename Record>
    void Record_Table(std::array<TDevice_Record_List<Record>, kMax_Devices>& lists, std::uint32_t table_address,
                      std::uint64_t& a, const std::string& what) const
    {
        Expect(table_address, a, what + " address");
        Need(a, kRecord_Table_Size, what);
        for (std::size_t d = 0; d < kMax_Devices; ++d)
            Get_Value(bank_, Offset(a) + kRecord_Address_Size * d, lists[d].Address);
        a += kRecord_Table_Size;
        for (std::size_t d = 0; d < kMax_Devices; ++d) {
            auto& list = lists[d];
            const std::string list_what = what + " record list of device " + std::to_string(d);
            Expect(list.Address, a, list_what + " address");
            std::vector<std::uint32_t> addresses;
            for (;;) {
                Need(a, kRecord_Address_Size, list_what);
                std::uint32_t r = 0;
                Get_Value(bank_, Offset(a), r);
                a += kRecord_Address_Size;
                // A zero address ends the list, so a device without records has just the zero.
                if (r == 0) break;
                addresses.push_back(r);
            }
            // Records must follow their address list in the same order and without gaps.
            for (const std::uint32_t r : addresses) {
                Expect(r, a, list_what + " record address");
                Need(a, kRecord_Size<Record>, list_what);
                Record record = Get_Record<Record>(bank_, Offset(a));
                // The record keeps the address its list gave it.
                record.Address = r;
                // Data_Size comes from the header just read, so the data range can only be checked
                // after that read.
                Need(a + kRecord_Size<Record>, record.Data_Size(), list_what);
                const auto* data = bank_.bytes().data() + Offset(a) + kRecord_Size<Record>;
                record.Data.assign(data, data + record.Data_Size());
                a += kRecord_Size<Record> + record.Data_Size();
                list.Records.push_back(std::move(record));
            }
        }
    }

    // A reference to the caller's buffer, so the reader must not outlive it.
    const Byte_Buffer& bank_;
};

}  // namespace

TBank2_Contents Decode_Bank2(const Byte_Buffer& bank)
{
    // The minimum is a CAN table plus a section without devices, so the CAN reads below stay in
    // range.
    if (bank.size() < kBank2_Minimum_Size)
        throw Bank_Format_Error("wrong size for bank 2: " + std::to_string(bank.size()) + " bytes, at least " +
                                std::to_string(kBank2_Minimum_Size) + " expected");
    if (bank.size() > kBank2_Capacity)
        throw Bank_Format_Error("wrong size for bank 2: " + std::to_string(bank.size()) + " bytes, at most " +
                                std::to_string(kBank2_Capacity) + " allowed");
    TBank2_Contents c;
    std::vector<TCAN_Frame_Entry> all;
    // All kCAN_Table_Entries entries are read. CAN_Used ends one past the last non-empty entry, so
    // empty entries between used ones are kept; if entries 0 and 5 are used, CAN_Used is 6.
    for (std::size_t i = 0; i < kCAN_Table_Entries; ++i) {
        all.push_back(Get_CAN_Entry(bank, i * kCAN_Entry_Size));
        if (!Is_Empty_CAN_Entry(all.back())) c.CAN_Used = i + 1;
    }
    all.resize(c.CAN_Used);
    c.CAN_Entries = std::move(all);
    // The CAN table is read from offset 0, while the section reader maps device addresses to
    // offsets itself.
    c.Section = TSection_Reader(bank).Read();
    return c;
}

}  // namespace cfq
