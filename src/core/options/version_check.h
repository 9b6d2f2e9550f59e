// The check for a newer release: one HTTP/1.0 GET to the maker's version
// service, whose reply names the newest version ("VER. 1.006").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cfq {

inline constexpr const char* kVersion_Service_Path = "/home/download/GetversionSW.asp";
inline constexpr const char* kVersion_Service_Query_Key = "nomesw=";
inline constexpr const char* kVersion_Accept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
inline constexpr const char* kNo_Version_Reply = "VER. 0.000";
inline constexpr int kVersion_Request_Timeout_Ms = 10000;

// A version text as an integer ("1.005" -> 1005), -1 when it is not one: the
// part after the first blank, trimmed; its characters 1, 3, 4 and 5 read
// with the integer text rule.
int Conv_Version(std::string_view text);

// Step two and three of the check: is the service's reply a release newer
// than `running` ("1.005")?
bool Reply_Reports_Newer(std::string_view reply, std::string_view running);

struct THttp_Get {
    std::string host;
    std::uint16_t port = 80;
    std::string target;  // path and query
    std::string accept;
    int timeout_ms = kVersion_Request_Timeout_Ms;
};

// One HTTP GET; the body of a 2xx reply, nothing on any failure (no
// connection, an error status, a time-out).
class THttp_Client {
public:
    virtual ~THttp_Client() = default;
    virtual std::optional<std::string> Get(const THttp_Get& request) = 0;
};

// "host" or "host:port"; nothing when the text is empty or the port is not a
// number of 1..65535.
std::optional<THttp_Get> Service_Address(std::string_view service_host);

// The request bytes: HTTP/1.0, Host and Accept headers, no cookies.
std::string Http_Request_Text(const THttp_Get& request);

// The body of a complete 2xx reply; nothing for another status or a reply
// that is cut short.
std::optional<std::string> Http_Reply_Body(std::string_view reply);

// True when the version service at `service_host` reports a release newer
// than the running one. An empty host means no service: nothing is sent.
bool Check_Version(THttp_Client& client, std::string_view service_host);

// The maker's download page of this device on `web_host`; empty when no web
// host is known.
std::string Download_Page_Url(std::string_view web_host);

// The maker's home page on `web_host`; empty when no web host is known.
std::string Home_Page_Url(std::string_view web_host);

// Where the maker's services are: the version service and the web site
// (home and download pages). An empty host means none is configured: no
// version check is sent and no web link is shown.
struct TMaker_Hosts {
    std::string version_service;
    std::string web_site;
};

// The hosts this build was configured with.
TMaker_Hosts Built_In_Maker_Hosts();

}  // namespace cfq
