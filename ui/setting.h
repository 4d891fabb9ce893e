#pragma once
#include "device/linkstate.h"
#include "widgets/deferredcontent.h"
#include "widgets/dialogs/dialogkit.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class AKeySetting;
class AspectRatioPixmapLabel;
class IconButton;
class MouseDevice;
class QLabel;
class RippleWave;
class VoiceTraAssSetting;
class WheelSetting;
namespace el {
class Button;
class Select;
}

// The key settings page: while no mouse is connected a panel asks the user
// to connect it; once a mouse reports its information, its picture, one tile
// per configurable key (each opening that key's dialog) and its DPI
// selector. A model connected for the first time gets the default functions
// of its key table, device/<model>defaultkey.json, read like its picture
// from the program directory when it has one, else from beside the
// executable (shippedFile). The key panel's content is built when the panel
// is first shown or a mouse first reports; until then its tiles, picture and
// DPI selector are null.
class Setting : public StackedWidgetBase
{
    Q_OBJECT
public:
    // The mouse comes from the main window's device provider.
    explicit Setting(QWidget* parent = nullptr);
    // The page of this mouse (may be null: the page then stays disconnected).
    explicit Setting(MouseDevice* mouse, QWidget* parent = nullptr);
    ~Setting() override;

    void onDeviceInfo();
    void onConnectState(LinkState state);
    void retranslate();

    // The "data" object of the model's key table; empty when the file is
    // missing or broken. Only the sanitised model name reaches the path.
    static QJsonObject loadDefaultKeys(const QString& model, const QString& productModel);
    static QString defaultKeysPath(const QString& model, const QString& productModel);
    static QString pictureFile(const QString& model);
    // The DPI values of the current model (process-wide).
    static QStringList& dpiList();

    // Press modes (keys 130, 129, 131) a model gets with the current options.
    struct KeyModes
    {
        int voice = 0;
        int translation = 0;
        int assistant = 0;
    };
    static KeyModes keyModesFor(const QString& model, const QString& productModel);

    QWidget* keyPanel() const { return m_keyPanel; }
    QWidget* disconnectedPanel() const { return m_disconnectedPanel; }
    QWidget* hintColumn() const { return m_hintColumn; }
    QLabel* unlinkedPicture() const { return m_unlinked; }
    RippleWave* ripple() const { return m_ripple; }
    el::Select* dpiSelector() const { return m_dpiSelect; }
    IconButton* voiceTile() const { return m_voiceTile; }
    IconButton* translationTile() const { return m_translationTile; }
    IconButton* assistantTile() const { return m_assistantTile; }
    IconButton* wheelTile() const { return m_wheelTile; }
    IconButton* customTile() const { return m_customTile; }
    // The key dialogs are made when first asked for (opened from their tile).
    VoiceTraAssSetting* voiceDialog() const;
    VoiceTraAssSetting* translationDialog() const;
    VoiceTraAssSetting* assistantDialog() const;
    WheelSetting* wheelDialog() const;
    AKeySetting* customDialog() const;
    AspectRatioPixmapLabel* keyPicture() const { return m_keyPicture; }
    QString currentModel() const { return m_currentModel; }

protected:
    bool event(QEvent* event) override;

private:
    VoiceTraAssSetting* keyDialog(VoiceTraAssSetting*& slot, const char* shortKey, const char* longKey,
                                  const char* shortIndexKey, const char* longIndexKey) const;
    void build();
    void buildKeyPanel();
    void fillKeyPanel();
    void retranslateKeyPanel();
    void buildDisconnectedPanel();
    void setUpModel(const QString& model, const QString& productModel);

    QPointer<MouseDevice> m_mouse;
    QWidget* m_disconnectedPanel = nullptr;
    DeferredWidget* m_keyPanel = nullptr;
    QWidget* m_hintColumn = nullptr;
    AspectRatioPixmapLabel* m_keyPicture = nullptr;
    QLabel* m_unlinked = nullptr;
    IconButton* m_voiceTile = nullptr;
    IconButton* m_translationTile = nullptr;
    IconButton* m_assistantTile = nullptr;
    IconButton* m_wheelTile = nullptr;
    IconButton* m_customTile = nullptr;
    RippleWave* m_ripple = nullptr;
    QString m_currentModel;
    bool m_aiKeyTile = false;   // the translation key is the AI key of this product
    QLabel* m_title = nullptr;
    QLabel* m_hints[3] = {nullptr, nullptr, nullptr};
    el::Button* m_connectButton = nullptr;
    el::Select* m_dpiSelect = nullptr;
    QLabel* m_keyTitle = nullptr;
    QLabel* m_dpiTitle = nullptr;
    mutable VoiceTraAssSetting* m_assistantDialog = nullptr;
    mutable AKeySetting* m_customDialog = nullptr;
    mutable WheelSetting* m_wheelDialog = nullptr;
    QString m_customIcon = QStringLiteral(":/resources/icons/icon_Akey.png");   // the custom dialog's title icon
    mutable VoiceTraAssSetting* m_voiceDialog = nullptr;
    mutable VoiceTraAssSetting* m_translationDialog = nullptr;
};
