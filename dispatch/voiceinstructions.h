#pragma once
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// One voice instruction: a spoken phrase and the target it opens.
//
// Stored form (option "cmdkey" of cmdkey.ini): rows joined by "||", each row
// "code|spoken text|target". Codes: "0" folder, "1" file (a program or any
// file), "2" website. Nothing is escaped, so a new row must not carry "|"
// in its fields (see refusal()). Rows written by older versions with a "|"
// inside the target read back whole: every field after the spoken text
// belongs to the target.
struct VoiceInstruction
{
    QString code;
    QString spoken;
    QString target;

    // "folder", "file", "website", or empty for a code of no known type.
    QString typeWord() const;
    static QString codeForType(const QString& typeWord);

    bool operator==(const VoiceInstruction& o) const
    {
        return code == o.code && spoken == o.spoken && target == o.target;
    }
};

namespace VoiceInstructionStore {
// Rows of the stored form; rows with fewer than three fields are skipped.
QList<VoiceInstruction> parse(const QString& stored);
QString join(const QList<VoiceInstruction>& rows);
QList<VoiceInstruction> load();
void save(const QList<VoiceInstruction>& rows);

// Why a new row cannot be stored.
enum class Refusal { None, EmptySpoken, EmptyTarget, Separator };
Refusal refusal(const QString& spoken, const QString& target);

// The text as compared with the spoken texts: white space trimmed and
// trailing ".?!。！？" removed.
QString cleanSpokenText(const QString& text);
// True when a recognised text runs the row (cleaned, letter case ignored).
bool matches(const VoiceInstruction& row, const QString& text);
} // namespace VoiceInstructionStore

// Runs voice instructions for the recognised text of a voice search: the
// stored instruction it matches, else a desktop or menu launcher of that
// name, else a web search. Folders, files and web addresses open through
// QDesktopServices; programs start as detached processes; .desktop
// launchers run through "gio launch". Called on the GUI thread; the folders
// are searched for launchers on Qt's thread pool.
class VoiceInstructions : public QObject
{
    Q_OBJECT
public:
    // Starts a detached process; true when it started.
    using ProcessStarter = std::function<bool(const QString& program, const QStringList& args,
                                              const QString& workingDir)>;

    explicit VoiceInstructions(QObject* parent = nullptr);

    // The entry point for a recognised voice-search text. What the result
    // dialog is to show (a failure message, or the web-search address) is
    // emitted as instructionOutcome, and executed() follows when the
    // instruction has run. A matched row runs at once, and its outcome is
    // also returned; without one, the launcher search runs on the thread
    // pool and the launcher or the web search opens when it is back (the
    // return value is then empty).
    QString executeInstruction(const QString& text);

    // The launchers whose name is `name` in the desktop folder and the
    // application folders, the first of them opened. Empty when none.
    // Searches on the calling thread.
    QStringList findLocalShortcuts(const QString& name);
    // The launchers whose name is `name` in folders and below them, at most
    // maxDepth folders deep. Touches nothing but the files: any thread.
    static QStringList searchLaunchers(const QStringList& folders, const QString& name, int maxDepth);

    // Opens a target of the given type code; false when it cannot.
    bool openTarget(const QString& code, const QString& target);

    // The folders searched for launchers, in order: the desktop folder,
    // $XDG_DATA_HOME/applications, then applications/ of each
    // $XDG_DATA_DIRS entry (defaults as the XDG base directories say).
    static QStringList shortcutFolders();
    // https://<prefix><text percent-encoded>; a prefix with its own scheme
    // keeps it, an empty prefix is the built-in default search.
    static QUrl webSearchAddress(const QString& prefix, const QString& text);
    // A website target as an address: "https://" added when it has no
    // scheme.
    static QUrl webAddress(const QString& target);

    void setProcessStarter(ProcessStarter starter) { m_start = std::move(starter); }
    // How deep below each searched folder launchers are looked for (8).
    void setMaxSearchDepth(int depth) { m_maxDepth = depth; }

signals:
    void instructionOutcome(const QString& text);
    // A voice-search text has been run (after its outcome, if any).
    void executed();

private:
    bool openLocal(const QString& path);
    bool launchDesktopFile(const QString& path);
    bool openWeb(const QUrl& url);
    void openFirstLauncher(const QStringList& found);
    // Opens the web search of text; returns the address shown.
    QString webSearch(const QString& text);
    void finishWithWebSearch(const QString& text);
    static void searchFolder(const QString& dir, const QString& name, int depth, int maxDepth, QStringList& found,
                             QSet<QString>& visited);

    ProcessStarter m_start;
    int m_maxDepth = 8;
};
