#include "gui/shell/application.h"

#include "core/language/message_catalog.h"
#include "core/shell/app_state.h"
#include "gui/shell/main_window.h"

#include <QApplication>

namespace cfq::gui {

int Run_Application(int argc, char** argv)
{
    // No application display name: the toolkit would append it to every
    // window title, and each window's title is its own text alone.
    QApplication app(argc, argv);
    TMessage_Catalog catalog;
    TApp_State state;
    TGui_Context ctx{state, catalog};
    TFOrvaneleFirmWare window(ctx, Executable_Folder(argc > 0 ? argv[0] : nullptr));
    window.show();
    return app.exec();
}

}  // namespace cfq::gui
