#pragma once

#include <QList>
#include <QUrl>

/// Finds pieces of data in English text, by their shape. Safe on any thread.
namespace kestrune::DataDetector {

enum class Kind { Date = 8, Address = 16, Link = 32, PhoneNumber = 2048 };

struct Match {
    /// As it is written.
    QString text;
    /// Of a link: where it leads. An e-mail address has the scheme "mailto".
    QUrl url;
};

/// In the order of the text.
QList<Match> find(Kind kind, const QString& text);

} // namespace kestrune::DataDetector
