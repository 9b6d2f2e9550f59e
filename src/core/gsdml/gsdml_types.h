// Field types of the device-description model (GSDML).
//
// Every model class is a plain object: its constructor sets the defaults, one
// reader named Read_ followed by the element name fills it from one XML
// element and returns whether the element was accepted. Sub-objects and lists
// are owned by the object holding them; the root TGSDML owns the whole tree.
// An optional sub-object that is created only when its element is present is
// a std::unique_ptr (null while absent). Lists keep document order.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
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

// A text of the model ("string" fields): read-only, UTF-8, always followed by
// a NUL. Its characters live in the text store of the root that decoded it
// (or are a string literal: the constructor is meant for literal defaults
// only), so a TText stays valid as long as its root lives, wherever the
// object holding it is moved. It converts to std::string_view, compares and
// orders like one; str() gives a std::string. Copy str() when a text must
// outlive its root.
class TText {
public:
    constexpr TText() noexcept = default;
    template <std::size_t N>
    constexpr TText(const char (&literal)[N]) noexcept : data_(literal), size_(N - 1)
    {
    }

    const char* data() const noexcept { return data_; }
    const char* c_str() const noexcept { return data_; }
    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    std::string_view view() const noexcept { return {data_, size_}; }
    operator std::string_view() const noexcept { return view(); }
    std::string str() const { return std::string(data_, size_); }

    friend bool operator==(const TText& a, const TText& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const TText& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const TText& a, const char* b) noexcept { return a.view() == std::string_view(b); }
    friend bool operator==(const TText& a, const std::string& b) noexcept { return a.view() == b; }
    friend auto operator<=>(const TText& a, const TText& b) noexcept { return a.view() <=> b.view(); }
    friend std::ostream& operator<<(std::ostream& out, const TText& t) { return out << t.view(); }

private:
    friend class TText_Store;
    TText(const char* data, std::size_t size) noexcept : data_(data), size_(size) {}
    const char* data_ = "";
    std::size_t size_ = 0;
};

// The characters of every TText of one root, kept in a few large blocks.
class TText_Store {
public:
    TText_Store() = default;
    TText_Store(const TText_Store&) = delete;
    TText_Store& operator=(const TText_Store&) = delete;

    // A copy of `text` that lives as long as the store.
    TText Keep(std::string_view text)
    {
        if (text.empty()) return TText();
        if (text.size() < room_) {
            char* at = free_;
            text.copy(at, text.size());
            at[text.size()] = '\0';
            free_ += text.size() + 1;
            room_ -= text.size() + 1;
            return TText(at, text.size());
        }
        return Keep_In_New_Block(text);
    }

    // Bytes held by the store's blocks.
    std::size_t Reserved_Bytes() const noexcept { return reserved_; }

private:
    TText Keep_In_New_Block(std::string_view text);

    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    std::size_t room_ = 0;
    std::size_t last_block_ = 0;  // size of the newest shared block
    std::size_t reserved_ = 0;
};

}  // namespace cfq::gsdml
