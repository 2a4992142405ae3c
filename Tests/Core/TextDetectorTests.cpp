/*
 * Runs the shared text detector over sample sentences and compares the pieces it finds, in order
 * and exactly as written. The table mixes real matches with lookalikes from the same sentence, so
 * a looser pattern fails as surely as a stricter one. An unsupported type is checked apart from
 * the table, since it fails instead of finding nothing.
 */
#include "Engine/Core/KTTextDetector.h"
#include "Engine/Core/KTTypeRegistry.h"
#include "Tests/Support/Testing.h"

namespace kestrune {
namespace {

TEST(TextDetector, FindsEachKindAsItIsWritten)
{
    // Closing punctuation stays outside a match, but a balanced bracket as in x_(y) belongs to it.
    // A search for URLs also reports a bare mail address, while a search for mail addresses skips
    // one inside an ftp URL. Dates, year ranges, prices and dotted addresses must not pass for
    // phone numbers, and 31:10:25 is no time.
    const std::tuple<const char*, const char*, QStringList> cases[] = {
        { KTTypeID::EmailAddress, "see https://a.example or bo@b.example", { "bo@b.example" } },
        { KTTypeID::EmailAddress, "<Ann.O'Neil+x@mail.b.example>, not ftp://bo@b.example.",
            { "Ann.O'Neil+x@mail.b.example" } },
        { KTTypeID::URL, "see https://a.example or bo@b.example", { "https://a.example", "bo@b.example" } },
        { KTTypeID::URL, "(at www.a.example/x_(y)), or example.com. Not notes.txt",
            { "www.a.example/x_(y)", "example.com" } },
        { KTTypeID::Date, "Due March 3rd, 2015 at 5:30 pm, or on 14 May; you may 3 times ask.",
            { "March 3rd, 2015 at 5:30 pm", "14 May" } },
        { KTTypeID::Date, "From 2014-05-14 to 5/21/14, next Friday or tomorrow at noon. Version 1.2.3.",
            { "2014-05-14", "5/21/14", "next Friday", "tomorrow at noon" } },
        { KTTypeID::PhoneNumber, "Call (415) 555-0132, +44 20 7946 0958 or 555-0199 x12.",
            { "(415) 555-0132", "+44 20 7946 0958", "555-0199 x12" } },
        { KTTypeID::PhoneNumber, "Tel:555-123-4567\nAnn,555-0199", { "555-123-4567", "555-0199" } },
        { KTTypeID::Date, "Due:2014-05-14, won 31:10:25", { "2014-05-14" } },
        { KTTypeID::Address, "Home:5 Oak Lane", { "5 Oak Lane" } },
        { KTTypeID::PhoneNumber, "On 2014-05-14 or 05/14/2014, 1999-2004, $1,234,567 went to 10.0.0.1", {} },
        { KTTypeID::Address, "Write to 1600 N Elm Grove Ave., Suite 12, San Mateo, CA 94401 today.",
            { "1600 N Elm Grove Ave., Suite 12, San Mateo, CA 94401" } },
        { KTTypeID::Address, "She left 22B Mill Street, London NW1 6XE for 5 Oak Lane. 3 went the other way.",
            { "22B Mill Street, London NW1 6XE", "5 Oak Lane" } },
    };
    const KTTextDetector& detector = KTTextDetector::sharedTextDetector();
    for (const auto& [type, text, expected] : cases)
        EXPECT_EQ(detector.matchesInString(text, type).value(), expected) << text;

    // No result with an error set means the type cannot be searched for; an empty list means that
    // nothing matched.
    Error error;
    EXPECT_FALSE(detector.matchesInString("text", KTTypeID::Text, &error));
    EXPECT_TRUE(error);
}

} // namespace
} // namespace kestrune
