#pragma once
// A small HTTP/1.0 server on 127.0.0.1 for web view tests: answers GET with
// the page registered for the path (fragment and query ignored), 404 else.
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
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
        m_pages.insert(path, {body, type});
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
        QByteArray reply;
        if (it == m_pages.constEnd()) {
            reply = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        } else {
            reply = "HTTP/1.0 200 OK\r\nContent-Type: " + it->second + "\r\nContent-Length: "
                + QByteArray::number(it->first.size()) + "\r\nConnection: close\r\n\r\n" + it->first;
        }
        s->write(reply);
        s->disconnectFromHost();
    }
    QHash<QString, QPair<QByteArray, QByteArray>> m_pages;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};
