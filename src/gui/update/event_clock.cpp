/*
 * Pauses by running a local event loop until a single-shot timer quits it.
 */
#include "gui/update/event_clock.h"

#include <QEventLoop>
#include <QTimer>

namespace cfq::gui {

void TEvent_Clock::Pause_Ms(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms > 0 ? ms : 0, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace cfq::gui
