// Recognised text reaches real applications of the X11 desktop: terminal
// emulators, xterm and a VTE terminal (sakura), each running a program that
// records the raw bytes it reads from the terminal, and text editors, a GTK
// one (mousepad) and a Qt one (featherpad), each editing a file. The
// dispatcher pastes into the focused application with the key its window's
// class asks for, whole sentences and dynamic typing with a correction; the
// text lands after what the user had typed, and no Ctrl+V (the byte 0x16)
// reaches a terminal's program.
#include "dispatch/funcontrolcenter.h"
#include "platform/win32/win32.h"
#include "tests/support/logcapture.h"
#include "tests/support/x11client.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <signal.h>

namespace {

using K = QZASRResultType;

// A real application of the desktop, started with a home and a
// configuration of its own in a temporary folder.
class Application
{
public:
    explicit Application(X11Client& x)
        : m_x(x)
    {
    }
    virtual ~Application()
    {
        process.terminate();
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }

    // Starts the program (also the instance name of its window's
    // WM_CLASS); true once its window is there and takes the user's keys.
    virtual bool start(const QString& program) = 0;
    // The text as the user sees it now.
    virtual QString seen() = 0;
    // The bytes as the application received them (a terminal's program) or
    // wrote them (an editor's file).
    virtual QByteArray bytes() const = 0;

    QProcess process;
    unsigned long window = 0;

protected:
    bool launch(const QString& program, const QStringList& args)
    {
        if (!m_dir.isValid() || QStandardPaths::findExecutable(program).isEmpty())
            return false;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configPath());
        env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
        // GTK settings stay in the process (no dconf of the user's session),
        // and a Qt application shows its window on the test's X display.
        env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, args);
        return process.waitForStarted(10000)
            && QTest::qWaitFor([this, program] { return (window = m_x.viewableWindowOfClass(program)) != 0; },
                               20000);
    }
    QString configPath() const { return m_dir.filePath(QStringLiteral("config")); }

    QTemporaryDir m_dir;
    X11Client& m_x;
};

// A terminal emulator whose shell is a recorder of the bytes typed into it.
class Terminal : public Application
{
public:
    using Application::Application;

    bool start(const QString& program) override
    {
        // Raw: every byte the terminal sends reaches the file as it is,
        // Ctrl+V and Backspace included.
        const QString script = QStringLiteral("stty raw -echo && : > '%1' && exec cat > '%2'")
                                   .arg(readyPath(), typedPath());
        QStringList args;
        if (program == QLatin1String("xterm"))
            args << "-u8" << "-geometry" << "80x10+0+0" << "-e" << "sh" << "-c" << script;
        else
            args << "-x" << QStringLiteral("sh -c \"%1\"").arg(script);
        return launch(program, args)
            && QTest::qWaitFor([this] { return QFile::exists(readyPath()); }, 30000);
    }

