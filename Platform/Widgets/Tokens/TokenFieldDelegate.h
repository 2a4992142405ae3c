#pragma once

#include "Platform/Objects/Value.h"
#include "Platform/Widgets/Tokens/TokenLook.h"

class QMenu;
class QMimeData;

namespace kestrune {

class TokenField;

/// Says what the objects in a token field mean. With the default answers every object is plain text.
class TokenFieldDelegate {
public:
    virtual ~TokenFieldDelegate() = default;

    // Showing. These are asked while the field is laid out and drawn, and must not change it.

    /// Whether the object is shown as a token, or else as text that can be edited.
    virtual bool isToken(const TokenField&, const Value& /*object*/) { return false; }
    virtual QString displayString(const TokenField&, const Value& object) { return object.description(); }
    virtual bool hasMenu(const TokenField&, const Value& /*object*/) { return false; }
    /// The field fills in `hasMenu`.
    virtual TokenLook look(const TokenField& field, const Value& object) { return { displayString(field, object) }; }

    // Editing.

    /// The object for a stretch of text that the user has edited; nil for the text itself.
    virtual Value representedObjectForEditingString(const TokenField&, const QString& /*text*/) { return {}; }
    /// A token was double-clicked. It turns into the text that is answered, if any.
    virtual std::optional<QString> editingString(TokenField&, const Value& /*object*/) { return std::nullopt; }
    /// The menu of the token at that position, for `TokenField::replaceToken`.
    virtual void fillMenu(TokenField&, QMenu&, const Value& /*object*/, int /*position*/) { }
    virtual QStringList completions(const TokenField&, const QString& /*substring*/) { return {}; }
    /// What to insert for objects that were pasted, dropped, completed, or typed and accepted.
    virtual Array shouldAddObjects(TokenField&, const Array& objects) { return objects; }
    /// Content that is not valid is not reported, and is taken back when editing ends.
    virtual bool isValidObject(const TokenField&, const Array& /*objects*/) { return true; }
    /// The user has changed the content: by typing, pasting, dropping, completing or choosing from a token's menu.
    virtual void textDidChange(TokenField&) { }

    // The clipboard and drags.

    /// False lets the field write the text that it shows.
    virtual bool writeRepresentedObjects(const TokenField&, const Array& /*objects*/, QMimeData&) { return false; }
    /// The pasteboard types that can be read beside plain text.
    virtual QStringList readableTypes(const TokenField&) { return {}; }
    /// Nothing lets the field read the plain text.
    virtual std::optional<Array> readFromPasteboard(TokenField&, const QMimeData&) { return std::nullopt; }
};

} // namespace kestrune
