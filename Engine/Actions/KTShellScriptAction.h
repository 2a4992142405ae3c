#pragma once

#include "Engine/Actions/KTBundleAction.h"

namespace kestrune {

/// An action whose work is the program "Contents/Resources/main.command" of its bundle.
///
/// The input goes to the program's standard input, and the parameters into its environment: numbers in decimal,
/// booleans as 1 or 0, dates in ISO form and lists an item to a line. What it prints is the output, as a list of texts
/// or as data. An exit status other than 0 fails the action with what the program wrote to standard error.
class KTShellScriptAction : public KTBundleAction {
public:
    /// What follows each item of the input.
    virtual QString inputFieldSeparator() const { return "\n"; }
    /// Where the output is split into items. With none it is one item.
    virtual std::optional<QString> outputFieldSeparator() const { return inputFieldSeparator(); }
    /// Whether carriage returns in the input become line feeds.
    virtual bool remapLineEndings() const { return false; }

    Value runWithInput(const Value& input, Error* error) override;

protected:
    /// The path of the program, and then its arguments. Empty when the bundle's program leads out of the bundle.
    virtual QStringList commandLine() const;
    /// The output of an action that provides text.
    virtual Value itemsIn(const QByteArray& standardOutput) const;

private:
    QString outputType() const;
    QByteArray standardInputFor(const Value& input) const;
};

} // namespace kestrune
