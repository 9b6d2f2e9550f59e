// The catalog loader thread: loads the catalog folder into the catalog tree
// off the user-interface thread. Its start and end notifications run on the
// user-interface thread, and the loader waits until each has run; progress
// reports ("files done, files found") are posted without waiting.
#pragma once

#include "core/catalog/catalog_loader.h"

#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <filesystem>
#include <functional>

namespace cfq::gui {

class TPROFINETCatLoad : public QThread {
    Q_OBJECT
public:
    struct Notifications {
        std::function<void()> Started;
        std::function<void(std::size_t done, std::size_t found)> Progress;
        std::function<void()> Ended;
    };

    // Created on the user-interface thread; call start() to run.
    TPROFINETCatLoad(catalog::TPROFINET_Catalog& catalog, std::filesystem::path folder, catalog::TLoad_Options options,
                     Notifications notifications, QObject* parent = nullptr);
    // Ends a load still running (the tree then stays partial) and waits for the thread.
    ~TPROFINETCatLoad() override;

    // What the load found; complete once the end notification has run.
    const catalog::TLoad_Result& Result() const { return result_; }

protected:
    void run() override;

private:
    // Runs `notification` on the user-interface thread and waits until it has run.
    void Notify_And_Wait(const std::function<void()>& notification);

    catalog::TPROFINET_Catalog& catalog_;
    std::filesystem::path folder_;
    catalog::TLoad_Options options_;
    Notifications notifications_;
    catalog::TLoad_Result result_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> progress_pending_{false};
    QSemaphore notified_;
};

}  // namespace cfq::gui
