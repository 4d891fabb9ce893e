/*
 * Turns recognised speech into an action. executeInstruction takes the first stored row that
 * matches; without one it looks for a launcher of that name, and failing that it opens a web
 * search. A matched row is finished within the call, while the launcher search runs on the thread
 * pool and continues through a QFutureWatcher. Row targets pass through openTarget, which picks
 * openWeb or openLocal; launchers found on disk go straight to openLocal. Whichever way a text
 * goes, executed() comes last, after instructionOutcome if there is something to show.
 */
#include "dispatch/voiceinstructions.h"

#include "base/inifileinf.h"
#include "base/options.h"
#include "base/startup.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QProcess>
#include <QtConcurrent>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// parse splits on this before it splits on the single bar, so two bars in a row end a row wherever
// they stand. An empty field inside a row would produce the same two bars.
const QString kRowSeparator = QStringLiteral("||");
const QChar kFieldSeparator = QLatin1Char('|');

struct TypeCode
{
    const char* word;
    const char* code;
};
const TypeCode kTypes[] = {{"folder", "0"}, {"file", "1"}, {"website", "2"}};

bool hasScheme(const QString& text)
{
    // The "://" is required, so "mailto:x" or "host:80" does not count as having a scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return scheme.match(text).hasMatch();
}

bool hasSuffix(const QString& path, const char* suffix)
{
    return path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

bool isDesktopFile(const QString& path) { return hasSuffix(path, ".desktop"); }

// A shell link stands for another file: a symbolic link, or a file named
// like a Windows shortcut.
bool isShellLink(const QFileInfo& info)
{
    // The suffix test looks at the name alone and so holds for a path that does not exist.
    return info.isSymLink() || hasSuffix(info.fileName(), ".lnk");
}

// The Name and localised Name[...] values of a .desktop file's main group.
QStringList desktopNames(const QString& path)
{
    QStringList names;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return names;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Other groups, such as the actions of a launcher, carry Name keys too; leaving the
            // main group turns matching off until it starts again.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry || !line.startsWith(QLatin1String("Name")))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        const QString key = line.left(eq).trimmed();
        // The key is checked in full because the prefix test above also lets through keys like
        // "NameX". A line without "=" gives eq -1, and left(-1) returns the whole line, so only eq
        // > 0 keeps a bare "Name" out.
        if (eq > 0 && (key == QLatin1String("Name") || key.startsWith(QLatin1String("Name["))))
            names << line.mid(eq + 1).trimmed();
    }
    return names;
}

// A variable that is set but empty counts as unset, as the XDG base directory rules ask.
QString envOr(const char* name, const QString& fallback)
{
    const QString v = QString::fromLocal8Bit(qgetenv(name));
    return v.isEmpty() ? fallback : v;
}

} // namespace

QString VoiceInstruction::typeWord() const
{
    for (const TypeCode& t : kTypes)
        if (code == QLatin1String(t.code))
            return QLatin1String(t.word);
    return QString();
}

QString VoiceInstruction::codeForType(const QString& typeWord)
{
    for (const TypeCode& t : kTypes)
        if (typeWord == QLatin1String(t.word))
            return QLatin1String(t.code);
    return QString();
}

