// option.ini and cmdkey.ini as found in the program directory: the input's
// first half is option.ini, the rest cmdkey.ini; both are read as the
// program reads them. The whole input, read as an INI file, must also be
// written and read back to the same values.
#include "base/inifileinf.h"
#include "base/stringini.h"
#include "tests/fuzz/fuzzsupport.h"

#include <cstdlib>

#include <QDir>
#include <QFile>

namespace {

void writeFile(const QString& path, const char* data, qint64 size)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data, size);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startQt();
    const QString home = QDir::tempPath() + QStringLiteral("/tavrik-fuzz-ini-%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(home);
    qputenv("TAVRIK_HOME", home.toLocal8Bit());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    const qint64 half = qint64(size / 2);
    writeFile(IniFileInf::optionFilePath(), text, half);
    writeFile(IniFileInf::cmdKeyFilePath(), text + half, qint64(size) - half);
    for (const char* key : {"country", "asr_engine", "listenlangstr", "General/country", "a/b/c"})
        IniFileInf::getValue(QString::fromLatin1(key));
    IniFileInf::getCmdKey();

    const stringini::Parsed parsed = stringini::parse(fuzz::bytes(data, size));
    if (stringini::parse(stringini::serialise(parsed.values)).values != parsed.values)
        std::abort();
    return 0;
}
