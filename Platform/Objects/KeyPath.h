#pragma once

#include <QStringList>

namespace kestrune {

/// A chain of keys that leads from an object to one of its values, written "parameters.shell".
class KeyPath {
public:
    KeyPath(const QString& dotted) : m_keys(dotted.split(u'.')) { }
    KeyPath(const char* dotted) : KeyPath(QString::fromUtf8(dotted)) { }

    /// For keys that are data and may hold dots of their own.
    static KeyPath fromKeys(QStringList keys);

    const QStringList& keys() const { return m_keys; }
    QString toString() const { return m_keys.join(u'.'); }
    bool operator==(const KeyPath&) const = default;

private:
    KeyPath() = default;

    QStringList m_keys;
};

} // namespace kestrune
