// Kestrune Runner: runs one workflow for the host that started it, so that no action can crash the host.

#include "Engine/Core/KTViewsLibrary.h"
#include "Engine/Workflow/Remote/KTRunnerMessages.h"
#include "Hosts/Runner/HostLink.h"
#include "Platform/Objects/Archive.h"
#include "Platform/Objects/Exception.h"
#include "Platform/System/Sockets/SocketConnection.h"

#include <iostream>
#include <unistd.h>

using namespace kestrune;

namespace {

/// The host waits for this process, which a bundle's thread or destructor must therefore not keep alive.
constexpr unsigned secondsToExit = 10;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "Kestrune Runner is started by Kestrune. To run a workflow, use “kestrune run”.\n";
        return 2;
    }

    namespace Key = KTRunnerMessage::Key;
    Error error;
    const auto host = SocketConnection::connectTo(QString::fromLocal8Bit(argv[1]), &error);
    const auto start = host ? host->receive(QDeadlineTimer::Forever, &error) : std::nullopt;
    // The host may send a command before its answers, which is obeyed once the run has begun.
    QList<Value> commands;
    const auto ask = [&](const char* question) -> std::optional<Value> {
        host->send(Dictionary { { Key::Name, KTRunnerMessage::Ask }, { Key::Question, question } });
        host->flush();
        while (const auto message = host->receive(QDeadlineTimer::Forever, &error)) {
            if ((*message)[Key::Name] == Value(KTRunnerMessage::Answer) && (*message)[Key::Question] == Value(question))
                return (*message)[Key::AnswerValue];
            commands.append(*message);
        }
        return std::nullopt;
    };
    const auto archive = start ? ask(KTRunnerMessage::Question::PropertyList) : std::nullopt;
    const auto propertyList = archive ? Archive::decode(archive->toData(), &error) : std::nullopt;
    const auto input = propertyList ? ask(KTRunnerMessage::Question::ArchivedInputData) : std::nullopt;
    if (!input) {
        std::cerr << "Kestrune Runner: " << qPrintable(error.description()) << '\n';
        return 1;
    }

    const bool wantsViews = KTViewsLibrary::isWantedFor(propertyList->toDictionary(), (*start)[Key::Path].toString());
    const auto application = KTViewsLibrary::createApplication(argv[0], wantsViews);
    const auto link = std::make_shared<HostLink>(host, start->toDictionary(), *input, commands);
    const bool ranWithoutException = logExceptions([&] { link->run(propertyList->toDictionary()); });
    host->close();
    ::alarm(secondsToExit);
    return ranWithoutException ? 0 : 1;
}
