#include "Benchmarks/Ratio.h"
#include "Engine/Actions/Registry/KTApplicationDefinition.h"
#include "Engine/Actions/Registry/KTApplicationRegistry.h"
#include "Platform/System/Locations.h"
#include "Tests/StoreApplications/ScriptTemplates.h"

namespace kestrune {
namespace {

/// A mail folder of its own for each count, with the messages in an account's inbox and its sent mailbox, and one in
/// ten about the budget.
QString mailFolder(qsizetype count)
{
    const QString root = scratchPath(QString("Mail%1").arg(count));
    if (QFileInfo::exists(root))
        return root;
    for (const char* maildir : { "Work", "Work/.Sent" }) {
        for (const char* part : { "cur", "new", "tmp" })
            QDir().mkpath(root + '/' + maildir + '/' + part);
    }
    for (qsizetype index = 0; index < count; ++index) {
        const QString mailbox = index % 2 ? "Work/.Sent" : "Work";
        const QString subject = index % 10 ? QString("Note %1").arg(index) : QString("Budget %1").arg(index);
        writeFile(QString("%1/%2/cur/%3.M%4.host:2,S").arg(root, mailbox).arg(1'400'000'000 + index).arg(index),
            QString("From: Ann <ann@example.org>\r\nTo: bob@example.org\r\nSubject: %1\r\n"
                    "Date: Wed, 14 May 2014 09:30:00 +0200\r\nMessage-ID: <%2@example.org>\r\n\r\nHello.\r\n")
                .arg(subject)
                .arg(index)
                .toUtf8());
    }
    return root;
}

/// The filter's loop for messages in the inbox, whatever account it is in, whose subject is about the budget, as the
/// filter action writes it into the mail application's template.
void filterMessages(benchmark::State& state)
{
    const Subscription folder = Locations::replace(Folder::Mail, mailFolder(state.range()));
    const auto definition = KTApplicationRegistry::sharedApplicationRegistry().definitionForApplicationName("Mail");
    const QString loop = mailboxLoop("INBOX", "message",
        R"( and mailbox of currentItem is mailbox "INBOX" of theAccount and subject of currentItem contains "budget")");
    const Script filter(
        formatString(definition ? definition->scripts()["filter items"].toString() : QString(), "Mail", loop));

    Error error;
    const auto messages = Script(R"(tell application "Mail" to every message)").execute(&error);
    if (!messages || messages->numberOfItems() != state.range()) {
        state.SkipWithError("The messages were not there.");
        return;
    }
    const Descriptor event = Descriptor::runEvent(runArguments(*messages));
    // The headers are read once, and kept; what is measured is the filtering.
    filter.executeEvent(event);
    for ([[maybe_unused]] const auto pass : state) {
        const auto kept = filter.executeEvent(event, &error);
        if (!kept || kept->numberOfItems() != state.range() / 10)
            state.SkipWithError("The filter kept the wrong messages.");
    }
}
BENCHMARK(filterMessages)->Arg(2'000)->Arg(20'000)->MinTime(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

const bool promised = promise({ "Filtering 20,000 messages by mailbox and subject against 2,000",
    "filterMessages/20000", "filterMessages/2000", 12 });

} // namespace
} // namespace kestrune
