/*
 * Turns Font Awesome glyphs into icons that are painted as vector outlines at whatever size Qt
 * asks for. An icon request loads the font bytes once, resolves a name to a code point if needed,
 * and wraps style, character and merged options in an icon engine. Painting happens later: the
 * engine picks the colour for the mode and calls back into its QtAwesome object, which chooses a
 * font that has the glyph and fills its outline. That object must therefore outlive the icons it
 * made.
 */
#include "platform/awesome/qtawesome.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFontDatabase>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace fa {

namespace {

// The order is the index that fontIndex() returns; m_fontData and m_families use the same one.
const char* const kFontFiles[3] = {
    ":/resources/fonts/fontawesome/fa-solid-900.ttf",
    ":/resources/fonts/fontawesome/fa-regular-400.ttf",
    ":/resources/fonts/fontawesome/fa-brands-400.ttf",
};
const char kNamesFile[] = ":/resources/fonts/fontawesome/fa-names.txt";

// Raw fonts are made per pixel size on demand. They are kept outside the
// object and dropped before the application object goes away, because font
// engines must not outlive the GUI application.
struct RawFontCache
{
    // Keyed by font index and pixel size, see rawFont().
    QHash<quint64, QRawFont> fonts;
};
RawFontCache* rawCache()
{
    static RawFontCache* cache = nullptr;
    if (!cache) {
        cache = new RawFontCache;
        // Only the fonts are released here; the emptied cache object itself stays allocated.
        qAddPostRoutine([] { cache->fonts.clear(); });
    }
    return cache;
}

int fontIndex(int style)
{
    switch (style) {
    case fa_regular:
        return 1;
    case fa_brands:
        return 2;
    default:
        return 0; // solid, light and anything unknown
    }
}

// Holds a plain pointer to its owner and its own copy of the options, so each paint needs nothing
// but the mode and the rectangle.
class GlyphIconEngine : public QIconEngine
{
public:
    GlyphIconEngine(const QtAwesome* owner, int style, int character, const QVariantMap& options)
        : m_owner(owner), m_style(style), m_character(character), m_options(options)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const char* key = "color";
        if (mode == QIcon::Active)
            key = "color-active";
        else if (mode == QIcon::Selected)
            key = "color-selected";
        else if (mode == QIcon::Disabled)
            key = "color-disabled";
        // Colour falls back in steps: the mode's own key, then "color", then a fixed dark grey. An
        // absent key gives an invalid QColor, which triggers the next step.
        QColor color = m_options.value(QString::fromLatin1(key)).value<QColor>();
        if (!color.isValid())
            color = m_options.value(QStringLiteral("color")).value<QColor>();
        if (!color.isValid())
            color = QColor(50, 50, 50);
        bool ok = false;
        qreal scale = m_options.value(QStringLiteral("scale-factor")).toReal(&ok);
        if (!ok || scale <= 0)
            scale = 0.9;
        m_owner->paintGlyph(painter, rect, m_style, m_character, color, scale);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        // A new pixmap has undefined contents, so it is cleared before the glyph is drawn.
        pm.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the pixmap is returned.
            QPainter p(&pm);
            paint(&p, QRect(QPoint(0, 0), size), mode, state);
        }
        return pm;
    }

    QIconEngine* clone() const override
    {
        return new GlyphIconEngine(m_owner, m_style, m_character, m_options);
    }

private:
    const QtAwesome* m_owner;
    int m_style;
    int m_character;
    QVariantMap m_options;
};

// Options override defaults key by key: defaults {color: grey, scale-factor: 0.9} with {color:
// red} give {color: red, scale-factor: 0.9}.
QVariantMap merged(const QVariantMap& defaults, const QVariantMap& options)
{
    QVariantMap all = defaults;
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        all.insert(it.key(), it.value());
    return all;
}

} // namespace

QtAwesome::QtAwesome(QObject* parent) : QObject(parent)
{
    m_defaults.insert(QStringLiteral("color"), QColor(50, 50, 50));
    // Because this default exists, an icon given only "color" still uses this translucent grey
    // when disabled.
    m_defaults.insert(QStringLiteral("color-disabled"), QColor(70, 70, 70, 60));
    m_defaults.insert(QStringLiteral("scale-factor"), 0.9);
}

QtAwesome::~QtAwesome() = default;

bool QtAwesome::initFontAwesome()
{
    if (m_initialised)
        return m_initResult;
    // Set before loading, so a failed load is not tried again.
    m_initialised = true;
    for (int i = 0; i < 3; ++i) {
        QFile f(QString::fromLatin1(kFontFiles[i]));
        if (!f.open(QIODevice::ReadOnly)) {
            qWarning() << "icon font missing:" << kFontFiles[i];
            continue;
        }
        m_fontData[i] = f.readAll();
    }
    // Only the solid font decides the result, as it is the fallback for the others; a missing
    // regular or brands font just leaves its entry empty.
    m_initResult = !m_fontData[0].isEmpty();
    return m_initResult;
}

void QtAwesome::loadNames() const
{
    if (m_namesLoaded)
        return;
    m_namesLoaded = true;
    QFile names(QString::fromLatin1(kNamesFile));
    if (!names.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning() << "icon name table missing";
        return;
    }
    while (!names.atEnd()) {
        // Each entry is a name and a hexadecimal code: "bell f0f3" stores 61683 under "bell".
        // Lines without exactly two fields are skipped.
        const QList<QByteArray> parts = names.readLine().trimmed().split(' ');
        if (parts.size() != 2)
            continue;
        bool ok = false;
        const int code = parts.at(1).toInt(&ok, 16);
        if (ok && code > 0)
            m_names.insert(QString::fromLatin1(parts.at(0)), code);
    }
}

