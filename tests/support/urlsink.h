#pragma once
// Catches what the program opens through QDesktopServices: install() makes
// it the handler of the given schemes, and every address lands in opened.
#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

class UrlSink : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;

    void install(std::initializer_list<const char*> schemes = {"http", "https", "file"})
    {
        for (const char* scheme : schemes)
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }

public slots:
    void open(const QUrl& url) { opened << url; }
};
