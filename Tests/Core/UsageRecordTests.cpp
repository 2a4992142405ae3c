#include "Engine/Actions/KTBundleAction.h"
#include "Engine/Core/KTMessageTracerUtilities.h"
#include "Tests/Support/Testing.h"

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

} // namespace
} // namespace kestrune
