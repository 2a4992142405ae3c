#pragma once

#include "Platform/Predicates/MetadataCondition.h"

#include <stop_token>

namespace kestrune {

/// A search of files and folders by the text of a metadata query, such as
/// `(kMDItemContentTypeTree == 'public.folder') && (kMDItemFSName == '*report*'cd)`.
///
/// There is no index: the files are looked at when the query runs. Of each file only what the query needs is read
/// (`MetadataItem` lists the attributes), and the cheaper tests of a compound come first.
///
/// The text holds comparisons, `true` and `false`, joined by `&&`, `||`, `!` and parentheses. A comparison is an
/// attribute's name, or `*` for every attribute that holds text but the content, then one of `==`, `!=`, `<`, `<=`,
/// `>` and `>=`, then a number or a quoted text. Dates are numbers of seconds since 1 January 2001 GMT. In a quoted
/// text a backslash takes the next character as it is, `*` stands for any characters and `?` for one; the letters
/// after the closing quote ignore case (`c`) and diacritics (`d`), and let each word of the attribute's text match in
/// place of the whole (`w`), or, for a text that ends in `*`, each word with all that follows it, so that a beginning
/// of several words is found where it begins at a word. An attribute with several values meets a comparison when one
/// of them does, `!=` is the contrary of `==`, and an item that lacks the attribute meets only `!=`.
///
/// A query never changes once made. Any number of threads may run it at once.
class MetadataQuery {
public:
    /// Nothing, and an error, for a text that is no query.
    static std::optional<MetadataQuery> withText(const QString& text, Error* error = nullptr);
    explicit MetadataQuery(MetadataCondition condition) : m_condition(std::move(condition)) { }

    /// A text that matches itself alone between quotes.
    static QString escapedText(const QString& text);
    /// A pattern, whose own wildcards and escapes are kept, that ends no quotes.
    static QString escapedPattern(const QString& pattern);

    /// The paths, of those given, whose items match, in their order. What cannot be read is left out.
    QStringList filter(const QStringList& paths, const std::stop_token& stop = {}) const;
    /// What matches of all that lies beneath the folders, in the order of the paths' bytes. The search stays inside
    /// the folders, as `FileNames::walk` does: a link is an item of its own, tested as the link it is, and never
    /// followed. What cannot be read is passed over.
    QStringList search(const QStringList& folders, const std::stop_token& stop = {}) const;
    /// For a file or folder at an absolute path.
    bool matches(const QString& path) const;

private:
    bool matches(MetadataItem& item) const;

    MetadataCondition m_condition;
};

} // namespace kestrune
