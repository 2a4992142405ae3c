#pragma once

#include "Platform/Objects/Value.h"

namespace kestrune {

/// The categories of the basic types. Each is also a key of the library's default string table.
namespace KTTypeCategory {
inline constexpr char Text[] = "Text";
inline constexpr char FilesAndFolders[] = "Files and Folders";
inline constexpr char Other[] = "Other";
} // namespace KTTypeCategory

/// A kind of data that a user can pick as the input or output of a service. Owned by the `KTTypeRegistry`, and safe
/// to read on any thread.
class KTType : public Object {
public:
    struct Fields {
        QString name;
        QStringList utiTypes = {};
        QString fileType = {};
        QString kestruneTypeID;
        QString textContent = {};
        QString detectedDataType = {};
        QString category = {};
    };

    explicit KTType(Fields fields);
    /// A type that an application declares. An empty identifier is a programming error.
    KTType(const QString& applicationBundleID, const QString& customUTI);

    /// For a basic type, a key of the library's default string table.
    const QString& name() const { return m_fields.name; }
    /// The type identifiers of the data; none for a file type.
    const QStringList& utiTypes() const { return m_fields.utiTypes; }
    /// For a file type, the type identifier to which the files must conform.
    const QString& fileType() const { return m_fields.fileType; }
    /// The identifier by which the registry and saved workflows know the type.
    const QString& kestruneTypeID() const { return m_fields.kestruneTypeID; }
    /// The kind of text that a service receives, such as "URL".
    const QString& textContent() const { return m_fields.textContent; }
    /// The kind of text that has to be found by data detection, such as "PhoneNumber".
    const QString& detectedDataType() const { return m_fields.detectedDataType; }
    /// One of `KTTypeCategory` for a basic type, else empty.
    const QString& category() const { return m_fields.category; }

    /// The applications that declare the type.
    QStringList applicationBundleIDs() const { return m_applicationBundleIDs.toStringList(); }
    /// Does nothing to a type that no application declares.
    void addApplicationBundleID(const QString& bundleID);
    bool isCustomApplicationType() const { return !m_applicationBundleIDs.isEmpty(); }

    QString description() const override;

private:
    const Fields m_fields;
    Array m_applicationBundleIDs;
};

} // namespace kestrune
