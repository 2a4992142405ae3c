#include "Engine/Actions/KTShellScriptAction.h"

#include "Engine/Actions/KTConnectionPoint.h"
#include "Engine/Actions/Loading/KTActionLoadingError.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Platform/System/ChildProcess.h"
#include "Platform/System/Files.h"
#include "Platform/System/TypeIdentifiers.h"

#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

namespace kestrune {

KT_REGISTER_ACTION(KTShellScriptAction, KTBundleAction)

namespace {

constexpr qint64 wrongDataTypeNumber = -1703;

Error scriptFailure(const QString& message, qint64 number)
{
    return KTErrorWithInfo(Dictionary { { ErrorKey::ScriptMessage, message }, { ErrorKey::ScriptNumber, number } });
}

Error failureOf(const ChildProcess::Result& result)
{
    if (result.signal != 0 && result.errors.isEmpty())
        return scriptFailure(KTLocalized("The script was ended by signal %d.", result.signal), result.exitStatus);
    return scriptFailure(QString::fromUtf8(result.errors), result.exitStatus);
}

QString environmentText(const Value& value)
{
    switch (value.kind()) {
    case Value::Kind::Bool:
    case Value::Kind::Integer:
        return QString::number(value.toInteger());
    case Value::Kind::Real:
        return QString::number(value.toReal(), 'f', QLocale::FloatingPointShortest);
    case Value::Kind::Date:
        return value.toDate().toUTC().toString(Qt::ISODate);
    case Value::Kind::Array: {
        QStringList lines;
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
    return environment;
}

/// Nothing for bytes that are not text.
std::optional<QString> decodeText(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return decoder.hasError() || bytes.contains('\0') ? std::nullopt : std::optional(text);
}

} // namespace

Value KTShellScriptAction::runWithInput(const Value& input, Error* error)
{
    const QString type = outputType();
    if (type != TypeId::CocoaString && type != TypeId::CocoaData) {
        reportError(error,
            scriptFailure(
                KTLocalized("Bad provides type. Shell scripts can output Text or Data."), wrongDataTypeNumber));
        return {};
    }

    const QStringList command = commandLine();
    if (command.isEmpty()) {
        reportError(error, KTActionLoadingError(KTActionDamagedError, name()));
        return {};
    }
    const auto process = std::make_shared<ChildProcess>(ChildProcess::Command {
        .program = command.value(0),
        .arguments = command.mid(1),
        .environment = environmentFor(*this),
        .input = standardInputFor(input),
    });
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
    return type == TypeId::CocoaData ? Value(result->output) : itemsIn(result->output);
}

QStringList KTShellScriptAction::commandLine() const
{
    // Resolved at each run, so that a link leading out of the bundle is refused even if it appeared after the bundle
    // was loaded. A program that is missing is left for the run to report.
    const auto bundle = this->bundle();
    if (!bundle)
        return {};
    const QFileInfo program(Files::join(bundle->path(), "Contents/Resources/main.command"));
    if (!program.isSymLink() && !program.exists())
        return { program.filePath() };
    return bundle->holds(program.filePath()) ? QStringList { program.canonicalFilePath() } : QStringList();
}

QString KTShellScriptAction::outputType() const
{
    const KTConnectionPointList points = outputConnectionPoints();
    const QString type = points.isEmpty() ? QString() : points.first()->UTIType();
    return type.isEmpty() ? TypeId::CocoaString : type;
}

QByteArray KTShellScriptAction::standardInputFor(const Value& input) const
{
    if (input.isData())
        return input.toData();
    if (!input.isString() && !input.toArray().firstObject().isString())
        return {};

    const QString separator = inputFieldSeparator();
    QString text = input.isString() ? input.toString() : input.toArray().join(separator);
    if (!text.endsWith(separator))
        text += separator;
    if (remapLineEndings())
        text.replace(u'\r', u'\n');
    return text.toUtf8();
}

Value KTShellScriptAction::itemsIn(const QByteArray& standardOutput) const
{
    const std::optional<QString> text = decodeText(standardOutput);
    if (!text)
        return standardOutput;
    const QString separator = outputFieldSeparator().value_or(QString());
    QStringList items = separator.isEmpty() ? QStringList(*text) : text->split(separator);
    if (items.size() > 1 && items.last().isEmpty())
        items.removeLast();
    return Array(items);
}

} // namespace kestrune
