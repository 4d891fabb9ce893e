/*
 * Extracts the translated text or an error code from a translation service's JSON reply, and holds
 * the transfer timeout. analysisMTFromNet parses once and chooses the reader by shape: an object
 * with a "data" key goes to the nested-object reader, any other valid JSON to the array reader.
 * Both report through a flag whether a string was present, so an empty translation differs from
 * none.
 */
#include "cloud/machinetrans.h"

#include <QCoreApplication>

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// data -> result -> trans_result -> dst, each key tested on the way.
QString iflytekDestination(const QJsonObject& root, bool* found)
{
    *found = false;
    const QJsonObject data = root.value(QLatin1String("data")).toObject();
    if (!data.contains(QLatin1String("result")))
        return QString();
    const QJsonObject result = data.value(QLatin1String("result")).toObject();
    if (!result.contains(QLatin1String("trans_result")))
        return QString();
    const QJsonObject trans = result.value(QLatin1String("trans_result")).toObject();
    // This test also covers a missing key. An empty string still counts as found.
    if (!trans.value(QLatin1String("dst")).isString())
        return QString();
    *found = true;
    return trans.value(QLatin1String("dst")).toString();
}

QString azureTranslations(const QJsonDocument& doc, bool* found)
{
    *found = false;
    QString text;
    if (!doc.isArray())
        return text;
    // at(0) on an empty array gives an undefined value, which converts to an empty object and then
    // an empty list, so the loop below does not run.
    const QJsonArray translations =
        doc.array().at(0).toObject().value(QLatin1String("translations")).toArray();
    for (const QJsonValue& value : translations) {
        if (value.isObject()) {
            const QJsonValue t = value.toObject().value(QLatin1String("text"));
            if (t.isString())
                *found = true;
            qDebug().noquote() << "Text: length" << t.toString().size();
            // Pieces are joined without a separator, so "Hal" and "lo" give "Hallo"; a value that
            // is not a string adds nothing.
            text += t.toString();
        } else if (!value.isArray()) {
            qDebug().noquote() << "Value: of type" << value.type();
        }
    }
    return text;
}

} // namespace

QString MachineTrans::analysisMTFromNet(const QByteArray& reply, bool* found)
{
    bool ok = false;
    QString text;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(reply, &err);
    if (err.error != QJsonParseError::NoError) {
        qDebug().noquote() << "json error!";
    } else if (doc.isObject() && doc.object().contains(QLatin1String("data"))) {
        // Once "data" is present the other reader is not tried, even if no translation turns up
        // below it.
        text = iflytekDestination(doc.object(), &ok);
    } else {
        text = azureTranslations(doc, &ok);
    }
    // The translation itself stays out of the log: it may be typed or pasted.
    qDebug().noquote() << "MachineTrans::analysisMTFromNet" << "length" << text.size() << (ok ? "" : "(none found)");
    if (found)
        *found = ok;
    return text;
}

namespace {
// One value for the whole process, so a change applies to every later read.
int g_transferTimeoutMs = MachineTrans::kTransferTimeoutMs;
}

int MachineTrans::transferTimeoutMs()
{
    return g_transferTimeoutMs;
}

void MachineTrans::setTransferTimeout(int ms)
{
    g_transferTimeoutMs = ms;
}

QString MachineTrans::errorCode(const QByteArray& body)
{
    const QJsonObject root = QJsonDocument::fromJson(body).object();
    // The top-level code wins over the one inside "error". A number is returned as decimal text, a
    // string cut to 16 characters; other types move on to the next object. A body that is not a
    // JSON object gives an empty string.
    for (const QJsonObject& obj : {root, root.value(QLatin1String("error")).toObject()}) {
        const QJsonValue code = obj.value(QLatin1String("code"));
        if (code.isDouble())
            return QString::number(code.toInt());
        if (code.isString())
            return code.toString().left(16);
    }
    return QString();
}
