#pragma once
#include <QHash>
#include <QIcon>
#include <QObject>
#include <QRawFont>
#include <QVariantMap>

// Icons drawn from the Font Awesome 6 Free fonts, compiled in as resources
// (":/resources/fonts/fontawesome/"). A glyph is asked for by code point and
// style, or by a class name such as "fa-solid fa-language", with an options
// map of colours per icon mode:
//   "color"          normal mode
//   "color-active"   active mode (hover)
//   "color-selected" selected mode
//   "color-disabled" disabled mode
//   "scale-factor"   glyph size relative to the icon's height (0.9)
namespace fa {

enum fa_styles {
    fa_solid = 0,
    fa_regular = 1,
    fa_brands = 2,
    fa_light = 3, // not in the free fonts: drawn as solid
};

class QtAwesome : public QObject
{
    Q_OBJECT
public:
    explicit QtAwesome(QObject* parent = nullptr);
    ~QtAwesome() override;

    // Loads the fonts; true when the solid font loaded. Further calls do
    // nothing and return the first result. The glyph-name table is read at
    // the first name looked up, and the fonts are registered as families at
    // the first font() call (each costs milliseconds at start-up otherwise).
    bool initFontAwesome();
    bool isInitialised() const { return m_initialised; }

    void setDefaultOption(const QString& name, const QVariant& value);
    QVariant defaultOption(const QString& name) const;

    QIcon icon(int style, int character, const QVariantMap& options = QVariantMap());
    // "fa-solid fa-language", "fa-regular fa-bell", "fa-brands fa-github";
    // a name without a style is solid. An unknown name gives a null icon.
    QIcon icon(const QString& name, const QVariantMap& options = QVariantMap());

    // Code point of a glyph name ("language" or "fa-language"); 0 if unknown.
    int namedCodePoint(const QString& name) const;

    // A QFont of the style's family at the given pixel size, for text use.
    QFont font(int style, int pixelSize) const;

    // The style that actually draws the character: a light glyph and a
    // glyph the regular font lacks come from the solid font. -1 when no
    // font has it.
    int resolvedStyle(int style, int character) const;

    // Draws one glyph centred in rect; used by the icon engine.
    void paintGlyph(QPainter* painter, const QRectF& rect, int style, int character,
                    const QColor& color, qreal scaleFactor) const;

private:
    void releaseFonts();
    void loadNames() const;
    void registerFamilies() const;

    bool m_initialised = false;
    bool m_initResult = false;
    QByteArray m_fontData[3];
    mutable bool m_familiesRegistered = false;
    mutable QString m_families[3];
    mutable bool m_namesLoaded = false;
    mutable QHash<QString, int> m_names;
    QVariantMap m_defaults;
};

} // namespace fa
