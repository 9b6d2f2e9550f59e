/*
 * Builds and judges the check for a newer release. Service_Address turns a configured host text
 * into a THttp_Get, Http_Request_Text writes it as HTTP/1.0 bytes, and Http_Reply_Body takes the
 * body out of a raw reply; a THttp_Client carries the transfer in between. Check_Version joins the
 * address with the client and hands the body to Reply_Reports_Newer, which compares it with the
 * running version through Conv_Version. The page links and the built-in hosts come from host texts
 * fixed at build time.
 */
#include "core/options/version_check.h"

#include "core/shell/app_state.h"
#include "core/shell/text_rules.h"

#include <vector>

#ifndef CFQ_VERSION_HOST
// Used when the build defines no version host: an empty host makes Service_Address return nothing,
// so Check_Version sends no request.
#define CFQ_VERSION_HOST ""
#endif
#ifndef CFQ_MAKER_WEB_HOST
// An empty web host makes Download_Page_Url and Home_Page_Url return an empty text.
#define CFQ_MAKER_WEB_HOST ""
#endif

namespace cfq {

namespace {

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string_view> Characters(std::string_view text)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        // A character is a lead byte plus every following byte of the form 10xxxxxx; a stray
        // continuation byte at the start still makes one piece, so there are never more pieces
        // than bytes.
        std::size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

bool Starts_With_No_Case(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && Upper_Ascii(text.substr(0, prefix.size())) == Upper_Ascii(prefix);
}

}  // namespace

int Conv_Version(std::string_view text)
{
    const auto blank = text.find(' ');
    // Example: "VER. 1.006" keeps "1.006"; a text without a blank, such as "1.005", is used whole.
    const std::string t = Trim(blank == std::string_view::npos ? text : text.substr(blank + 1));
    const auto chars = Characters(t);
    // Index 4 must exist: "1.05" has four characters and gives -1.
    if (chars.size() < 5) return -1;
    std::string digits;
    // Index 1, the point, is skipped: "1.006" gives the digits "1006", then 1006. A multi-byte
    // character is copied whole and left to the integer rule to refuse.
    for (int k : {0, 2, 3, 4}) digits += chars[static_cast<std::size_t>(k)];
    const auto value = Parse_Int_Text(digits);
    return value ? *value : -1;
}

bool Reply_Reports_Newer(std::string_view reply, std::string_view running)
{
    const std::string trimmed = Trim(reply);
    const std::string upper = Upper_Ascii(trimmed);
    // An empty reply (a failed request) and the service's no-version answer both mean no newer
    // release, before any number is read.
    if (upper.empty() || upper == kNo_Version_Reply) return false;
    const int mine = Conv_Version(running);
    const int theirs = Conv_Version(trimmed);
    // A version that cannot be read on either side gives false, never an offer to update; equal
    // versions give false too.
    return mine != -1 && theirs != -1 && theirs > mine;
}

std::optional<THttp_Get> Service_Address(std::string_view service_host)
{
    std::string_view host = Trim_View(service_host);
    // Only the http scheme is stripped; with any other scheme the text left after the last colon
    // is not digits, so it is refused below.
    if (Starts_With_No_Case(host, "http://")) host.remove_prefix(7);
    while (!host.empty() && host.back() == '/') host.remove_suffix(1);
    if (host.empty()) return std::nullopt;
    THttp_Get get;
    // The last colon splits off the port, so "host:8080" gives port 8080; without a colon the port
    // stays 80.
    const auto colon = host.rfind(':');
    if (colon != std::string_view::npos) {
        const std::string_view port = host.substr(colon + 1);
        int value = 0;
        for (char c : port) {
            // Stopping once the value passes 65535 keeps the int from overflowing on a long run of
            // digits: "999999" is refused at its sixth digit.
            if (c < '0' || c > '9' || value > 65535) return std::nullopt;
            value = value * 10 + (c - '0');
        }
        // Catches "host:" with no port digits, and port 0.
        if (port.empty() || value < 1 || value > 65535) return std::nullopt;
        get.port = static_cast<std::uint16_t>(value);
        host = host.substr(0, colon);
    }
    if (host.empty()) return std::nullopt;
    // Only letters, digits, points and hyphens pass, so a path, a user part or a bracketed address
    // is refused rather than sent.
    for (char c : host) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
        if (!ok) return std::nullopt;
    }
    get.host = std::string(host);
    get.target = std::string(kVersion_Service_Path) + "?" + kVersion_Service_Query_Key + kSoftwareCode;
    get.accept = kVersion_Accept;
    return get;
}

