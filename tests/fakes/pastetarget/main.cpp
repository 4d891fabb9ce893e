// A busy application for the tests of typing into the focused window: one
// line edit that takes the keyboard focus and handles every key press a set
// time late (it sleeps first, as an application busy with other work does;
// the X server keeps the events meanwhile). It pastes from the CLIPBOARD
// selection as any Qt application does, when it handles the Ctrl+V.
//
// Usage: tavrik_pastetarget <delay ms per key press>
// Prints "ready" once its window has the focus, then "text <hex of UTF-8>"
// after every change of its text, each on a line of its own.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

class SlowKeys : public QObject
{
public:
    explicit SlowKeys(int delayMs) : m_delayMs(delayMs) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && m_delayMs > 0 && watched->isWidgetType())
            QThread::msleep(static_cast<unsigned long>(m_delayMs));
        return false;
    }

private:
    int m_delayMs;
};

void say(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int delayMs = argc > 1 ? QByteArray(argv[1]).toInt() : 0;
    SlowKeys slow(delayMs);
    app.installEventFilter(&slow);

    QLineEdit edit;
    edit.setWindowTitle(QStringLiteral("paste target"));
    edit.setGeometry(40, 400, 600, 40);
    QObject::connect(&edit, &QLineEdit::textChanged, [](const QString& text) { say("text " + text.toUtf8().toHex()); });
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    // Ready once the window has the keyboard focus (without a window
    // manager the activation is the program's own).
    auto* poll = new QTimer(&edit);
    QObject::connect(poll, &QTimer::timeout, [&edit, poll] {
        if (!edit.isActiveWindow()) {
            edit.activateWindow();
            return;
        }
        poll->stop();
        say("ready");
    });
    poll->start(20);
    return app.exec();
}
