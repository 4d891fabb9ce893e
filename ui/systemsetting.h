#pragma once
#include "widgets/deferredcontent.h"
#include "widgets/dialogs/dialogkit.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QTranslator;
class UpdateDialogue;

namespace el {
class Button;
class Select;
class Switch;
} // namespace el

// The software settings page: interface language, version and update, start
// with the system, the log-file switch and upload, the mouse's firmware and
// serial number. Built with ContentBuild::OnFirstShow, the page's widgets
// (and the update dialog) wait for its first show; the accessors of the
// widgets are null until then.
class SystemSetting : public DeferredContent<StackedWidgetBase>
{
    Q_OBJECT
public:
    enum UploadResult { UploadSucceeded = 0, UploadFailed = 1, NoLogFile = 2 };

    explicit SystemSetting(QWidget* parent = nullptr, ContentBuild when = ContentBuild::Now);
    ~SystemSetting() override;

    // The mouse's serial number and firmware version.
    void setDeviceInfo(const QString& sn, const QString& ver);
    // Applies the language box's current entry.
    void loadLanguage();
    void setBootUp(bool on);

    // Sends Log.txt (and, when withRecording, the last recording
    // "sound.pcm") to the maker's service. Blocking: runs on a pool thread.
    static int logUpload(const QString& deviceSerial, bool withRecording);
    // The id the upload files are kept under: the serial number, else this
    // machine's id, else the first network hardware address, else empty.
    static QString deviceIdFor(const QString& deviceSerial);
    static QString getMachineUuid();
    // The result box's text.
    static QString uploadResultText(int result);
    void showUploadResult(int result);

    // The file locale of the translation for an interface-language name.
    static QString translationLocaleFor(const QString& name);

    // How the page asks whether the last recording may be uploaded with the
    // log, and shows the upload's result (tests replace them).
    using ConsentPrompt = std::function<bool(QWidget* parent)>;
    using ResultPrompt = std::function<void(const QString& title, const QString& text)>;
    void setConsentPrompt(ConsentPrompt prompt) { m_consentPrompt = std::move(prompt); }
    void setResultPrompt(ResultPrompt prompt) { m_resultPrompt = std::move(prompt); }

    el::Select* languageBox() const { return m_languageBox; }
    el::Switch* bootUpSwitch() const { return m_bootUpSwitch; }
    el::Switch* logSwitchButton() const { return m_logSwitch; }
    el::Button* logUploadButton() const { return m_logUploadButton; }
    el::Button* checkUpdateButton() const { return m_checkUpdateButton; }
    QLabel* serialLabel() const { return m_serialValue; }
    QLabel* firmwareLabel() const { return m_firmwareValue; }

signals:
    // The log-file switch changed.
    void logSwitchSign(bool checked);

protected:
    bool event(QEvent* event) override;
    void buildContent() override;

private slots:
    void logSwitch(bool checked);

private:
    void retranslateUi();
    void startLogUpload();
    void showSerialMenu(const QPoint& pos);

    std::shared_ptr<UpdateDialogue> m_updateDialogue;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_hardwareTitleLabel = nullptr;
    QLabel* m_languageLabel = nullptr;
    QLabel* m_versionLabel = nullptr;
    QLabel* m_bootUpLabel = nullptr;
    QLabel* m_logLabel = nullptr;
    QLabel* m_logUploadLabel = nullptr;
    QLabel* m_firmwareLabel = nullptr;
    QLabel* m_serialLabel = nullptr;
    el::Select* m_languageBox = nullptr;
    el::Button* m_checkUpdateButton = nullptr;
    el::Button* m_logUploadButton = nullptr;
    el::Switch* m_bootUpSwitch = nullptr;
    el::Switch* m_logSwitch = nullptr;
    QLabel* m_firmwareValue = nullptr;
    QLabel* m_serialValue = nullptr;
    QTranslator* m_translator = nullptr;
    QString m_serial;      // the mouse's, also while the content waits
    QString m_firmware;
    ConsentPrompt m_consentPrompt;
    ResultPrompt m_resultPrompt;
};
