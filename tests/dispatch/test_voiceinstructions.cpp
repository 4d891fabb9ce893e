// Voice instructions: the stored rows of cmdkey.ini, matching a recognised
// text, and running the target, a desktop or menu launcher, or a web search.
// Opened addresses are caught by URL handlers; launchers live in a temporary
// XDG tree (HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_DATA_DIRS).
#include "base/inifileinf.h"
#include "dispatch/voiceinstructions.h"
#include "tests/support/urlsink.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Lets addColumn and QFETCH carry the expected rows, which QtTest passes around by metatype.
Q_DECLARE_METATYPE(QList<VoiceInstruction>)

namespace {

// One program start as the replaced process starter saw it. The starter's third argument is not
// kept.
struct Started
{
    QString program;
    QStringList args;
};

// Creates missing parent folders first. A failed open returns from this helper alone, so the
// calling test goes on, marked as failed. The executable flag matters to the tests: it makes the
// difference between a file that is run and one that is opened.
void writeFile(const QString& path, const QByteArray& content, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

QByteArray desktopEntry(const QByteArray& body) { return "[Desktop Entry]\n" + body; }

} // namespace

class TestVoiceInstructions : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    UrlSink m_sink;
    QList<Started> m_started;
    // Built together with the test object, before initTestCase() sets the environment. The tests
    // therefore rely on it looking up its folders when it searches and not when it is constructed.
    VoiceInstructions m_vi;

