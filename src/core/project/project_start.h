// The start of the configurator before its window shows: the program
// folders, the sample device in a new or emptied catalog, the application
// settings, the language's texts, the last project and its files; and how
// the catalog loader is started for those folders.
#pragma once

#include "core/catalog/catalog_loader.h"
#include "core/messages/message_catalog.h"
#include "core/shell/app_state.h"

#include <filesystem>

namespace cfq::project {

// Fills `state` for the program folder `program_folder` (empty: the rule of
// program folders decides) and puts the chosen language's texts into
// `catalog`. What went wrong on the way stays in state.Start_Notices.
void Start_Up(TApp_State& state, TMessage_Catalog& catalog, const std::filesystem::path& program_folder);

// The catalog loader's options for the catalog folder of `state`: with the
// catalog cache beside the folder, the default number of threads.
catalog::TLoad_Options Catalog_Load_Options(const TApp_State& state);

}  // namespace cfq::project