namespace VoiceInstructionStore {

// An empty string splits into one part with one field, which is skipped, so nothing stored gives
// an empty list.
QList<VoiceInstruction> parse(const QString& stored)
{
    QList<VoiceInstruction> rows;
    const QStringList parts = stored.split(kRowSeparator);
    for (const QString& part : parts) {
        const QStringList fields = part.split(kFieldSeparator);
        if (fields.size() < 3)
            continue;
        // Fields from the third on are joined again: "1|notes|/a|b" gives code "1", spoken "notes"
        // and target "/a|b".
        rows.append({fields.at(0), fields.at(1), fields.mid(2).join(kFieldSeparator)});
    }
    return rows;
}

// Writes the fields as they are. The result reads back unchanged only if the rows keep to what
// refusal() accepts.
QString join(const QList<VoiceInstruction>& rows)
{
    QStringList parts;
    for (const VoiceInstruction& r : rows)
        parts << QStringList{r.code, r.spoken, r.target}.join(kFieldSeparator);
    return parts.join(kRowSeparator);
}

QList<VoiceInstruction> load() { return parse(IniFileInf::getCmdKey()); }

void save(const QList<VoiceInstruction>& rows) { IniFileInf::setCmdKey(join(rows)); }

Refusal refusal(const QString& spoken, const QString& target)
{
    // An empty spoken text would be stored as "0||/tmp", which parse cuts into two rows that are
    // both too short and get skipped.
    if (spoken.trimmed().isEmpty())
        return Refusal::EmptySpoken;
    // A row ending in an empty target puts three bars before the next row; parse splits at the
    // first two, which drops this row and shifts the fields of the next.
    if (target.isEmpty())
        return Refusal::EmptyTarget;
    if (spoken.contains(kFieldSeparator) || target.contains(kFieldSeparator))
        return Refusal::Separator;
    return Refusal::None;
}

QString cleanSpokenText(const QString& text)
{
    // Holds both the ASCII and the full-width marks, since recognised text may end in either.
    static const QString trailing = QStringLiteral(".?!。！？");
    QString t = text.trimmed();
    // Stops at the first character that is not a mark, white space included: "a. ." loses its last
    // dot, then the space, and stays "a.".
    while (!t.isEmpty() && trailing.contains(t.back()))
        t.chop(1);
    return t.trimmed();
}

bool matches(const VoiceInstruction& row, const QString& text)
{
    const QString cleaned = cleanSpokenText(text);
    // Both sides are cleaned, so a stored "Open notes." matches a recognised "open notes". Text
    // that cleans to nothing matches no row, not even one whose spoken text is also only marks.
    return !cleaned.isEmpty() && cleaned.compare(cleanSpokenText(row.spoken), Qt::CaseInsensitive) == 0;
}

} // namespace VoiceInstructionStore

// Programs start through m_start, so setProcessStarter can replace the real process launch without
// touching the opening logic.
VoiceInstructions::VoiceInstructions(QObject* parent)
    : QObject(parent)
    , m_start([](const QString& program, const QStringList& args, const QString& dir) {
        return QProcess::startDetached(program, args, dir);
    })
{
}

QString VoiceInstructions::executeInstruction(const QString& text)
{
    QString outcome;
    // Tests the cleaned text, so a lone "。" ends here too: executed() is emitted but no outcome,
    // and no search opens.
    if (VoiceInstructionStore::cleanSpokenText(text).isEmpty()) {
        qInfo() << "voice instruction: empty text, nothing to run";
        emit executed();
        return outcome;
    }
    const QList<VoiceInstruction> rows = VoiceInstructionStore::load();
    bool matched = false;
    for (const VoiceInstruction& row : rows) {
        if (!VoiceInstructionStore::matches(row, text))
            continue;
        // Set before the target is opened and whatever comes of it: a matched row that fails
        // reports its failure and does not fall through to the launcher or web search.
        matched = true;
        const bool opened = openTarget(row.code, row.target);
        qInfo().nospace() << "voice instruction: matched a row of type " << row.code << ", opened " << opened;
        if (!opened)
            outcome = tr("%1指令执行失败，请检查执行路径").arg(text);
        // The first matching row wins; later rows with the same spoken text are not run.
        break;
    }
    if (!matched) {
        QString name = text;
        const QString prefix = tr("打开");
        // Removes the spoken "open" word, so "打开 Firefox" searches for "Firefox". The web search
        // still gets the full text.
        if (name.startsWith(prefix))
            name = name.mid(prefix.size()).trimmed();
        // Text that was only the "open" word leaves no name to look for and goes to the web search
        // directly.
        if (!name.isEmpty()) {
            // The folders may be large or slow to read: they are searched on
            // the thread pool, and the launcher or the web search opens when
            // the search is back.
            auto* watcher = new QFutureWatcher<QStringList>(this);
            // Connected before setFuture, so a search that ends quickly cannot finish unheard.
            // With this object as context and as the watcher's parent, the lambda does not run
            // once the object is gone.
            connect(watcher, &QFutureWatcher<QStringList>::finished, this, [this, watcher, text] {
                // The watcher is still emitting its signal here, so it must not be deleted
                // directly.
                watcher->deleteLater();
                const QStringList found = watcher->result();
                if (found.isEmpty()) {
                    finishWithWebSearch(text);
                    return;
                }
                openFirstLauncher(found);
                emit executed();
            });
            // The folder list is built here on the calling thread; the pool thread works on its
            // own copies of the arguments and touches no member of this object.
            watcher->setFuture(QtConcurrent::run(&VoiceInstructions::searchLaunchers, shortcutFolders(), name, m_maxDepth));
            // Nothing has been emitted yet: the lambda above emits executed() later, and a caller
            // must not take the empty return for a finished run.
            return outcome;
        }
        outcome = webSearch(text);
    }
    if (!outcome.isEmpty())
        emit instructionOutcome(outcome);
    emit executed();
    return outcome;
}