    QString path(const QString& rel) const { return m_dir.filePath(rel); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Home and the XDG folders all move into the temporary tree, so launchers and settings of
        // the real user cannot change a result.
        qputenv("TAVRIK_HOME", path("app").toLocal8Bit());
        QDir().mkpath(path("app"));
        qputenv("HOME", path("home").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", path("home/.config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", path("data").toLocal8Bit());
        // Two system folders, separated by a colon. Their order is the order in which they are
        // searched, which searchFolders() checks.
        qputenv("XDG_DATA_DIRS", (path("sys1") + ":" + path("sys2")).toLocal8Bit());
        m_sink.install();
        // Records the start and reports success without running anything. programRuns() uses an
        // object of its own to keep the real starter.
        m_vi.setProcessStarter([this](const QString& program, const QStringList& args, const QString&) {
            m_started << Started{program, args};
            return true;
        });

        // Targets.
        for (const char* d : {"docs", "home/Desktop", "data/applications/sub", "sys1/applications", "sys2/applications"})
            QDir().mkpath(path(QLatin1String(d)));
        writeFile(path("docs/report.txt"), "text");
        // The name ends in "lnk" without a dot before it, the counterpart of Report.LNK below.
        writeFile(path("docs/Walnk"), "not a link");
        writeFile(path("bin/editor.sh"), "#!/bin/sh\n", true);
        QFile::link(path("docs/report.txt"), path("docs/report-link"));
        // none.txt is never created, so this link leads nowhere.
        QFile::link(path("docs/none.txt"), path("docs/broken-link"));
        QFile::link(path("docs/report.txt"), path("docs/Report.LNK"));

        // Launchers: desktop folder and application folders.
        QFile::link(path("bin/editor.sh"), path("home/Desktop/Editor"));
        writeFile(path("home/Desktop/Docs.desktop"),
                  desktopEntry("Type=Link\nName=Docs\nURL=https://example.org/docs\n"));
        writeFile(path("home/Desktop/readme.txt"), "plain file, no launcher");
        // The file name differs from both names inside, so a search for 计算器 can succeed only
        // through the localised entry. The "%U" is a placeholder of the desktop entry format and
        // must not reach the program as an argument.
        writeFile(path("data/applications/org.example.Calc.desktop"),
                  desktopEntry("Type=Application\nName=Calculator\nName[zh_CN]=计算器\nExec=" +
                               path("bin/editor.sh").toUtf8() + " %U\n"));
        writeFile(path("sys2/applications/Viewer.DESKTOP"),
                  desktopEntry("Type=Application\nName=Image Viewer\nExec=" + path("bin/editor.sh").toUtf8() + "\n"));
        // Link loops: to the folder itself and to its parent.
        QFile::link(path("home/Desktop"), path("home/Desktop/loop"));
        QFile::link(path("data/applications"), path("data/applications/sub/back"));
        // A launcher too deep to be looked for, and one within reach.
        QString deep = path("sys1/applications");
        // Puts twelve nested folders, d0 to d11, above Deep.desktop; Near.desktop has two.
        // writeFile() creates them on the way.
        for (int i = 0; i < 12; ++i)
            deep += QStringLiteral("/d%1").arg(i);
        writeFile(deep + "/Deep.desktop", desktopEntry("Type=Link\nURL=https://example.org/deep\n"));
        writeFile(path("sys1/applications/a/b/Near.desktop"), desktopEntry("Type=Link\nURL=https://example.org/near\n"));
    }

    // Runs before every data row, so recorded actions do not leak from one to the next. The empty
    // search prefix selects the default engine. The instruction rows are not reset here: a test
    // that executes a text stores its own first.
    void init()
    {
        m_sink.opened.clear();
        m_started.clear();
        IniFileInf::setValue(QStringLiteral("searchnetstr"), QString());
    }

    void storedRows_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QList<VoiceInstruction>>("rows");
        QTest::addColumn<QString>("written");
        // Rows are joined by "||" and the three fields of a row, type, spoken text and target, by
        // a single "|".
        const QString old = "0|文档|/home/u/Docs||1|记事本|/usr/bin/gedit||2|百度|www.baidu.com";
        QTest::newRow("rows of an older version") << old
            << QList<VoiceInstruction>{{"0", "文档", "/home/u/Docs"}, {"1", "记事本", "/usr/bin/gedit"},
                                       {"2", "百度", "www.baidu.com"}}
            << old;
        // The first two bars end the type and the spoken text; later single bars belong to the
        // target. Only a double bar starts a new row.
        QTest::newRow("'|' inside a stored target stays in it")
            << "2|搜索|www.example.com/a|b|c||0|文档|/d"
            << QList<VoiceInstruction>{{"2", "搜索", "www.example.com/a|b|c"}, {"0", "文档", "/d"}}
            << "2|搜索|www.example.com/a|b|c||0|文档|/d";
        // Neither "1|只有两段" nor "x" has three fields. They are dropped on loading, so saving
        // removes them from the stored text too.
        QTest::newRow("two-field rows are skipped")
            << "1|只有两段||0|文档|/d||x"
            << QList<VoiceInstruction>{{"0", "文档", "/d"}} << "0|文档|/d";
        // The empty middle field looks like a row separator: the text splits into "1",
        // "/usr/bin/gedit" and "0|文档|/d", and the first two are too short to be rows.
        QTest::newRow("a blank spoken text of an older version broke its row")
            << "1||/usr/bin/gedit||0|文档|/d"
            << QList<VoiceInstruction>{{"0", "文档", "/d"}} << "0|文档|/d";
        // The type is carried as text, so a code this program does not know survives loading and
        // saving.
        QTest::newRow("an unknown type keeps its code")
            << "7|未来|/x" << QList<VoiceInstruction>{{"7", "未来", "/x"}} << "7|未来|/x";
        QTest::newRow("nothing stored") << QString() << QList<VoiceInstruction>{} << QString();
    }
    void storedRows()
    {
        QFETCH(QString, stored);
        QFETCH(QList<VoiceInstruction>, rows);
        QFETCH(QString, written);
        // Goes through the real settings: store the raw text, load it, save what was loaded and
        // load again. Comparing the raw text after saving shows what is lost, which is the
        // malformed rows and nothing else.
        IniFileInf::setCmdKey(stored);
        const QList<VoiceInstruction> loaded = VoiceInstructionStore::load();
        QCOMPARE(loaded, rows);
        VoiceInstructionStore::save(loaded);
        QCOMPARE(IniFileInf::getCmdKey(), written);
        QCOMPARE(VoiceInstructionStore::load(), rows);   // and a second round changes nothing
    }

    // The expected value travels as int because the enum is not declared as a metatype.
    void refusal_data()
    {
        using R = VoiceInstructionStore::Refusal;
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("refusal");
        QTest::newRow("valid") << "打开文档" << "/home/u/Docs" << int(R::None);
        QTest::newRow("empty spoken") << "" << "/d" << int(R::EmptySpoken);
        QTest::newRow("blank spoken") << "   \t" << "/d" << int(R::EmptySpoken);
        QTest::newRow("empty target") << "文档" << "" << int(R::EmptyTarget);
        // A bar in the spoken text would move the field border: "1|a|b|/d" would be read back as
        // spoken "a" with target "b|/d".
        QTest::newRow("'|' in spoken") << "a|b" << "/d" << int(R::Separator);
        // A bar at the end of the target would run into the row separator: "/d|" followed by "||"
        // gives "/d|||", and cutting at the first double bar leaves "/d" and a stray bar in front
        // of the next row.
        QTest::newRow("'|' ending the target") << "文档" << "/d|" << int(R::Separator);
    }
    void refusal()
    {
        QFETCH(QString, spoken);
        QFETCH(QString, target);
        QFETCH(int, refusal);
        QCOMPARE(int(VoiceInstructionStore::refusal(spoken, target)), refusal);
    }

