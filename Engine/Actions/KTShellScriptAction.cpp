/*
 * Runs a bundle's program as a child process, with the input on standard input and the parameters
 * in the environment. A run first settles the output type, then the input bytes, then the command,
 * and any of these can fail it before a process starts. Printed text stays as bytes in a
 * KTShellScriptOutput, so that a following shell action can take it without decoding;
 * runWithInput() unwraps it into items for other callers.
 */
#include "Engine/Actions/KTShellScriptAction.h"

#include "Engine/Actions/KTConnectionPoint.h"
#include "Engine/Actions/KTShellScriptOutput.h"
#include "Engine/Actions/Loading/KTActionLoadingError.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Platform/Scripting/Descriptor.h"
#include "Platform/System/ChildProcess.h"
#include "Platform/System/FileNames.h"
#include "Platform/System/Files.h"
#include "Platform/System/TypeIdentifiers.h"

#include <QFileInfo>
#include <QLocale>

namespace kestrune {

KT_REGISTER_ACTION(KTShellScriptAction, KTBundleAction)

namespace {

constexpr qint64 wrongDataTypeNumber = -1703;
constexpr qint64 cannotBeTextNumber = -1700;

Error scriptFailure(const QString& message, qint64 number)
{
    return KTErrorWithInfo(Dictionary { { ErrorKey::ScriptMessage, message }, { ErrorKey::ScriptNumber, number } });
}

Error failureOf(const ChildProcess::Result& result)
{
    // The signal is named only if the program wrote no errors of its own; otherwise its own words
    // are reported, even after a signal.
    if (result.signal != 0 && result.errors.isEmpty())
        return scriptFailure(KTLocalized("The script was ended by signal %d.", result.signal), result.exitStatus);
    return scriptFailure(FileNames::text(result.errors), result.exitStatus);
}

// Also writes the numbers and dates that go to standard input, so both ways to the program use one
// format.
QString environmentText(const Value& value)
{
    switch (value.kind()) {
    case Value::Kind::Bool:
    case Value::Kind::Integer:
        return QString::number(value.toInteger());
    case Value::Kind::Real:
        // Fixed notation never gives an exponent, which many shell tools cannot read, and the
        // shortest form keeps 0.1 as "0.1".
        return QString::number(value.toReal(), 'f', QLocale::FloatingPointShortest);
    case Value::Kind::Date:
        // Converted to UTC, so that the text does not depend on the time zone of the machine.
        return value.toDate().toUTC().toString(Qt::ISODate);
    case Value::Kind::Array: {
        QStringList lines;
        // Nested lists are flattened by the recursion: 1 and a list of 2 and 3 become three lines.
        std::ranges::transform(value.toList(), std::back_inserter(lines), environmentText);
        return lines.join(u'\n');
    }
    default:
        return value.description();
    }
}

QList<std::pair<QString, QString>> environmentFor(const KTBundleAction& action)
{
    QList<std::pair<QString, QString>> environment;
    for (const auto& [key, value] : action.parameters()) {
        // Such a key cannot be a variable's name, and would set another variable than it says.
        if (!key.isEmpty() && !key.contains(u'=') && !key.contains(QChar::Null))
            environment.append({ key, environmentText(value) });
    }
    if (const auto bundle = action.bundle())
        environment.append({ "BUNDLE_PATH", bundle->path() });
    // A parameter whose name has blanks is in the environment, but no shell makes a variable of it.
    if (const Value folder = action.parameters()[KTTemporaryItemsPathParameter]; folder.isString())
        environment.append({ "TEMPORARY_ITEMS_PATH", folder.toString() });
    return environment;
}

} // namespace

Value KTShellScriptAction::runWithInput(const Value& input, Error* error)
{
    const Value output = runWithInputKeepingOutput(input, error);
    const auto printed = output.as<KTShellScriptOutput>();
    // Data and the empty value of a failed run are not printed output and pass through unchanged.
    return printed ? Value(printed->items()) : output;
}

Value KTShellScriptAction::runWithInputKeepingOutput(const Value& input, Error* error)
{
    const QString type = outputType();
    if (type != TypeId::CocoaString && type != TypeId::CocoaData) {
        reportError(error,
            scriptFailure(
                KTLocalized("Bad provides type. Shell scripts can output Text or Data."), wrongDataTypeNumber));
        return {};
    }

    const std::optional<QByteArray> standardInput = standardInputFor(input, error);
    // No value means that the error is already reported. Empty bytes are valid: they are what a
    // nil input gives.
    if (!standardInput)
        return {};
    const QStringList command = commandLine();
    if (command.isEmpty()) {
        reportError(error, KTActionLoadingError(KTActionDamagedError, name()));
        return {};
    }
    const auto process = std::make_shared<ChildProcess>(ChildProcess::Command {
        .program = command.value(0),
        .arguments = command.mid(1),
        .environment = environmentFor(*this),
        .input = *standardInput,
    });
    // Registered before the run, which holds this thread until the program ends. The handler
    // captures the shared pointer by value, so the process outlives any call to stop it.
    const Subscription stopping = whenStopped([process] { process->stop(); });
    Error launchError;
    const std::optional<ChildProcess::Result> result = process->run(&launchError);

    if (!result)
        reportError(
            error, scriptFailure(launchError.description() + ' ' + launchError.failureReason(), launchError.code()));
    else if (result->exitStatus != 0)
        reportError(error, failureOf(*result));
    if (!result || !result->succeeded())
        return {};
    if (type == TypeId::CocoaData)
        return result->output;
    // The separator and the rule for empty output are read now and stored with the bytes, so later
    // decoding does not need the action.
    return std::make_shared<KTShellScriptOutput>(
        result->output, KTShellScriptOutput::Splitting { outputFieldSeparator(), printsNothingAsNoItem() });
}

QStringList KTShellScriptAction::commandLine() const
{
    // Resolved at each run, so that a link leading out of the bundle is refused even if it appeared after the bundle
    // was loaded. A program that is missing is left for the run to report.
    const auto bundle = this->bundle();
    if (!bundle)
        return {};
    const QFileInfo program(Files::join(bundle->path(), "Contents/Resources/main.command"));
    // exists() follows links and is false for a dangling one, so links are told apart first and
    // must pass the holds() test below. Only a plain missing file leaves here, and launching it
    // then gives the error.
    if (!program.isSymLink() && !program.exists())
        return { program.filePath() };
    return bundle->holds(program.filePath()) ? QStringList { program.canonicalFilePath() } : QStringList();
}

QString KTShellScriptAction::outputType() const
{
    // An action that declares no type is given the type of the action after it, which it cannot change into.
    if (hasGenericOutputType())
        return _providesTypes().contains(TypeId::CocoaData) ? TypeId::CocoaData : TypeId::CocoaString;
    const KTConnectionPointList points = outputConnectionPoints();
    const QString type = points.isEmpty() ? QString() : points.first()->UTIType();
    // Any other declared type is returned as it is, for the run to refuse.
    return type.isEmpty() || type == KTAnyType ? TypeId::CocoaString : type;
}

std::optional<QByteArray> KTShellScriptAction::standardInputFor(const Value& input, Error* error) const
{
    // Data given alone gets no separator and no change of line endings; data inside a list does
    // get a separator after it.
    if (input.isData())
        return input.toData();
    if (const auto printed = input.as<KTShellScriptOutput>()) {
        // With a different separator no bytes come back, and the output is taken apart into items
        // below.
        if (auto bytes = printed->bytesForItemsEndedBy(inputFieldSeparator())) {
            // The bytes are a copy, so the earlier action's output keeps its carriage returns.
            if (remapLineEndings())
                bytes->replace('\r', '\n');
            return bytes;
        }
    }
    QList<QByteArray> items;
    if (!appendItems(items, input, error))
        return std::nullopt;
    // Each item ends with the separator, so that empty items are kept; one that ends with it already, such as a typed
    // text whose last line is ended, is not given another.
    const QByteArray separator = FileNames::bytes(inputFieldSeparator());
    QByteArray bytes;
    for (const QByteArray& item : items) {
        bytes += item;
        // With a line feed as separator, the items "a", "" and "b\n" give "a\n\nb\n": the empty
        // item becomes an empty line, and the last gets no second line feed.
        if (item.isEmpty() || !item.endsWith(separator))
            bytes += separator;
    }
    return bytes;
}

// Flattens the input into one list of byte strings, calling itself for arrays, printed output and
// descriptor lists. After a failure the list may hold the items before the bad one, so the caller
// must drop it.
bool KTShellScriptAction::appendItems(QList<QByteArray>& items, const Value& input, Error* error) const
{
    const auto appendText = [&](QString text) {
        if (remapLineEndings())
            text.replace(u'\r', u'\n');
        items.append(FileNames::bytes(text));
        return true;
    };
    const auto descriptor = input.as<Descriptor>();
    // Nil adds no item at all, unlike an empty text, which adds an empty one.
    if (input.isNil())
        return true;
    if (input.isArray()) {
        for (const Value& item : input.toArray()) {
            if (!appendItems(items, item, error))
                return false;
        }
        return true;
    }
    if (const auto printed = input.as<KTShellScriptOutput>())
        return appendItems(items, printed->items(), error);
    if (input.isString())
        return appendText(input.toString());
    if (input.isData()) {
        items.append(input.toData());
        return true;
    }
    if (input.isNumber() || input.isDate())
        return appendText(environmentText(input));
    if (input.isUrl())
        return appendText(input.toUrl().isLocalFile() ? FileNames::pathOfUrl(input.toUrl()) : input.toUrl().toString());
    // The order matters for descriptors: a list is taken apart first, a file gives its path, and
    // only then is a text value tried.
    if (descriptor && descriptor->isList())
        return appendItems(items, Array(descriptor->items()), error);
    if (descriptor && !descriptor->filePath().isEmpty())
        return appendText(descriptor->filePath());
    if (const auto text = descriptor ? descriptor->stringValue() : std::nullopt)
        return appendText(*text);

    // The message quotes at most 200 characters of the item, since a record's description can be
    // very long.
    reportError(error,
        scriptFailure(KTLocalized("The script cannot be given %@: it reads texts, numbers, dates, files and data.",
                          input.description().left(200)),
            cannotBeTextNumber));
    return false;
}

} // namespace kestrune
