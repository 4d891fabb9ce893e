/*
 * Loads and writes the capture settings and decides which folder the capture files go to.
 * captureConfig() loads once from captureConfigPath(), which like captureHandOffPath() builds on
 * captureDataDir(). When the file is missing, the defaults are written in the form
 * parseCaptureConfig() reads.
 */
#include "capture/captureconfig.h"

#include "base/appdir.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

// Keys that do not occur keep the value passed in `config`, unknown keys are skipped, and of a
// repeated key the last line wins. Case counts: "runWhenLogin=True" switches it off.
CaptureConfig parseCaptureConfig(const QString& text, CaptureConfig config)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char('='));
        // "hotkey = F2" yields two parts and sets F2; "a=b=c" yields three and is skipped, as is
        // an empty line, which yields one.
        if (parts.size() != 2)
            continue;
        const QString key = parts.at(0).trimmed();
        const QString value = parts.at(1).trimmed();
        if (key == QLatin1String("hotkey"))
            config.hotkey = value;
        else if (key == QLatin1String("language"))
            config.language = value;
        else if (key == QLatin1String("copyWithMd"))
            config.copyWithMd = value == QLatin1String("true");
        else if (key == QLatin1String("runWhenLogin"))
            config.runWhenLogin = value == QLatin1String("true");
    }
    return config;
}

QString serialiseCaptureConfig(const CaptureConfig& config)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringLiteral("hotkey=") + config.hotkey + QLatin1Char('\n') + QStringLiteral("copyWithMd=")
        + flag(config.copyWithMd) + QLatin1Char('\n') + QStringLiteral("runWhenLogin=") + flag(config.runWhenLogin)
        + QLatin1Char('\n') + QStringLiteral("language=") + config.language + QLatin1Char('\n');
}

CaptureConfig loadCaptureConfig(const QString& path)
{
    CaptureConfig config;
    QFile file(path);
    if (!file.exists()) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            qWarning() << "写出配置失败";
            return config;
        }
        // Declared after the file, so it is destroyed first and flushes its text while the file is
        // still open.
        QTextStream out(&file);
        out.setCodec("UTF-8");
        out << serialiseCaptureConfig(config);
        return config;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning() << "读取配置失败";
        return config;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    return parseCaptureConfig(in.readAll(), config);
}

QString captureDataDir()
{
    const QFileInfo program(appDir());
    if (program.isDir() && program.isWritable())
        return program.absoluteFilePath();
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return data;
}

QString captureConfigPath()
{
    return captureDataDir() + QStringLiteral("/.Pelk-Captrue-config");
}

const CaptureConfig& captureConfig()
{
    // C++ runs this initialiser once, even when threads race for the first call.
    static const CaptureConfig config = loadCaptureConfig(captureConfigPath());
    return config;
}

QString captureHandOffPath()
{
    return captureDataDir() + QStringLiteral("/ocr.png");
}
