#include "core/gsdml/gsdml_reader_toolkit.h"

#include <charconv>

namespace cfq::gsdml {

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

TElement& TElement::Real(const char* name, float& field)
{
    const auto a = node_.attribute(name);
    if (!a) return *this;
    std::string text(Trim_View(a.value()));
    for (char& c : text)
        if (c == ',') c = '.';
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    field = (error == std::errc() && end == text.data() + text.size() && !text.empty()) ? value : 0.0f;
    return *this;
}

void TElement::Fail_Attribute(const char* name, const char* text)
{
    attributes_ok_ = false;
    reader_.Fail(std::string(name) + " is not a number: \"" + text + "\"");
}

}  // namespace cfq::gsdml
