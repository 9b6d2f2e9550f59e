/*
 * Parses the data of expected-submodule and IOCR records as big-endian fields. It uses a reader
 * that turns any read past the end into a failure flag. Each decoder reads the record's stated
 * number of API sections. It accepts the result only if the reader never ran short, every byte was
 * consumed and the data length equals the record's Len.
 */
#include "core/image/connect_blocks.h"

namespace cfq {

namespace {

// Big-endian reading that fails, rather than reads past the end.
class TWire_Reader {
public:
    explicit TWire_Reader(const std::vector<std::uint8_t>& data) : data_(data) {}
    bool Ok() const { return ok_; }
    bool At_End() const { return at_ == data_.size(); }
    // A short read returns 0 and clears ok_, which never becomes true again, so callers may read
    // on and check Ok once.
    std::uint8_t U8()
    {
        if (at_ + 1 > data_.size()) {
            ok_ = false;
            return 0;
        }
        return data_[at_++];
    }
    std::uint16_t U16()
    {
        // Reading the high byte into its own variable fixes the order of the two reads.
        const std::uint8_t high = U8();
        return static_cast<std::uint16_t>((high << 8) | U8());
    }
    std::uint32_t U32()
    {
        const std::uint32_t high = U16();
        return (high << 16) | U16();
    }

private:
    const std::vector<std::uint8_t>& data_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// A 16-bit count, then that many slot, subslot and frame-offset triples; the loop stops early once
// the reader fails.
std::vector<TIOCR_Entry> Entries(TWire_Reader& r)
{
    std::vector<TIOCR_Entry> out;
    const std::uint16_t n = r.U16();
    for (std::uint16_t i = 0; i < n && r.Ok(); ++i) {
        TIOCR_Entry e;
        e.Slot = r.U16();
        e.Subslot = r.U16();
        e.Frame_Offset = r.U16();
        out.push_back(e);
    }
    return out;
}

}  // namespace

std::optional<std::vector<TExpected_API_Section>> Decode_Expected_Submodules(const TESMB_API_Description& record)
{
    TWire_Reader r(record.Data);
    std::vector<TExpected_API_Section> sections;
    // Loops stop as soon as the reader fails, and the check at the end then rejects the whole
    // record.
    for (std::uint16_t a = 0; a < record.NumerofApi && r.Ok(); ++a) {
        TExpected_API_Section s;
        s.API = r.U32();
        s.Slot = r.U16();
        s.Module_Ident = r.U32();
        s.Module_Properties = r.U16();
        const std::uint16_t n = r.U16();
        for (std::uint16_t i = 0; i < n && r.Ok(); ++i) {
            TExpected_Submodule m;
            m.Subslot = r.U16();
            m.Ident = r.U32();
            m.Properties = r.U16();
            // Data both ways: two descriptions; otherwise one (input for a
            // submodule without data).
            const int count = (m.Properties & 3) == 3 ? 2 : 1;
            for (int d = 0; d < count; ++d) {
                TData_Description desc;
                desc.Type = r.U16();
                desc.Length = r.U16();
                desc.Length_IOCS = r.U8();
                desc.Length_IOPS = r.U8();
                m.Descriptions.push_back(desc);
            }
            s.Submodules.push_back(std::move(m));
        }
        sections.push_back(std::move(s));
    }
    // Extra bytes after the last section, or Data whose size differs from Len, also reject the
    // record.
    if (!r.Ok() || !r.At_End() || record.Data.size() != record.Len) return std::nullopt;
    return sections;
}

std::optional<std::vector<TIOCR_API_Section>> Decode_IOCR_Sections(const TIOCR_API_Description& record)
{
    TWire_Reader r(record.Data);
    std::vector<TIOCR_API_Section> sections;
    for (std::uint16_t a = 0; a < record.Num_Api && r.Ok(); ++a) {
        TIOCR_API_Section s;
        s.API = r.U32();
        s.Data_Objects = Entries(r);
        s.IOCS = Entries(r);
        sections.push_back(std::move(s));
    }
    if (!r.Ok() || !r.At_End() || record.Data.size() != record.Len) return std::nullopt;
    return sections;
}

}  // namespace cfq