QString VoiceInstructions::webSearch(const QString& text)
{
    const QUrl address = webSearchAddress(Options::get(OptionKey::searchNet), text);
    qInfo() << "voice instruction: no instruction or launcher, web search of length" << text.size();
    openWeb(address);
    return address.toDisplayString();
}

void VoiceInstructions::finishWithWebSearch(const QString& text)
{
    emit instructionOutcome(webSearch(text));
    emit executed();
}

// The code decides only for websites. Codes for folder, file or anything unknown share the path
// below, which looks at what is really on disk.
bool VoiceInstructions::openTarget(const QString& code, const QString& target)
{
    if (target.isEmpty())
        return false;
    if (code == VoiceInstruction::codeForType(QStringLiteral("website")))
        return openWeb(webAddress(target));
    // An existing path wins over its looking like an address. The symbolic link test is separate
    // because exists() is false for a link whose target is gone; such a link still belongs to
    // openLocal.
    if (!QFileInfo::exists(target) && !QFileInfo(target).isSymLink() && hasScheme(target))
        return openWeb(webAddress(target));
    return openLocal(target);
}

bool VoiceInstructions::openLocal(const QString& path)
{
    QString target = path;
    QFileInfo info(target);
    if (isShellLink(info)) {
        target = resolveShortcutTarget(target);
        if (target.isEmpty()) {
            qWarning() << "voice instruction: the shortcut cannot be resolved";
            return false;
        }
        if (hasScheme(target))
            return openWeb(QUrl(target));
        // The checks below must describe the resolved target, not the link.
        info = QFileInfo(target);
    }
    // Tested before the executable check, because a .desktop file may have its executable bit set
    // and would otherwise be started as a program.
    if (isDesktopFile(target) && info.isFile())
        return launchDesktopFile(target);
    if (info.isDir())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    if (!info.isFile())
        return false;
    // A program starts without arguments, with its own folder as working directory; other files go
    // to the desktop's handler for their type.
    if (info.isExecutable())
        return m_start(info.absoluteFilePath(), {}, info.absolutePath());
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool VoiceInstructions::launchDesktopFile(const QString& path)
{
    // A Link entry names an address; an Application entry is run by gio,
    // which expands its Exec line as the desktop would. Without gio, the
    // program of the Exec line starts without arguments.
    const QString resolved = resolveShortcutTarget(path);
    // Resolved before gio is looked up, so an entry that names nothing fails here on every system.
    if (resolved.isEmpty())
        return false;
    if (hasScheme(resolved))
        return openWeb(QUrl(resolved));
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    // gio gets the .desktop file itself, not the resolved program.
    if (!gio.isEmpty())
        return m_start(gio, {QStringLiteral("launch"), QFileInfo(path).absoluteFilePath()}, QDir::homePath());
    return m_start(resolved, {}, QDir::homePath());
}

bool VoiceInstructions::openWeb(const QUrl& url)
{
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

QUrl VoiceInstructions::webAddress(const QString& target)
{
    const QString t = target.trimmed();
    return QUrl(hasScheme(t) ? t : QStringLiteral("https://") + t, QUrl::TolerantMode);
}

QUrl VoiceInstructions::webSearchAddress(const QString& prefix, const QString& text)
{
    QString p = prefix.trimmed();
    if (p.isEmpty())
        p = QLatin1String(SearchWeb::kBingPrefix);
    if (!hasScheme(p))
        p.prepend(QStringLiteral("https://"));
    // The text is encoded apart from the prefix, so "a&b c" becomes "a%26b%20c" and its "&" cannot
    // start a new query parameter. Joining in encoded form keeps those escapes as they are.
    return QUrl::fromEncoded(QUrl(p, QUrl::TolerantMode).toEncoded() + QUrl::toPercentEncoding(text),
                             QUrl::TolerantMode);
}

// The order matters, since the first launcher found is the one opened: the desktop comes before
// the user's applications, and those before the system's.
QStringList VoiceInstructions::shortcutFolders()
{
    const QString home = QDir::homePath();
    QStringList folders;
    folders << QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    folders << envOr("XDG_DATA_HOME", home + QStringLiteral("/.local/share")) + QStringLiteral("/applications");
    // Empty parts are skipped; "/a::/b" would otherwise add "/applications" at the file system
    // root.
    const QStringList dataDirs = envOr("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"))
                                     .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& d : dataDirs)
        folders << d + QStringLiteral("/applications");
    return folders;
}

