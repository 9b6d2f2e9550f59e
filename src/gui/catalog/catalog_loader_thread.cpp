#include "gui/catalog/catalog_loader_thread.h"

#include <QMetaObject>

namespace cfq::gui {

TPROFINETCatLoad::TPROFINETCatLoad(catalog::TPROFINET_Catalog& catalog, std::filesystem::path folder,
                                   catalog::TLoad_Options options, Notifications notifications, QObject* parent)
    : QThread(parent),
      catalog_(catalog),
      folder_(std::move(folder)),
      options_(std::move(options)),
      notifications_(std::move(notifications))
{
    setObjectName("TPROFINETCatLoad");
    options_.Stop = &stop_;
    options_.Progress = [this](std::size_t done, std::size_t found) {
        // One report at a time: a report still waiting is not followed by another.
        if (!notifications_.Progress || progress_pending_.exchange(true)) return;
        QMetaObject::invokeMethod(
            this,
            [this, done, found] {
                progress_pending_ = false;
                notifications_.Progress(done, found);
            },
            Qt::QueuedConnection);
    };
}

TPROFINETCatLoad::~TPROFINETCatLoad()
{
    stop_ = true;
    notified_.release();  // a loader waiting for a notification goes on and ends
    wait();
}

void TPROFINETCatLoad::Notify_And_Wait(const std::function<void()>& notification)
{
    if (stop_) return;
    // Queued to this object, which lives on the user-interface thread; a
    // notification still queued when the object goes is dropped with it.
    QMetaObject::invokeMethod(
        this,
        [this, notification] {
            if (notification) notification();
            notified_.release();
        },
        Qt::QueuedConnection);
    notified_.acquire();
}

void TPROFINETCatLoad::run()
{
    Notify_And_Wait(notifications_.Started);
    if (!stop_) result_ = catalog::Load_Catalog(catalog_, folder_, options_);
    Notify_And_Wait(notifications_.Ended);
}

}  // namespace cfq::gui
