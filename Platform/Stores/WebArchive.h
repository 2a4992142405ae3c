#pragma once

#include "Platform/Objects/Value.h"

namespace kestrune {

/// A saved web page: a property list with the page under "WebMainResource" and whatever the page needs beside it.
class WebArchive {
public:
    static constexpr char boxedName[] = "WebArchive";
    static constexpr char pasteboardType[] = "com.vantrel.webarchive";

    /// Nothing for data that is no web archive.
    static std::optional<WebArchive> fromData(const QByteArray& data);

    const QByteArray& data() const { return m_data; }
    /// Empty when the page has no address.
    const QUrl& mainResourceUrl() const { return m_mainResourceUrl; }

    QString description() const { return m_mainResourceUrl.toString(); }
    bool operator==(const WebArchive&) const = default;

    Value archivedState() const;
    static Value fromArchivedState(const Value& state);

private:
    QByteArray m_data;
    QUrl m_mainResourceUrl;
};

} // namespace kestrune
