#include "core/language/message_catalog.h"

namespace cfq {

void TMessage_Catalog::Read_Language_File(const std::filesystem::path&) {}
void TMessage_Catalog::Apply_Language_Text(std::string_view) {}
std::string Decode_Language_Bytes(std::string_view bytes) { return std::string(bytes); }

void Load_Language(TMessage_Catalog& catalog, const std::filesystem::path&, std::string&)
{
    catalog.Load_Builtin();
}

}  // namespace cfq
