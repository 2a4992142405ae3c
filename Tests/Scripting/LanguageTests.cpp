/*
 * Runs short scripts through outcomeOf and expectOutcomes and compares the source form of what
 * they give, or their error number, with the text written beside them. Tables that need a common
 * preamble put it in a frame, in which the source takes the place of %1. Where the place of an
 * error, its message or the host's hook matters, the tests call Script directly and read the Error
 * it fills in. outcomeOf makes a new Script for each row, so a row has to bring along the
 * variables and handlers it uses.
 */
#include "Tests/Scripting/ScriptTesting.h"
#include "Tests/Support/ManualClock.h"

#include <thread>

namespace kestrune {
namespace {

TEST(Language, ReadsItsWrittenForms)
{
    // The # comment ends at a lone \r, and ¬ or a backslash before a line break joins two lines.
    // The string row counts the letter and four escapes, one character each, hence 5. After + a
    // bare count is the variable, so a list behind it is a syntax error, while the form in
    // parentheses counts: 2 + 1 gives 3.
    expectOutcomes({
        { "", "nothing" },
        { "SET The Total TO 2 -- two\r\n# more\r(* a (* nested *)\n comment *) RETURN total", "2" },
        { "1 + ¬\n 2 + \\\n 3", "6" },
        { "{1,\n 2}", "{1, 2}" },
        { R"(count of "a\"\\\n\t")", "5" },
        { "set |if then| to 1.5e1\n|IF THEN|", "15.0" },
        { "{a:1, |b c|:missing value}", "{a:1, |b c|:missing value}" },
        { "set count to 2\ncount + count {1}", "error -2740" },
        { "set count to 2\ncount + (count of {1})", "3" },
    });
}

TEST(Language, Calculates)
{
    // Powers group from the right and bind tighter than the minus sign: 2 ^ (3 ^ 2) is 512.0 and
    // -(2 ^ 2) is -4.0. A sum beyond 64 bits becomes a real. The lowest integer mod -1 has a row
    // of its own because the C++ operator overflows on it. The left operand decides what & builds,
    // and in joined records the left value wins.
    expectOutcomes({
        { "1 + 2 * 3 - 4", "3" },
        { "10 - 2 - 3", "5" },
        { "{7 / 2, 7 div 2, -7 mod 2, 7.5 div 2, 2 ^ 3 ^ 2, -2 ^ 2}", "{3.5, 3, -1, 3, 512.0, -4.0}" },
        { R"("2" + 1)", "3" },
        { "class of (9223372036854775807 + 1)", "real" },
        { "(-9223372036854775807 - 1) mod -1", "0" },
        { "1 div 0", "error -2701" },
        { "1e308 * 10", "error -2702" },
        { R"("a" + 1)", "error -1700" },
        { R"("n" & 1 + 1 & {"a", "b"})", R"("n2ab")" },
        { "{1} & 2 & {3, {4}}", "{1, 2, 3, {4}}" },
        { "{a:1} & {A:2, b:3}", "{a:1, b:3}" },
    });
}

TEST(Language, Compares)
{
    // Two strings compare as text, so "10" comes before "9", but a number beside a string compares
    // as a number. A list contains another only as an unbroken run, which is why {1, 3} is not in
    // {1, 2, 3}. The rows with 1 / 0 would end in an error if the right side were evaluated
    // needlessly.
    for (const char* truth : { "1 = 1.0", "1 ≠ 2", "2 >= 2", "1 ≤ 2", "1 is not 2", "1 isn't equal to 2",
             "2 is greater than or equal to 2", "1 is less than 2", "2 is not less than 2", "1 comes before 2",
             R"("abc" is "ABC")", R"("b" > "A")", R"(10 > "9")", R"("3" is equal to 3)", R"("10" < "9")",
             R"("Hello" contains "ELL")", R"("Hello" doesn't contain "x")", R"("Hello" begins with "he")",
             R"("Hello" does not end with "l")", R"("ell" is in "Hello")", "2 is in {1, 2}", "3 is not in {1, 2}",
             "{1, 2, 3} contains {2, 3}", "{1, 2, 3} does not contain {1, 3}", "{1, 2} ends with 2",
             "{a:1, b:2} = {B:2, a:1}", "{1} ≠ 1", "not missing value < 1", R"(missing value does not contain "m")",
             "not 1 = 2 and true", "true or false and false", "true or 1 / 0", "not (false and 1 / 0)" })
        EXPECT_EQ(outcomeOf(truth), "true") << truth;
}

TEST(Language, PicksParts)
{
    // Positions start at 1, negative ones count from the end, and a range that reaches past the
    // end fails instead of being cut short. The owl takes two UTF-16 units but counts as one
    // character. A whose filter applies before first picks: only the record with b:5 passes, so
    // its a gives 2.
    expectOutcomes(
        {
            { "{item 1 of x, item -1 of x, first item of x, last item of x}", "{10, 40, 10, 40}" },
            { "set i to 2\nitem i of x + item (i + 1) of x", "50" },
            { "items 2 thru -2 of x", "{20, 30}" },
            { "items -2 through -1 of x", "{30, 40}" },
            { "{count of x, count x, length of x, rest of reverse of x}", "{4, 4, 4, {30, 20, 10}}" },
            { "item 5 of x", "error -1728" },
            { "item 0 of x", "error -1728" },
            { "items 2 thru 5 of x", "error -1728" },
            { "every item of x whose it > 20", "{30, 40}" },
            { R"(every text of {1, "a", 2})", R"({"a"})" },
            { R"(words of "Well, it's 3.5 km.")", R"({"Well", "it's", "3.5", "km"})" },
            { R"({count of "🦉é", text 2 thru 3 of "🦉abc", paragraph 2 of "a\r\nb"})", R"({2, "ab", "b"})" },
            { "size of {{size:1}, {size:2}}", "{1, 2}" },
            { "a of first item of {{a:1, b:1}, {a:2, b:5}} whose b > 2", "2" },
            { "b of {a:1}", "error -1728" },
            { R"({class of x, class of "a", class of 1 is integer})", "{list, text, true}" },
        },
        "set x to {10, 20, 30, 40}\n%1");
}

TEST(Language, Coerces)
{
    const QString path = writeFile(scratchPath("a.txt"), "a");
    // The file has to exist because a coercion to alias fails with -43 without one, whereas a
    // POSIX file may name a path where nothing is. The operator as binds looser than + but tighter
    // than &, so 1 + 2 as text & "!" is "3!".
    expectOutcomes(
        {
            { R"({1 as string, {1, {"a"}} as text, " 2.5" as real, 2.6 as integer, 1 as list})",
                R"({"1", "1a", 2.5, 3, {1}})" },
            { R"(1 + 2 as text & "!")", R"("3!")" },
            { R"("x" as integer)", "error -1700" },
            { "1e30 as integer", "error -1700" },
            { "POSIX path of (p as POSIX file as alias) = p", "true" },
            { "class of (alias p)", "alias" },
            { R"(POSIX file "/no/such")", R"(POSIX file "/no/such")" },
            { R"("/no/such" as alias)", "error -43" },
        },
        "set p to " + quotedForScript(path) + "\n%1");
}

TEST(Language, DatesFollowTheClockOnTheWall)
{
    // The clocks went from 02:00 to 03:00 that morning.
    const ManualClock clock(QDateTime({ 2014, 3, 30 }, { 12, 30 }, QTimeZone("Europe/Berlin")));
    // Date arithmetic goes by wall time, not by elapsed time: 12:30 is 12 * 3600 + 30 * 60 = 45000
    // seconds, though an hour of that morning never took place. For the same reason the span from
    // 12:30 two days before is exactly 2.0 days. Setting the time to 02:30, which the clocks
    // skipped, lands on 03:30.
    expectOutcomes(
        {
            { "time of now", "45000" },
            { "now - (time of now)", R"(date "2014-03-30 00:00:00")" },
            { "set time of now to 0\nnow + 1 * days + 2 * hours + 3 * minutes", R"(date "2014-03-31 02:03:00")" },
            { "set time of now to 2.5 * hours\nnow", R"(date "2014-03-30 03:30:00")" },
            { R"((now - date "2014-03-28 12:30") / days)", "2.0" },
            { "{year of now, month of now, day of now, weekday of now}", R"({2014, 3, 30, "Sunday"})" },
            { R"(now > date "March 30, 2014" and now is "2014-03-30T10:30:00Z")", "true" },
            { "now + 1e18", "error -2702" },
            { R"(date "soon")", "error -1700" },
        },
        "set now to the current date\n%1");
}

TEST(Language, Assigns)
{
    // Lists behave as values: changing b leaves a as it was. The right side is evaluated in full
    // before the first target is set, which makes the swap work. An assignment that fails deep
    // inside a record must leave the record whole, as the row with item 9 shows.
    expectOutcomes({
        { "set a to {1}\nset b to a\ncopy 2 to the end of b\nset beginning of b to 0\n{a, b}", "{{1}, {0, 1, 2}}" },
        { "set r to {Rows:{{1}, {2}}}\ncopy 3 to end of item 2 of rows of r\nset item 1 of rows of r to 0\nr",
            "{Rows:{0, {2, 3}}}" },
        { "set r to {a:{1}}\ntry\nset item 9 of a of r to 0\nend try\nr", "{a:{1}}" },
        { "set {a, b} to {1, 2}\nset {a, b} to {b, a}\n{a, b}", "{2, 1}" },
        { "get 2 + 2\nresult * 2", "8" },
        { "set a to 1\ncopy 2 to end of a", "error -10006" },
        { "copy 2 to end of unknown", "error -2753" },
        { "set 1 to 2", "error -2740" },
    });
}

TEST(Language, BranchesAndLoops)
{
    // The frame's last line gives x, unless the source returns or fails first. A loop over a list
    // walks the items it had at the start, so appending to x inside it still ends after two
    // passes. The loop at the largest integer must stop without stepping its counter beyond it. An
    // error without a number has -2700, so n - 1 gives -2701.
    expectOutcomes(
        {
            { "if 1 > 2 then copy 1 to end of x else copy 2 to end of x", "{2}" },
            { "if false then\nset x to 1\nelse if true\nset x to 2\nelse\nset x to 3\nend if", "2" },
            { "repeat with i from 7 to 1 by -3\ncopy i to end of x\nend repeat", "{7, 4, 1}" },
            { "repeat with i from 1 to 0\ncopy i to end of x\nend", "{}" },
            { "repeat with i from 9223372036854775807 to 9223372036854775807\ncopy 1 to end of x\nend", "{1}" },
            { "set x to {1, 2}\nrepeat with i in x\ncopy i * 2 to end of x\nend repeat", "{1, 2, 2, 4}" },
            { "repeat 2 times\nrepeat\ncopy 1 to end of x\nexit repeat\nend repeat\nend repeat", "{1, 1}" },
            { "repeat while (count of x) < 2\ncopy 0 to end of x\nend repeat", "{0, 0}" },
            { "repeat until x contains 0\ncopy 0 to end of x\nend repeat", "{0}" },
            { "repeat\ntry\nreturn 5\nend try\nend repeat", "5" },
            { "try\n1 / 0\ncopy 1 to end of x\nend try", "{}" },
            { "try\nerror \"no\" number 5\non error m number n\nset x to {m, n}\nend try", R"({"no", 5})" },
            { "try\nerror \"no\"\non error number n\nerror number n - 1\nend try", "error -2701" },
        },
        "set x to {}\n%1\nx");
}

TEST(Language, CallsHandlers)
{
    // A handler doesn't see the script's plain variables, only properties and those declared
    // global. A bare return is fine as the last result, but setting a variable to it fails with
    // -2763.
    expectOutcomes({
        { "on f(n)\nif n < 2 then return 1\nn * my F(n - 1)\nend f\nf(10)", "3628800" },
        { "on f()\nx\nend\nset x to 1\nf()", "error -2753" },
        { "property total : 1\nglobal seen\nto f()\nset total to total + 1\nset seen to true\nend\nf()\n{total, seen}",
            "{2, true}" },
        { "on f()\nreturn\nend\nf()", "nothing" },
        { "on f()\nreturn\nend\nset x to f()", "error -2763" },
        { "on f(a)\nend\nf(1, 2)", "error -1721" },
        { "g()", "error -1708" },
    });

    // A list of names in the run handler takes the argument apart, one item to a name, while a
    // single name in parentheses gets the whole list. The key is found although its case differs.
    const Descriptor pair = Descriptor::fromValue(Array { "in", Dictionary { { "someKey", 2 } } });
    EXPECT_EQ(outcomeOf("on run {input, parameters}\n{somekey of parameters, input}\nend run", pair), R"({2, "in"})");
    EXPECT_EQ(outcomeOf("on run (x)\nx\nend run", pair), pair.sourceForm());
    EXPECT_EQ(outcomeOf("on run\n1\nend run", pair), "1");
}

TEST(Language, ErrorsNameTheirPlace)
{
    const struct {
        QString source;
        QString culprit;
        QString message;
    } cases[] = {
        { "set a to 1\r\nset b to * 2", "*", "Line 2, column 10: Expected a value but found “*”." },
        { "get \"abc", "\"abc", "Line 1, column 5: This string is never closed." },
        { "repeat\nend if", "if", "Line 2, column 5: Expected “repeat” but found “if”." },
        { "if true then\n1", "", "Line 2, column 2: Expected “end if” but found the end of the script." },
        { "exit repeat", "exit", "Line 1, column 1: There is no loop to exit here." },
        { "on f(x)\n1 + item 2 of x\nend\nf({1})", "item 2 of x", "Can't get item 2 of {1}." },
        { "{1, 2 * \"x\"}", "2 * \"x\"", "Can't make \"x\" into number." },
        { "get 1\nerror \"no\" & \"!\"", "error \"no\" & \"!\"", "no!" },
    };
    for (const auto& [source, culprit, message] : cases) {
        Error error;
        EXPECT_FALSE(Script(source).execute(&error));
        const Range range = Range::fromString(error.details()[ScriptErrorRangeKey].toString());
        EXPECT_EQ(source.mid(range.location, range.length), culprit);
        EXPECT_EQ(error.details()[ErrorKey::ScriptMessage].toString(), message);
    }
}

TEST(Language, DepthIsAnErrorAndNoCrash)
{
    constexpr int many = 20'000;
    const auto repeated = [](const char* text) { return QString(text).repeated(many); };
    // Inside 100 nested parentheses, each level adds 900 terms to the one within. Neither number
    // is large, but together they make 90,000 additions, each the left operand of the next.
    const QString longSum = QString("+1").repeated(900);
    const QStringList sources {
        "on f()\nf()\nend\nf()",
        "on f()\n{1} whose f()\nend\nf()",
        "set x to {}\nrepeat\nset x to {x}\nend",
        "set x to {}\nrepeat\ncopy x to end of x\nend",
        "set x to {a:1}\nrepeat\nset a of x to x\nend",
        repeated("(") + "1" + repeated(")"),
        repeated("{") + repeated("}"),
        repeated("not ") + "true",
        repeated("its ") + "name",
        repeated("try\n") + repeated("end\n"),
        repeated("a of ") + "x",
        "1" + repeated(" + 1"),
        QString(100, u'(') + "1" + (longSum + ")").repeated(100),
    };
    const auto check = [&] {
        // The sources go deep by calls, by values that grow with each pass and by nested syntax,
        // and each has to end in the same error number.
        for (const QString& source : sources)
            EXPECT_EQ(outcomeOf(source), "error -2706") << source.left(40).toStdString();
        // An honest recursion of 100 calls must still work, also right after the failures above.
        EXPECT_EQ(outcomeOf("on f(n)\nif n = 0 then return 0\n1 + f(n - 1)\nend\nf(100)"), "100");
    };
    check();
    // Runs the same checks on a second thread, which has a stack of its own, so a limit that fits
    // only the first thread's stack would show here.
    std::jthread(check).join();
}

TEST(Language, NoTryCatchesTheHostsCancellation)
{
    int calls = 0;
    // The hook lets the script go on by returning 0 and ends it with any other number. The third
    // call returns -128 while the inner loop runs inside the try.
    const ScriptHooks hooks { [&]() -> qint64 { return ++calls < 3 ? 0 : -128; } };
    Error error;
    EXPECT_FALSE(Script("repeat\ntry\nrepeat\nend\nend try\nend").execute(&error, hooks));
    EXPECT_EQ(error.code(), -128);
    // Had the try caught the error, the outer loop would have started another pass and asked the
    // hook again.
    EXPECT_EQ(calls, 3);
}

} // namespace
} // namespace kestrune
