#pragma once

#include "Engine/Actions/KTBundleAction.h"

namespace kestrune {

/// An action whose work is the program "Contents/Resources/main.command" of its bundle.
///
/// The input goes to the program's standard input, each item followed by a line feed unless it ends with one, and
/// the parameters into its environment: numbers in decimal, booleans as 1 or 0, dates in ISO form and lists an item to
/// a line. The bundle's folder is `BUNDLE_PATH`, and the folder that the run gives the action for its files, which goes
/// when the run ends, is `TEMPORARY_ITEMS_PATH`. Texts and file names are written as the bytes they stand for
/// (`FileNames::bytes`), data as it is. An item that is none of these (a record, an object) fails the action before its
/// program starts. What the program prints is the output: data, for an action that provides data, else texts. A run
/// keeps the texts as the bytes they are, a `KTShellScriptOutput`, which the next shell action reads as they are and
/// everyone else as the list of texts. An action that declares "*" provides texts. An exit status other than 0 fails
/// the action with what the program wrote to standard error.
class KTShellScriptAction : public KTBundleAction {
public:
    /// What follows each item of the input.
    virtual QString inputFieldSeparator() const { return "\n"; }
    /// Where the output is split into items. With none it is one item.
    virtual std::optional<QString> outputFieldSeparator() const { return inputFieldSeparator(); }
    /// Whether carriage returns in the input become line feeds.
    virtual bool remapLineEndings() const { return false; }

    /// The items of what the program printed, or its data.
    Value runWithInput(const Value& input, Error* error) override;
    /// What the program printed, as a `KTShellScriptOutput`, or its data.
    Value runWithInputKeepingOutput(const Value& input, Error* error) override;
    bool takesPrintedOutput() const override { return true; }

protected:
    /// The path of the program, and then its arguments. Empty when the bundle's program leads out of the bundle.
    virtual QStringList commandLine() const;
    /// Whether a program that prints nothing gives no item, rather than one empty item.
    virtual bool printsNothingAsNoItem() const { return false; }

private:
    QString outputType() const;
    std::optional<QByteArray> standardInputFor(const Value& input, Error* error) const;
    /// False, and an error, for an item that cannot be written.
    bool appendItems(QList<QByteArray>& items, const Value& input, Error* error) const;
};

} // namespace kestrune
