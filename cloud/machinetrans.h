#pragma once
#include <QByteArray>
#include <QString>

// Extracts the translated text from a reply of either translation service:
// iFlytek's {"data": {"result": {"trans_result": {"dst": ...}}}} or Azure's
// [{"translations": [{"text": ...}, ...]}] (the texts joined as they come).
class MachineTrans
{
public:
    // `found` (optional) tells a reply that carries a translation, possibly
    // an empty one, from a reply that is not JSON or carries none (an error
    // object, a wrong shape). The result is empty in the latter case.
    static QString analysisMTFromNet(const QByteArray& reply, bool* found = nullptr);

    // Both translators abort a request that has not finished after this
    // long (no answer, or one that stops coming): 15 s. Tests shorten it.
    static constexpr int kTransferTimeoutMs = 15000;
    static int transferTimeoutMs();
    static void setTransferTimeout(int ms);
    // The service's error code in a reply's body: its "code", or that of
    // its "error" object; empty when there is none. The body may echo the
    // text sent for translation, so only this code of it is logged.
    static QString errorCode(const QByteArray& body);
};
