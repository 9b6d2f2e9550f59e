// Picking the messages of a CAN database (DBC) that become frame rules: the
// messages with identifier, length, transmitter and cycle time, each with a
// tick box (a message not for this converter stays unticked, with the reason);
// what the reader left out of the file; the table they go to; the first
// process-image position.
#pragma once

#include "core/can/can_dbc.h"
#include "gui/common/form.h"

#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;

namespace cfq::gui {

class TFCAN_DBC_Import : public TForm {
    Q_OBJECT
public:
    // `database` must outlive the dialog; `to_send` and `start` are the
    // choices it opens with.
    TFCAN_DBC_Import(TGui_Context& ctx, const TDBC_File& database, bool to_send, int start, QWidget* parent = nullptr);

    void Set_Lang() override;

    // The ticked messages, in the file's order.
    std::vector<const TDBC_Message*> Picked_Messages() const;
    bool To_Send() const;
    int Start() const;
    bool From_Signals() const;

    QTreeWidget& Messages() { return *messages_; }

private:
    void Direction_Changed();

    const TDBC_File& database_;
    QLabel* title_ = nullptr;
    QTreeWidget* messages_ = nullptr;
    QLabel* warnings_ = nullptr;  // what the reader left out of the file
    QPushButton* select_all_ = nullptr;
    QLabel* direction_ = nullptr;
    QRadioButton* to_receive_ = nullptr;
    QRadioButton* to_send_ = nullptr;
    QLabel* start_label_ = nullptr;
    QSpinBox* start_ = nullptr;
    QCheckBox* from_signals_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace cfq::gui
