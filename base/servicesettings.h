#pragma once
#include <QSslConfiguration>
#include <QString>

// service.ini in the program directory: the addresses of the maker's
// service, the cloud providers' hosts, the update product key and the
// credentials a deployment ships with. Nothing of this is a constant in code.
//
// Keys are "group/name" (INI sections). Each reader gives its default: the
// providers' public hosts; the maker's addresses default to empty, and a
// feature whose address is empty reports that it is not configured.
namespace ServiceSettings {

QString filePath();
QString value(const QString& key, const QString& defaultValue = QString());

// The maker's service.
QString adminServer();      // maker/adminServer
QString contentServer();    // maker/contentServer
QString uploadUrl();        // maker/uploadUrl
QString helpSite();         // maker/helpSite
QString aiWebApp();         // maker/aiWebApp
QString aiNavPage();        // maker/aiNavPage
QString meetingSite();      // maker/meetingSite
QString cloudSite();        // maker/cloudSite
QString updateProductKey(); // maker/updateProductKey

// The local image host that takes the capture tool's uploads (plain HTTP on
// this machine): capture/imageHost, "host:port", default 127.0.0.1:36677.
QString imageHost();
// The downloaded installer must be signed by this publisher (the common name
// or one-line subject of its certificate): update/publisher. With no value
// no installer is trusted.
QString updatePublisher();
// Roots trusted for the installer's signature in addition to the system's
// (PEM): update/caFile, relative to the program directory when relative.
QString updateCaFile();

// An extra CA certificate file (PEM) trusted in addition to the system's,
// by Qt and by libcurl: tls/caFile. Empty when not set.
QString caFile();

// The TLS configuration every Qt connection of the program uses: the
// system's CAs plus tls/caFile, TLS 1.2 or later, peers always verified.
QSslConfiguration sslConfiguration();
// Makes sslConfiguration() the default of the process (called by main).
void applyTlsDefaults();

} // namespace ServiceSettings
