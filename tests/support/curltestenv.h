#pragma once
#include "tests/fakes/testca.h"

#include <QTemporaryDir>

#include <curl/curl.h>

// For tests that make libcurl transfers to loopback fakes: a temporary
// program directory (TAVRIK_HOME), a test CA, and libcurl initialised for
// the test's lifetime (in the program, the first libcurl call does it).
class CurlTestEnv
{
public:
    CurlTestEnv()
    {
        qputenv("TAVRIK_HOME", home.path().toLocal8Bit());
        curl_global_init(CURL_GLOBAL_ALL);
    }
    ~CurlTestEnv() { curl_global_cleanup(); }
    bool isValid() const { return home.isValid() && ca.isValid(); }
    QString error() const { return home.isValid() ? ca.error() : QStringLiteral("no temporary folder"); }

    QTemporaryDir home;
    TestCa ca;
};