    // The whole text has to equal the stored one, ignoring letter case and ignoring blanks and
    // sentence-ending marks at the end.
    void matching_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("match");
        QTest::newRow("letter case") << "open notepad" << "Open Notepad" << true;
        QTest::newRow("trailing full stop") << "open notepad" << "Open Notepad。" << true;
        // Marks and blanks are stripped in any mixture until another character is met: "  记事本！？. "
        // comes down to "记事本".
        QTest::newRow("several marks and blanks") << "记事本" << "  记事本！？. " << true;
        QTest::newRow("mark before a blank") << "hello" << "Hello !" << true;
        QTest::newRow("leading mark stays") << "记事本" << "？记事本" << false;
        // A comma is not among the stripped marks, so it counts as part of the text.
        QTest::newRow("other punctuation stays") << "记事本" << "记事本，" << false;
        QTest::newRow("part of the text") << "记事本" << "打开记事本" << false;
        // Both sides are empty after stripping and would compare equal, so this case needs a
        // refusal of its own; otherwise silence would run a row.
        QTest::newRow("blank text matches nothing") << "" << "  " << false;
    }
    void matching()
    {
        QFETCH(QString, stored);
        QFETCH(QString, text);
        QFETCH(bool, match);
        QCOMPARE(VoiceInstructionStore::matches({"1", stored, "/x"}, text), match);
    }

    // A matched row opens its target; a failure is reported with the text.
    void matchedRowOpensTarget_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("opened");     // URL, or "run:<program>"
        QTest::addColumn<QString>("outcome");
        // The message carries the text as it was heard, not the stored one: "坏。" keeps its full
        // stop although matching ignores it.
        const QString failed = QStringLiteral("%1指令执行失败，请检查执行路径");
        QTest::newRow("folder") << "0|文档|" + path("docs") << "文档。" << QUrl::fromLocalFile(path("docs")).toString() << "";
        QTest::newRow("file") << "1|Report|" + path("docs/report.txt") << "report!"
                              << QUrl::fromLocalFile(path("docs/report.txt")).toString() << "";
        // An executable file is started and not opened through a URL, unlike report.txt above.
        QTest::newRow("program") << "1|编辑器|" + path("bin/editor.sh") << "编辑器" << "run:" + path("bin/editor.sh") << "";
        // The link is resolved before opening: the expected URL is that of report.txt, not that of
        // the link.
        QTest::newRow("symbolic link") << "1|报告|" + path("docs/report-link") << "报告"
                                       << QUrl::fromLocalFile(path("docs/report.txt")).toString() << "";
        QTest::newRow("shortcut suffix in any case") << "1|报告|" + path("docs/Report.LNK") << "报告"
                                                     << QUrl::fromLocalFile(path("docs/report.txt")).toString() << "";
        QTest::newRow("a name ending in lnk is no shortcut") << "1|瓦|" + path("docs/Walnk") << "瓦"
                                                             << QUrl::fromLocalFile(path("docs/Walnk")).toString() << "";
        QTest::newRow("broken link") << "1|坏|" + path("docs/broken-link") << "坏。" << "" << failed.arg("坏。");
        QTest::newRow("missing file") << "1|缺|" + path("docs/missing.txt") << "缺" << "" << failed.arg("缺");
        QTest::newRow("website without scheme") << "2|例子|www.example.com/a?b=1" << "例子"
                                                << "https://www.example.com/a?b=1" << "";
        QTest::newRow("website with scheme") << "2|例子|http://example.com" << "例子" << "http://example.com" << "";
        // Both rows match "DOCS", since letter case is ignored, so the stored order decides and
        // the website stays closed.
        QTest::newRow("first matching row wins") << "0|Docs|" + path("docs") + "||2|docs|www.example.com" << "DOCS"
                                                 << QUrl::fromLocalFile(path("docs")).toString() << "";
    }
    void matchedRowOpensTarget()
    {
        QFETCH(QString, row);
        QFETCH(QString, text);
        QFETCH(QString, opened);
        QFETCH(QString, outcome);
        IniFileInf::setCmdKey(row);
        QSignalSpy shown(&m_vi, &VoiceInstructions::instructionOutcome);
        QSignalSpy executed(&m_vi, &VoiceInstructions::executed);
        // For a matched row the outcome is known when the call returns. It is empty on success; a
        // failure is both returned and sent once through instructionOutcome. executed comes once
        // in either case.
        QCOMPARE(m_vi.executeInstruction(text), outcome);
        QCOMPARE(shown.count(), outcome.isEmpty() ? 0 : 1);
        QCOMPARE(executed.count(), 1);
        QStringList actions;
        for (const QUrl& u : m_sink.opened)
            actions << u.toString();
        for (const Started& s : m_started)
            actions << "run:" + s.program;
        // Comparing the whole list catches surplus actions as well, such as a web search started
        // after a failed row.
        QCOMPARE(actions, opened.isEmpty() ? QStringList() : QStringList{opened});
    }

    void launcherSearch_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("first");      // path found first, relative
        QTest::addColumn<QString>("action");     // URL, or "run:<program> <args>"
        // The expected action depends on the machine: where gio is installed it gets the launcher
        // file, otherwise the program of the Exec line is started directly.
        const QString gio = QStandardPaths::findExecutable("gio");
        const QString calc = path("data/applications/org.example.Calc.desktop");
        // The blank at the end stays because the arguments are joined behind "program ", and here
        // there are none.
        QTest::newRow("symbolic link on the desktop") << "Editor" << "home/Desktop/Editor"
                                                      << "run:" + path("bin/editor.sh") + " ";
        // Unlike the matching of stored rows, this search respects letter case, and the next row
        // shows that it does not strip punctuation either.
        QTest::newRow("name is case-sensitive") << "editor" << "" << "";
        QTest::newRow("punctuation is kept") << "Editor。" << "" << "";
        QTest::newRow("plain files are no launchers") << "readme" << "" << "";
        QTest::newRow("link launcher") << "Docs" << "home/Desktop/Docs.desktop" << "https://example.org/docs";
        QTest::newRow("launcher by its localised name") << "计算器" << "data/applications/org.example.Calc.desktop"
            << (gio.isEmpty() ? "run:" + path("bin/editor.sh") + " " : "run:" + gio + " launch " + calc);
        // Found by its file name without the suffix; the name inside the file is "Image Viewer".
        QTest::newRow("suffix in capitals, second data folder") << "Viewer" << "sys2/applications/Viewer.DESKTOP"
            << (gio.isEmpty() ? "run:" + path("bin/editor.sh") + " "
                              : "run:" + gio + " launch " + path("sys2/applications/Viewer.DESKTOP"));
        QTest::newRow("within the depth bound") << "Near" << "sys1/applications/a/b/Near.desktop"
                                                << "https://example.org/near";
        QTest::newRow("below the depth bound") << "Deep" << "" << "";
    }
    void launcherSearch()
    {
        QFETCH(QString, name);
        QFETCH(QString, first);
        QFETCH(QString, action);
        // The search also opens or starts the launcher: no other call stands between this one and
        // the check of the recorded actions.
        QStringList found = m_vi.findLocalShortcuts(name);
        QCOMPARE(found.isEmpty() ? QString() : found.first(), first.isEmpty() ? QString() : path(first));
        // removeDuplicates() returns how many entries it removed, and works on a copy here. The
        // link loops make folders reachable by several paths, so a launcher could otherwise be
        // listed twice.
        QCOMPARE(QStringList(found).removeDuplicates(), 0);
        QStringList actions;
        for (const QUrl& u : m_sink.opened)
            actions << u.toString();
        for (const Started& s : m_started)
            actions << "run:" + s.program + " " + s.args.join(' ');
        QCOMPARE(actions, action.isEmpty() ? QStringList() : QStringList{action});
    }

    void searchFolders()
    {
        // No folder settings file exists yet, so the desktop is the default one under HOME. It
        // comes first, then the user's data folder, then the system folders in their given order.
        QCOMPARE(VoiceInstructions::shortcutFolders(),
                 (QStringList{path("home/Desktop"), path("data/applications"), path("sys1/applications"),
                              path("sys2/applications")}));
        // The desktop folder the user's folder settings name.
        writeFile(path("home/.config/user-dirs.dirs"), "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
        // "$HOME" has to be expanded, and the folder is named although it does not exist. The file
        // is re-read on this call, so an earlier answer must not be cached.
        QCOMPARE(VoiceInstructions::shortcutFolders().first(), path("home/Schreibtisch"));
        // Removed again because fallbacks() needs the Editor launcher from the default desktop
        // folder.
        QFile::remove(path("home/.config/user-dirs.dirs"));
    }

    // Without a matching row: a launcher named by the text (less "打开"),
    // else a web search of the whole text.
    void fallbacks_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("outcome");
        // "打开" is cut off and "Editor" is looked up, which finds the link on the desktop.
        QTest::newRow("launcher") << "" << "打开Editor" << "run:" + path("bin/editor.sh") << "";
        // With no prefix stored the default engine is used. The opened address is percent-encoded,
        // while the outcome shows the same address in readable form.
        QTest::newRow("default search engine") << "" << "今天天气" << "https://www.bing.com/search?q=%E4%BB%8A%E5%A4%A9%E5%A4%A9%E6%B0%94"
                                               << "https://www.bing.com/search?q=今天天气";
        // Unencoded, "#" would start a fragment and "&" a new parameter, and the query would end
        // early. The readable form turns the blanks back but keeps %23, %26 and %3F, since
        // decoding those would change the address.
        QTest::newRow("reserved characters are encoded") << "www.baidu.com/s?ie=UTF-8&wd=" << "C# & Qt?"
            << "https://www.baidu.com/s?ie=UTF-8&wd=C%23%20%26%20Qt%3F"
            << "https://www.baidu.com/s?ie=UTF-8&wd=C%23 %26 Qt%3F";
        // No launcher is called "Editor。", so the web search follows, with the whole text
        // including "打开" and the full stop.
        QTest::newRow("punctuation kept for the search") << "www.google.com/search?q=" << "打开Editor。"
            << "https://www.google.com/search?q=%E6%89%93%E5%BC%80Editor%E3%80%82"
            << "https://www.google.com/search?q=打开Editor。";
        QTest::newRow("prefix with its own scheme") << "http://search.example/?q=" << "a b"
                                                    << "http://search.example/?q=a%20b" << "http://search.example/?q=a b";
        // Nothing is opened or reported, but executed still has to arrive once, so that a caller
        // waiting for it is released.
        QTest::newRow("blank text does nothing") << "" << "  " << "" << "";
    }
    void fallbacks()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, text);
        QFETCH(QString, opened);
        QFETCH(QString, outcome);
        // A stored row that none of the texts match, so the rows are tried and passed over.
        IniFileInf::setCmdKey("0|文档|" + path("docs"));
        IniFileInf::setValue(QStringLiteral("searchnetstr"), prefix);
        QSignalSpy shown(&m_vi, &VoiceInstructions::instructionOutcome);
        QSignalSpy executed(&m_vi, &VoiceInstructions::executed);
        m_vi.executeInstruction(text);
        // The result of the call is ignored, as the launcher search may still be running. Waiting
        // for executed comes first; after it the outcome and the actions can be checked at once.
        QTRY_COMPARE(executed.count(), 1);
        QCOMPARE(shown.count(), outcome.isEmpty() ? 0 : 1);
        if (!outcome.isEmpty())
            QCOMPARE(shown.first().first().toString(), outcome);
        QStringList actions;
        // toString() would show %20 as a blank, so the encoded form is needed to see what is
        // really opened.
        for (const QUrl& u : m_sink.opened)
            actions << QString::fromLatin1(u.toEncoded());
        for (const Started& s : m_started)
            actions << "run:" + s.program;
        QCOMPARE(actions, opened.isEmpty() ? QStringList() : QStringList{opened});
    }

    // The launcher search reads the folders on the thread pool: the call
    // returns before it is done, and the web search opens when it is back.
    void launcherSearchLeavesTheCallingThread()
    {
        IniFileInf::setCmdKey("0|文档|" + path("docs"));
        QSignalSpy executed(&m_vi, &VoiceInstructions::executed);
        // Empty because the outcome is not known yet, which here does not mean that the work
        // succeeded.
        QCOMPARE(m_vi.executeInstruction(QStringLiteral("明天")), QString());
        // No event loop has run on this thread since the call, so a page opened by now would mean
        // that the search was done inside it.
        QVERIFY(m_sink.opened.isEmpty());
        QTRY_COMPARE(m_sink.opened.size(), 1);
        QCOMPARE(executed.count(), 1);
    }

    // The real process starter runs the program.
    void programRuns()
    {
        const QString marker = path("ran.txt");
        // The script writes to an absolute path, so it does not matter in which folder it is
        // started.
        writeFile(path("bin/mark.sh"), "#!/bin/sh\necho ran > '" + marker.toUtf8() + "'\n", true);
        IniFileInf::setCmdKey("1|标记|" + path("bin/mark.sh"));
        // A new object without setProcessStarter(), since m_vi would just record the start.
        VoiceInstructions vi;
        QCOMPARE(vi.executeInstruction("标记"), QString());
        // The call does not wait for the script to end, so its marker file is polled for.
        QTRY_VERIFY(QFile::exists(marker));
    }
};

QTEST_MAIN(TestVoiceInstructions)
#include "test_voiceinstructions.moc"
