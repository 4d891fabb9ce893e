/*
 * Declares a row of four buttons that gives each button's click a signal of its own and leaves the
 * action to whoever connects; the tooltips follow the interface language.
 */
#pragma once
#include <QWidget>

class QPushButton;

// The bar under a finished selection: OCR, translate, save, copy.
class CaptureToolBar : public QWidget
{
    Q_OBJECT
public:
    explicit CaptureToolBar(QWidget* parent = nullptr);
    void retranslate();

signals:
    void ocrClicked();
    void translateClicked();
    void saveClicked();
    void copyClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    QPushButton* addButton(const char* name, const QIcon& icon);

    QPushButton* m_ocr;
    QPushButton* m_translate;
    QPushButton* m_save;
    QPushButton* m_copy;
};
