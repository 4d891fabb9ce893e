#pragma once
#include <QString>

// The capture tool's small configuration file: four "key=value" lines.
struct CaptureConfig
{
    QString hotkey = QStringLiteral("F1");
    bool copyWithMd = true;      // an upload's link goes to the clipboard as a Markdown image
    bool runWhenLogin = false;
    QString language = QStringLiteral("中文");
};

// Reads "key=value" lines over the defaults: key and value are trimmed, a
// line with other than one "=" is ignored, and the two switches are on
// exactly when their value is "true".
CaptureConfig parseCaptureConfig(const QString& text, CaptureConfig config = CaptureConfig());
// The four lines of a written file, each ended by "\n".
QString serialiseCaptureConfig(const CaptureConfig& config);

// Reads the file at `path`, or writes it with the defaults when it is
// missing. A file that cannot be read or written leaves the defaults.
CaptureConfig loadCaptureConfig(const QString& path);

// A folder the user can write for the capture tool's files: the program
// directory when it is writable, else the user's data folder.
QString captureDataDir();
// <data folder>/.Pelk-Captrue-config
QString captureConfigPath();

// The process's configuration, read from captureConfigPath() at the first
// call and kept for the rest of the process.
const CaptureConfig& captureConfig();

// The capture handed over for OCR or translation: <data folder>/ocr.png.
QString captureHandOffPath();