std::string Http_Request_Text(const THttp_Get& request)
{
    std::string text = "GET " + request.target + " HTTP/1.0\r\n";
    // The port is named only when it is not 80: port 8080 gives "Host: host:8080".
    text += "Host: " + request.host + (request.port != 80 ? ":" + std::to_string(request.port) : "") + "\r\n";
    text += "Accept: " + request.accept + "\r\n";
    text += "\r\n";
    return text;
}

std::optional<std::string> Http_Reply_Body(std::string_view reply)
{
    // Status line: HTTP/x.y NNN reason
    const auto line_end = reply.find('\n');
    if (line_end == std::string_view::npos) return std::nullopt;
    const std::string_view status_line = Trim_View(reply.substr(0, line_end));
    if (!Starts_With_No_Case(status_line, "HTTP/")) return std::nullopt;
    const auto sp = status_line.find(' ');
    // Three characters must follow the first blank to hold the status code.
    if (sp == std::string_view::npos || status_line.size() < sp + 4) return std::nullopt;
    const std::string_view code = status_line.substr(sp + 1, 3);
    // Only 2xx is accepted: "HTTP/1.0 204 No Content" passes, "HTTP/1.1 301 Moved" does not.
    if (code[0] != '2' || code[1] < '0' || code[1] > '9' || code[2] < '0' || code[2] > '9') return std::nullopt;
    // A fourth digit right after the code, as in "2000", is refused.
    if (status_line.size() > sp + 4 && status_line[sp + 4] != ' ') return std::nullopt;

    // Headers up to the empty line.
    std::size_t at = line_end + 1;
    std::optional<std::size_t> content_length;
    while (true) {
        const auto end = reply.find('\n', at);
        // Without the empty line the header block is incomplete.
        if (end == std::string_view::npos) return std::nullopt;  // cut short in the headers
        std::string_view header = reply.substr(at, end - at);
        if (!header.empty() && header.back() == '\r') header.remove_suffix(1);
        at = end + 1;
        // The empty line ends the headers; `at` then points at the first body byte.
        if (header.empty()) break;
        const auto colon = header.find(':');
        // A header line without a colon is skipped, not refused.
        if (colon == std::string_view::npos) continue;
        const std::string name = Upper_Ascii(Trim_View(header.substr(0, colon)));
        const std::string value = Trim(header.substr(colon + 1));
        if (name == "CONTENT-LENGTH") {
            const auto n = Parse_Int64_Text(value);
            // Digits only: a sign or any other character refuses the whole reply rather than
            // guessing a length.
            if (!n || *n < 0 || value.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
            content_length = static_cast<std::size_t>(*n);
        } else if (name == "TRANSFER-ENCODING" && Upper_Ascii(value) != "IDENTITY") {
            return std::nullopt;  // not offered to an HTTP/1.0 client
        }
    }
    // Without Content-Length the body runs to the end of the reply.
    std::string_view body = reply.substr(at);
    if (content_length) {
        // A body shorter than declared means the reply was cut short; bytes past the declared
        // length are dropped.
        if (body.size() < *content_length) return std::nullopt;
        body = body.substr(0, *content_length);
    }
    return std::string(body);
}

bool Check_Version(THttp_Client& client, std::string_view service_host)
{
    const auto request = Service_Address(service_host);
    if (!request) return false;
    // A failed transfer becomes an empty reply, which Reply_Reports_Newer reads as no newer
    // release.
    const std::string reply = client.Get(*request).value_or(std::string());
    return Reply_Reports_Newer(reply, kSoftwareVersion);
}

std::string Download_Page_Url(std::string_view web_host)
{
    if (Trim_View(web_host).empty()) return {};
    // The trimmed host goes between the https scheme and a fixed path, so it must be a bare host
    // name.
    return "https://" + std::string(Trim_View(web_host)) + "/Home/download/download.asp#DVQ4410";
}

std::string Home_Page_Url(std::string_view web_host)
{
    if (Trim_View(web_host).empty()) return {};
    return "https://" + std::string(Trim_View(web_host)) + "/HOME/default.asp?frompg=" + kSoftwareCode;
}

TMaker_Hosts Built_In_Maker_Hosts() { return TMaker_Hosts{CFQ_VERSION_HOST, CFQ_MAKER_WEB_HOST}; }

}  // namespace cfq
