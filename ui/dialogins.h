#pragma once
#include "widgets/framelesswindow.h"

#include <QDialog>
#include <QString>

#include <functional>

class QAction;
class QGridLayout;
class QLabel;
class QPushButton;
namespace el {
class Button;
class Input;
class Select;
} // namespace el

// The editor of one voice instruction: its type, spoken text and target.
// It adds a new instruction or edits an existing one (setEditMode); in edit
// mode the type stays fixed.
class DialogIns : public FramelessWindow<QDialog>
{
    Q_OBJECT
public:
    enum TypeIndex { Folder = 0, File = 1, Website = 2 };

    explicit DialogIns(QWidget* parent = nullptr);

    // Clears the fields, selects "应用" and returns to add mode.
    void reset();
    // Edit mode: title "编辑", the type fixed at `typeIndex`.
    void setEditMode(int typeIndex, const QString& spoken, const QString& target);
    bool isEditMode() const { return m_editMode; }

    int typeIndex() const;
    QString spokenText() const;
    QString target() const;
    QString title() const;
    QString hint() const;
    bool browseVisible() const;

    // Picks a file (folder == false) or a folder; an empty result means
    // cancelled. Defaults to the file dialogs.
    using Picker = std::function<QString(bool folder)>;
    void setPicker(Picker picker) { m_picker = std::move(picker); }

    el::Select* typeSelect() const { return m_type; }
    el::Input* spokenInput() const { return m_spoken; }
    el::Input* targetInput() const { return m_target; }
    QPushButton* createButton() const;
    QPushButton* cancelButton() const;
    QPushButton* closeButton() const { return m_closeButton; }

public slots:
    void browse();
    void retranslate();

protected:
    bool event(QEvent* e) override;

private:
    void onCreate();
    void onCancel(bool fromCancelButton);
    void updateForType();
    void setTitle(const char* text);

    bool m_editMode = false;
    const char* m_titleSource = nullptr;
    const char* m_hintSource = nullptr;
    QLabel* m_title = nullptr;
    QPushButton* m_closeButton = nullptr;
    QLabel* m_typeLabel = nullptr;
    QLabel* m_spokenLabel = nullptr;
    QLabel* m_targetLabel = nullptr;
    QLabel* m_hint = nullptr;
    el::Select* m_type = nullptr;
    el::Input* m_spoken = nullptr;
    el::Input* m_target = nullptr;
    QAction* m_browse = nullptr;
    el::Button* m_cancel = nullptr;
    el::Button* m_create = nullptr;
    Picker m_picker;
};
