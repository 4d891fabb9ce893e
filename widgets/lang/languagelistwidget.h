#pragma once
#include "widgets/lang/languagetable.h"

#include "widgets/framelesswindow.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The searchable language list a SearchButton opens: a frameless 400 x 500
// window with a title row, a search input and one item per language (display
// name as text, code under kLanguageCodeRole).
class LanguageListWidget : public FramelessWindow<QWidget>
{
    Q_OBJECT
public:
    explicit LanguageListWidget(LanguageListWidgetType type, QWidget* parent = nullptr);

    LanguageListWidgetType type() const { return m_type; }
    QLabel* titleLabel() const { return m_title; }
    QLineEdit* searchInput() const { return m_search; }
    QListWidget* languageList() const { return m_list; }
    QPushButton* closeButton() const { return m_close; }

    // List title of a type ("按键设置" outside the enum), translated.
    static QString listTitle(int type);

signals:
    void itemChanged(QListWidgetItem* item);
    void itemClicked(QListWidgetItem* item);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void filterLanguages(QListWidget* listWidget, QString searchText);

private:
    void fillLanguages();

    LanguageListWidgetType m_type;
    QWidget* m_panel = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_title = nullptr;
    QPushButton* m_close = nullptr;
    QLineEdit* m_search = nullptr;
    QListWidget* m_list = nullptr;
};
