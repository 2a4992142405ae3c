#pragma once

#include "Platform/Objects/Value.h"

namespace kestrune {

class Bundle;
class KTApplicationDefinition;

/// One row of the criteria of a find or filter action: a property of the objects that are searched, a qualifier for
/// the property's type, and a value in an editor that suits the type. It edits one entry of the action's
/// "whoseSettings" in place, so the parameters always hold what the row shows.
///
/// Its widgets are in the views library: they show what it says, and tell it what the user chooses. These keys can
/// be observed: "properties", "settings", "propertyNames", "qualifierNames", "valueNames", "valueEditor" and
/// "isLoadingValues". The action that holds the row owns it. Main thread only.
class KTWhoseViewItem : public Object {
public:
    enum class ValueEditor {
        None,
        /// A text field, for texts and for types that are not known.
        Text,
        /// The names in `valueNames`: booleans, enumerators and containers.
        PopUp,
        Number,
        /// A number and a unit.
        DataSize,
        /// For a date qualifier that compares with a day of the user's choice.
        Date,
        Rating,
    };

    KTWhoseViewItem(const Array& properties, const Dictionary& settings,
        std::shared_ptr<KTApplicationDefinition> applicationDefinition);

    /// The element's property dictionaries: "KTName", "KTType", perhaps "enumeration" and "tooltip".
    Array properties() const { return m_properties; }
    void setProperties(const Array& properties);
    /// The row's entry of "whoseSettings": "property", "type", "qualifier", "value" and, for sizes, "sizeValue".
    Dictionary settings() const { return m_settings; }
    void setSettings(const Dictionary& settings);
    const std::shared_ptr<KTApplicationDefinition>& applicationDefinition() const { return m_applicationDefinition; }
    /// The definition's bundle, whose default string table names the properties and values.
    const std::shared_ptr<Bundle>& bundle() const { return m_bundle; }
    void setBundle(std::shared_ptr<Bundle> bundle) { m_bundle = std::move(bundle); }

    const QStringList& propertyNames() const { return m_propertyNames; }
    void setPropertyNames(const QStringList& names);
    const QStringList& qualifierNames() const { return m_qualifierNames; }
    void setQualifierNames(const QStringList& names);
    const QStringList& valueNames() const { return m_valueNames; }
    void setValueNames(const QStringList& names);
    ValueEditor valueEditor() const { return m_valueEditor; }
    /// While the application is asked for the names of its containers.
    bool isLoadingValues() const { return m_isLoadingValues; }

    /// A property's or value's name as the definition's bundle translates it. The name itself, after a line in the
    /// log, when it has no translation.
    QString titleForName(const QString& name) const;
    QString toolTipForName(const QString& name) const;
    static QString titleForQualifier(const QString& qualifier);

    /// The user chose the property; nothing refreshes the row from the settings.
    void changeProperty(const std::optional<QString>& chosen = std::nullopt);
    void changeQualifier(const std::optional<QString>& chosen = std::nullopt);
    /// The user chose an entry of `valueNames`.
    void changeValue(const std::optional<QString>& chosen = std::nullopt);
    void changeSizeUnit(const QString& unit);
    /// What the user typed or set in the text or number field, the date picker or the rating.
    void setValue(const Value& value);
    /// Called after each of the user's changes.
    void setEditHandler(std::function<void()> handler) { m_editHandler = std::move(handler); }

    /// Type to qualifiers, from the library's resource "KTQualifiers". Read once; empty when it is missing.
    static Dictionary _qualifiers();
    static QStringList _qualifiersNamesForType(const QString& type);
    /// The units of the size pop-up, the smallest first, and the bytes in each. Nothing for another name.
    static const QStringList& sizeUnits();
    static std::optional<qint64> bytesInSizeUnit(const QString& unit);
    /// The value that a row gets when its property changes to one of the type.
    static Value freshValueForType(const QString& type);
    std::optional<Dictionary> _propertyWithName(const QString& name) const;

    Value valueForKey(const QString& key) const override;

private:
    void refresh(const QString& propertyName, const QString& type);
    void showValueNames(const QStringList& names);
    QStringList containerNames(const QString& property);
    void edited();

    Array m_properties;
    Dictionary m_settings;
    std::shared_ptr<KTApplicationDefinition> m_applicationDefinition;
    std::shared_ptr<Bundle> m_bundle;
    QStringList m_propertyNames;
    QStringList m_qualifierNames;
    QStringList m_valueNames;
    ValueEditor m_valueEditor = ValueEditor::None;
    bool m_isLoadingValues = false;
    std::function<void()> m_editHandler;
};

} // namespace kestrune
