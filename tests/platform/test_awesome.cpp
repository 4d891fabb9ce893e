/*
 * Checks that names and code points lead to the right glyph, that a style without the glyph gives
 * way to one that has it, and that the glyph is painted in the colour of the icon mode. Drawing is
 * judged from rendered images, by single pixels or by a count of solid ones. The tests share one
 * QtAwesome object, whose fonts initTestCase loads before any other slot runs. A slot ending in
 * _data supplies the rows for the test of the same name.
 */
#include "platform/awesome/qtawesome.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QtTest>

using fa::QtAwesome;

namespace {

// The fixed 32-bit format makes alpha values and whole images comparable, whatever format the
// pixmap had. At the default side of 32, the point (16, 16) read by the tests is the middle.
QImage render(const QIcon& icon, QIcon::Mode mode = QIcon::Normal, int side = 32)
{
    return icon.pixmap(QSize(side, side), mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The limit of 200 out of 255 leaves out the faint pixels of smoothed edges, so a blank image
// counts 0.
int opaquePixels(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 200)
                ++n;
    return n;
}

} // namespace

class TestAwesome : public QObject
{
    Q_OBJECT
private:
    QtAwesome m_awesome;

private slots:
    // If this fails, Qt Test runs none of the test slots.
    void initTestCase() { QVERIFY(m_awesome.initFontAwesome()); }

    void namesFromTheTable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::newRow("language") << "fa-language" << 0xf1ab;
        // The "fa-" prefix may be left out: both spellings give the same code.
        QTest::newRow("bare") << "language" << 0xf1ab;
        QTest::newRow("xmark") << "fa-xmark" << 0xf00d;
        QTest::newRow("alias") << "fa-close" << 0xf00d;
        QTest::newRow("digit") << "fa-0" << 0x30;
        // 0 is the answer for a name that is not in the table.
        QTest::newRow("unknown") << "fa-no-such-glyph" << 0;
    }
    void namesFromTheTable()
    {
        QFETCH(QString, name);
        QFETCH(int, code);
        QCOMPARE(m_awesome.namedCodePoint(name), code);
    }

