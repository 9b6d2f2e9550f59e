/*
 * Keeps the catalog texts in a fixed array that the constructor fills from the built-in English
 * texts. Numbers out of range are ignored when set and read back as empty.
 */
#include "core/messages/message_catalog.h"

namespace cfq {

namespace {
// Static, so the reference that Message returns for a bad number stays valid.
const std::string kEmpty;
}

TMessage_Catalog::TMessage_Catalog() { Load_Builtin(); }

const std::string& TMessage_Catalog::Message(int n) const
{
    if (n < 0 || n >= kSize) return kEmpty;
    return texts_[static_cast<std::size_t>(n)];
}

void TMessage_Catalog::Set_Message(int n, std::string text)
{
    if (n < 0 || n >= kSize) return;
    texts_[static_cast<std::size_t>(n)] = std::move(text);
}

void TMessage_Catalog::Load_Builtin()
{
    for (int i = 0; i < kSize; ++i) texts_[static_cast<std::size_t>(i)] = Builtin_English_Text(i);
}

std::string TMessage_Catalog::Compose(int first, long long number, int second) const
{
    return Message(first) + std::to_string(number) + Message(second);
}

}  // namespace cfq
