#pragma once
#include "dispatch/voiceinstructions.h"
#include "widgets/deferredcontent.h"

#include <QList>
#include <QWidget>

class DialogIns;
class QTableWidget;
namespace el {
class Button;
}

// The voice instructions page: a table of spoken phrases, the kind of target
// each one opens and the target, with buttons to add, edit and delete them.
// Every change is stored in cmdkey.ini at once. Built with
// ContentBuild::OnFirstShow, the page reads the store when first shown; the
// operations below build it first, the accessors are null until then.
class InsSetting : public DeferredContent<QWidget>
{
    Q_OBJECT
public:
    explicit InsSetting(QWidget* parent = nullptr, ContentBuild when = ContentBuild::Now);

    // Adds (or, while the dialog edits a row, replaces) an instruction of
    // type "folder", "file" or "website" and stores the table. Rows with
    // the same spoken text give way to it; the row goes to the end.
    void addInstructionRow(const QString& type, const QString& spoken, const QString& target);
    void saveInstructions();

    // The add button's action: the dialog reset and opened.
    void openAddDialog();
    void editRow(int row);
    void deleteRow(int row);

    QList<VoiceInstruction> instructions() const { return m_rows; }
    QTableWidget* table() const { return m_table; }
    DialogIns* dialog() const { return m_dialog; }
    el::Button* addButton() const { return m_addButton; }

public slots:
    void retranslate();

protected:
    bool event(QEvent* e) override;
    void buildContent() override;

private:
    void onDialogAccepted();
    void rebuildTable();
    QWidget* typeCell(const VoiceInstruction& row) const;

    QTableWidget* m_table = nullptr;
    el::Button* m_addButton = nullptr;
    DialogIns* m_dialog = nullptr;
    QList<VoiceInstruction> m_rows;
    int m_editIndex = -1;
};
