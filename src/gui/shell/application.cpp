#include "gui/shell/application.h"

#include "core/messages/message_catalog.h"
#include "core/shell/app_state.h"
#include "core/shell/paths.h"
#include "gui/shell/main_window.h"

#include <QApplication>
#include <QIcon>

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace cfq::gui {

int Run_Application(int argc, char** argv)
{
    // The version is printed before the toolkit starts, so it needs no display.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--version") {
            std::cout << Version_Line("cfq4410");
            return 0;
        }
    }
    // No application display name: the toolkit would append it to every
    // window title, and each window's title is its own text alone.
    QApplication app(argc, argv);
    // The installed menu entry and its icon (packaging/): the desktop ties the windows to them.
    QGuiApplication::setDesktopFileName(QStringLiteral("cfq4410"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("cfq4410")));
    // "--program-folder DIR" names the folder of the settings and projects;
    // without it the program's own folder is used when it is writable and the
    // program is not installed, else the per-user data folder.
    std::vector<std::string> args;
    for (const QString& a : QCoreApplication::arguments().mid(1)) args.push_back(a.toStdString());
    std::string error;
    const auto named = Take_Program_Folder_Option(args, error);
    if (!error.empty()) {
        std::cerr << error << "\n";
        return 2;
    }
    TMessage_Catalog catalog;
    TApp_State state;
    const auto executable = Executable_Folder(argc > 0 ? argv[0] : nullptr);
    state.Install_Folder = Install_Folder_For(executable);
    TGui_Context ctx{state, catalog};
    TFOrvaneleFirmWare window(ctx, Choose_Program_Folder(executable, named));
    window.show();
    return app.exec();
}

}  // namespace cfq::gui
