// Recognised text reaches terminal emulators of the X11 desktop: xterm and a
// VTE terminal (sakura), each running a program that records the raw bytes
// it reads from the terminal. The dispatcher pastes into the focused
// terminal, whole sentences and dynamic typing with a correction; the text
// lands, and no Ctrl+V (the byte 0x16) reaches the program.
#include "dispatch/funcontrolcenter.h"
#include "platform/win32/win32.h"
#include "tests/support/logcapture.h"
#include "tests/support/x11client.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

namespace {

using K = QZASRResultType;

// A terminal emulator whose shell is a recorder of the bytes typed into it.
struct Terminal
{
    QTemporaryDir dir;
    QProcess process;
    unsigned long window = 0;

    QString typedPath() const { return dir.filePath(QStringLiteral("typed")); }

    bool start(const QString& program)
    {
        if (!dir.isValid() || QStandardPaths::findExecutable(program).isEmpty())
            return false;
        // Raw: every byte the terminal sends reaches the file as it is,
        // Ctrl+V and Backspace included.
        const QString script = QStringLiteral("stty raw -echo && : > '%1' && exec cat > '%2'")
                                   .arg(dir.filePath(QStringLiteral("ready")), typedPath());
        QStringList args;
        if (program == QLatin1String("xterm"))
            args << "-u8" << "-geometry" << "80x10+0+0" << "-e" << "sh" << "-c" << script;
        else
            args << "-x" << QStringLiteral("sh -c \"%1\"").arg(script);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, args);
        return process.waitForStarted(10000)
            && QTest::qWaitFor([this] { return QFile::exists(dir.filePath(QStringLiteral("ready"))); }, 30000);
    }

    QByteArray typed() const
    {
        QFile file(typedPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The line as the user sees it: Backspace (DEL or BS) takes back the
    // character before it.
    QString line() const
    {
        QString out;
        QByteArray run;
        for (char c : typed()) {
            if (c != '\x7f' && c != '\x08') {
                run += c;
                continue;
            }
            out += QString::fromUtf8(run);
            run.clear();
            if (!out.isEmpty())
                out.chop(out.size() > 1 && out.at(out.size() - 1).isLowSurrogate() ? 2 : 1);
        }
        return out + QString::fromUtf8(run);
    }

    ~Terminal()
    {
        process.terminate();
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }
};

} // namespace

class TestTerminalsX11 : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    X11Client m_x;