QStringList VoiceInstructions::findLocalShortcuts(const QString& name)
{
    const QStringList found = searchLaunchers(shortcutFolders(), name, m_maxDepth);
    if (!found.isEmpty())
        openFirstLauncher(found);
    return found;
}

// The list must not be empty; both callers check that first.
void VoiceInstructions::openFirstLauncher(const QStringList& found)
{
    const bool opened = openLocal(found.first());
    qInfo() << "voice instruction: first launcher opened:" << opened;
}

QStringList VoiceInstructions::searchLaunchers(const QStringList& folders, const QString& name, int maxDepth)
{
    QStringList found;
    // Shared by all the folders, so one that lies inside another or is linked from it is not read
    // again.
    QSet<QString> visited;
    for (const QString& folder : folders)
        searchFolder(folder, name, 0, maxDepth, found, visited);
    found.removeDuplicates();
    qInfo() << "voice instruction: launchers found:" << found.size() << "for a name of length" << name.size();
    return found;
}

void VoiceInstructions::searchFolder(const QString& dir, const QString& name, int depth, int maxDepth,
                                     QStringList& found, QSet<QString>& visited)
{
    // Each real folder is read once, whatever links lead to it, and never
    // deeper than maxDepth, so link loops end.
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    // The canonical path is empty for a folder that does not exist. Depth starts at 0 for the
    // searched folder, so a maxDepth of 8 reads it and eight levels below.
    if (canonical.isEmpty() || visited.contains(canonical) || depth > maxDepth)
        return;
    visited.insert(canonical);
    // Sorting by name keeps the order of results, and so the launcher that opens, the same from
    // run to run. The System flag also lists links whose target is gone.
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                QDir::Name);
    for (const QFileInfo& e : entries) {
        // isDir follows links, so a link to a folder is searched and is not itself a launcher.
        if (e.isDir()) {
            searchFolder(e.filePath(), name, depth + 1, maxDepth, found, visited);
            continue;
        }
        const bool desktop = isDesktopFile(e.fileName());
        if (!(e.isSymLink() || desktop || hasSuffix(e.fileName(), ".lnk") || (e.isFile() && e.isExecutable())))
            continue;
        // Cuts at the first dot: "Firefox.desktop" gives "Firefox", but "org.app.Editor.desktop"
        // gives just "org" and can be found only by its Name entries.
        const QString base = e.fileName().section(QLatin1Char('.'), 0, 0);
        // The comparison is exact, letter case included. A .desktop file is opened and read only
        // when its file name did not match.
        if (base == name || (desktop && e.isFile() && desktopNames(e.filePath()).contains(name)))
            found << e.filePath();
    }
}
