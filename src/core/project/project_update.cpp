/*
 * Compiles a project in memory and decides whether to write its banks. A failed compile stops at
 * once; warnings are offered to the caller's question; only then are both bank files written.
 * Every outcome returns the compile's findings, and a write failure is appended after them.
 * Warnings_Question turns those warnings into the text of that question.
 */
#include "core/project/project_update.h"

#include "core/messages/error_message.h"
#include "core/messages/message_numbers.h"
#include "core/messages/message_text.h"
#include "core/shell/atomic_file.h"

namespace cfq::project {

TBanks_Result Make_Banks(const std::filesystem::path& project_folder, const TMessage_Catalog& catalog,
                         const TGo_On_Question& go_on)
{
    TBanks_Result r;
    const TCompile_Input input = TCompile_Input::For_Project(project_folder);
    TCompile_Result compiled = Compile_Image(input);
    // The findings are made before checking Ok(), so a failed compile still reports its failure
    // through them.
    r.Findings = Compile_Findings(compiled, input.Files, catalog);
    if (!compiled.Ok()) {
        r.Outcome = TBanks_Outcome::Compile_Failed;
        return r;
    }
    // Information does not question the update; the question shows the warnings.
    std::vector<TFinding> warnings;
    for (const auto& f : r.Findings)
        if (f.Severity == TSeverity::Warning) warnings.push_back(f);
    // The question is asked only when there are warnings; an empty go_on counts as going on.
    if (!warnings.empty() && go_on && !go_on(warnings)) {
        r.Outcome = TBanks_Outcome::Declined;
        return r;
    }
    try {
        Write_Bank_Files(*compiled.Banks, input.Files);
    } catch (const File_Write_Error& e) {
        r.Findings.push_back({TSeverity::Error, e.file(), 0, {}, Error_Message(catalog, e)});
        r.Outcome = TBanks_Outcome::Not_Written;
        return r;
    }
    r.Banks = std::move(compiled.Banks);
    r.Outcome = TBanks_Outcome::Written;
    return r;
}

std::string Warnings_Question(const std::vector<TFinding>& warnings, const TMessage_Catalog& catalog)
{
    constexpr std::size_t kShown = 8;
    std::string lines;
    // With 11 warnings, for example, the first 8 are listed one per line, then the "more" message
    // is filled with "3".
    for (std::size_t i = 0; i < warnings.size() && i < kShown; ++i) lines += (i ? "\n" : "") + warnings[i].Text;
    if (warnings.size() > kShown)
        lines += "\n" +
                 Fill_Message(catalog.Message(msg::kCompile_Warnings_More), {std::to_string(warnings.size() - kShown)});
    return Fill_Message(catalog.Message(msg::kCompile_Warnings_Ask), {lines});
}

}  // namespace cfq::project
