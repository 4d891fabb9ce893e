// The voice instructions page and its dialog: loading the stored rows,
// adding, editing and deleting through the dialog, the dialog's refusals,
// and every change written to cmdkey.ini at once.
#include "base/inifileinf.h"
#include "tests/support/optionfile.h"
#include "ui/dialogins.h"
#include "ui/inssetting.h"
#include "widgets/el/button.h"
#include "widgets/el/input.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

// Works on an InsSetting page built anew in each test, whose table, dialog and stored text must
// agree after a click. The stored text is one string: records parted by "||" and fields by "|", in
// the order type code, spoken phrase, target. init writes the same text before each test function
// and data row, so no test depends on another's changes. Where the stored text is checked it is
// compared whole, so the order of the records counts too.
class TestInsSetting : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;

    static QStringList spokenColumn(const InsSetting& page)
    {
        QStringList out;
        for (int i = 0; i < page.table()->rowCount(); ++i)
            out << page.table()->item(i, 1)->text();
        return out;
    }
    // Goes through the dialog's own widgets, so the create button reads these values just as it
    // would read a user's input.
    static void fill(DialogIns* d, int type, const QString& spoken, const QString& target)
    {
        d->typeSelect()->setCurrentIndex(type);
        d->spokenInput()->setText(spoken);
        d->targetInput()->setText(target);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("TAVRIK_HOME", m_home.path().toLocal8Bit());
    }
    // Four records that cover the loader's cases: a folder (0), an application (1), a type code
    // without a name (7), and a record with two fields instead of three, which gets no table row.
    void init() { IniFileInf::setCmdKey("0|文档|/home/u/Docs||1|记事本|/usr/bin/gedit||7|未来|/x||2|只有两段"); }

    void loadsStoredRows()
    {
        InsSetting page;
        QCOMPARE(page.objectName(), QString("InsSetting"));
        QCOMPARE(page.table()->columnCount(), 5);
        QCOMPARE(spokenColumn(page), (QStringList{"文档", "记事本", "未来"}));
        QCOMPARE(page.table()->item(1, 2)->text(), QString("/usr/bin/gedit"));
        QCOMPARE(page.table()->cellWidget(0, 0)->property("type").toString(), QString("folder"));
        QCOMPARE(page.table()->cellWidget(1, 0)->findChild<QLabel*>("typeName")->text(), QString("应用"));
        // A type this version does not know shows its code and is kept.
        QCOMPARE(page.table()->cellWidget(2, 0)->findChild<QLabel*>("typeName")->text(), QString("7"));
        QCOMPARE(page.addButton()->text(), QString("+添加指令"));
        QCOMPARE(page.table()->horizontalHeaderItem(2)->text(), QString("执行目标"));
        // Building the page writes nothing.
        QCOMPARE(IniFileInf::getCmdKey(), QString("0|文档|/home/u/Docs||1|记事本|/usr/bin/gedit||7|未来|/x||2|只有两段"));
    }

    // The dialog's create button: what is accepted and stored.
    void addThroughDialog_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("stillOpen");
        // The init text without its two-field record, because addThroughDialog saves the page once
        // before it opens the dialog.
        const QString before = "0|文档|/home/u/Docs||1|记事本|/usr/bin/gedit||7|未来|/x";
        // The spaces around the phrase are trimmed before it is stored, and the new record goes to
        // the end.
        QTest::newRow("new website") << 2 << " 百度 " << "www.baidu.com" << before + "||2|百度|www.baidu.com" << false;
        // The phrase belongs to record 0, a folder. That record is removed and the new one is
        // appended with the type chosen in the dialog, so the code changes from 0 to 1 and the
        // position from first to last.
        QTest::newRow("same phrase replaces the old row") << 1 << "文档" << "/usr/bin/x"
            << "1|记事本|/usr/bin/gedit||7|未来|/x||1|文档|/usr/bin/x" << false;
        // The phrase is matched without its closing mark, so it replaces the stored one, yet it is
        // saved as typed, with the mark.
        QTest::newRow("phrase differing in case and mark replaces") << 1 << "记事本。" << "/usr/bin/mousepad"
            << "0|文档|/home/u/Docs||7|未来|/x||1|记事本。|/usr/bin/mousepad" << false;
        // An empty stored column means that the file must stay as it was and the dialog must
        // remain open.
        QTest::newRow("blank spoken text refused") << 1 << "   " << "/usr/bin/x" << QString() << true;
        QTest::newRow("empty target refused") << 1 << "新" << "" << QString() << true;
        // A "|" inside a target would be read back as a field separator and break the record
        // apart.
        QTest::newRow("'|' refused") << 1 << "新" << "/a|b" << QString() << true;
    }
    void addThroughDialog()
    {
        QFETCH(int, type);
        QFETCH(QString, spoken);
        QFETCH(QString, target);
        QFETCH(QString, stored);
        QFETCH(bool, stillOpen);
        InsSetting page;
        page.saveInstructions();   // drops the broken two-field row
        // Taken after the save above, so that a refused input can be compared with exactly what
        // the file held when the dialog opened.
        const QString before = IniFileInf::getCmdKey();
        page.openAddDialog();
        DialogIns* d = page.dialog();
        QVERIFY(d->isVisible());
        QCOMPARE(d->title(), QString("添加语音指令"));
        QCOMPARE(d->typeIndex(), int(DialogIns::File));
        fill(d, type, spoken, target);
        QTest::mouseClick(d->createButton(), Qt::LeftButton);
        QCOMPARE(d->isVisible(), stillOpen);
        QCOMPARE(IniFileInf::getCmdKey(), stored.isEmpty() ? before : stored);
        if (target.contains('|'))
            QCOMPARE(d->hint(), QString("语音指令和执行目标不能包含“|”"));
        // The table shows what was stored.
        QCOMPARE(page.instructions(), VoiceInstructionStore::load());
        QCOMPARE(page.table()->rowCount(), VoiceInstructionStore::load().size());
    }

    // Editing removes the old record and appends the new one, as adding does, but the type stays
    // that of the edited row, since its selector is disabled.
    void editMovesRowToEndWithItsType()
    {
        InsSetting page;
        page.editRow(0);
        DialogIns* d = page.dialog();
        QVERIFY(d->isEditMode());
        QCOMPARE(d->title(), QString("编辑"));
        QVERIFY(!d->typeSelect()->isEnabled());
        QCOMPARE(d->typeIndex(), int(DialogIns::Folder));
        QCOMPARE(d->spokenText(), QString("文档"));
        d->spokenInput()->setText("记事本");   // takes the phrase of another row
        d->targetInput()->setText("/home/u/Papers");
        QTest::mouseClick(d->createButton(), Qt::LeftButton);
        QVERIFY(!d->isVisible());
        // The dialog object serves both adding and editing, so finishing an edit has to reset the
        // mode and enable the type selector for the next use.
        QVERIFY(!d->isEditMode());
        QVERIFY(d->typeSelect()->isEnabled());
        // Record 0 went because it was edited, and record 1 because its phrase was taken over.
        // Record 7 moves up to first place, and the edited one follows with its old type 0 and the
        // new target.
        QCOMPARE(IniFileInf::getCmdKey(), QString("7|未来|/x||0|记事本|/home/u/Papers"));
        QCOMPARE(spokenColumn(page), (QStringList{"未来", "记事本"}));
    }

    // Both ways out drop the edit and leave edit mode. They differ in the title: the cancel button
    // puts the title for adding back, the close button leaves the one for editing.
    void cancelLeavesEditMode_data()
    {
        QTest::addColumn<bool>("cancelButton");
        QTest::addColumn<QString>("title");
        QTest::newRow("cancel") << true << "添加语音指令";
        QTest::newRow("close") << false << "编辑";
    }
    void cancelLeavesEditMode()
    {
        QFETCH(bool, cancelButton);
        QFETCH(QString, title);
        InsSetting page;
        const QString before = IniFileInf::getCmdKey();
        page.editRow(1);
        DialogIns* d = page.dialog();
        QTest::mouseClick(cancelButton ? d->cancelButton() : d->closeButton(), Qt::LeftButton);
        QVERIFY(!d->isVisible());
        QVERIFY(!d->isEditMode());
        QVERIFY(d->typeSelect()->isEnabled());
        QCOMPARE(d->title(), title);
        QCOMPARE(IniFileInf::getCmdKey(), before);
        // The title alone no longer decides: a following add adds.
        page.openAddDialog();
        fill(d, 0, "新的", "/n");
        QTest::mouseClick(d->createButton(), Qt::LeftButton);
        // Row 1 was the one being edited. It is still here beside the new phrase, so the create
        // button has added a record and not replaced that row.
        QCOMPARE(spokenColumn(page), (QStringList{"文档", "记事本", "未来", "新的"}));
    }

    void deleteStoresAtOnce()
    {
        InsSetting page;
        // Column 4 holds the row's delete button. The button belongs to the row that it deletes,
        // so del must not be used after the click.
        QPushButton* del = qobject_cast<QPushButton*>(page.table()->cellWidget(1, 4));
        QVERIFY(del);
        QTest::mouseClick(del, Qt::LeftButton);
        QCOMPARE(spokenColumn(page), (QStringList{"文档", "未来"}));
        // The save that follows the deletion also drops the two-field record, so two of the four
        // records remain.
        QCOMPARE(IniFileInf::getCmdKey(), QString("0|文档|/home/u/Docs||7|未来|/x"));
    }

    void typeChoiceAndPicker_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("browse");
        QTest::addColumn<QString>("hint");
        // The picked column stands for what the file chooser returns, and an empty string for a
        // chooser that was cancelled. The target column is what the field must hold afterwards.
        QTest::newRow("folder picked") << 0 << "/home/u/Pictures" << "/home/u/Pictures" << true
                                       << "语音指令 + 选择文件夹路径 → 说出指令词直接打开目标文件夹";
        QTest::newRow("cancelled picker keeps the field") << 1 << "" << "/typed/before" << true
                                                          << "语音指令 + 选择应用文件（如 .exe） → 说出指令词自动启动应用";
        QTest::newRow("website: no picker") << 2 << "" << "/typed/before" << false
                                            << "语音指令 + 输入完整网址（如 https://...） → 说出指令词即刻跳转至网页";
    }
    void typeChoiceAndPicker()
    {
        QFETCH(int, type);
        QFETCH(QString, picked);
        QFETCH(QString, target);
        QFETCH(bool, browse);
        QFETCH(QString, hint);
        InsSetting page;
        page.openAddDialog();
        DialogIns* d = page.dialog();
        QList<bool> asked;
        // Takes the place of the file chooser, which would wait for a user. It notes whether a
        // folder was asked for and returns the row's path. The lambda refers to this function's
        // locals, so it must not be called after the function returns.
        d->setPicker([&](bool folder) { asked << folder; return picked; });
        // Entered before the type is changed, so the website row also shows that choosing another
        // type keeps the text already typed.
        d->targetInput()->setText("/typed/before");
        d->typeSelect()->setCurrentIndex(type);
        QCOMPARE(d->browseVisible(), browse);
        QCOMPARE(d->hint(), hint);
        if (browse) {
            d->browse();
            // One call is expected, asking for a folder with type 0 and for a file with type 1.
            QCOMPARE(asked, QList<bool>{type == 0});
        }
        QCOMPARE(d->target(), target);
    }
};

QTEST_MAIN(TestInsSetting)
#include "test_inssetting.moc"
