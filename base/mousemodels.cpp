/*
 * Answers questions about a mouse by scanning one constant table from the top. The exact lookups
 * return the first matching row, and the feature tests and name helpers build on them; the key
 * layout and Bluetooth checks match parts of names instead. Returned pointers refer to static
 * storage, so callers never free them.
 */
#include "base/mousemodels.h"

#include <iterator>

namespace mousemodel {

namespace {

// Masks what keyLayout() returns: a partial name match must not hand out a row's other features,
// such as AllKeysConfigurable from the ZE08 row.
constexpr unsigned kKeyLayout =
    VoiceOnTranslationKey | TranslationOnVoiceKey | ShortVoiceOnVoiceKey | ShortTranslationOnVoiceKey;

const MouseModel kModels[] = {
    {"ZE08", "WyZE08", {"ZE08", "ZE08 - 02"},
     ProductKeyTable | LongBatteryInterval | AllKeysConfigurable | ShortVoiceOnVoiceKey, nullptr},
    {"T402", nullptr, {"T402", "t402"}, VoiceOnTranslationKey, nullptr},
    {"T406", nullptr, {"T406", "t406"}, ShortVoiceOnVoiceKey, nullptr},
    {"VO09", nullptr, {"VO09", "vo09"}, 0, nullptr},
    {"ZO06", nullptr, {"ZO06", nullptr}, VoiceOnTranslationKey, nullptr},
    {"K3", nullptr, {"K3", "k3"}, VoiceOnTranslationKey | TranslationOnVoiceKey | ShortTranslationOnVoiceKey, nullptr},
    {"AI MOUSE", nullptr, {"AI MOUSE 01", "AI MOUSE 02"}, 0, nullptr},
    {"QZ025", nullptr, {"QZ025 - 01", "QZ025 - 02"}, 0, nullptr},
    {"QZ026", nullptr, {"QZ026 - 01", "QZ026 - 02"}, 0, nullptr},
    {"QZ021", nullptr, {"QZ021", nullptr}, 0, nullptr},
    {"QZ022", nullptr, {"QZ022", nullptr}, SearchIconOnAssistantKey, nullptr},
    {"B83", nullptr, {"B83", nullptr}, 0, nullptr},
    {"QZ100", nullptr, {"QZ100", nullptr}, 0, nullptr},
    {"QZ018", nullptr, {"QZ018", nullptr}, 0, nullptr},
    {"QZ10", nullptr, {"QZ10 - 01", "QZ10 - 02"}, 0, nullptr},
    {"K518", "WyK518", {"K518", nullptr}, AiKey, nullptr},
    {"K260", "WyK260", {"K260", nullptr}, AiKey, nullptr},
    {"K47", nullptr, {"K47 - 01", "K47 - 02"}, SearchIconOnAssistantKey, nullptr},
    {"VORY QLD570", "WyVORY QLD570", {"VORY QLD570-1", "VORY QLD570-2"},
     TranslationKey | AiCustomKey | BareModelEntry | SearchIconOnAssistantKey, nullptr},
    {"BT5.2 MOUSE", "WyBT5.2 Mouse", {"BT5.2 Mouse", nullptr}, AiKey | TypeCLinkImages, "Y62"},
};

} // namespace

const MouseModel* begin()
{
    return std::begin(kModels);
}

const MouseModel* end()
{
    return std::end(kModels);
}

const MouseModel* byProduct(const QString& productModel)
{
    // Rows without a product text are skipped first: a QLatin1String made from null equals an
    // empty string, so an empty productModel would find T402.
    for (const MouseModel& m : kModels)
        if (m.product && productModel == QLatin1String(m.product))
            return &m;
    return nullptr;
}

const MouseModel* byName(const QString& model)
{
    for (const MouseModel& m : kModels)
        if (model == QLatin1String(m.name))
            return &m;
    return nullptr;
}

bool productHas(const QString& productModel, Feature feature)
{
    const MouseModel* m = byProduct(productModel);
    return m && (m->features & feature);
}

bool modelHas(const QString& model, Feature feature)
{
    const MouseModel* m = byName(model);
    return m && (m->features & feature);
}

// Unites the layout bits of all rows whose name occurs in model, case included. "QZ100" matches
// both the QZ100 and QZ10 rows, so a layout bit given to QZ10 would also reach QZ100; no match
// gives 0.
unsigned keyLayout(const QString& model)
{
    unsigned layout = 0;
    for (const MouseModel& m : kModels)
        if (model.contains(QLatin1String(m.name)))
            layout |= m.features & kKeyLayout;
    return layout;
}

// "WyBT5.2 Mouse" gives "Y62"; "WyK518" has a row but no display name, so model comes back
// unchanged.
QString displayName(const QString& productModel, const QString& model)
{
    const MouseModel* m = byProduct(productModel);
    return m && m->displayName ? QString::fromUtf8(m->displayName) : model;
}

QString keyTableName(const QString& model, const QString& productModel)
{
    return productHas(productModel, ProductKeyTable) ? productModel : model;
}

bool isBluetoothName(const QString& name)
{
    // Case counts here, which is why some rows list both spellings ("T402", "t402").
    for (const MouseModel& m : kModels)
        for (const char* text : m.bluetoothNames)
            if (text && name.contains(QLatin1String(text), Qt::CaseSensitive))
                return true;
    return false;
}

} // namespace mousemodel
