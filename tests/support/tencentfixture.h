#pragma once
// A fake Tencent Cloud recognition service that the dispatcher's service.ini
// points at, with the deployment's credentials, and a dialect as the
// recognition language, so that the dispatcher chooses Tencent.
#include "base/inifileinf.h"
#include "tests/fakes/tencent/faketencentasr.h"
#include "tests/support/voicefixture.h"

#include <memory>

namespace tencentfixture {

inline const QString kAppId = QStringLiteral("1300000000");
inline const QString kSecretId = QStringLiteral("AKIDtestsecretid0000000000000000000");
inline const QString kSecretKey = QStringLiteral("testsecretkey000000000000000000");

inline std::unique_ptr<FakeTencentAsr> useTencent(voicefixture::Services& services)
{
    auto fake = std::make_unique<FakeTencentAsr>(services.env.ca.serverConfiguration());
    fake->setCredentials(kAppId, kSecretId, kSecretKey);
    services.env.ca.writeServiceIni(services.env.home.path(), {{"tencent/asrHost", fake->host()},
                                                                {"tencent/appId", kAppId},
                                                                {"tencent/secretId", kSecretId},
                                                                {"tencent/secretKey", kSecretKey}});
    IniFileInf::setValue(QStringLiteral("listenlangstr"), QStringLiteral("16k_zh_dialect"));
    return fake;
}

} // namespace tencentfixture
