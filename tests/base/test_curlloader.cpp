// libcurl as the program gets it (base/curlloader.cpp): not loaded until the
// first call, then every argument of the forwarded calls arrives as given.
#include <curl/curl.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Linux lists the files mapped into the process in /proc/self/maps, so a loaded library shows up
// there by name.
bool libcurlMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libcurl");
}

// Write callback for libcurl, where out is the pointer set as CURLOPT_WRITEDATA. It appends
// because a body may come in several pieces, and it must return the full byte count, since any
// other value makes libcurl abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* out)
{
    static_cast<QByteArray*>(out)->append(data, int(size * count));
    return size * count;
}

} // namespace

// The slots run in declaration order: the first needs a process that has not yet called libcurl,
// and it writes the file that the second one reads through m_file.
class TestCurlLoader : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_file;

private slots:
    void loadedWithTheFirstCall()
    {
        QVERIFY(!libcurlMapped());
        QCOMPARE(QByteArray(curl_easy_strerror(CURLE_OK)), QByteArray("No error"));
        QVERIFY(libcurlMapped());
        QCOMPARE(QByteArray(curl_multi_strerror(CURLM_BAD_HANDLE)), QByteArray("Invalid multi handle"));

        m_file = m_dir.filePath(QStringLiteral("ten.txt"));
        QFile f(m_file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("0123456789");
    }

    // Each kind of option value (long, pointer, function, curl_off_t, blob)
    // reaches libcurl: a local file is read through them, from an offset.
    void optionsOfEveryKind_data()
    {
        QTest::addColumn<int>("offsetKind");  // 0 none, 1 long, 2 curl_off_t
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("whole") << 0 << 0 << QByteArray("0123456789");
        QTest::newRow("from 4, long") << 1 << 4 << QByteArray("456789");
        QTest::newRow("from 7, curl_off_t") << 2 << 7 << QByteArray("789");
    }
    void optionsOfEveryKind()
    {
        QFETCH(int, offsetKind);
        QFETCH(int, offset);
        QFETCH(QByteArray, body);
        CURL* h = curl_easy_init();
        QVERIFY(h);
        const QByteArray url = QUrl::fromLocalFile(m_file).toEncoded();
        QByteArray got;
        QCOMPARE(curl_easy_setopt(h, CURLOPT_URL, url.constData()), CURLE_OK);
        QCOMPARE(curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &collect), CURLE_OK);
        QCOMPARE(curl_easy_setopt(h, CURLOPT_WRITEDATA, &got), CURLE_OK);
        // The option decides which type libcurl reads from the variable arguments, so the int has
        // to be cast to exactly that type, here and for curl_off_t below.
        if (offsetKind == 1)
            QCOMPARE(curl_easy_setopt(h, CURLOPT_RESUME_FROM, long(offset)), CURLE_OK);
        if (offsetKind == 2)
            QCOMPARE(curl_easy_setopt(h, CURLOPT_RESUME_FROM_LARGE, curl_off_t(offset)), CURLE_OK);
        // 17 is the text's length without the terminating zero. The content need not be a
        // certificate because reading a local file involves no TLS.
        curl_blob blob{const_cast<char*>("not a certificate"), 17, CURL_BLOB_COPY};
        QCOMPARE(curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &blob), CURLE_OK);
        QCOMPARE(curl_easy_perform(h), CURLE_OK);
        QCOMPARE(got, body);
        // The returned string belongs to the handle, so it is compared before curl_easy_cleanup().
        char* effective = nullptr;
        QCOMPARE(curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective), CURLE_OK);
        QCOMPARE(QByteArray(effective), url);
        curl_easy_cleanup(h);
    }
};

QTEST_GUILESS_MAIN(TestCurlLoader)
#include "test_curlloader.moc"
