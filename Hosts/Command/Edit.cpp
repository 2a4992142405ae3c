/*
 * Replaces this process with the editor, handing on at most one document. On success nothing after
 * the exec call runs, so the lines below it deal only with failure.
 */
#include "Hosts/Command/Verb.h"
#include "Hosts/Support/RunOutput.h"
#include "Platform/Desktop/Display.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/Locations.h"

#include <QFileInfo>

#include <unistd.h>

namespace kestrune {
namespace {

/// The editor is a program of its own, so that the other verbs need not load the widget libraries.
ExitCode edit(const QStringList& arguments)
{
    // Without arguments value(0) is an empty string, which passes and opens the editor without a
    // document.
    if (arguments.size() > 1 || arguments.value(0).startsWith(u'-'))
        return WrongUsage;
    if (!hasDisplay()) {
        printErrorLine("kestrune: the editor needs a display");
        return Failure;
    }

    const auto editor = Bundle::atPath(Locations::path(Folder::SystemApplications, "Kestrune.app"));
    // With no editor bundle the path is empty, so the exec call fails and the error below is
    // printed.
    const QByteArray program = QFile::encodeName(editor ? editor->executablePath() : QString());
    // Both byte arrays need names, as the exec call reads pointers into them. For an empty
    // document the first null pointer already ends the argument list.
    const QByteArray document = QFile::encodeName(arguments.value(0));
    ::execl(program.constData(), program.constData(), document.isEmpty() ? nullptr : document.constData(), nullptr);
    printError(Error::fromErrno(errno, "The editor could not be started."));
    return Failure;
}

const bool added = addVerb({
    .name = "edit",
    .synopsis = "[DOCUMENT]",
    .summary = "Open a workflow in the editor, or start a new one.",
    .run = edit,
});

} // namespace
} // namespace kestrune
