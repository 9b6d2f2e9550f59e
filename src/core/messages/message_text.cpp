/*
 * Expands catalog patterns in one left-to-right pass and builds the failures that carry them.
 * Fill_Message copies text unchanged, hands each "%{" to Count_Form, and handles "%%" and "%1" to
 * "%9" itself. English_Text fills the built-in English text of a message number. Catalog_Error
 * pairs the message with that English form, which becomes what().
 */
#include "core/messages/message_text.h"

#include "core/messages/message_catalog.h"

namespace cfq {

namespace {

// "%{N:one|other}" at `at`: the words for a count of one or for any other
// count of value N; the length of the whole form, 0 when the text there is
// not one.
std::size_t Count_Form(std::string_view pattern, std::size_t at, const std::vector<std::string>& args, std::string& out)
{
    const std::string_view rest = pattern.substr(at);
    // The shortest form, "%{1:|}", has six characters. Only one digit is read, so "%{10:a|b}"
    // returns 0 and is copied as plain text.
    if (rest.size() < 6 || rest[1] != '{' || rest[2] < '1' || rest[2] > '9' || rest[3] != ':') return 0;
    // The first '}' closes the form, so the choices cannot contain '}'.
    const auto close = rest.find('}', 4);
    if (close == std::string_view::npos) return 0;
    const std::string_view choices = rest.substr(4, close - 4);
    // The first '|' splits the choices: "a|b|c" gives "a" for one and "b|c" otherwise.
    const auto bar = choices.find('|');
    if (bar == std::string_view::npos) return 0;
    const auto k = static_cast<std::size_t>(rest[2] - '1');
    // Only the exact text "1" counts as one. "01", "1.0" and a missing value all choose the other
    // words.
    const bool one = k < args.size() && args[k] == "1";
    out += one ? choices.substr(0, bar) : choices.substr(bar + 1);
    // The length includes the '%': "%{1:a|b}" gives 8.
    return close + 1;
}

}  // namespace

std::string Fill_Message(std::string_view pattern, const std::vector<std::string>& args)
{
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A '%' as the last character has nothing after it and is copied as it is.
        if (c == '%' && i + 1 < pattern.size()) {
            const char next = pattern[i + 1];
            if (next == '{') {
                if (const std::size_t length = Count_Form(pattern, i, args, out)) {
                    // One less than the form's length, because the loop's ++i steps past the last
                    // character.
                    i += length - 1;
                    continue;
                }
            }
            if (next == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (next >= '1' && next <= '9') {
                const auto k = static_cast<std::size_t>(next - '1');
                // A place without a value still takes both characters and adds nothing.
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
    // The English form is made before `text` is moved into the error.
    std::string english = English_Text(text);
    return Message_Error(std::move(text), english);
}

}  // namespace cfq
