// What every window of the configurator shares: the global application
// state and the message catalog, both owned by the application, and the
// maker's hosts.
#pragma once

#include "core/messages/message_catalog.h"
#include "core/options/version_check.h"
#include "core/shell/app_state.h"

#include <QString>

namespace cfq::gui {

struct TGui_Context {
    TApp_State& state;
    TMessage_Catalog& catalog;
    // The maker's version service and web site (tests replace them).
    TMaker_Hosts hosts = Built_In_Maker_Hosts();

    QString Msg(int n) const { return QString::fromStdString(catalog.Message(n)); }
};

inline QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }
inline std::string U8(const QString& text) { return text.toStdString(); }

}  // namespace cfq::gui
