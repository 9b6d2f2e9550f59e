// Base of every dialog of the configurator: the shared context, the software
// code header at the top, and Set_Lang for language switches.
#pragma once

#include "gui/common/gui_context.h"

#include <QDialog>

#include <string>

class QLabel;
class QVBoxLayout;
class QPushButton;

namespace cfq::gui {

class TForm : public QDialog {
    Q_OBJECT
public:
    TForm(TGui_Context& ctx, QWidget* parent = nullptr);

    // Copies the dialog's texts from the message catalog.
    virtual void Set_Lang() = 0;

    // Loads the dialog's data (its project file) and shows it modally.
    virtual int Execute();

    // From now on the dialog opens where it was last closed, with that size
    // (when a screen shows the place), remembered under `name`.
    void Remember_Place(std::string name) { place_name_ = std::move(name); }

public slots:
    void done(int result) override;
    // Cancel, Escape and the window's close button: closes at once when
    // nothing was changed, else only when the user agrees to discard.
    void reject() override;

protected:
    // Whether closing without OK would throw away changes the user made.
    virtual bool Has_Changes() const { return false; }
    // The question asked before they are thrown away.
    virtual QString Discard_Question() const;

    // Called by Execute before the dialog is shown; loads the project file.
    virtual void FormShow() {}

    // The header: the software code in large letters and a header line.
    // Returns the header line label so that Set_Lang can set its text.
    QLabel* Add_Header(QVBoxLayout* layout);

    // The button row at the bottom: OK and Cancel on the right, neither a
    // default button (Enter belongs to the fields and tables).
    void Add_OK_Cancel_Row(QVBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel);

    TGui_Context& ctx_;

private:
    std::string place_name_;
};

}  // namespace cfq::gui
