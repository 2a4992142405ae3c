/*
 * Turns command-line items and standard input into the input of a run, and writes its results to
 * standard output and its messages to standard error. Values and descriptors are flattened by
 * recursion into one byte array, which is then written in one go; what a single shell action
 * printed skips that step. Errors, warnings and log messages all pass through printMessage(), so
 * they never mix with the output.
 */
#include "Hosts/Support/RunOutput.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/KTShellScriptOutput.h"
#include "Engine/Core/KTErrors.h"
#include "Platform/Scripting/Descriptor.h"
#include "Platform/System/Completion.h"
#include "Platform/System/FileNames.h"

#include <QFile>

#include <thread>

namespace kestrune {
namespace {

QStringList linesOfStandardInput()
{
    // "a\nb\n" splits into "a", "b" and an empty string, which is only the end of the last line.
    // Empty input gives one empty string and so no lines; blank lines further up are kept.
    QStringList lines = FileNames::text(readStandardInput()).split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void appendLine(QByteArray& bytes, const QString& text)
{
    bytes += FileNames::bytes(text);
    bytes += '\n';
}

// A null descriptor adds nothing, and one without a string value is shown in its source form.
void appendDescriptor(QByteArray& bytes, const Descriptor& descriptor)
{
    if (descriptor.isList()) {
        for (const Descriptor& item : descriptor.items())
            appendDescriptor(bytes, item);
    } else if (!descriptor.filePath().isEmpty()) {
        appendLine(bytes, descriptor.filePath());
    } else if (!descriptor.isNull()) {
        const auto text = descriptor.stringValue();
        appendLine(bytes, text ? *text : descriptor.sourceForm());
    }
}

// Nested lists leave no trace: [[x], y] gives x and then y. Data and printed bytes get no line
// end, so the next item of a list follows them directly. Nil adds nothing.
void appendValue(QByteArray& bytes, const Value& value)
{
    if (value.isArray()) {
        for (const Value& item : value.toArray())
            appendValue(bytes, item);
    } else if (value.isData()) {
        bytes += value.toData();
    } else if (const auto printed = value.as<KTShellScriptOutput>()) {
        bytes += printed->bytes();
    } else if (const auto descriptor = value.as<Descriptor>()) {
        appendDescriptor(bytes, *descriptor);
    } else if (!value.isNil()) {
        appendLine(bytes, value.description());
    }
}

void printMessage(const QString& text)
{
    QByteArray bytes;
    appendLine(bytes, text);
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

void printTexts(const Error& error, const QString& prefix)
{
    for (const QString& text : { error.description(), error.failureReason(), error.recoverySuggestion() }) {
        if (!text.isEmpty())
            printMessage(prefix + text.trimmed());
    }
}

} // namespace

QByteArray readStandardInput()
{
    // While a write is pending, only the main thread can act on Ctrl-C, so it must not be the one that blocks.
    QByteArray bytes;
    Completion end;
    // The thread writes to the two variables above, so they must be declared before it: it is
    // joined before they are destroyed.
    const std::jthread reader([&] {
        if (QFile file; file.open(stdin, QIODevice::ReadOnly))
            bytes = file.readAll();
        // Reached even when standard input cannot be opened, as the wait below would otherwise not
        // end. The result is then empty.
        end.complete();
    });
    end.wait();
    return bytes;
}

Value inputFromItems(const QStringList& items)
{
    QStringList input;
    // With the lines x and y on standard input, the items "a", "-", "b" become a, x, y, b.
    for (const QString& item : items)
        input += item == "-" ? linesOfStandardInput() : QStringList { item };
    // Only an empty list of items gives nil. A lone "-" with empty standard input gives an empty
    // list.
    return items.isEmpty() ? Value() : Value(Array(input));
}

bool printOutput(const Value& output)
{
    // What a program printed is written as it is, without a copy: binary output must not gain a line end.
    if (const auto printed = output.as<KTShellScriptOutput>()) {
        const QByteArray& bytes = printed->bytes();
        const auto size = static_cast<size_t>(bytes.size());
        // fwrite() may only have filled the buffer, so an error such as a full disk may not show
        // until fflush().
        return std::fwrite(bytes.constData(), 1, size, stdout) == size && std::fflush(stdout) == 0;
    }
    QByteArray bytes;
    appendValue(bytes, output);
    const auto size = static_cast<size_t>(bytes.size());
    return std::fwrite(bytes.constData(), 1, size, stdout) == size && std::fflush(stdout) == 0;
}

void printError(const Error& error)
{
    printTexts(error, {});
    // Entries that are not errors are passed over. The others are indented below the main error.
    for (const Value& entry : error.details()[KTActionErrorKey].toArray()) {
        if (const auto loadingError = entry.as<Error>())
            printTexts(*loadingError, "  ");
    }
    printMessage(QString("(error %1)").arg(error.code()));
}

void printLogMessage(const QString& message, const std::shared_ptr<KTAction>& action)
{
    printMessage(action ? action->name() + ": " + message : message);
}

void printWarning(const Error& warning)
{
    printMessage("Warning: " + warning.description());
}

} // namespace kestrune
