#include "gui/shell/application.h"

#include "core/messages/message_catalog.h"
#include "core/shell/app_state.h"
#include "core/shell/paths.h"
#include "core/shell/version.h"
#include "gui/shell/main_window.h"

#include <QApplication>
#include <QIcon>

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace cfq::gui {

namespace {

// What --help prints; the package's manual page is made from it.
void Print_Help(std::ostream& out)
{
    out << "cfq4410 " << kSoftwareVersion << " - " << kProductDescription << " configurator\n\n"
        << "Usage: cfq4410 [" << kProgram_Folder_Option << " DIR]\n"
        << "  or:  cfq4410 --version\n"
        << "  or:  cfq4410 --help\n\n"
        << "Sets up the CFQ4410 converter in windows: the device catalog, the PROFINET IO devices with\n"
        << "their modules and parameters, the CAN frames it receives and sends, the two banks its\n"
        << "firmware reads, and the update of the converter. cfq4410-cli does the same work from the\n"
        << "command line.\n\n"
        << "Options:\n"
        << "  " << kProgram_Folder_Option << " DIR  the folder of the settings, projects, catalog and update job\n"
        << "                        (made when missing); default: the program's folder, or the per-user\n"
        << "                        data folder ($XDG_DATA_HOME/cfq4410, ~/.local/share/cfq4410 without\n"
        << "                        it) when that is not writable or the program is installed\n"
        << "  --version             print the version and exit\n"
        << "  --help                print this help and exit\n";
}

}  // namespace

int Run_Application(int argc, char** argv)
{
    // The version and the help are printed before the toolkit starts, so they need no display.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a(argv[i]);
        if (a == "--version") {
            std::cout << Version_Line("cfq4410");
            return 0;
        }
        if (a == "--help") {
            Print_Help(std::cout);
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
