/*
 * Checks that Show_Error, with no message sink set, opens a real QMessageBox. A callback queued
 * before the call reads the box's title and text and then accepts it.
 */
#include "gui/common/message_box.h"
#include "gui/gui_test_support.h"

#include <gtest/gtest.h>
#include <QMessageBox>

namespace cfq::gui {
namespace {

TEST(Message_Box, Is_Titled_With_The_Software_Code_Alone)
{
    // The previous sink is put back right after the call, so later tests keep theirs.
    TMessage_Sink* previous = Set_Message_Sink(nullptr);  // the real message boxes
    QString title;
    QString text;
    test::When_Modal_Opens([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        box->accept();
    });
    // The title and text are checked only after this returns, so the queued callback must already
    // have closed the box.
    Show_Error(nullptr, "Something failed");
    Set_Message_Sink(previous);
    EXPECT_EQ(title, "CFQ4410");
    EXPECT_EQ(text, "Something failed");
}

}  // namespace
}  // namespace cfq::gui
