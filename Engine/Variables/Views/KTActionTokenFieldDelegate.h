#pragma once

#include "Platform/Widgets/Tokens/TokenFieldDelegate.h"

namespace kestrune {

class KTAction;
class KTVariable;
class KTWorkflow;

/// Answers for an action what the objects in its token fields are: a string in variable form that names a variable of
/// its workflow is a token, and all else is text. It does not keep the action alive. Main thread only.
class KTActionTokenFieldDelegate : public TokenFieldDelegate {
public:
    explicit KTActionTokenFieldDelegate(std::weak_ptr<KTAction> action) : m_action(std::move(action)) { }

    bool isToken(const TokenField&, const Value& object) override;
    QString displayString(const TokenField&, const Value& object) override;
    bool hasMenu(const TokenField&, const Value& object) override;
    TokenLook look(const TokenField&, const Value& object) override;

    Value representedObjectForEditingString(const TokenField&, const QString& text) override;
    /// A token never turns into text; that of an editable variable opens the variable's editor.
    std::optional<QString> editingString(TokenField&, const Value& object) override;
    void fillMenu(TokenField&, QMenu& menu, const Value& object, int position) override;
    QStringList completions(const TokenField&, const QString& substring) override;
    /// A variable's name or UUID, bare or in variable form, becomes its token. Any other variable form is dropped.
    Array shouldAddObjects(TokenField&, const Array& objects) override;
    bool isValidObject(const TokenField&, const Array& objects) override;

    /// Other programs get the variables' values, and Kestrune the variables.
    bool writeRepresentedObjects(const TokenField&, const Array& objects, QMimeData& pasteboard) override;
    QStringList readableTypes(const TokenField&) override;
    /// Adds to the workflow the variables that it lacks.
    std::optional<Array> readFromPasteboard(TokenField&, const QMimeData& pasteboard) override;

private:
    std::shared_ptr<KTWorkflow> workflow() const;
    std::shared_ptr<KTVariable> variableOf(const Value& token) const;
    QStringList _variablesCompletingSubstring(const QString& substring) const;

    std::weak_ptr<KTAction> m_action;
};

} // namespace kestrune
