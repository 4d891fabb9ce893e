// Start with the system (XDG autostart entries), the machine id, the
// installer signature check and the launcher of the shell's "open".
#include "platform/system/autostart.h"
#include "platform/system/codesignature.h"
#include "platform/system/machineid.h"
#include "platform/system/shellopen.h"
#include "tests/support/scriptonpath.h"
#include "tests/support/signedinstaller.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Searches the kernel's list of this process's mappings for a piece of a file name. A shared
// library is listed there by path once it has been loaded, so the answer shows what is loaded at
// this moment, not what the program is linked to. A maps file that cannot be opened also gives
// false.
bool processMaps(const char* library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

} // namespace

// QtTest runs the private slots in the order they are declared and calls a slot once per row of
// its _data function. The slots share one process, so environment variables and loaded libraries
// carry over from one to the next.
class TestSystemStandIns : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the other slots. XDG_CONFIG_HOME has to be redirected before the first
    // autostart call, or the entries would be written to the real configuration of whoever runs
    // the tests.
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        QVERIFY2(m_kit.isValid(), qPrintable(m_kit.error()));
    }

    // The expected text is the raw Exec value, which is escaped twice: once for the quoted
    // argument, then once more for a string in a desktop entry. A quote becomes \" and then \\", a
    // single backslash becomes two and then four, and a percent sign is doubled because % starts a
    // field code.
    void execLine_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/opt/tavrik/tavrik" << QStringList() << R"("/opt/tavrik/tavrik")";
        QTest::newRow("spaces") << "/home/a b/My Apps/tavrik" << QStringList() << R"("/home/a b/My Apps/tavrik")";
        QTest::newRow("reserved") << "/x/\"q\"/$HOME/`id`/50%/back\\slash" << QStringList()
                                  << R"("/x/\\"q\\"/\\$HOME/\\`id\\`/50%%/back\\\\slash")";
        // Variables are put in front of the program through env, each as one quoted NAME=value
        // word, so a space in the value does not split it.
        QTest::newRow("program directory") << "/opt/tavrik/tavrik" << QStringList{"TAVRIK_HOME=/home/a b/Tavrik"}
                                           << R"(env "TAVRIK_HOME=/home/a b/Tavrik" "/opt/tavrik/tavrik")";
        QTest::newRow("program directory, reserved")
            << "/opt/tavrik/tavrik" << QStringList{"TAVRIK_HOME=/x/$HOME/\"q\"/50%"}
            << R"(env "TAVRIK_HOME=/x/\\$HOME/\\"q\\"/50%%" "/opt/tavrik/tavrik")";
    }
    // Checks a round trip: the path and the variables are written as an Exec line, and both
    // parsers must give back the exact input. A change to the escaping therefore has to be made in
    // the writer and the reader together.
    void execLine()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, environment);
        QFETCH(QString, exec);
        QCOMPARE(platform::execLineFor(path, environment), exec);
        QCOMPARE(platform::execProgramPath(exec), path);
        QCOMPARE(platform::execCommand(exec).environment, environment);
    }

    // Lines that differ from what execLineFor writes in one respect each. The reader must refuse
    // them whole instead of picking out a program it half understands.
    void execLineNotOurs_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::newRow("word") << "tavrik";
        QTest::newRow("two programs") << "\"/a\" \"/b\"";
        QTest::newRow("unclosed quote") << "env \"A=b\" \"/a";
        // The quoted word after env has no equals sign, so it is an option to env and not a
        // variable.
        QTest::newRow("not a variable") << "env \"-i\" \"/a\"";
        QTest::newRow("variable without name") << "env \"=b\" \"/a\"";
        // The quote opens in the middle of a word, while the writer quotes whole words.
        QTest::newRow("quote inside a word") << "env A\"=b\" \"/a\"";
        QTest::newRow("empty") << "";
    }
    // An empty path is how execProgramPath signals a line it does not accept.
    void execLineNotOurs()
    {
        QFETCH(QString, exec);
        QVERIFY(platform::execProgramPath(exec).isEmpty());
    }

    // A real reader of desktop entries (GLib's, through gio) starts the
    // program of an entry with its variables as they were written.
    void entryStartsWithItsEnvironment()
    {
        const QString gio = QStandardPaths::findExecutable("gio");
        if (gio.isEmpty())
            QSKIP("gio (libglib2.0-bin) is not installed");
        QTemporaryDir dir;
        // The space, the dollar sign and the percent sign in the program's own path each need
        // different treatment in the Exec line, so the path is tested along with the variable.
        const QString program = dir.filePath("My $Apps/tavrik 50%");
        QVERIFY(QDir().mkpath(QFileInfo(program).path()));
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes the variable to a file named after its own path, so a path that was
        // unescaped wrongly shows up as a missing result. printf adds no newline, which lets the
        // content be compared exactly.
        script.write("#!/bin/sh\nprintf '%s' \"$TAVRIK_HOME\" > \"$0.out\"\n");
        // Closing flushes the text, and Linux can refuse to execute a file that is still open for
        // writing.
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
        // If any reader on the way expanded $HOME, dropped a quote or took the percent sign as a
        // field code, the value that arrives would differ from this one.
        const QString home = QStringLiteral("/home/user name/Tavrik \"$HOME\" 100%");
        QVERIFY(platform::setAutostartValue("tavrik-env", program, {"TAVRIK_HOME=" + home}));
        // Our own reader is checked before gio is, so a failure tells whether the entry was
        // misread here or by the launcher.
        const platform::AutostartCommand command = platform::autostartCommand("tavrik-env");
        QCOMPARE(command.program, program);
        QCOMPARE(command.environment, QStringList{"TAVRIK_HOME=" + home});
        QCOMPARE(QProcess::execute(gio, {"launch", platform::autostartEntryPath("tavrik-env")}), 0);
        QFile result(program + ".out");
        // gio may return before the script has finished, so the result is polled. The size is
        // checked as well because the shell creates the file for the redirection before printf
        // fills it.
        QTRY_VERIFY(result.exists() && result.size() > 0);
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(result.readAll()), home);
        QVERIFY(platform::removeAutostartValue("tavrik-env"));
    }

    // Follows one entry from absent to written to removed. It relies on no other slot having left
    // an entry of this name in the shared configuration folder.
    void entryWrittenAndRemoved()
    {
        const QString name = QStringLiteral("tavrik");
        const QString path = QStringLiteral("/home/user name/Tavrik App/tavrik");
        const QString file = m_config.path() + QStringLiteral("/autostart/tavrik.desktop");
        QCOMPARE(platform::autostartEntryPath(name), file);
        QVERIFY(platform::autostartValue(name).isEmpty());
        QVERIFY(platform::isAutostartWritable());
        QVERIFY(platform::setAutostartValue(name, path));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        // The newline on both sides makes this match a whole line, not a part of a longer key or
        // value.
        QVERIFY(text.contains("\nType=Application\n"));
        QVERIFY2(text.contains("\nExec=\"/home/user name/Tavrik App/tavrik\"\n"), qPrintable(text));
        QCOMPARE(platform::autostartValue(name), path);
        QVERIFY(platform::removeAutostartValue(name));
        QVERIFY(!QFile::exists(file));
        // Removing an entry that is already gone counts as success, so callers need not check for
        // it first.
        QVERIFY(platform::removeAutostartValue(name));
    }

    void notWritable()
    {
        // A file where the folder should be.
        QTemporaryDir other;
        // A plain file of that name stops the folder from being created even when the tests run as
        // root, which permission bits would not do.
        QFile blocker(other.path() + QStringLiteral("/autostart"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The new value takes effect although earlier slots already used the old one, so the
        // autostart functions must look the variable up again and not cache the folder.
        qputenv("XDG_CONFIG_HOME", other.path().toLocal8Bit());
        QVERIFY(!platform::isAutostartWritable());
        QVERIFY(!platform::setAutostartValue(QStringLiteral("tavrik"), QStringLiteral("/bin/true")));
        // Put back because the environment belongs to the whole process and would otherwise keep
        // naming a folder that is deleted when this slot ends.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }

    // A valid id is 32 hexadecimal digits in either case, with or without a final newline. The
    // "not hex" row has the right length and differs in its last character alone.
    void machineId_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("id") << QByteArray("0123456789abcdef0123456789abcdef\n") << true;
        QTest::newRow("upper") << QByteArray("0123456789ABCDEF0123456789ABCDEF") << true;
        QTest::newRow("short") << QByteArray("0123456789abcdef") << false;
        QTest::newRow("not hex") << QByteArray("0123456789abcdef0123456789abcdeg") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void machineId()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        QTemporaryDir dir;
        QFile f(dir.filePath("machine-id"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        // Makes the lookup read the row's file instead of this computer's id. The override is
        // cleared right after the read, before any check can leave the function, so the temporary
        // path does not stay in use.
        platform::overrideMachineIdFiles({f.fileName()});
        const QString uuid = platform::machineUuid();
        platform::overrideMachineIdFiles({});
        if (!valid) {
            QVERIFY(uuid.isEmpty());
            return;
        }
        // The result has the form of a version 4 UUID in capitals: the third group starts with 4
        // and the fourth with 8, 9, A or B.
        QVERIFY(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$")
                    .match(uuid)
                    .hasMatch());
        // Stable, and not the raw id.
        QCOMPARE(platform::machineUuidFrom(text), uuid);
        // The dashes are removed and case is ignored because the raw id has no dashes and may be
        // in lower case; otherwise a leaked id would go unnoticed. QString(uuid) makes a copy, as
        // remove() changes the string it is called on.
        QVERIFY(!QString(uuid).remove(QLatin1Char('-')).contains(QString::fromLatin1(text.trimmed()), Qt::CaseInsensitive));
        QVERIFY(platform::machineUuidFrom("fedcba9876543210fedcba9876543210") != platform::machineUuidFrom(text));
    }

    // OpenSSL comes with the first signature check, in the reader module
    // found in the build tree, not with the program.
    void readerComesWithTheFirstCheck()
    {
        // True only as long as nothing in this process has checked a signature yet, so this slot
        // has to stay ahead of the signature slots.
        QVERIFY(!processMaps("libcrypto.so"));
        QVERIFY(!processMaps("libtavrik-signatureblock.so"));
        QString error;
        QVERIFY2(platform::loadSignatureReader(&error), qPrintable(error));
        QVERIFY(processMaps("libtavrik-signatureblock.so"));
        QVERIFY(processMaps("libcrypto.so"));
    }

    // Trust needs an unaltered file, a chain to a known root and the pinned publisher as signer of
    // every signature. Most of the refused rows break just one of these, so that a failing row
    // points to the condition that was lost.
    void signature_data()
    {
        QTest::addColumn<QString>("signer");    // empty: unsigned
        QTest::addColumn<QString>("nested");    // a second signature's signer
        QTest::addColumn<QString>("publisher"); // pinned
        QTest::addColumn<bool>("tamper");
        QTest::addColumn<bool>("trusted");
        const QString maker = SignedInstallerKit::makerPublisher();
        QTest::newRow("maker") << "maker" << "" << maker << false << true;
        QTest::newRow("maker, whole subject") << "maker" << "" << "/CN=Tavrik Test Maker/O=Test Maker Ltd" << false
                                              << true;
        QTest::newRow("unsigned") << "" << "" << maker << false << false;
        QTest::newRow("other publisher, trusted root") << "foreign" << "" << maker << false << false;
        // The name matches but the chain does not, which shows that the publisher's name alone is
        // not enough.
        QTest::newRow("same name, unknown root") << "stranger" << "" << maker << false << false;
        QTest::newRow("altered after signing") << "maker" << "" << maker << true << false;
        // With no publisher to compare against, even a good signature is refused; an empty setting
        // does not mean that anyone is accepted.
        QTest::newRow("no publisher pinned") << "maker" << "" << "" << false << false;
        QTest::newRow("name part is not the publisher") << "maker" << "" << "Tavrik" << false << false;
        // O="x/CN=Tavrik Test Maker", CN=Mallory: printed, the O value reads
        // like a second CN of the publisher.
        QTest::newRow("publisher after an escaped slash") << "slash" << "" << maker << false << false;
        // One of the two names is the maker's, yet the certificate is refused because its common
        // name is ambiguous.
        QTest::newRow("two common names") << "twocn" << "" << maker << false << false;
        QTest::newRow("maker, nested maker") << "maker" << "maker" << maker << false << true;
        // This row and the next swap the two signers, so neither the outer nor the nested
        // signature can vouch for the other.
        QTest::newRow("maker, nested other publisher") << "maker" << "foreign" << maker << false << false;
        QTest::newRow("other publisher, nested maker") << "foreign" << "maker" << maker << false << false;
    }
    void signature()
    {
        QFETCH(QString, signer);
        QFETCH(QString, nested);
        QFETCH(QString, publisher);
        QFETCH(bool, tamper);
        QFETCH(bool, trusted);
        QByteArray bytes = signer.isEmpty() ? SignedInstallerKit::tinyPe() : m_kit.signedBy(signer, nested);
        QVERIFY2(!bytes.isEmpty(), qPrintable(m_kit.error()));
        // One byte is overwritten after signing, so the file's digest no longer matches the signed
        // one while the certificate itself stays good.
        if (tamper)
            bytes[0x201] = char(0x90);
        QTemporaryDir dir;
        QFile f(dir.filePath("Update.exe"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        platform::CodeSignaturePolicy policy;
        policy.publisher = publisher;
        // The kit's root is in no system store, so it has to be handed over for the test
        // signatures to chain to it.
        policy.extraCaFile = m_kit.rootCaPath();
        const auto r = platform::verifyCodeSignature(f.fileName(), policy);
        QVERIFY2(r.trusted == trusted, qPrintable(r.error));
        // A refusal must come with a reason that can be shown or logged.
        if (!trusted)
            QVERIFY(!r.error.isEmpty());
    }

    // How a pinned publisher names a certificate: its one common name, or
    // its whole subject entry by entry.
    void publisherNames_data()
    {
        QTest::addColumn<QString>("signer");
        QTest::addColumn<QString>("publisher");
        QTest::addColumn<bool>("names");
        QTest::newRow("common name") << "maker" << "Tavrik Test Maker" << true;
        QTest::newRow("whole subject") << "maker" << "/CN=Tavrik Test Maker/O=Test Maker Ltd" << true;
        // Names are compared with regard to case.
        QTest::newRow("other case") << "maker" << "tavrik test maker" << false;
        QTest::newRow("organisation") << "maker" << "Test Maker Ltd" << false;
        // A subject has to match in full; a leading part of it is not enough, nor is the same set
        // of entries in another order.
        QTest::newRow("part of the subject") << "maker" << "/CN=Tavrik Test Maker" << false;
        QTest::newRow("subject in another order") << "maker" << "/O=Test Maker Ltd/CN=Tavrik Test Maker" << false;
        QTest::newRow("subject with an empty entry") << "maker" << "/CN=Tavrik Test Maker/O=Test Maker Ltd/"
                                                     << false;
        QTest::newRow("escaped slash: its one CN") << "slash" << "Mallory" << true;
        QTest::newRow("escaped slash: the name in O") << "slash" << "Tavrik Test Maker" << false;
        // The C++ literal stands for \/ in the text, which marks the slash as part of the O value.
        // Without the backslash, as in the next row, the same letters read as three entries, O=x
        // and two CNs, and must not match.
        QTest::newRow("escaped slash: whole subject") << "slash" << "/O=x\\/CN=Tavrik Test Maker/CN=Mallory" << true;
        QTest::newRow("escaped slash: subject read at the slash")
            << "slash" << "/O=x/CN=Tavrik Test Maker/CN=Mallory" << false;
        // The short form needs exactly one common name, so neither of the two is accepted,
        // whichever comes first.
        QTest::newRow("two CNs: first") << "twocn" << "Tavrik Test Maker" << false;
        QTest::newRow("two CNs: second") << "twocn" << "Mallory" << false;
        QTest::newRow("empty") << "maker" << "" << false;
    }
    void publisherNames()
    {
        QFETCH(QString, signer);
        QFETCH(QString, publisher);
        QFETCH(bool, names);
        // The certificate is loaded from its file and passed on as DER, the binary form that
        // certificateNamesPublisher takes. The size check guards the call to first(), which needs
        // a non-empty list.
        const auto certs = QSslCertificate::fromPath(m_kit.certificatePath(signer));
        QCOMPARE(certs.size(), 1);
        const QByteArray der = certs.first().toDer();
        QCOMPARE(platform::certificateNamesPublisher(der, publisher), names);
        // Data that cannot be parsed names nobody, whatever publisher is asked for.
        QVERIFY(!platform::certificateNamesPublisher("not a certificate", publisher));
    }

    // The signer certificates are read from the signature block itself:
    // every signature's, nested ones included; nothing from a block that is
    // not one.
    void signerCertificatesOfBlock()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("Update.exe"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The outer and the nested signer are different, so the subjects below show both that two
        // certificates were found and that the outer one comes first.
        f.write(m_kit.signedBy("slash", "maker"));
        f.close();
        const QString block = dir.filePath("signature.pem");
        QProcess p;
        p.start("osslsigncode", {"extract-signature", "-pem", "-in", f.fileName(), "-out", block});
        // waitForFinished also fails if the tool could not be started, so a missing osslsigncode
        // ends the slot here.
        QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
        QFile b(block);
        QVERIFY(b.open(QIODevice::ReadOnly));
        const QByteArray pem = b.readAll();
        const QList<QByteArray> certs = platform::signerCertificates(pem);
        QCOMPARE(certs.size(), 2);
        QCOMPARE(platform::certificateSubject(certs.at(0)), QStringLiteral("/O=x\\/CN=Tavrik Test Maker/CN=Mallory"));
        QCOMPARE(platform::certificateSubject(certs.at(1)), QStringLiteral("/CN=Tavrik Test Maker/O=Test Maker Ltd"));
        QVERIFY(platform::signerCertificates(QByteArray()).isEmpty());
        // A block cut in half gives an empty list and not the certificates read so far, so a
        // damaged signature cannot pass as one with fewer signers.
        QVERIFY(platform::signerCertificates(pem.left(pem.size() / 2)).isEmpty());
        QVERIFY(platform::signerCertificates(QByteArray(4096, '\x30')).isEmpty());
    }

    // Repeats the accepted "maker" row with extraCaFile left out, which proves that its trust
    // comes from that root and not from the publisher's name.
    void signatureNeedsTheRoot()
    {
        // Without the extra root the maker's test signature chains nowhere.
        QTemporaryDir dir;
        QFile f(dir.filePath("Update.exe"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(m_kit.signedBy("maker"));
        f.close();
        platform::CodeSignaturePolicy policy;
        policy.publisher = SignedInstallerKit::makerPublisher();
        QVERIFY(!platform::verifyCodeSignature(f.fileName(), policy).trusted);
        // A file that does not exist ends as untrusted, so callers need to look at one result
        // only.
        QVERIFY(!platform::verifyCodeSignature(dir.filePath("missing.exe"), policy).trusted);
    }

    // The launcher reports a start only when xdg-open ends with success or
    // still runs the handler at the bound; the file and the working folder
    // reach it.
    void shellOpenReports_data()
    {
        QTest::addColumn<QString>("script"); // xdg-open's body; empty: none on PATH
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("reportedWithinMs");
        QTest::newRow("opened") << "exit 0" << true << 5000;
        QTest::newRow("no handler for the file") << "exit 3" << false << 5000;
        QTest::newRow("action failed") << "exit 4" << false << 5000;
        // The script kills its own shell, so it ends by a signal and has no exit code of its own
        // to report.
        QTest::newRow("killed") << "kill -9 $$" << false << 5000;
        // xdg-open runs the handler itself and waits for it.
        QTest::newRow("handler still runs") << "sleep 2" << true << 1500;
        QTest::newRow("no xdg-open") << "" << false << 5000;
    }
    void shellOpenReports()
    {
        QFETCH(QString, script);
        QFETCH(bool, started);
        QFETCH(int, reportedWithinMs);
        QTemporaryDir bin;
        QTemporaryDir work;
        const QString seen = bin.filePath("seen.txt");
        // The fake xdg-open first records its argument and working folder and then runs the row's
        // body, so both are known even when the body fails. The two-argument arg() fills %1 and %2
        // in one pass, so a percent sign in the inserted text is not taken for a place marker.
        if (!script.isEmpty())
            QVERIFY(writeScript(bin.filePath("xdg-open"),
                                QStringLiteral("printf '%s\\n%s' \"$1\" \"$(pwd)\" > '%1'\n%2").arg(seen, script).toUtf8()));
        QObject context;
        QList<bool> reports;
        QElapsedTimer clock;
        const QString file = work.filePath("Update 1.exe");
        {
            // Only the fake (or nothing) is found under that name; sh,
            // printf and sleep stay reachable.
            const PathPrefix path(bin.path(), true);
            const QString found = QStandardPaths::findExecutable("xdg-open");
            // PathPrefix may leave a real xdg-open within reach, and then the row without one
            // cannot be tested.
            if (script.isEmpty() && !found.isEmpty())
                QSKIP("xdg-open is installed");
            // The last argument is the bound of 1000 ms. In the "sleep 2" row the report is due at
            // about 1000 ms, under the row's limit of 1500 and well before the script ends at
            // 2000.
            clock.start();
            platform::shellOpen(file, work.path(), &context, [&](bool ok, const QString&) { reports << ok; }, 1000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 1, 10000);
        QVERIFY2(clock.elapsed() < reportedWithinMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(reports.first(), started);
        if (!script.isEmpty()) {
            QFile f(seen);
            // Polled because the report and the script's output come from two processes and may
            // arrive in either order.
            QTRY_VERIFY(f.exists() && f.size() > 0);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(f.readAll()), file + "\n" + work.path());
        }
        // Reported once; a handler that ends later changes nothing.
        QTest::qWait(script.startsWith("sleep") ? 1500 : 100);
        // For the sleeping script the wait lasts until about 2500 ms after the start, past its end
        // at 2000, so a second report would have been counted by now.
        QCOMPARE(reports.size(), 1);
    }

    // The context object is destroyed at the end of the inner block, before the event loop has
    // run. The callback must then be dropped, since in real use it may refer to things that went
    // away with the context.
    void shellOpenForgetsAGoneContext()
    {
        QTemporaryDir bin;
        QVERIFY(writeScript(bin.filePath("xdg-open"), "exit 0"));
        int reports = 0;
        {
            const PathPrefix path(bin.path(), true);
            QObject context;
            platform::shellOpen(bin.filePath("x"), bin.path(), &context, [&](bool, const QString&) { ++reports; });
        }
        // Runs the event loop long enough for a script that exits at once to be reported, so the
        // zero below is not just a report still on its way.
        QTest::qWait(500);
        QCOMPARE(reports, 0);
    }

private:
    // Stands in for the user's configuration folder for the whole run and is deleted with the test
    // object.
    QTemporaryDir m_config;
    // Shared by the signature slots, so its certificates and root stay the same from row to row.
    SignedInstallerKit m_kit;
};

// Creates a QCoreApplication, which provides the event loop the launcher needs without requiring a
// display.
QTEST_GUILESS_MAIN(TestSystemStandIns)
#include "test_systemstandins.moc"
