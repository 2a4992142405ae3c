#pragma once

#include "Platform/Objects/Value.h"

namespace kestrune {

/// Names of the attributes that every reader of attributed text understands.
namespace TextAttribute {
inline constexpr char Bold[] = "bold";
inline constexpr char Italic[] = "italic";
inline constexpr char Underline[] = "underline";
inline constexpr char FontFamily[] = "fontFamily";
inline constexpr char FontSize[] = "fontSize";
/// "#rrggbb".
inline constexpr char Color[] = "color";
inline constexpr char Link[] = "link";
} // namespace TextAttribute

/// An item that sits in a text as one character, such as a token or a picture. Known by its identity.
struct TextAttachment {
    Value representedObject;
};

/// Text in runs, each with attributes or an attachment. Plain data: only the views library draws it.
class AttributedText {
public:
    static constexpr char boxedName[] = "AttributedText";
    /// The character that stands where an attachment is.
    static constexpr QChar attachmentCharacter = QChar::ObjectReplacementCharacter;

    struct Run {
        QString text;
        Dictionary attributes;
        std::shared_ptr<const TextAttachment> attachment;
    };

    AttributedText() = default;
    explicit AttributedText(const QString& text, const Dictionary& attributes = {});

    /// All characters, with `attachmentCharacter` for each attachment.
    QString string() const;
    qsizetype length() const;
    /// No run is empty, and neighbours differ.
    const QList<Run>& runs() const { return m_runs; }

    void append(const QString& text, const Dictionary& attributes = {});
    void append(const AttributedText& other);
    void appendAttachment(std::shared_ptr<const TextAttachment> attachment);

    QString description() const { return string(); }
    bool operator==(const AttributedText& other) const;

    Value archivedState() const;
    static Value fromArchivedState(const Value& state);

private:
    QList<Run> m_runs;
};

} // namespace kestrune
