#include "core/messages/message_text.h"

#include "core/messages/message_catalog.h"

namespace cfq {

std::string Fill_Message(std::string_view pattern, const std::vector<std::string>& args)
{
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size()) {
            const char next = pattern[i + 1];
            if (next == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (next >= '1' && next <= '9') {
                const auto k = static_cast<std::size_t>(next - '1');
                if (k < args.size()) out += args[k];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

Message_Error::Message_Error(TMessage_Text text, const std::string& english)
    : std::runtime_error(english), text_(std::move(text))
{
}

std::string English_Text(const TMessage_Text& text)
{
    return Fill_Message(Builtin_English_Text(text.Number), text.Args);
}

Message_Error Catalog_Error(int number, std::vector<std::string> args)
{
    TMessage_Text text{number, std::move(args)};
    std::string english = English_Text(text);
    return Message_Error(std::move(text), english);
}

}  // namespace cfq
