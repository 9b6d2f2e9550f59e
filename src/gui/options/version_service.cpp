#include "gui/options/version_service.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

#ifndef CFQ_VERSION_HOST
#define CFQ_VERSION_HOST ""
#endif
#ifndef CFQ_MAKER_WEB_HOST
#define CFQ_MAKER_WEB_HOST "www.kelvaro.example"
#endif

namespace cfq::gui {

std::optional<std::string> TQt_Http_Client::Get(const THttp_Get& request)
{
    QTcpSocket socket;
    QEventLoop loop;
    QTimer timer;
    QByteArray reply;
    bool done = false;
    bool failed = false;
    auto finish = [&](bool failure) {
        failed = failed || failure;
        done = true;
        loop.quit();
    };
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] { finish(true); });
    QObject::connect(&socket, &QTcpSocket::connected, &loop,
                     [&] { socket.write(QByteArray::fromStdString(Http_Request_Text(request))); });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
        reply += socket.readAll();
        if (reply.size() > kMax_Reply_Bytes) finish(true);
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, [&] { finish(false); });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError error) {
        // The server ends an HTTP/1.0 reply by closing the connection.
        if (error != QAbstractSocket::RemoteHostClosedError) finish(true);
    });
    timer.start(request.timeout_ms);
    socket.connectToHost(QString::fromStdString(request.host), request.port);
    if (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    if (failed) {
        socket.abort();
        return std::nullopt;
    }
    reply += socket.readAll();
    return Http_Reply_Body(std::string_view(reply.constData(), static_cast<std::size_t>(reply.size())));
}

std::string_view Version_Service_Host()
{
    return CFQ_VERSION_HOST;
}

bool Check_Version(std::string_view service_host)
{
    TQt_Http_Client client;
    return cfq::Check_Version(client, service_host);
}

bool Check_Version()
{
    return Check_Version(Version_Service_Host());
}

QString Download_Page_Link()
{
    return QString::fromStdString(Download_Page_Url(CFQ_MAKER_WEB_HOST));
}

}  // namespace cfq::gui
