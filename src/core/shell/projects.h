// Configuration projects: named folders below Projects_Folder.
#pragma once

#include "core/messages/message_text.h"

#include "core/shell/app_state.h"

#include <optional>
#include <string>
#include <vector>

namespace cfq {

// Result of the new-project command: 0 when created, else the message number
// to show: msg::kNew_Name_Empty, msg::kNew_Name_Exists when the folder
// exists, msg::kNew_Name_Not_Valid when the name is refused, and
// msg::kProjects_Folder_Unusable when Projects_Folder is missing or refuses the
// new folder (that message names Projects_Folder).
int Create_New_Project(TApp_State& state, const std::string& name);

// True when the name may become a folder directly below Projects_Folder:
// no path separator, no leading "." (so not "." or ".." either), not
// absolute, no character or name that the file systems of the supported
// platforms reserve.
bool Is_Safe_Project_Name(const std::string& name);
// Which of those rules a non-empty name breaks, as a message; nothing when it
// keeps them all.
std::optional<TMessage_Text> Project_Name_Problem(const std::string& name);

// Folder names of Projects_Folder (not hidden), sorted without regard to
// letter case.
std::vector<std::string> List_Projects(const TApp_State& state);

// The current project name as listed (the part of Project_Folder after
// Projects_Folder), empty when no project is open.
std::string Current_Project_Entry(const TApp_State& state);

// Index of the entry to select: the first case-insensitive match of the
// current name, else 0, else -1 for an empty list.
int Initial_Project_Selection(const std::vector<std::string>& entries, const std::string& current);

// Opens the named project (an empty name leaves no project open) and
// rebuilds the file paths.
void Open_Project(TApp_State& state, const std::string& name);

// True when a project is open and its folder still exists. A project whose
// folder was deleted or moved away is closed here (no project open, file
// paths rebuilt); Project_Name keeps the name, as when the folder is missing
// at start-up.
bool Project_Folder_Present(TApp_State& state);

}  // namespace cfq
