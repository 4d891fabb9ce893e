#pragma once
// A fake Tencent Cloud recognition service that the dispatcher's service.ini
// points at, with the deployment's credentials, and a dialect as the
// recognition language, so that the dispatcher chooses Tencent.
#include "base/inifileinf.h"
#include "tests/fakes/tencent/faketencentasr.h"
#include "tests/support/voicefixture.h"

#include <memory>
#include <optional>

namespace tencentfixture {

inline const QString kAppId = QStringLiteral("1300000000");
inline const QString kSecretId = QStringLiteral("AKIDtestsecretid0000000000000000000");
inline const QString kSecretKey = QStringLiteral("testsecretkey000000000000000000");

// service.ini points the Tencent client at host ("127.0.0.1:<port>").
inline void pointAt(voicefixture::Services& services, const QString& host)
{
    services.env.ca.writeServiceIni(services.env.home.path(), {{"tencent/asrHost", host},
                                                                {"tencent/appId", kAppId},
                                                                {"tencent/secretId", kSecretId},
                                                                {"tencent/secretKey", kSecretKey}});
    IniFileInf::setValue(QStringLiteral("listenlangstr"), QStringLiteral("16k_zh_dialect"));
}

// A fake service with the deployment's credentials, serving with serverConf
// (the test CA's certificate by default) on port (any free one by default).
inline std::unique_ptr<FakeTencentAsr> newFake(voicefixture::Services& services,
                                              std::optional<QSslConfiguration> serverConf = std::nullopt,
                                              quint16 port = 0)
{
    auto fake = std::make_unique<FakeTencentAsr>(serverConf ? *serverConf : services.env.ca.serverConfiguration(),
                                                 nullptr, port);
    fake->setCredentials(kAppId, kSecretId, kSecretKey);
    return fake;
}

inline std::unique_ptr<FakeTencentAsr> useTencent(voicefixture::Services& services)
{
    auto fake = newFake(services);
    pointAt(services, fake->host());
    return fake;
}

} // namespace tencentfixture