    // The fonts are families for text too: each style's family has its glyph.
    void fontsForText_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("code");
        QTest::newRow("solid") << int(fa::fa_solid) << 0xf0c8;
        QTest::newRow("regular") << int(fa::fa_regular) << 0xf0c8;
        QTest::newRow("brands") << int(fa::fa_brands) << 0xf09b;
    }
    void fontsForText()
    {
        QFETCH(int, style);
        QFETCH(int, code);
        const QFont font = m_awesome.font(style, 20);
        QCOMPARE(font.pixelSize(), 20);
        // QFontInfo tells which font is really in use, so a substitute chosen by the system fails
        // here even when the requested family name is right.
        QVERIFY(QFontInfo(font).family().contains(QLatin1String("Font Awesome")));
        QVERIFY(QFontMetrics(font).inFontUcs4(uint(code)));
    }

    // Solid square (filled): the middle takes the colour of the icon mode.
    void glyphInRequestedColour_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("normal") << int(QIcon::Normal) << QColor(255, 0, 0);
        QTest::newRow("active") << int(QIcon::Active) << QColor(0, 0, 255);
        QTest::newRow("selected") << int(QIcon::Selected) << QColor(0, 160, 0);
    }
    void glyphInRequestedColour()
    {
        QFETCH(int, mode);
        QFETCH(QColor, expected);
        // Three different colours, so that an icon painted for the wrong mode cannot pass.
        const QVariantMap options{{"color", QColor(255, 0, 0)},
                                  {"color-active", QColor(0, 0, 255)},
                                  {"color-selected", QColor(0, 160, 0)}};
        const QImage img = render(m_awesome.icon(fa::fa_solid, 0xf0c8, options), QIcon::Mode(mode));
        // A QColor made from a pixel value ignores its alpha, so this compares red, green and blue
        // only.
        QCOMPARE(QColor(img.pixel(16, 16)), expected);
        QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
    }

    void activeFallsBackToNormalColour()
    {
        const QImage img = render(m_awesome.icon(fa::fa_solid, 0xf0c8, {{"color", QColor(255, 0, 0)}}),
                                  QIcon::Active);
        QCOMPARE(QColor(img.pixel(16, 16)), QColor(255, 0, 0));
    }

    // The regular square is an outline: its middle stays empty.
    void regularDiffersFromSolid()
    {
        const QVariantMap red{{"color", QColor(255, 0, 0)}};
        const QImage regular = render(m_awesome.icon(fa::fa_regular, 0xf0c8, red));
        QCOMPARE(qAlpha(regular.pixel(16, 16)), 0);
        // A blank image has an empty middle too; the count proves that the outline was drawn.
        QVERIFY(opaquePixels(regular) > 20);
    }

    void styleFallbacks_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("resolved");
        QTest::newRow("solid") << int(fa::fa_solid) << 0xf00d << int(fa::fa_solid);
        QTest::newRow("regular has it") << int(fa::fa_regular) << 0xf0c8 << int(fa::fa_regular);
        QTest::newRow("regular letter O") << int(fa::fa_regular) << 0x4f << int(fa::fa_regular);
        // The style gives way glyph by glyph: regular keeps the square and the letter O above, but
        // xmark comes from solid.
        QTest::newRow("regular lacks xmark") << int(fa::fa_regular) << 0xf00d << int(fa::fa_solid);
        QTest::newRow("light is solid") << int(fa::fa_light) << 0xf1ab << int(fa::fa_solid);
        QTest::newRow("brands") << int(fa::fa_brands) << 0xf09b << int(fa::fa_brands);
        // -1 means that no style has the glyph.
        QTest::newRow("nowhere") << int(fa::fa_solid) << 0x4e2d << -1;
    }
    void styleFallbacks()
    {
        QFETCH(int, style);
        QFETCH(int, code);
        QFETCH(int, resolved);
        QCOMPARE(m_awesome.resolvedStyle(style, code), resolved);
    }

    void missingRegularGlyphIsDrawnSolid()
    {
        const QVariantMap red{{"color", QColor(255, 0, 0)}};
        const QImage fallback = render(m_awesome.icon(fa::fa_regular, 0xf00d, red));
        const QImage solid = render(m_awesome.icon(fa::fa_solid, 0xf00d, red));
        // Checked before the comparison, because two blank images would be equal as well.
        QVERIFY(opaquePixels(solid) > 20);
        QCOMPARE(fallback, solid);
    }

    void iconsByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("solid language") << "fa-solid fa-language" << true;
        QTest::newRow("regular bell") << "fa-regular fa-bell" << true;
        QTest::newRow("brands github") << "fa-brands fa-github" << true;
        QTest::newRow("light falls back") << "fa-light fa-gear" << true;
        QTest::newRow("no style") << "fa-house" << true;
        // An unknown glyph name gives a null icon even when the style word is valid.
        QTest::newRow("unknown") << "fa-solid fa-no-such-glyph" << false;
        QTest::newRow("empty") << "" << false;
    }
    void iconsByName()
    {
        QFETCH(QString, name);
        QFETCH(bool, drawn);
        const QIcon icon = m_awesome.icon(name, {{"color", QColor(Qt::black)}});
        QCOMPARE(!icon.isNull(), drawn);
        if (drawn)
            QVERIFY(opaquePixels(render(icon)) > 20);
    }

    void lightIconEqualsSolid()
    {
        const QVariantMap black{{"color", QColor(Qt::black)}};
        // Equal pixel by pixel. That the gear is not blank is covered by the "light falls back"
        // row of iconsByName.
        QCOMPARE(render(m_awesome.icon("fa-light fa-gear", black)),
                 render(m_awesome.icon("fa-solid fa-gear", black)));
    }
};

// This main creates a QApplication before the test object, which fonts and pixmaps need.
QTEST_MAIN(TestAwesome)
#include "test_awesome.moc"
