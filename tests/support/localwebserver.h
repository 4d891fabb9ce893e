#pragma once
// A small HTTP/1.0 server on 127.0.0.1 for web view tests: answers GET with
// the page registered for the path (fragment and query ignored), 404 else.
// A slow page sends its top at once and the rest after a delay.
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

class LocalWebServer : public QTcpServer
{
public:
    LocalWebServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
    void setPage(const QString& path, const QByteArray& body,
                 const QByteArray& type = "text/html; charset=utf-8")
    {
        m_pages.insert(path, {body, type, QByteArray(), 0});
    }
    void setSlowPage(const QString& path, const QByteArray& top, const QByteArray& rest, int delayMs,
                     const QByteArray& type = "text/html; charset=utf-8")
    {
        m_pages.insert(path, {top, type, rest, delayMs});
    }
    QStringList requested;

private:
    void answer(QTcpSocket* s)
    {
        QByteArray& buf = m_buffers[s];
        buf += s->readAll();
        if (!buf.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> first = buf.left(buf.indexOf("\r\n")).split(' ');
        m_buffers.remove(s);
        const QString path = first.size() > 1 ? QUrl(QString::fromLatin1(first.at(1))).path() : QString();
        requested << path;
        const auto it = m_pages.constFind(path);
        if (it == m_pages.constEnd()) {
            s->write("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            s->disconnectFromHost();
            return;
        }
        s->write("HTTP/1.0 200 OK\r\nContent-Type: " + it->type + "\r\nContent-Length: "
                 + QByteArray::number(it->body.size() + it->rest.size()) + "\r\nConnection: close\r\n\r\n"
                 + it->body);
        if (it->rest.isEmpty()) {
            s->disconnectFromHost();
            return;
        }
        QTimer::singleShot(it->delayMs, s, [s, rest = it->rest] {
            s->write(rest);
            s->disconnectFromHost();
        });
    }
    struct Page
    {
        QByteArray body; // all of it, or the top of a slow page
        QByteArray type;
        QByteArray rest; // a slow page's rest
        int delayMs;
    };
    QHash<QString, Page> m_pages;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};
