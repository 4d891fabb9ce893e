// Text messages of the meeting service, fed one after the other to the
// meeting client's own message handler (the socket is never opened).
#include "cloud/aliyunmeetingapi.h"
#include "tests/fuzz/fuzzsupport.h"

#include <QMetaObject>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AliyunMeetingApi api;
    for (const QByteArray& message : fuzz::messages(data, size))
        QMetaObject::invokeMethod(&api, "onTextMessageReceived", Qt::DirectConnection,
                                  Q_ARG(QString, QString::fromUtf8(message)));
    QCoreApplication::processEvents();
    return 0;
}
