/*
 * Writes vCard files into the "book" folder and checks what the contacts store makes of them:
 * people, groups, the user's own card and complaints in the log. The lines of a test become a
 * whole card, go to disk, and are read back through the store that soft linking opens. Most tests
 * write their files before they ask anything. The one on the user's own card adds a file and a
 * setting between questions, so the store must notice both.
 */
#include "Engine/Core/SoftLinking/KTSoftLinking.h"
#include "Platform/System/Locations.h"
#include "Platform/System/UserDefaults.h"
#include "Tests/Support/Testing.h"

namespace kestrune {
namespace {

using namespace ContactProperty;

QByteArray card(const QByteArray& lines)
{
    // The test's own line breaks become CRLF together with those of the frame. An escaped \\n
    // inside a value is a backslash and a letter, so it stays as it is.
    return QByteArray("BEGIN:VCARD\n" + lines + "\nEND:VCARD\n").replace("\n", "\r\n");
}

QString writeCards(const QString& name, const QByteArray& cards)
{
    return writeFile(Locations::path(Folder::Contacts, "book/" + name), cards);
}

ContactsStore& store()
{
    return *KTAddressBookSoftLinking::ABAddressBook();
}

TEST(ContactsStore, ReadsCardsOfEveryVersion)
{
    // The fold in the first name falls between the two bytes of "í" (C3 AD), so lines must be
    // joined as bytes before they are decoded. The literal is split after \xAD because the "a"
    // that follows would count as another hex digit.
    writeCards("all.vcf",
        "\xEF\xBB\xBF"
            + card("VERSION:3.0\nUID:jose\nN:Garc\xC3\n \xAD"
                   "a;José;;Dr.;\nORG:Acme\\; Sons;Sales\nNOTE:One\\nTwo\\, three\n"
                   "TEL;TYPE=HOME,FAX:1\nTEL;type=pref;type=HOME:2\nitem1.EMAIL;TYPE=INTERNET,HOME:j@example.org\n"
                   "URL;TYPE=WORK:https://acme.example\nURL:https://example.org\n"
                   "ADR;LABEL=\"a: b\";TYPE=WORK:;;1 Main St;Springfield;;12345\nBDAY:1970-05-12\nREV:20140102T030405Z")
            + card("VERSION:4.0\nUID:urn:uuid:ann\nFN:Ann\nTEL;VALUE=uri;TYPE=\"voice,home\":tel:+3\nBDAY:--0229\n"
                   "ANNIVERSARY:20010203\nIMPP:xmpp:ann@example.org")
            + card("VERSION:2.1\nN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCl=\nler;J=F6rg\nTEL;HOME:4"));

    const QList<Person> people = store().people();
    ASSERT_EQ(people.size(), 3);
    const Person jose = store().person("jose").value();
    EXPECT_EQ(jose.compositeName(), "Dr. José García");
    EXPECT_EQ(jose.value(Organization), Value("Acme; Sons"));
    EXPECT_EQ(jose.value(Department), Value("Sales"));
    EXPECT_EQ(jose.value(Note), Value("One\nTwo, three"));
    EXPECT_TRUE(jose.value(MiddleName).isNil());
    // Number 1 comes first and is a home number too, but also a fax; the label must lead to 2.
    EXPECT_EQ(jose.value(Phone, ContactLabel::Home), Value("2"));
    EXPECT_EQ(jose.value(Email, ContactLabel::Home), Value("j@example.org"));
    EXPECT_EQ(jose.value(Urls, ContactLabel::HomePage), Value("https://example.org"));
    EXPECT_EQ(jose.value(Address, ContactLabel::Work),
        Value(Dictionary { { "street", "1 Main St" }, { "city", "Springfield" }, { "zip", "12345" } }));
    EXPECT_EQ(jose.value(Birthday).toDate().date(), QDate(1970, 5, 12));
    EXPECT_EQ(jose.value(ModificationDate).toDate(), QDateTime({ 2014, 1, 2 }, { 3, 4, 5 }, Qt::UTC));

    const Person ann = store().person("ann").value();
    EXPECT_EQ(ann.value(Phone, ContactLabel::Home), Value("+3"));
    // A birthday without a year takes unknownYear, which must be a leap year for 29 February to
    // exist.
    EXPECT_EQ(ann.value(Birthday).toDate().date(), QDate(Person::unknownYear, 2, 29));
    EXPECT_EQ(ann.value(OtherDates, ContactLabel::Anniversary).toDate().date(), QDate(2001, 2, 3));
    EXPECT_EQ(ann.value(InstantMessage)[ContactKey::Username], Value("ann@example.org"));

    EXPECT_EQ(people[2].compositeName(), "Jörg Müller");
    EXPECT_EQ(people[2].value(Phone, ContactLabel::Home), Value("4"));
    // This card has no UID, so the identifier comes from the store and must find the same person
    // again.
    EXPECT_EQ(store().person(people[2].identifier), people[2]);
}

TEST(ContactsStore, HasGroupCardsAndCategories)
{
    writeCards(
        "a.vcf", card("UID:a\nFN:A\nCATEGORIES:Choir,Work") + card("UID:g\nKIND:group\nFN:Family\nMEMBER:urn:uuid:a"));
    writeCards("b.vcf", card("UID:b\nFN:B\nCATEGORIES:Choir"));

    QStringList groups;
    for (const ContactGroup& group : store().groups()) {
        groups.append(group.name() + ':' + group.memberIdentifiers.join(','));
        EXPECT_EQ(store().group(group.identifier), group);
    }
    // The group card comes before the categories, and Choir gathers its members from both files.
    EXPECT_EQ(groups, QStringList({ "Family:a", "Choir:a,b", "Work:a" }));
    EXPECT_FALSE(store().person("g"));
}

TEST(ContactsStore, KnowsTheUsersOwnCard)
{
    writeCards("home.vcf", card("UID:a\nFN:A"));
    EXPECT_FALSE(store().me());
    writeCards("me.vcf", card("UID:b\nFN:B"));
    EXPECT_EQ(store().me().value().identifier, "b");
    UserDefaults::standard().set("KTOwnContactCard", "a");
    // The setting wins over the card in me.vcf.
    EXPECT_EQ(store().me().value().identifier, "a");
}

TEST(ContactsStore, SkipsDamagedFiles)
{
    const CapturedLog log;
    const QString cutShort = writeCards("cut.vcf", "BEGIN:VCARD\nFN:Half");
    const QString noCard = writeCards("text.vcf", "Dear diary");
    writeCards("good.vcf", card("FN:Whole"));

    EXPECT_EQ(store().people().size(), 1);
    EXPECT_TRUE(log.contains(cutShort));
    EXPECT_TRUE(log.contains(noCard));
}

} // namespace
} // namespace kestrune
