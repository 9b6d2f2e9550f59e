// The file dialogs of the configurator: each opens in the folder of the file
// last chosen (else the open project's folder, else the user's home folder)
// and remembers the folder of the file the user picks.
#pragma once

#include "gui/common/gui_context.h"

#include <QString>

class QWidget;

namespace cfq::gui {

// The file to read, or an empty text when the user cancels.
QString Open_File_Name(QWidget* parent, TGui_Context& ctx, const QString& title, const QString& filter = {});

// The file to write, or an empty text when the user cancels; `selected_filter`
// gets the filter the user picked.
QString Save_File_Name(QWidget* parent, TGui_Context& ctx, const QString& title, const QString& filter,
                       QString* selected_filter);

}  // namespace cfq::gui
