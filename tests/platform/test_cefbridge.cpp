// The browser layer's pure parts: which pages may use the bridge, engine
// switches and language tags.
#include "platform/cef/cefbridge.h"
#include "platform/cef/qcefconfig.h"

#include <QtTest>

// Calls static functions with plain values, so no browser is started and the slots share no state.
class TestCefBridge : public QObject
{
    Q_OBJECT
private slots:
    void originAllowed_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("allowed");
        // Scheme, host and port of the page must match an entry of the list in originAllowed; path
        // and query play no part.
        QTest::newRow("configured site") << "https://ai.example.com/id?x=1" << true;
        QTest::newRow("configured site, other path") << "https://ai.example.com/other" << true;
        QTest::newRow("host without scheme in config") << "https://help.example.com/helps/#/a" << true;
        QTest::newRow("configured port") << "https://meet.example.com:8443/meeting/" << true;
        // Without a port the address means 443, which is not the configured 8443.
        QTest::newRow("wrong port") << "https://meet.example.com/meeting/" << false;
        QTest::newRow("http for an https site") << "http://ai.example.com/id" << false;
        QTest::newRow("look-alike host") << "https://ai.example.com.evil.test/id" << false;
        QTest::newRow("sub-domain") << "https://x.ai.example.com/" << false;
        // What stands before the @ is a user name; the host of this address is evil.test.
        QTest::newRow("user info trick") << "https://ai.example.com@evil.test/" << false;
        QTest::newRow("unknown site") << "https://evil.test/" << false;
        // Local files, resources and loopback hosts are allowed though the list does not name
        // them.
        QTest::newRow("local file") << "file:///tmp/page.html" << true;
        QTest::newRow("resource") << "qrc:/pages/test.html" << true;
        QTest::newRow("loopback v4") << "http://127.0.0.1:8080/" << true;
        QTest::newRow("loopback name") << "https://localhost/" << true;
        QTest::newRow("loopback v6") << "http://[::1]:9000/" << true;
        // These addresses have no host to compare and are refused.
        QTest::newRow("data page") << "data:text/html,<p>x" << false;
        QTest::newRow("blank") << "about:blank" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("empty") << "" << false;
    }
    void originAllowed()
    {
        QFETCH(QString, page);
        QFETCH(bool, allowed);
        // The empty entry must match nothing: the page with an empty address is still refused.
        const QStringList sites{QStringLiteral("https://ai.example.com/id"), QString(),
                                QStringLiteral("help.example.com"),
                                QStringLiteral("https://meet.example.com:8443")};
        QCOMPARE(CefBridge::isOriginAllowed(QUrl(page), sites), allowed);
    }

    void originTextHasNoPathOrQuery()
    {
        // User name, password, path, query and fragment are dropped, while the port stays because
        // it is part of the origin.
        QCOMPARE(CefBridge::originText(QUrl(QStringLiteral("https://u:p@evil.test:444/x?token=1#f"))),
                 QStringLiteral("https://evil.test:444"));
        // A data address carries the content of the page itself, so only its scheme is given.
        QCOMPARE(CefBridge::originText(QUrl(QStringLiteral("data:text/html,secret"))),
                 QStringLiteral("data:"));
    }

    void languageTags_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("tags");
        QTest::newRow("one") << "zh_CN" << "zh-CN";
        QTest::newRow("language only") << "vi" << "vi";
        QTest::newRow("script") << "zh_Hant" << "zh-Hant";
        // Underscores become hyphens, the space after the comma goes and the weight stays as it
        // is.
        QTest::newRow("list with weights") << "ja_JP, en_US;q=0.8" << "ja-JP,en-US;q=0.8";
        QTest::newRow("empty") << "" << "";
    }
    void languageTags()
    {
        QFETCH(QString, list);
        QFETCH(QString, tags);
        QCOMPARE(CefBridge::languageTags(list), tags);
    }

    void engineSwitches_data()
    {
        QTest::addColumn<bool>("root");
        QTest::addColumn<bool>("gpu");
        QTest::addColumn<QStringList>("expected");
        // The comparison includes the order: configured switches first, then the sandbox switch,
        // then the GPU switch.
        const QStringList own{"--use-mock-keychain", "--renderer-process-limit=1"};
        QTest::newRow("user with gpu") << false << true << own;
        QTest::newRow("root") << true << true << (own + QStringList{"--no-sandbox"});
        QTest::newRow("no gpu") << false << false << (own + QStringList{"--disable-gpu"});
        QTest::newRow("root, no gpu") << true << false
                                      << (own + QStringList{"--no-sandbox", "--disable-gpu"});
    }
    void engineSwitches()
    {
        QFETCH(bool, root);
        QFETCH(bool, gpu);
        QFETCH(QStringList, expected);
        QCefConfig config;
        // Names are given without dashes. engineSwitches adds them and joins name and value with
        // an equals sign.
        config.addCommandLineSwitch(QStringLiteral("use-mock-keychain"));
        config.addCommandLineSwitchWithValue(QStringLiteral("renderer-process-limit"), QStringLiteral("1"));
        QCOMPARE(CefBridge::engineSwitches(config, root, gpu), expected);
    }

    void pageScriptQuotesTheName()
    {
        const QString script = CefBridge::pageScript(QStringLiteral("Call\"Bridge"));
        // The quote in the name must come out escaped, or it would end the JavaScript string early
        // and break the script.
        QVERIFY(script.contains(QStringLiteral("var bridgeName = \"Call\\\"Bridge\";")));
        QVERIFY(script.contains(QStringLiteral("QWebChannel")));
    }
};

// A core application is enough here, as nothing is drawn.
QTEST_GUILESS_MAIN(TestCefBridge)
#include "test_cefbridge.moc"
