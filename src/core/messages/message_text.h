// A catalog message with its values: the number of a catalog text holding
// the places %1 to %9, and the values that fill them. Failures that reach the
// user carry one, so that the text is shown in the user's language.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cfq {

struct TMessage_Text {
    int Number = 0;
    std::vector<std::string> Args;
};

// Replaces %1 to %9 in `pattern` by the values (a place without a value
// becomes empty); "%%" stands for one "%". "%{N:one|other}" becomes the words
// for a count of one when value N is "1", else the other words, as in
// "%1 %{1:row was|rows were} read".
std::string Fill_Message(std::string_view pattern, const std::vector<std::string>& args);

// A failure that the user sees as a catalog message. what() gives the English
// form, for callers that have no catalog at hand.
class Message_Error : public std::runtime_error {
public:
    Message_Error(TMessage_Text text, const std::string& english);
    const TMessage_Text& Text() const noexcept { return text_; }

private:
    TMessage_Text text_;
};

// The English form of a message: its built-in text with the values filled in.
std::string English_Text(const TMessage_Text& text);

// The failure for catalog text `number` with its values, its English form
// taken from the built-in texts.
Message_Error Catalog_Error(int number, std::vector<std::string> args);

}  // namespace cfq