    // Starts the terminal and gives it the keyboard focus; the user has
    // typed "ab" on its command line.
    void openTerminal(Terminal& terminal, const QString& program)
    {
        QVERIFY2(terminal.start(program), qPrintable(program + " did not start (scripts/install-deps installs it)"));
        QTRY_VERIFY_WITH_TIMEOUT((terminal.window = m_x.viewableWindowOfClass(program)) != 0, 20000);
        m_x.focus(terminal.window);
        QTRY_COMPARE_WITH_TIMEOUT(m_x.inputFocus(), terminal.window, 10000);
        m_x.tap(m_x.keycodeOf("a"));
        m_x.tap(m_x.keycodeOf("b"));
        QTRY_COMPARE_WITH_TIMEOUT(terminal.typed(), QByteArray("ab"), 10000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_x.isOpen(), "needs an X display");
        QVERIFY(m_home.isValid());
        qputenv("TAVRIK_HOME", m_home.path().toLocal8Bit());
        // No cloud service is asked: the results are handed to the dispatcher.
        QFile ini(m_home.filePath(QStringLiteral("service.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[tencent]\nasrHost=127.0.0.1:9\n[iflytek]\niatHost=127.0.0.1:9\n");
    }

    void textLandsInTheTerminal_data()
    {
        QTest::addColumn<QString>("program");   // also the instance name of its WM_CLASS
        QTest::addColumn<bool>("dynamic");
        for (const char* program : {"xterm", "sakura"}) {
            QTest::addRow("%s, whole sentence", program) << program << false;
            QTest::addRow("%s, dynamic typing with a correction", program) << program << true;
        }
    }
    void textLandsInTheTerminal()
    {
        QFETCH(QString, program);
        QFETCH(bool, dynamic);
        Terminal terminal;
        openTerminal(terminal, program);
        if (QTest::currentTestFailed())
            return;

        LogCapture log;
        FunControlCenter fcc;   // the process's typing queue, on the desktop
        fcc.setDynamicTyping(dynamic);
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);
        // Dynamic typing: the running text changes its last character (one
        // Backspace, then a paste), then grows.
        const QList<QPair<K, QString>> results =
            dynamic ? QList<QPair<K, QString>>{{K::ShowText, "今天天汽"},
                                               {K::ShowText, "今天天气 ok"},
                                               {K::Finish, "今天天气 ok。"}}
                    : QList<QPair<K, QString>>{{K::Finish, "今天天气 ok。"}};
        for (const auto& r : results) {
            fcc.meetProcessingRecognitionResults(true, r.second, r.first);
            QTest::qWait(50);
        }
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= 1, 20000);
        // What the user had typed on the command line stays.
        const QString expected = QStringLiteral("ab今天天气 ok。");
        QTRY_COMPARE_WITH_TIMEOUT(terminal.line(), expected, 15000);
        QVERIFY2(!terminal.typed().contains('\x16'), terminal.typed().toHex(' ').constData());
        QTest::qWait(300);   // nothing late changes it
        QCOMPARE(terminal.line(), expected);
        // Each text was read (from PRIMARY by xterm) before the next one
        // replaced it: no paste waited out its bound.
        QVERIFY(!log.contains(QStringLiteral("was not read within")));
    }

    // xterm reads the text from PRIMARY, which the program takes over from
    // the user's selection for the paste, and which keeps it afterwards (as
    // the CLIPBOARD does) until the user selects something else. The text
    // is never offered as a selection of the user's.
    void xtermReadsPrimary()
    {
        Terminal terminal;
        openTerminal(terminal, QStringLiteral("xterm"));
        if (QTest::currentTestFailed())
            return;
        // The user selects text in another application, after this one
        // last heard from the X server; it is offered for translation.
        win32::forgetSelection();
        PrimaryOwner user;
        user.start();
        QVERIFY(user.own(QStringLiteral("用户选中的 text")));
        QString text;
        QCOMPARE(win32::readNewSelection(&text), win32::SelectionRead::NewText);

        // xterm is busy: it handles the keys only once it goes on.
        QVERIFY(::kill(pid_t(terminal.process.processId()), SIGSTOP) == 0);
        FunControlCenter fcc;
        fcc.setDynamicTyping(false);
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);
        const QString sentence = QStringLiteral("今天天气 ok。");
        fcc.meetProcessingRecognitionResults(true, sentence, K::Finish);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QVERIFY(QGuiApplication::clipboard()->ownsSelection());
        QCOMPARE(win32::readNewSelection(&text), win32::SelectionRead::NoNewSelection);

        QVERIFY(::kill(pid_t(terminal.process.processId()), SIGCONT) == 0);
        QTRY_COMPARE_WITH_TIMEOUT(terminal.line(), QStringLiteral("ab") + sentence, 15000);
        QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Selection), sentence);
        QCOMPARE(QGuiApplication::clipboard()->text(), sentence);
        QCOMPARE(win32::readNewSelection(&text), win32::SelectionRead::NoNewSelection);

        // The user's next selection is offered as usual.
        QVERIFY(user.own(QStringLiteral("新的选择")));
        QCOMPARE(win32::readNewSelection(&text), win32::SelectionRead::NewText);
        QCOMPARE(text, QStringLiteral("新的选择"));
    }
};

QTEST_MAIN(TestTerminalsX11)
#include "test_terminals_x11.moc"