    QByteArray bytes() const override
    {
        QFile file(typedPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The line as the user sees it: Backspace (DEL or BS) takes back the
    // character before it.
    QString seen() override
    {
        QString out;
        QByteArray run;
        for (char c : bytes()) {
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

private:
    QString typedPath() const { return m_dir.filePath(QStringLiteral("typed")); }
    QString readyPath() const { return m_dir.filePath(QStringLiteral("ready")); }
};

// A text editor with a file of its temporary folder open, empty at first.
class Editor : public Application
{
public:
    using Application::Application;

    bool start(const QString& program) override
    {
        QFile file(filePath());
        if (!m_dir.isValid() || !file.open(QIODevice::WriteOnly))
            return false;
        file.close();
        QStringList args;
        // A process of its own, not a window of an instance that already
        // runs in the session.
        if (program == QLatin1String("mousepad")) {
            args << "--disable-server";
        } else if (program == QLatin1String("featherpad")) {
            args << "-s";
            // The file is saved as it is, with no newline added at its end.
            QFile conf(QDir(configPath()).filePath(QStringLiteral("featherpad/fp.conf")));
            if (!QDir().mkpath(QDir(configPath()).filePath(QStringLiteral("featherpad")))
                || !conf.open(QIODevice::WriteOnly)
                || conf.write("[text]\nappendEmptyLine=false\n") < 0)
                return false;
        }
        args << filePath();
        if (!launch(program, args))
            return false;
        // The file is loaded once the window shows its name.
        const QString name = QFileInfo(filePath()).fileName();
        return QTest::qWaitFor([this, name] { return m_x.windowName(window).contains(name); }, 20000);
    }

    QByteArray bytes() const override
    {
        QFile file(filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The document as the editor saves it: Ctrl+S (which does nothing when
    // the document has not changed since it was saved), then the file.
    QString seen() override
    {
        m_x.key(m_x.keycodeOf("Control_L"), true);
        m_x.tap(m_x.keycodeOf("s"));
        m_x.key(m_x.keycodeOf("Control_L"), false);
        return QString::fromUtf8(bytes());
    }

private:
    QString filePath() const { return m_dir.filePath(QStringLiteral("text.txt")); }
};

} // namespace

class TestTerminalsX11 : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    X11Client m_x;

    // Starts the application and gives it the keyboard focus; the user
    // types "ab" (on a terminal's command line, into an editor's document).
    void open(Application& app, const QString& program)
    {
        QVERIFY2(app.start(program), qPrintable(program + " did not start (scripts/install-deps installs it)"));
        m_x.focus(app.window);
        QTRY_COMPARE_WITH_TIMEOUT(m_x.inputFocus(), app.window, 10000);
        m_x.tap(m_x.keycodeOf("a"));
        m_x.tap(m_x.keycodeOf("b"));
        QTRY_COMPARE_WITH_TIMEOUT(app.seen(), QStringLiteral("ab"), 10000);
        QCOMPARE(app.bytes(), QByteArray("ab"));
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

    void textLandsInTheApplication_data()
    {
        QTest::addColumn<QString>("program");   // also the instance name of its WM_CLASS
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("pasteKey");
        QTest::addColumn<bool>("editor");
        QTest::addColumn<bool>("dynamic");
        const struct
        {
            const char* program;
            const char* className;
            const char* pasteKey;
            bool editor;
        } applications[] = {
            {"xterm", "XTerm", "Shift+Insert", false},
            {"sakura", "Sakura", "Ctrl+Shift+V", false},
            {"mousepad", "Mousepad", "Ctrl+V", true},      // GTK
            {"featherpad", "FeatherPad", "Ctrl+V", true},  // Qt
        };
        for (const auto& a : applications) {
            QTest::addRow("%s, whole sentence", a.program)
                << a.program << a.className << a.pasteKey << a.editor << false;
            QTest::addRow("%s, dynamic typing with a correction", a.program)
                << a.program << a.className << a.pasteKey << a.editor << true;
        }
    }
    void textLandsInTheApplication()
    {
        QFETCH(QString, program);
        QFETCH(QString, className);
        QFETCH(QString, pasteKey);
        QFETCH(bool, editor);
        QFETCH(bool, dynamic);
        std::unique_ptr<Application> app;
        if (editor)
            app = std::make_unique<Editor>(m_x);
        else
            app = std::make_unique<Terminal>(m_x);
        open(*app, program);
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
        // What the user had typed stays, and the text follows it.
        const QString expected = QStringLiteral("ab今天天气 ok。");
        QTRY_COMPARE_WITH_TIMEOUT(app->seen(), expected, 15000);
        QVERIFY2(!app->bytes().contains('\x16'), app->bytes().toHex(' ').constData());
        QTest::qWait(300);   // nothing late changes it
        QCOMPARE(app->seen(), expected);
        // Each text was read (from PRIMARY by xterm) before the next one
        // replaced it: no paste waited out its bound.
        QVERIFY(!log.contains(QStringLiteral("was not read within")));
        // Every paste went to the application's window, with its key.
        const QString pasteLine = QStringLiteral("paste into a window of class \"%1\" with ").arg(className);
        int pastes = 0;
        for (const QString& line : log.lines()) {
            if (line.startsWith(QLatin1String("paste into a window of class"))) {
                QCOMPARE(line, pasteLine + pasteKey);
                ++pastes;
            }
        }
        QVERIFY(pastes > 0);
    }

    // xterm reads the text from PRIMARY, which the program takes over from
    // the user's selection for the paste, and which keeps it afterwards (as
    // the CLIPBOARD does) until the user selects something else. The text
    // is never offered as a selection of the user's.
    void xtermReadsPrimary()
    {
        Terminal terminal(m_x);
        open(terminal, QStringLiteral("xterm"));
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
        QTRY_COMPARE_WITH_TIMEOUT(terminal.seen(), QStringLiteral("ab") + sentence, 15000);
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
