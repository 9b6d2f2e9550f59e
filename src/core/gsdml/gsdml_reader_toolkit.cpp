#include "core/gsdml/gsdml_reader_toolkit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

namespace cfq::gsdml {

TText TText_Store::Keep_In_New_Block(std::string_view text)
{
    // Blocks start small and double up to 64 KiB, so that a small description
    // costs little more than its texts and a large one needs few blocks. A long
    // text gets a block of its own so that the rest of the current block stays
    // in use.
    constexpr std::size_t kFirstBlock = 1024;
    constexpr std::size_t kLargestBlock = 64 * 1024;
    const std::size_t block = std::min(kLargestBlock, last_block_ == 0 ? kFirstBlock : 2 * last_block_);
    const std::size_t need = text.size() + 1;
    if (need > block / 4) {
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(need));
        reserved_ += need;
        char* own = blocks_.back().get();
        text.copy(own, text.size());
        own[text.size()] = '\0';
        return TText(own, text.size());
    }
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(block));
    reserved_ += block;
    last_block_ = block;
    free_ = blocks_.back().get();
    room_ = block;
    return Keep(text);
}

bool TReader::Fail(std::string why)
{
    why_ = std::move(why);
    segments_.clear();
    return false;
}

bool TReader::Through(std::string_view segment)
{
    segments_.emplace_back(segment);
    return false;
}

bool TReader::Through(std::string_view item_name, std::size_t index)
{
    std::string segment(item_name);
    segment += '[';
    segment += std::to_string(index);
    segment += ']';
    segments_.push_back(std::move(segment));
    return false;
}

void TReader::Forget()
{
    why_.clear();
    segments_.clear();
}

std::string TReader::Reason() const
{
    std::string path;
    for (auto it = segments_.rbegin(); it != segments_.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += *it;
    }
    if (path.empty()) return why_;
    return path + ": " + why_;
}

float TElement::Real_Value(const char* text)
{
    std::string number(Trim_View(text));
    for (char& c : number)
        if (c == ',') c = '.';
    // A plus sign is allowed as well as a minus sign; the words for infinity
    // and not-a-number are no decimal numbers.
    std::size_t from = 0;
    if (number.size() > 1 && number[0] == '+' && number[1] != '-') from = 1;
    float value = 0;
    const auto [end, error] = std::from_chars(number.data() + from, number.data() + number.size(), value);
    const bool read = error == std::errc() && end == number.data() + number.size() && from < number.size();
    return read && std::isfinite(value) ? value : 0.0f;
}

void TElement::List_Attributes()
{
    // Kept in locals while the parser's functions are called, so that the
    // loop does not reload the members after every call. A null attribute has
    // an empty name and every attribute of a parsed document a non-empty one,
    // so the name ends the walk without asking the attribute whether it exists.
    int count = 0;
    std::uint64_t present = 0;
    bool overflow = false;
    for (auto a = node_.first_attribute();; a = a.next_attribute()) {
        const char* name = a.name();
        if (name[0] == '\0') break;
        if (count == kListedAttributes) {
            overflow = true;
            break;
        }
        const std::uint32_t key = Key(name[0], std::strlen(name));
        present |= Bit(key);
        attributes_[count++] = {key, name, a.value()};
    }
    attribute_count_ = count;
    present_ = present;
    attribute_overflow_ = overflow;
}

void TElement::List_Children()
{
    // An element has a name, so only a child without one is asked whether
    // it is the end of the list.
    int count = 0;
    bool overflow = false;
    for (auto c = node_.first_child();; c = c.next_sibling()) {
        const char* name = c.name();
        if (name[0] == '\0' && !c) break;
        if (count == kListedChildren) {
            overflow = true;
            break;
        }
        Child_Entry& entry = children_[count++];
        entry.name = name;
        std::construct_at(&entry.node, c);
    }
    child_count_ = count;
    child_overflow_ = overflow;
}

void TElement::Fail_Attribute(const char* name, const char* text)
{
    attributes_ok_ = false;
    reader_.Fail(std::string(name) + " is not a number: \"" + text + "\"");
}

}  // namespace cfq::gsdml
