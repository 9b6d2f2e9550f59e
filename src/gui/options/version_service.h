// The version check over the network: an HTTP/1.0 GET through a Qt socket,
// and the check against the maker's version service named at build time.
#pragma once

#include "core/options/version_check.h"

#include <QString>

#include <string_view>

namespace cfq::gui {

// One HTTP/1.0 GET over a TCP socket. The caller waits (user input is held
// back, painting goes on) until the reply is complete, a failure or the
// request's time-out.
class TQt_Http_Client : public THttp_Client {
public:
    static constexpr qint64 kMax_Reply_Bytes = 1 << 20;
    std::optional<std::string> Get(const THttp_Get& request) override;
};

// True when the maker's version service at `service_host` reports a newer
// release; false on any failure and when no service is configured (then
// nothing is sent).
bool Check_Version(std::string_view service_host);

// The maker's download page of this device on `web_host` (empty: none).
QString Download_Page_Link(std::string_view web_host);

// A link to `url` showing `text`, or the text alone when there is no url.
QString Link_Text(const QString& url, const QString& text);

}  // namespace cfq::gui
