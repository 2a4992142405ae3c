/*
 * Captures the log and checks the usage records that actions leave in it, field by field and in
 * order. One test covers the record of a failed run, the other the conditions under which records
 * are kept at all. CapturedLog must exist before the logging call, or there is nothing to inspect.
 */
#include "Engine/Actions/KTBundleAction.h"
#include "Engine/Core/KTMessageTracerUtilities.h"
#include "Tests/Support/Testing.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace kestrune {
namespace {

using Fields = decltype(Log::Record::fields);

TEST(UsageRecords, AFailedActionIsRecordedWithItsVersionAndError)
{
    const auto action
        = KTAction::create<KTBundleAction>(Dictionary { { "BundleIdentifier", "a.b" }, { "CFBundleVersion", "1.2" } });
    const CapturedLog log;
    _KTMessageTracerUtilities::logWithDomain("domain", *action, Array { 1, 2 }, 0.5, Error("e", -3), "100%s", "run");

    ASSERT_EQ(log.records().size(), 1);
    // The percent sign in the message stays literal, and the error follows on a line of its own as
    // domain and code.
    EXPECT_EQ(log.records()[0].message, "100%s\ne:-3");
    EXPECT_EQ(log.records()[0].fields,
        (Fields {
            { "com.vantrel.message.domain", "domain" },
            { "com.vantrel.message.value", "0.500000" },
            { "com.vantrel.message.value2", "2" },
            { "com.vantrel.message.signature", "a.b:1.2:failure" },
            { "com.vantrel.message.result", "failure" },
            { "com.vantrel.message.uuid", "run" },
        }));
}

TEST(UsageRecords, AreMadeOnlyForALogThatKeepsThem)
{
    // A null value means the variable was unset, which differs from empty, so the guard can put
    // back exactly what it found even if an assertion leaves the test early.
    const QByteArray copying = qgetenv("KESTRUNE_LOG");
    const auto restore
        = qScopeGuard([&] { copying.isNull() ? qunsetenv("KESTRUNE_LOG") : qputenv("KESTRUNE_LOG", copying); });
    qunsetenv("KESTRUNE_LOG");
    // Without the variable, it depends on the machine having a system log socket.
    EXPECT_EQ(Log::isKept(), QFileInfo::exists("/dev/log"));
    qputenv("KESTRUNE_LOG", "1");
    EXPECT_TRUE(Log::isKept());
    qunsetenv("KESTRUNE_LOG");

    // A captured log counts as kept, although the variable is unset again.
    const CapturedLog log;
    EXPECT_TRUE(Log::isKept());
    _KTMessageTracerUtilities::logActionRun(
        *KTAction::create<KTBundleAction>(Dictionary { { "BundleIdentifier", "a.b" } }));
    ASSERT_FALSE(log.records().isEmpty());
    // value() gives an empty pair for a missing index, so a short record fails the comparison and
    // does not crash.
    EXPECT_EQ(log.records().last().fields.value(0).second, "com.vantrel.automation.kestrune_action_run");
    EXPECT_EQ(log.records().last().fields.value(2).second, "a.b");
}

} // namespace
} // namespace kestrune
