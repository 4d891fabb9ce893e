/*
 * Builds the footer once, then repaints it from two device signals. onDeviceInfo copies the
 * device's state into a DeviceInfo and applyDeviceInfo shows it, while onConnectState passes its
 * number to applyConnectState, which acts on 0 alone. The labels and the navigation buttons must
 * exist before either apply method runs, as both use them without a null check. The last product
 * model and display name stay in members, so updateModelLabel can rebuild its text without asking
 * the device.
 */
#include "ui/mainwindow.h"
#include "base/options.h"
#include "ui/mainwindow_p.h"

#include "base/inifileinf.h"
#include "base/keyfunctions.h"
#include "base/startup.h"
#include "device/mousedevice.h"
#include "ui/webhelp.h"
#include "widgets/dialogs/dialogkit.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

// The status footer: connection mode, battery and its low-level warnings,
// version; and the navigation entries that follow the connected mouse.

using namespace mainwindowdetail;

namespace {

// Models that already had their first-connection default in this run: a
// flag file that cannot be written must not reset the option on every report.
QSet<QString>& modelsDefaulted()
{
    // Built on the first call and kept until the process ends. The keys are the cleaned names that
    // applyDeviceInfo computes, not the raw model strings.
    static QSet<QString> s;
    return s;
}

} // namespace

void MainWindow::initFooter()
{
    m_footer = new QWidget(this);
    m_footer->setObjectName(QStringLiteral("footerWidget"));
    m_footer->setFixedHeight(60);
    auto* layout = new QHBoxLayout(m_footer);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString textStyle = QStringLiteral("font-size: 14px");

    QHBoxLayout* leftLayout = nullptr;
    QWidget* left = fixedBox(m_footer, &leftLayout);
    leftLayout->addSpacing(20);
    m_modeTitle = new QLabel(tr("连接模式"), left);
    m_modeTitle->setStyleSheet(textStyle);
    m_modeImage = new QLabel(left);
    m_modeImage->setObjectName(QStringLiteral("modeImageLabel"));
    m_modeImage->setFixedSize(59, 36);
    // The same picture that applyConnectState sets for state 0, so the footer starts as it looks
    // after a disconnect.
    m_modeImage->setStyleSheet(status::linkModeStyle(QStringLiteral("connect_mode0")));
    leftLayout->addWidget(m_modeTitle);
    leftLayout->addWidget(m_modeImage);
    leftLayout->addStretch();

    QHBoxLayout* middleLayout = nullptr;
    QWidget* middle = fixedBox(m_footer, &middleLayout);
    m_batteryIcon = new QLabel(middle);
    m_batteryIcon->setObjectName(QStringLiteral("batteryIconLabel"));
    m_batteryIcon->setFixedSize(34, 21);
    m_batteryIcon->setStyleSheet(QStringLiteral("border-image: url(:/resources/icons/battery/battery_0.png)"));
    m_batteryTitle = new QLabel(tr("电池电量:"), middle);
    m_batteryTitle->setStyleSheet(textStyle);
    m_batteryPercent = new QLabel(QStringLiteral("0"), middle);
    m_batteryPercent->setObjectName(QStringLiteral("batteryPercentLabel"));
    m_batteryPercent->setStyleSheet(textStyle);
    middleLayout->addStretch();
    middleLayout->addWidget(m_batteryIcon);
    middleLayout->addWidget(m_batteryTitle);
    middleLayout->addWidget(m_batteryPercent);
    middleLayout->addStretch();

    QHBoxLayout* rightLayout = nullptr;
    QWidget* right = fixedBox(m_footer, &rightLayout);
    m_versionTitle = new QLabel(tr("版本号"), right);
    m_versionTitle->setStyleSheet(textStyle);
    m_versionLabel = new QLabel(QCoreApplication::applicationVersion(), right);
    m_versionLabel->setObjectName(QStringLiteral("versionLabel"));
    m_versionLabel->setStyleSheet(textStyle);
    rightLayout->addStretch();
    rightLayout->addWidget(m_versionTitle);
    rightLayout->addWidget(m_versionLabel);
    rightLayout->addSpacing(20);

    layout->addWidget(left);
    layout->addStretch();
    layout->addWidget(middle);
    layout->addStretch();
    layout->addWidget(right);
}

