#pragma once

#include "Engine/Core/KTTypeRegistry.h"
#include "Platform/System/Image.h"

namespace kestrune {

/// One object of an action's output, as the results pane shows it. Its name and picture may have to be asked of another
/// application, so each is found when first needed and then kept. On the main thread.
///
/// The keys are "humanReadableName", "icon" and "iconPath".
class KTResultsItem : public Object {
public:
    explicit KTResultsItem(Value object);

    const Value& object() const { return m_object; }
    QString humanReadableName() const;
    Image icon() const;
    /// The file that the object names, or the empty string.
    QString iconPath() const;

    /// Whether the icon presentation shows `icon`, or a picture of the file at `iconPath`.
    KTImageRepresentationType imageRepresentationType() const;
    QString imageUID() const { return m_uuid; }
    /// The name; for a file, without its folders.
    QString imageTitle() const;

    QString description() const override;
    Value valueForKey(const QString& key) const override;

private:
    const Value m_object;
    const QString m_uuid;
    mutable std::optional<QString> m_humanReadableName;
    mutable std::optional<Image> m_icon;
    mutable std::optional<QString> m_iconPath;
};

} // namespace kestrune
