/*
 * Tests for checking whether a newer version is offered. Conv_Version reads a version text as a
 * number, and Reply_Reports_Newer compares a reply with the running version through it.
 * Service_Address parses a host and port, Http_Request_Text builds the fixed GET for it, and
 * Http_Reply_Body takes the body out of a successful reply. Check_Version strings these together
 * through a THttp_Client, which Recording_Client replaces here so that no network is used.
 */
#include "core/options/version_check.h"

#include <gtest/gtest.h>

namespace cfq {
namespace {

// After an optional "VER." prefix and blanks, characters one, three, four and five form the
// number, e.g. "2.010" gives 2, 0, 1, 0 and so 2010; -1 marks anything unreadable.
TEST(Conv_Version, ReadsCharactersOneThreeFourFive)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"1.005", 1005},          {"VER. 1.006", 1006},
        {"ver.   2.010  ", 2010}, {"VER. 1.0061234", 1006},  // anything after the fifth character is ignored
        {"VER. 10.006", -1},                                 // 1, ., 0, 0 is not an integer
        {"VER. 1.05", -1},                                   // fewer than five characters
        {"VER. a.bcd", -1},       {"", -1},
        {"VER. 0.000", 0},        {"1x005", 1005},  // the second character is skipped whatever it is
        {"VER. 1.0 5", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(Conv_Version(c.text), c.value) << '"' << c.text << '"';
}

// The second character is a code point here, not a byte, so a two-byte letter in that place still
// yields 1005.
TEST(Conv_Version, CountsCharactersNotBytes)
{
    // "1é005": the skipped second character is two bytes long in UTF-8.
    EXPECT_EQ(Conv_Version("1\xC3\xA9"
                           "005"),
              1005);
}

// A reply counts as newer only if it reads as a number above that of "1.005", i.e. above 1005; the
// prefix's case and surrounding blanks and line ends do not matter.
TEST(Version_Reply, NewerOnlyForALargerVersion)
{
    const struct {
        const char* reply;
        bool newer;
    } cases[] = {
        {"VER. 0.000", false}, {"ver. 0.000", false}, {"  VER. 0.000\r\n", false},
        {"VER. 1.006", true},  {"ver. 1.006", true},  {"\r\n VeR. 1.006 \r\n", true},
        {"VER. 1.005", false}, {"VER. 1.004", false}, {"VER. 10.006", false},
        {"", false},           {"   ", false},        {"<html>Not found</html>", false},
    };
    // Replies that cannot be read at all, such as an error page, count as no newer version.
    for (const auto& c : cases) EXPECT_EQ(Reply_Reports_Newer(c.reply, "1.005"), c.newer) << '"' << c.reply << '"';
}

TEST(Version_Request, Http10GetWithPathQueryAndAccept)
{
    const auto get = Service_Address("versions.example:8080");
    ASSERT_TRUE(get);
    // Host and port are split at the colon.
    EXPECT_EQ(get->host, "versions.example");
    EXPECT_EQ(get->port, 8080);
    // The request is HTTP/1.0 with a fixed path and query, and its Host header keeps the port as
    // given.
    EXPECT_EQ(Http_Request_Text(*get),
              "GET /home/download/GetversionSW.asp?nomesw=CFQ4410 HTTP/1.0\r\n"
              "Host: versions.example:8080\r\n"
              "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"
              "\r\n");
    // Without a port, 80 is used.
    EXPECT_EQ(Service_Address("www.kelvaro.example")->port, 80);
    // A leading scheme and a trailing slash are dropped from the host.
    EXPECT_EQ(Service_Address("http://www.kelvaro.example/")->host, "www.kelvaro.example");
    // Refused are empty or blank text, port 0 or above 65535, a colon with no port, an empty host,
    // and blanks or line breaks in the host.
    for (const char* bad : {"", "  ", "host:0", "host:70000", "host:", "a b", "host\r\nX: y", ":80"})
        EXPECT_FALSE(Service_Address(bad)) << '"' << bad << '"';
}

TEST(Version_Request, ReplyBodyOfSuccessOnly)
{
    EXPECT_EQ(Http_Reply_Body("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\nVER. 1.006"), "VER. 1.006");
    // Content-Length bounds the body, so only the first four bytes are taken.
    EXPECT_EQ(Http_Reply_Body("HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nVER. 1.006"), "VER.");
    // A 204 reply counts as success with an empty body.
    EXPECT_EQ(Http_Reply_Body("HTTP/1.0 204 No Content\r\n\r\n"), "");
    // Bare line feeds also end the headers.
    EXPECT_EQ(Http_Reply_Body("HTTP/1.0 200 OK\n\nVER. 1.006\n"), "VER. 1.006\n");
    EXPECT_FALSE(Http_Reply_Body("HTTP/1.1 404 Not Found\r\n\r\nVER. 1.006"));
    // A redirect gives no body even though one follows the headers.
    EXPECT_FALSE(Http_Reply_Body("HTTP/1.1 302 Found\r\nLocation: /x\r\n\r\nVER. 1.006"));
    // Fewer bytes than Content-Length promises mean the reply was cut and is refused.
    EXPECT_FALSE(Http_Reply_Body("HTTP/1.0 200 OK\r\nContent-Length: 40\r\n\r\nVER. 1.006")) << "cut short";
    EXPECT_FALSE(Http_Reply_Body("HTTP/1.0 200 OK\r\nContent-Len")) << "cut in the headers";
    // Text with no status line is not taken as a reply.
    EXPECT_FALSE(Http_Reply_Body("VER. 1.006"));
    EXPECT_FALSE(Http_Reply_Body(""));
}

// Test double that records every request and answers with the preset reply; with no reply set each
// request fails.
class Recording_Client : public THttp_Client {
public:
    std::optional<std::string> Get(const THttp_Get& request) override
    {
        requests.push_back(request);
        return reply;
    }
    std::vector<THttp_Get> requests;
    std::optional<std::string> reply;
};

TEST(Check_Version, NoServiceConfiguredSendsNothing)
{
    Recording_Client client;
    client.reply = "VER. 9.999";
    // An empty service address sends no request at all, whatever the client would answer.
    EXPECT_FALSE(Check_Version(client, ""));
    EXPECT_TRUE(client.requests.empty());
}

TEST(Check_Version, FailureMeansNoUpdate)
{
    Recording_Client client;
    EXPECT_FALSE(Check_Version(client, "versions.example"));
    ASSERT_EQ(client.requests.size(), 1u);
    // The single request is given a 10 second timeout.
    EXPECT_EQ(client.requests[0].timeout_ms, 10000);
    client.reply = "VER. 1.006";
    EXPECT_TRUE(Check_Version(client, "versions.example"));
}

TEST(Download_Page, PathAndFragment)
{
    // The download page uses https with a fixed path and fragment on the given host.
    EXPECT_EQ(Download_Page_Url("www.kelvaro.example"),
              "https://www.kelvaro.example/Home/download/download.asp#DVQ4410");
}

}  // namespace
}  // namespace cfq
