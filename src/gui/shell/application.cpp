#include "gui/shell/application.h"

#include "core/language/message_catalog.h"
#include "core/shell/app_state.h"

#include <QApplication>

namespace cfq::gui {

int Run_Application(int argc, char** argv)
{
    QApplication app(argc, argv);
    TMessage_Catalog catalog;
    TApp_State state;
    state.Init_Folders(Executable_Folder(argc > 0 ? argv[0] : nullptr));
    return 0;
}

}  // namespace cfq::gui
