#include "dispatch/azurespeechrecogniser.h"
#include "base/options.h"

#include "base/inifileinf.h"
#include "dispatch/funcontrolcenter.h"
#include "platform/system/windowsversion.h"

#include <QDebug>

bool AzureSpeechRecogniser::start(const QString& language, SENCE_TYPE scene)
{
    trace(QStringLiteral("azure.setLanguage ") + language);
    qWarning() << "FunControlCenter: client not available for scene" << int(scene);
    emit result(false, tr("微软语音识别服务不可用"), QZASRResultType::Error);
    return false;
}

void AzureSpeechRecogniser::feed(const QByteArray&) {}

void AzureSpeechRecogniser::end()
{
    // Live recognition ends; before Windows 10 a "Single" recording is
    // transcribed as a whole, "Multi" chunks were transcribed while recording.
    if (platform::isWindows10OrLater())
        trace(QStringLiteral("azure.recognitionEnd"));
    else if (FunControlCenter::effectiveAsrMode(Options::get(OptionKey::asrMode))
             != QLatin1String("Multi"))
        trace(QStringLiteral("azure.transcribeRecording"));
}
