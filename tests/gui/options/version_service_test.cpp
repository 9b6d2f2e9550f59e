/*
 * Tests Check_Version and the HTTP client against a small TCP server on the loopback address that
 * stands in for the version service. Each case serves a canned reply and checks both the verdict
 * and the request line and headers the client sent. Further tests cover a refused connection, a
 * server that never answers and is ended by the request timeout, and an empty host.
 */
#include "gui/options/version_service.h"

#include <gtest/gtest.h>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace cfq::gui {
namespace {

// A version service on the loopback address: it records the request and
// sends a canned reply, or stays silent.
class Loopback_Service {
public:
    explicit Loopback_Service(QByteArray reply, bool silent = false) : reply_(std::move(reply)), silent_(silent)
    {
        // Port 0 lets the system choose a free port; Host reports the chosen one.
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            QTcpSocket* s = server_.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                request += s->readAll();
                // Replies only after the blank line that ends the request headers; a silent
                // service keeps collecting the request and never answers.
                if (silent_ || !request.contains("\r\n\r\n")) return;
                s->write(reply_);
                // Closing after the write marks the end of the body, since the canned replies
                // carry no Content-Length.
                s->disconnectFromHost();
            });
        });
    }
    std::string Host() const { return "127.0.0.1:" + std::to_string(server_.serverPort()); }

    QByteArray request;

private:
    QTcpServer server_;
    QByteArray reply_;
    bool silent_;
};

QByteArray Ok(const QByteArray& body) { return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n" + body; }

TEST(Version_Service, EveryReplyOfTheServiceOnLoopback)
{
    // Of these cases only a 200 reply naming 1.006 counts as newer, with lower case and a trailing
    // line break also accepted. 0.000, 1.005 and 10.006 all count as not newer, and so do an error
    // status, an empty body and a closed connection.
    const struct {
        QByteArray reply;
        bool newer;
    } cases[] = {
        {Ok("VER. 0.000"), false},
        {Ok("VER. 1.006"), true},
        {Ok("ver. 1.006\r\n"), true},
        {Ok("VER. 1.005"), false},
        {Ok("VER. 10.006"), false},
        {Ok(""), false},
        {"HTTP/1.1 404 Not Found\r\n\r\nVER. 1.006", false},
        {"HTTP/1.0 500 Server Error\r\nContent-Length: 10\r\n\r\nVER. 1.006", false},
        {"", false},  // closed without a reply
    };
    for (const auto& c : cases) {
        Loopback_Service service(c.reply);
        EXPECT_EQ(Check_Version(service.Host()), c.newer) << c.reply.toStdString();
        // Every case checks the exact request line, the Accept header and that no cookie is sent.
        EXPECT_TRUE(service.request.startsWith("GET /home/download/GetversionSW.asp?nomesw=CFQ4410 HTTP/1.0\r\n"))
            << service.request.toStdString();
        EXPECT_TRUE(service.request.contains(
            "\r\nAccept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"));
        EXPECT_FALSE(service.request.contains("Cookie"));
    }
}

TEST(Version_Service, RefusedConnectionMeansNoUpdate)
{
    quint16 port = 0;
    {
        // The probe takes a free port and releases it when the scope ends, so connecting to that
        // port is refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    EXPECT_FALSE(Check_Version("127.0.0.1:" + std::to_string(port)));
}

TEST(Version_Service, SilentServiceEndsWithTheRequestTimeOut)
{
    Loopback_Service service("", true);
    auto get = Service_Address(service.Host());
    ASSERT_TRUE(get);
    // Cuts the timeout to 50 ms so that the silent case finishes quickly.
    get->timeout_ms = 50;
    TQt_Http_Client client;
    EXPECT_FALSE(client.Get(*get).has_value());
    EXPECT_FALSE(service.request.isEmpty()) << "the request was sent";
}

TEST(Version_Service, NoServiceConfiguredIsNoUpdate) { EXPECT_FALSE(Check_Version("")); }

}  // namespace
}  // namespace cfq::gui
