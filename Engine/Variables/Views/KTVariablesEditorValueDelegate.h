#pragma once

#include "Platform/Widgets/Tokens/TokenFieldDelegate.h"

#include <QPointer>

namespace kestrune {

class KTVariable;
class KTVariablesEditorController;

/// Answers for the value field of the variables editor: a token names a variable of the edited variable's workflow,
/// of the registry, or one of the copy's children, and is shown by that variable's name. A token whose variable is
/// nowhere to be found is plain text. Main thread only.
///
/// A variable pasted or dropped into the field becomes a child of the copy, added to the workflow when it is new
/// there, unless it cannot be a child: a cycle, or the variable itself.
class KTVariablesEditorValueDelegate : public TokenFieldDelegate {
public:
    explicit KTVariablesEditorValueDelegate(KTVariablesEditorController* controller) : m_controller(controller) { }

    bool isToken(const TokenField&, const Value& object) override;
    QString displayString(const TokenField&, const Value& object) override;
    TokenLook look(const TokenField&, const Value& object) override;

    /// Variables become their tokens.
    Array shouldAddObjects(TokenField&, const Array& objects) override;

    /// Other programs get the variables' values, and Kestrune the variables.
    bool writeRepresentedObjects(const TokenField&, const Array& objects, QMimeData& pasteboard) override;
    QStringList readableTypes(const TokenField&) override;
    std::optional<Array> readFromPasteboard(TokenField&, const QMimeData& pasteboard) override;

    /// The variable that a token stands for, or null.
    std::shared_ptr<KTVariable> variableOf(const Value& token) const;

private:
    QPointer<KTVariablesEditorController> m_controller;
};

} // namespace kestrune
