#pragma once

#include <QList>
#include <QStringList>

#include <optional>

namespace kestrune {

/// One property of a card, unfolded and decoded.
struct VCardLine {
    /// In upper case, without its group.
    QString name;
    /// In lower case: "home", "cell", "pref".
    QStringList types;
    /// With its backslashes.
    QString source;

    QString text() const;
    /// The parts between the separators that are not escaped.
    QStringList parts(QChar separator) const;
};

using VCard = QList<VCardLine>;

/// The cards of a file in version 2.1, 3.0 or 4.0. Nothing for text that is no vCard, or that was cut short.
std::optional<QList<VCard>> parseVCards(const QByteArray& text);

} // namespace kestrune
