#include "Benchmarks/Ratio.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/KTWorkflowFormat.h"
#include "Platform/Objects/PropertyList.h"
#include "Platform/System/Files.h"
#include "Tests/Support/Sandbox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QUrl>

#include <cstdio>
#include <optional>

namespace {

/// A benchmark that needs a fresh process runs this program again with "--open_document=PATH" or
/// "--parse_document=PATH", in the sandbox of the one that started it: it does that one thing and prints how many
/// microseconds it took.
std::optional<int> runChildTask(int argc, char* argv[])
{
    if (argc != 2)
        return std::nullopt;
    const QString argument = QString::fromLocal8Bit(argv[1]);
    const bool isOpening = argument.startsWith("--open_document=");
    if (!isOpening && !argument.startsWith("--parse_document="))
        return std::nullopt;

    const QCoreApplication application(argc, argv);
    const QString path = argument.section(u'=', 1);
    QElapsedTimer timer;
    timer.start();
    bool succeeded = false;
    if (isOpening) {
        const auto workflow = kestrune::KTWorkflow::createWithContentsOfURL(QUrl::fromLocalFile(path));
        succeeded = workflow && workflow->loadingErrors().isEmpty();
    } else {
        const QString file
            = QFileInfo(path).isDir() ? kestrune::Files::join(path, kestrune::KTWorkflowFormat::DocumentPath) : path;
        succeeded = kestrune::PropertyList::decode(kestrune::Files::read(file).value_or(QByteArray())).isDictionary();
    }
    std::printf("%lld\n", static_cast<long long>(timer.nsecsElapsed() / 1000));
    return succeeded ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (const auto status = runChildTask(argc, argv))
        return *status;
    const kestrune::Sandbox sandbox;
    const QCoreApplication application(argc, argv);
    return kestrune::runBenchmarks(argc, argv);
}
