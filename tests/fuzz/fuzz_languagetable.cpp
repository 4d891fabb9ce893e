// Language tables read from a file, and the look-ups the pickers make in them.
#include "tests/fuzz/fuzzsupport.h"
#include "widgets/lang/languagetable.h"

#include <QDir>
#include <QFile>

namespace {
// Set once at start-up and rewritten by each input; the process id in the name keeps parallel
// fuzzing processes off each other's table.
QString tablePath;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startQt();
    tablePath = QDir::tempPath() + QStringLiteral("/tavrik-fuzz-lang-%1.csv").arg(QCoreApplication::applicationPid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QFile f(tablePath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
    // Closing flushes the buffered bytes, without which readLanguageTable could see a short file.
    f.close();
    const LanguageTable table = readLanguageTable(tablePath);
    const QStringList codes = languageTableColumn(table, kLanguageCodeColumn);
    languageTableColumn(table, languageDisplayColumn(QStringLiteral("zh_CN")));
    firstLanguageRow(table);
    for (const QString& code : {QStringLiteral("en_us"), QStringLiteral("zh-CN"), QStringLiteral("en"), QString()}) {
        const int row = findMatchingLanguageRow(table, code);
        // A negative row passes here; one at or past the table's size would index beyond its end.
        if (row >= table.size())
            __builtin_trap();
        findLanguageRow(table, code);
    }
    // last() needs a non-empty list. This looks up a code taken from the table itself.
    if (!codes.isEmpty())
        findMatchingLanguageRow(table, codes.last());
    return 0;
}
