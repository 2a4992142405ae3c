#include "Engine/Core/KTViewsLibrary.h"
#include "Hosts/Command/Verb.h"
#include "Platform/Objects/Exception.h"
#include "Platform/System/FileNames.h"

#include <cstdio>

#include <malloc.h>

using namespace kestrune;

namespace {

QString usageOf(const Verb& verb)
{
    return QString("usage: kestrune " + verb.name + u' ' + verb.synopsis).trimmed();
}

QString help()
{
    QStringList lines { "usage: kestrune VERB [ARGUMENT…]", "", "Builds, saves and runs workflows.", "" };
    const auto addLine
        = [&](const QString& name, const QString& summary) { lines.append("  " + name.leftJustified(12) + summary); };
    for (const Verb& verb : allVerbs())
        addLine(verb.name, verb.summary);
    addLine("--help", "Prints this text, or after a verb what that verb takes.");
    addLine("--version", "Prints the version.");
    return lines.join(u'\n');
}

ExitCode perform(const Verb& verb, const QStringList& arguments)
{
    if (arguments.value(0) == "--help") {
        printLine(QStringList { usageOf(verb), verb.summary, verb.details }.join("\n\n").trimmed());
        return Success;
    }
    const ExitCode code = verb.run(arguments);
    if (code == WrongUsage)
        printErrorLine(usageOf(verb));
    return code;
}

bool wantsViews(const QString& name, const QStringList& arguments)
{
    return std::ranges::any_of(allVerbs(),
        [&](const Verb& verb) { return verb.name == name && verb.wantsViews && verb.wantsViews(arguments); });
}

ExitCode dispatch(const QString& name, const QStringList& arguments)
{
    if (name == "--help" || name == "--version") {
        printLine(name == "--help" ? help() : "kestrune " KESTRUNE_VERSION);
        return Success;
    }
    for (const Verb& verb : allVerbs()) {
        if (verb.name == name)
            return perform(verb, arguments);
    }
    if (!name.isEmpty())
        printErrorLine("kestrune: there is no verb “" + name + "”");
    printErrorLine(help());
    return WrongUsage;
}

} // namespace

int main(int argc, char* argv[])
{
    // What a program prints is read in blocks onto the end of one buffer. A fixed threshold keeps such a buffer in
    // pages of its own, which grow in place; past the first large buffer freed, the allocator's own threshold would
    // rise and copy the buffer at each growth, leaving both copies in memory for a while.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    // A file name need not be UTF-8; it must reach the workflow as the bytes it is.
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments.append(FileNames::text(argv[index]));
    const auto application
        = KTViewsLibrary::createApplication(argv[0], wantsViews(arguments.value(1), arguments.mid(2)));

    ExitCode code = Failure;
    try {
        code = dispatch(arguments.value(1), arguments.mid(2));
    } catch (...) {
        printErrorLine("kestrune: " + currentExceptionReason());
    }

    if (code == Success && (std::fflush(stdout) != 0 || std::ferror(stdout))) {
        printErrorLine("kestrune: the output could not be written");
        return Failure;
    }
    return code;
}