void MainWindow::onDeviceInfo()
{
    // With no device the footer keeps what it last showed.
    if (!m_device)
        return;
    DeviceInfo info;
    info.connectionKind = m_device->connectionKind();
    info.linkModel = m_device->linkModel();
    info.battery = m_device->battery();
    info.productModel = m_device->productModel();
    info.model = m_device->model();
    info.displayName = m_device->displayModelName();
    applyDeviceInfo(info);
}

void MainWindow::onConnectState(int state)
{
    applyConnectState(state);
}

void MainWindow::applyDeviceInfo(const DeviceInfo& info)
{
    qDebug() << "linkModel" << info.linkModel;
    // A disconnect does not clear this flag or the two names below, so the model entry can still
    // be retranslated afterwards.
    m_hasDevice = true;
    m_productModel = info.productModel;
    m_displayName = info.displayName;

    // Another connection kind, or an empty image name, leaves the previous mode picture in place.
    if (info.connectionKind == 1 || info.connectionKind == 2) {
        const QString image = status::linkModeImage(info.productModel, info.linkModel);
        if (!image.isEmpty())
            m_modeImage->setStyleSheet(status::linkModeStyle(image));
    }

    const int b = info.battery;
    const QString icon = status::batteryIcon(b);
    // Without an icon for this level the reading is dropped as a whole: text, picture and warning
    // check are skipped together, so they cannot disagree.
    if (!icon.isEmpty()) {
        m_batteryPercent->setText(QString::number(b) + QLatin1Char('%'));
        m_batteryIcon->setStyleSheet(QStringLiteral("border-image: url(%1)").arg(icon));
        // The warning box is modal: it opens after the device's signal has
        // returned, so the device's frame handling never runs inside it.
        if (m_batteryWarnings.report(b))
            QTimer::singleShot(0, this, [this, b] { showBatteryWarning(b); });
    }

    // This entry's visibility also steers the guide entry: while it is shown, onNavButtonClicked
    // unfolds the help sub-entries instead of opening the help page.
    m_nav[NavAiModel]->show();
    m_nav[NavAiNav]->hide();
    // The device's model becomes part of a file name: only a real model, and
    // only its plain characters.
    QString model = info.model;
    // For example "../M1:Pro" becomes "..M1Pro" here, and the loop below then strips the leading
    // dots to give "M1Pro".
    model.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9._ -]")));
    while (model.startsWith(QLatin1Char('.')))
        model.remove(0, 1);
    // Trimming after the dots also removes a space they were hiding: ". X" becomes " X" and then
    // "X".
    model = model.trimmed();
    if (!model.isEmpty() && model != QLatin1String("unknown") && !modelsDefaulted().contains(model)) {
        // Recorded before the file check, so the model counts as handled whatever that check
        // returns.
        modelsDefaulted().insert(model);
        if (checkFirstRunByFile(model + QStringLiteral("ai"))) {
            // Compared first, so an option that already has this value is not written again.
            if (Options::get(OptionKey::assistantLong) != QLatin1String(keyfunction::kAiGpt))
                Options::set(OptionKey::assistantLong, QString::fromLatin1(keyfunction::kAiGpt));
        }
    }
    // The help page gets the model as reported, not the form cleaned for file names.
    m_webHelp->setModel(info.model);
    updateModelLabel();
    m_nav[NavInstructions]->hide();
}

void MainWindow::showBatteryWarning(int level)
{
    information(tr("低电量警告"), tr("电量仅剩 %1%，请及时充电！").arg(level), tr("知道了"));
    // Called only once the box has been dismissed, because information() returns at that point.
    m_batteryWarnings.closed();
}

void MainWindow::applyConnectState(int state)
{
    qDebug() << "connect state" << state;
    // Other states are only logged; the connected look comes from applyDeviceInfo.
    if (state != 0)
        return;
    m_modeImage->setStyleSheet(status::linkModeStyle(QStringLiteral("connect_mode0")));
    m_nav[NavAiModel]->hide();
}

void MainWindow::updateModelLabel()
{
    // retranslateUi calls this too, possibly before any device has reported a name.
    if (!m_hasDevice)
        return;
    m_nav[NavProduct]->setButtonText(status::modelEntryText(m_productModel, m_displayName, tr("Model: ")));
}
