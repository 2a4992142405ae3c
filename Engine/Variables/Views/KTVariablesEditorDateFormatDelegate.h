#pragma once

#include "Platform/Widgets/Tokens/TokenFieldDelegate.h"

#include <functional>

class QDateTime;

namespace kestrune {

/// The delegate of every date and time pattern field of the variables editor: the sample fields, which are read only
/// and show one token each, and the custom pattern fields, which can be edited.
///
/// A field holds a pattern as its pieces: each run of one pattern letter is a token that shows a sample date in that
/// form, and the literal text between is text. A letter's token offers the other widths of its field. What the user
/// types becomes literal text, quoted where the pattern needs it, and the clipboard carries the pattern as plain text.
///
/// The variables editor's pane owns it and shares it between its fields; it keeps nothing of any field, so a change
/// never reaches a variable before the pane takes the fields' patterns. Whether a field is read only decides how its
/// pieces are shown, so a field is made read only before it is filled, or has its tokens refreshed after. Main thread
/// only.
class KTVariablesEditorDateFormatDelegate : public TokenFieldDelegate {
public:
    /// `patternWasEdited` is called on the main thread whenever the user types in a custom pattern field or picks
    /// another width of a token there; the pane marks its edit as changed.
    explicit KTVariablesEditorDateFormatDelegate(std::function<void()> patternWasEdited = {});

    /// The pieces of a pattern, as the represented objects of a field: runs of one pattern letter, and literal text.
    /// Joined, they give the pattern back.
    static Array representedObjectsForPattern(const QString& pattern);
    /// The text of a piece's token: the sample date in that form, which for a literal piece is its text.
    static QString displayStringForPattern(const QString& piece);
    /// The title of a piece in a token's menu. An hour shows its range, as "1-12".
    static QString displayValueForPattern(const QString& piece);
    /// The widths a piece's field can take, itself among them; none for a literal piece or a letter without widths.
    static QStringList formatsForPattern(const QString& piece);
    /// The date that every token shows: 5 January 1999, 19:08:09, in the local time zone.
    static QDateTime sampleDate();

    /// In a read-only field every piece is a token; in a field that can be edited only the pattern letters are.
    bool isToken(const TokenField& field, const Value& object) override;
    QString displayString(const TokenField& field, const Value& object) override;
    /// Only a letter's token in a field that can be edited, and not the one of "a", which has a single width.
    bool hasMenu(const TokenField& field, const Value& object) override;

    /// Typed text is literal: it is quoted when it holds a letter or an apostrophe.
    Value representedObjectForEditingString(const TokenField& field, const QString& text) override;
    /// A token that is edited becomes the literal text it shows.
    std::optional<QString> editingString(TokenField& field, const Value& object) override;
    void fillMenu(TokenField& field, QMenu& menu, const Value& object, int position) override;
    void textDidChange(TokenField& field) override;

    /// Writes the pattern of the pieces as plain text.
    bool writeRepresentedObjects(const TokenField& field, const Array& objects, QMimeData& pasteboard) override;
    /// Plain text is read as a pattern. Without plain text nothing is added.
    std::optional<Array> readFromPasteboard(TokenField& field, const QMimeData& pasteboard) override;

private:
    std::function<void()> m_patternWasEdited;
};

} // namespace kestrune
