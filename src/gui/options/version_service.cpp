/*
 * Carries the version check over a Qt TCP socket. Get writes the text from Http_Request_Text once
 * connected, then waits in a local event loop until the server closes, an error, an overlong reply
 * or the time-out ends the wait. It then hands the collected bytes to Http_Reply_Body.
 * Check_Version plugs this client into the core check, and the link helpers turn core URLs into
 * label HTML.
 */
#include "gui/options/version_service.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

namespace cfq::gui {

std::optional<std::string> TQt_Http_Client::Get(const THttp_Get& request)
{
    QTcpSocket socket;
    QEventLoop loop;
    QTimer timer;
    QByteArray reply;
    bool done = false;
    bool failed = false;
    // Failure is sticky, so a clean disconnect after a time-out or an overlong reply cannot clear
    // it.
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
        // The limit is 1 << 20 = 1,048,576 bytes, and the chunk that passes it ends the wait as a
        // failure.
        if (reply.size() > kMax_Reply_Bytes) finish(true);
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, [&] { finish(false); });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError error) {
        // The server ends an HTTP/1.0 reply by closing the connection.
        if (error != QAbstractSocket::RemoteHostClosedError) finish(true);
    });
    timer.start(request.timeout_ms);
    socket.connectToHost(QString::fromStdString(request.host), request.port);
    // finish may already have run inside connectToHost, and a quit() before exec() does not stop
    // the later exec, so this guard avoids waiting for the time-out.
    if (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    if (failed) {
        socket.abort();
        return std::nullopt;
    }
    // Takes bytes that came with the close but after the last readyRead.
    reply += socket.readAll();
    return Http_Reply_Body(std::string_view(reply.constData(), static_cast<std::size_t>(reply.size())));
}

bool Check_Version(std::string_view service_host)
{
    TQt_Http_Client client;
    return cfq::Check_Version(client, service_host);
}

QString Download_Page_Link(std::string_view web_host) { return QString::fromStdString(Download_Page_Url(web_host)); }

QString Link_Text(const QString& url, const QString& text)
{
    if (url.isEmpty()) return text.toHtmlEscaped();
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), text.toHtmlEscaped());
}

}  // namespace cfq::gui