// Works on the bytes already in m_fontData and runs once, so initFontAwesome() must come before
// the first font() call or the family names stay empty.
void QtAwesome::registerFamilies() const
{
    if (m_familiesRegistered)
        return;
    m_familiesRegistered = true;
    for (int i = 0; i < 3; ++i) {
        if (m_fontData[i].isEmpty())
            continue;
        const int id = QFontDatabase::addApplicationFontFromData(m_fontData[i]);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty())
            m_families[i] = families.first();
    }
}

void QtAwesome::setDefaultOption(const QString& name, const QVariant& value)
{
    m_defaults.insert(name, value);
}

QVariant QtAwesome::defaultOption(const QString& name) const
{
    return m_defaults.value(name);
}

QIcon QtAwesome::icon(int style, int character, const QVariantMap& options)
{
    initFontAwesome();
    // QIcon takes ownership of the engine. Defaults are merged now, so a later setDefaultOption()
    // affects only icons made afterwards.
    return QIcon(new GlyphIconEngine(this, style, character, merged(m_defaults, options)));
}

QIcon QtAwesome::icon(const QString& name, const QVariantMap& options)
{
    initFontAwesome();
    int style = fa_solid;
    int code = 0;
    const QStringList tokens = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Words may come in any order and the last match of each sort wins. Style words are tested
    // first; other words count only if the table knows them.
    for (const QString& t : tokens) {
        if (t == QLatin1String("fa-solid") || t == QLatin1String("fas"))
            style = fa_solid;
        else if (t == QLatin1String("fa-regular") || t == QLatin1String("far"))
            style = fa_regular;
        else if (t == QLatin1String("fa-brands") || t == QLatin1String("fab"))
            style = fa_brands;
        else if (t == QLatin1String("fa-light") || t == QLatin1String("fal"))
            style = fa_light;
        else if (int c = namedCodePoint(t))
            code = c;
    }
    if (!code) {
        qWarning() << "unknown icon name:" << name;
        return QIcon();
    }
    return icon(style, code, options);
}

int QtAwesome::namedCodePoint(const QString& name) const
{
    loadNames();
    QString key = name;
    if (key.startsWith(QLatin1String("fa-")))
        key = key.mid(3);
    return m_names.value(key, 0);
}

QFont QtAwesome::font(int style, int pixelSize) const
{
    registerFamilies();
    QFont f(m_families[fontIndex(style)]);
    f.setPixelSize(pixelSize);
    if (fontIndex(style) == 0)
        f.setWeight(QFont::Black);
    return f;
}

namespace {

QRawFont rawFont(const QByteArray& data, int index, qreal pixelSize)
{
    if (data.isEmpty())
        return QRawFont();
    // Sizes are cached in sixteenths of a pixel: index 1 at 18 px gives 1 in the upper half and
    // 288 in the lower.
    const quint64 key = (quint64(index) << 32) | quint64(qRound(pixelSize * 16));
    RawFontCache* cache = rawCache();
    auto it = cache->fonts.constFind(key);
    if (it != cache->fonts.constEnd())
        return it.value();
    QRawFont f(data, pixelSize);
    cache->fonts.insert(key, f);
    return f;
}

bool fontHas(const QByteArray& data, int index, int character)
{
    // Coverage does not depend on size, so one fixed size serves every check.
    const QRawFont f = rawFont(data, index, 16);
    return f.isValid() && f.supportsCharacter(uint(character));
}

} // namespace

int QtAwesome::resolvedStyle(int style, int character) const
{
    const int idx = fontIndex(style);
    // Index 0 also stands for light and unknown styles, hence the explicit fa_solid. A regular or
    // brands glyph that is missing gets a second try in the solid font.
    if (fontHas(m_fontData[idx], idx, character))
        return idx == 0 ? fa_solid : style;
    if (idx != 0 && fontHas(m_fontData[0], 0, character))
        return fa_solid;
    return -1;
}

void QtAwesome::paintGlyph(QPainter* painter, const QRectF& rect, int style, int character,
                           const QColor& color, qreal scaleFactor) const
{
    const int resolved = resolvedStyle(style, character);
    if (resolved < 0 || rect.isEmpty())
        return;
    const int idx = fontIndex(resolved);
    const qreal pixelSize = qMax<qreal>(1, rect.height() * scaleFactor);
    const QRawFont f = rawFont(m_fontData[idx], idx, pixelSize);
    const QVector<quint32> glyphs = f.glyphIndexesForString(QString::fromUcs4(reinterpret_cast<const uint*>(&character), 1));
    // Glyph index 0 is the font's missing-glyph box, which is not drawn.
    if (glyphs.isEmpty() || glyphs.first() == 0)
        return;
    QPainterPath path = f.pathForGlyph(glyphs.first());
    // Centre the glyph on its advance box (width) and the em box (height) so
    // that glyphs of one font line up.
    const QVector<QPointF> adv = f.advancesForGlyphIndexes(glyphs);
    const qreal w = adv.isEmpty() ? path.boundingRect().width() : adv.first().x();
    const qreal ascent = f.ascent();
    const qreal descent = f.descent();
    const qreal x = rect.center().x() - w / 2;
    // The path's origin lies on the baseline, so y is a baseline: with centre 10, ascent 14 and
    // descent 4 it is 15, and the box runs from 1 to 19, centred on 10.
    const qreal y = rect.center().y() + (ascent - descent) / 2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    painter->translate(x, y);
    painter->drawPath(path);
    painter->restore();
}

} // namespace fa
