#include "Engine/Variables/KTVariableValues.h"
#include "Platform/System/Locations.h"
#include "Tests/Support/ManualClock.h"
#include "Tests/Variables/TestVariables.h"

#include <future>

using namespace kestrune;
using namespace std::chrono_literals;

namespace {

QString builtInText(const QString& identifier)
{
    return KTVariable::fromPropertyList({ { "identifier", identifier } })->evaluatedStringValue(true);
}

} // namespace

TEST(Evaluation, ComputesOnlyWhenForcedAndKeepsTheLastResult)
{
    const auto script = variableOf(Id::VantrelScript, "\"a\" & \"b\"");
    EXPECT_TRUE(script->evaluatedValue(false).isNil());
    EXPECT_EQ(script->evaluatedStringValue(true), "ab");

    script->setValue("error \"no\"");
    EXPECT_TRUE(script->evaluatedValue(true).isNil());
    EXPECT_EQ(script->evaluatedStringValue(), "ab");
    EXPECT_TRUE(KTVariable().evaluatedValue(true).isNil());
}

TEST(Evaluation, ReplacesOnlyTheTokensOfChildrenAndEachOnlyOnce)
{
    const auto stranger = variableOf(Id::Text, "no");
    const auto second = variableOf(Id::Text, "2");
    const auto first = variableOf(Id::Storage, second->UUIDWithVariableForm());
    const auto text = textOf({ "$(", first, ") ", second, stranger->UUIDWithVariableForm() });
    EXPECT_EQ(text->evaluatedStringValue(true),
        "$(" + second->UUIDWithVariableForm() + ") 2" + stranger->UUIDWithVariableForm());

    const auto random = variableOf(Id::RandomIdentifier);
    const QString twice = textOf({ random, random })->evaluatedStringValue(true);
    EXPECT_EQ(twice, random->evaluatedStringValue().repeated(2));
}

TEST(Evaluation, GivesAListAsLinesOrAsItsFirstPath)
{
    const QString a = writeFile(scratchPath("a"), "");
    const QString b = writeFile(scratchPath("b"), "");
    const auto storage = variableOf(Id::Storage, Array { a, b });
    EXPECT_EQ(storage->evaluatedPathValue(false), std::nullopt);
    EXPECT_EQ(storage->evaluatedPathValue(true), a);
    EXPECT_EQ(storage->evaluatedStringValue(true), a + "\n" + b);
}

TEST(Evaluation, FormatsDatesInTheUsersZoneAndLanguage)
{
    const ManualClock clock(QDateTime({ 2014, 5, 4 }, { 23, 7 }, QTimeZone("America/New_York")));
    const std::pair<const char*, const char*> builtIns[] = { { Id::CurrentMonth, "May" }, { Id::CurrentYear, "2014" },
        { Id::CurrentDay, "4" }, { Id::CurrentWeekday, "Sunday" } };
    for (const auto& [identifier, text] : builtIns)
        EXPECT_EQ(builtInText(identifier), text);
    EXPECT_EQ(variableOf(Id::CurrentTime, Array { "HH", "'h'", "mm zzz" })->evaluatedStringValue(true), "23h07 EDT");
    EXPECT_TRUE(variableOf(Id::CurrentDate, 5)->evaluatedValue(true).isNil());

    qputenv("LC_ALL", "de_DE.UTF-8");
    EXPECT_EQ(builtInText(Id::CurrentWeekday), "Sonntag");
}

TEST(Evaluation, GivesEveryBuiltInVariableAValue)
{
    EXPECT_TRUE(variableOf(Id::FirstName)->evaluatedValue(true).isNil());
    writeFile(Locations::path(Folder::Contacts, "own/me.vcf"),
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:me\r\nN:Reed;Ada;;;\r\nFN:Ada Reed\r\nTEL;TYPE=WORK:1\r\nTEL;TYPE=HOME:2\r\n"
        "EMAIL;TYPE=HOME:ada@example.org\r\nURL:https://example.org/ada\r\nEND:VCARD\r\n");
    const auto documents = Locations::replace(Folder::Documents, "/data/Papers");

    const QStringList identifiers = KTVariablesRegistry::builtInVariableIdentifiers();
    EXPECT_EQ(identifiers.size(), 38);
    for (const QString& identifier : identifiers) {
        // A computer that is offline has no address.
        EXPECT_TRUE(!builtInText(identifier).isEmpty() || identifier == Id::IPAddress) << qPrintable(identifier);
    }

    const std::pair<const char*, const char*> patterns[] = {
        { Id::FirstName, "Ada" },
        { Id::LastName, "Reed" },
        { Id::FullName, "Ada Reed" },
        { Id::HomePhoneNumber, "2" },
        { Id::HomeEmailAddress, "ada@example.org" },
        { Id::HomePage, "https://example.org/ada" },
        { Id::DocumentsFolder, "/data/Papers/" },
        { Id::IPAddress, "([0-9]+(\\.[0-9]+){3})?" },
        { Id::RandomNumber, "[0-9]{1,10}" },
    };
    for (const auto& [identifier, pattern] : patterns)
        EXPECT_THAT(builtInText(identifier).toStdString(), testing::MatchesRegex(pattern));
    EXPECT_EQ(builtInText(Id::HostName).toUtf8() + '\n', runProgram("/bin/uname", { "-n" }).output);
    EXPECT_NE(builtInText(Id::RandomIdentifier), builtInText(Id::RandomIdentifier));
}

TEST(Evaluation, WordsTheUptimeInItsLargestUnit)
{
    const std::pair<std::chrono::seconds, const char*> cases[]
        = { { 59s, "0 min" }, { 59min, "59 min" }, { 3h + 7min, "3:07" }, { 47h, "1 day" }, { 48h, "2 days" } };
    for (const auto& [uptime, text] : cases)
        EXPECT_EQ(KTVariableValues::uptimeText(uptime), text);
}

TEST(Evaluation, RunsShellScriptsAtOnceWithoutMixingThemUp)
{
    EXPECT_TRUE(variableOf(Id::ShellScript, "\necho no shell")->evaluatedValue(true).isNil());
    EXPECT_TRUE(variableOf(Id::ShellScript, "/bin/sh\necho failed; exit 3")->evaluatedValue(true).isNil());

    std::vector<std::future<QString>> results;
    for (int number = 0; number < 8; ++number) {
        const auto variable = variableOf(Id::ShellScript, QString("/bin/sh\necho a\necho %1").arg(number));
        results.push_back(std::async(std::launch::async, [variable] { return variable->evaluatedStringValue(true); }));
    }
    for (int number = 0; number < 8; ++number) {
        ASSERT_TRUE(waitUntil([&] { return results[number].wait_for(0s) == std::future_status::ready; }));
        EXPECT_EQ(results[number].get(), QString("a\n%1").arg(number));
    }
}
