/*
 * Checks that several threads can put script requests to media, mail, calendar and contacts
 * applications at the same moment. The test writes a small library for each, starts the threads,
 * and lets each collect its answers in a list of its own. After the join, the main thread makes
 * the same requests alone, and the threads' answers must equal what it gets.
 */
#include "Platform/System/Locations.h"
#include "Tests/Scripting/ScriptTesting.h"
#include "Tests/StoreApplications/MediaFiles.h"

#include <QDir>

#include <thread>

namespace kestrune {
namespace {

/// Requests that read what the files hold: tags, metadata, headers, cards and calendars.
const QStringList Requests {
    R"(tell application "Melvary" to get {name of every track, artist of every track, rating of every track})",
    R"(tell application "Melvary" to get name of tracks of playlist "Mix")",
    R"(tell application "Lumisto" to get {name of every photo, keywords of every photo, rating of every photo})",
    R"(tell application "Mail" to get {subject of every message, sender of every message})",
    R"(tell application "Mail" to get name of mailbox of every message)",
    R"(tell application "Horavel" to get summary of every event of every calendar)",
    R"(tell application "Contacts" to get {name of every person, value of every email of every person})",
};

/// Workflows and conversions ask on threads of their own, several at once, and each must get what one thread
/// alone gets, from files that none of them has read before.
TEST(StoreApplicationThreads, AnswerSeveralThreadsAtOnce)
{
    const Subscription music = Locations::replace(Folder::Music, scratchPath("Music"));
    const Subscription pictures = Locations::replace(Folder::Pictures, scratchPath("Pictures"));
    QStringList playlist;
    // The values vary so that a mix-up between files would show: artists alternate, ratings of
    // tracks run from 0 to 100 in steps of 20, those of photos from 0 to 5, and the photos are
    // spread over three albums.
    for (int index = 0; index < 12; ++index) {
        const QString name = QString("Track %1").arg(index);
        writeMP3(scratchPath("Music/" + name + ".mp3"),
            { name, index % 2 ? "Ann" : "Bob", "", "", 0, 0, 0, 20 * (index % 6) });
        playlist.append(name + ".mp3");
        writeJPEG(scratchPath(QString("Pictures/Album %1/%2.jpg").arg(index % 3).arg(index)),
            { name, "", { QString("tag %1").arg(index) }, index % 6 });
    }
    writeFile(scratchPath("Music/Mix.m3u"), playlist.join('\n').toUtf8());
    for (const char* part : { "cur", "new", "tmp" })
        QDir().mkpath(Locations::path(Folder::Mail, QString("Work/") + part));
    QByteArray events;
    QByteArray cards;
    for (int index = 0; index < 30; ++index) {
        writeFile(Locations::path(Folder::Mail, QString("Work/cur/%1.host:2,S").arg(index)),
            QString("From: Ann <ann@example.org>\r\nSubject: Note %1\r\n\r\nHello.\r\n").arg(index).toUtf8());
        // The hours run from 10 to 19, so two digits come out without padding: index 25 gives 15,
        // and the event starts at 20140514T150000Z.
        const QString hour = QString::number(10 + index % 10);
        events += QString("BEGIN:VEVENT\r\nUID:e%1\r\nSUMMARY:Event %1\r\nDTSTART:20140514T%2\r\nEND:VEVENT\r\n")
                      .arg(index)
                      .arg(hour + "0000Z")
                      .toUtf8();
        cards += QString(
            "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:p%1\r\nFN:Person %1\r\nEMAIL:p%1@example.org\r\nEND:VCARD\r\n")
                     .arg(index)
                     .toUtf8();
    }
    writeFile(Locations::path(Folder::Calendars, "home/items.ics"),
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + events + "END:VCALENDAR\r\n");
    writeFile(Locations::path(Folder::Contacts, "book/cards.vcf"), cards);

    constexpr int Threads = 8;
    // The outer list has its full size before a thread starts and is not resized later. Each
    // thread appends to its own element, which is why no lock is needed.
    std::vector<QStringList> outcomes(Threads);
    std::vector<std::thread> threads;
    threads.reserve(Threads);
    for (int thread = 0; thread < Threads; ++thread) {
        // The number is captured by value, as the loop changes its variable while the threads run.
        threads.emplace_back([&outcomes, thread] {
            // Each thread starts at another request, so that every request is made by several at the same time.
            for (qsizetype turn = 0; turn < 2 * Requests.size(); ++turn)
                outcomes[thread].append(outcomeOf(Requests[(thread + turn) % Requests.size()]));
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    // The same formula finds the request again: thread 3 at turn 5 made request (3 + 5) % 7 = 1.
    for (int thread = 0; thread < Threads; ++thread) {
        for (qsizetype turn = 0; turn < outcomes[thread].size(); ++turn) {
            const QString& request = Requests[(thread + turn) % Requests.size()];
            EXPECT_EQ(outcomes[thread][turn], outcomeOf(request)) << qPrintable(request);
        }
    }
    // Threads that failed alike would still agree with the main thread, so errors are ruled out
    // separately.
    for (const QString& request : Requests)
        EXPECT_FALSE(outcomeOf(request).startsWith("error")) << qPrintable(request) << qPrintable(outcomeOf(request));
}

} // namespace
} // namespace kestrune
