/*
 * Wraps the standard Qt open and save dialogs so both start in the folder the application state
 * gives, and report the picked file back to that state; a cancelled dialog's empty name is passed
 * through without being reported.
 */
#include "gui/common/file_dialog.h"

#include "core/shell/paths.h"

#include <QDir>
#include <QFileDialog>

namespace cfq::gui {

namespace {

QString Start_Folder(const TGui_Context& ctx)
{
    const auto folder = ctx.state.File_Dialog_Folder();
    // An empty folder from the state falls back to the user's home folder.
    return folder.empty() ? QDir::homePath() : Q(Utf8_From_Path(folder));
}

QString Chosen(TGui_Context& ctx, const QString& name)
{
    if (!name.isEmpty()) ctx.state.File_Chosen(Path_From_Utf8(U8(name)));
    return name;
}

}  // namespace

QString Open_File_Name(QWidget* parent, TGui_Context& ctx, const QString& title, const QString& filter)
{
    return Chosen(ctx, QFileDialog::getOpenFileName(parent, title, Start_Folder(ctx), filter));
}

QString Save_File_Name(QWidget* parent, TGui_Context& ctx, const QString& title, const QString& filter,
                       QString* selected_filter)
{
    return Chosen(ctx, QFileDialog::getSaveFileName(parent, title, Start_Folder(ctx), filter, selected_filter));
}

}  // namespace cfq::gui
