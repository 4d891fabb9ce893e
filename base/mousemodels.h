#pragma once
// The mouse models and what the program does differently for each, one row
// per model. A model without a row gets the common behaviour everywhere.
// Adding a model is one row here and its files in resources/device and
// resources/images/device, which the build ships in the device/ folder
// beside the program: <model>defaultkey.json (its keys and DPI steps) and
// <model>-1.png (its picture on the key settings page).
//
// A row is found three ways, each feature by one of them (see Feature):
// by the product model text of the mouse's information response, exactly
// ("WyK518"); by the model name derived from it, exactly ("K518"); or, for
// the key layout, by every row whose model name is part of the mouse's
// model name ("K3" for "K3 PRO").
#include <QString>

#include <cstddef>

namespace mousemodel {

enum Feature : unsigned {
    // By product model text.
    AiKey = 1u << 0,                // the translation key is the AI key: it opens the AI
                                    // assistant, and physical keys 129 and 131 swap roles
    TranslationKey = 1u << 1,       // the translation key always translates, whatever it is set to
    AiCustomKey = 1u << 2,          // the custom key's tile shows the AI key
    BareModelEntry = 1u << 3,       // the product entry shows the model name without "Model: "
    TypeCLinkImages = 1u << 4,      // link-mode images of the "connect_typec_mode" family
    ProductKeyTable = 1u << 5,      // its key table file is named after the product model text
    LongBatteryInterval = 1u << 6,  // battery asked again after the long interval
    // By model name.
    AllKeysConfigurable = 1u << 7,  // the voice, translation and assistant keys all take a
                                    // short-press function (their press modes follow their
                                    // options), and the assistant key's tile always opens its dialog
    SearchIconOnAssistantKey = 1u << 8,  // the assistant key's tile shows the search icon
    // Key layout: by every row whose model name is part of the mouse's.
    VoiceOnTranslationKey = 1u << 9,       // physical key 129 is the voice key
    TranslationOnVoiceKey = 1u << 10,      // physical key 130 is the translation key
    ShortVoiceOnVoiceKey = 1u << 11,       // a short press of key 130 is the voice key's
    ShortTranslationOnVoiceKey = 1u << 12, // a short press of key 130 is the translation key's
                                           // (unless ShortVoiceOnVoiceKey)
};

struct MouseModel
{
    const char* name;               // model name, upper case ("K518")
    const char* product;            // product model text ("WyK518"); null where no feature needs it
    const char* bluetoothNames[2];  // names it advertises over Bluetooth LE (matched as parts
                                    // of the advertised name); null when fewer
    unsigned features;
    const char* displayName;        // the name the user sees; null: the model name
};

// The table.
const MouseModel* begin();
const MouseModel* end();

// The row of a product model text or a model name (exact, case included);
// null when none.
const MouseModel* byProduct(const QString& productModel);
const MouseModel* byName(const QString& model);

// Whether the row of the product model text, or of the model name, has a feature.
bool productHas(const QString& productModel, Feature feature);
bool modelHas(const QString& model, Feature feature);
// The translation key is the AI key (productHas AiKey).
inline bool hasAiKey(const QString& productModel) { return productHas(productModel, AiKey); }

// The key layout features of every row whose model name is part of model.
unsigned keyLayout(const QString& model);

// The name the user sees: the row's display name, else the model name.
QString displayName(const QString& productModel, const QString& model);
// The name the key table file is made of: the product model text for a
// ProductKeyTable product, else the model name.
QString keyTableName(const QString& model, const QString& productModel);
// A Bluetooth LE device whose advertised name contains one of the rows'
// names is a mouse.
bool isBluetoothName(const QString& name);

} // namespace mousemodel
