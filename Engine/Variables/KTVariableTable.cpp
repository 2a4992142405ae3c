#include "Engine/Variables/KTVariableTable.h"

#include "Engine/Core/KTFramework.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Engine/Variables/KTVariable.h"
#include "Engine/Variables/KTVariableValues.h"
#include "Platform/Objects/DateFormat.h"
#include "Platform/Stores/ContactRecords.h"
#include "Platform/System/Computer.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/System/TypeIdentifiers.h"

namespace kestrune {

namespace {

namespace Id = KTVariableIdentifier;
namespace Values = KTVariableValues;
using Entry = KTVariableTableEntry;
using Table = std::vector<Entry>;
using Kind = Entry::Kind;
using Form = Entry::Form;
using Category = Entry::Category;
using Style = DateFormat::Style;

void addKinds(Table& table)
{
    const Entry templates[] = {
        { Id::TextTemplate, Kind::Text, Form::Template, Category::TextAndData, "Text",
            "Specifies a new text variable. Can specify the name of the variable. Can also specify the text value "
            "of the variable.",
            Values::stringValue, [] { return "Text"; } },
        { Id::PathTemplate, Kind::Path, Form::Template, Category::Locations, "Path",
            "Specifies a new path variable. Can specify the name of the variable. Can also specify the path on "
            "disk.",
            &KTVariable::value, [] { return "~/Desktop"; } },
        { Id::VantrelScriptTemplate, Kind::VantrelScript, Form::Template, Category::Utilities, "VantrelScript",
            "Specifies a new VantrelScript variable. Can specifiy the name of the variable. Can also specify the "
            "VantrelScript to use.",
            Values::VantrelScriptValue, [] { return "\"Text\""; } },
        { Id::ShellScriptTemplate, Kind::ShellScript, Form::Template, Category::Utilities, "Shell Script",
            "Specifies a new shell script variable. Can specify the name of the variable. Can also specify the "
            "script to execute.",
            Values::shellScriptValue,
            [] { return qEnvironmentVariableIsSet("SHELL") ? Value(qEnvironmentVariable("SHELL")) : Value(); } },
        { Id::CurrentDateTemplate, Kind::CurrentDate, Form::Template, Category::DateAndTime, "Today\\U02BCs date",
            "Specifies today\\U02BCs date in a variable. Can specify the name of the variable. Can also choose "
            "from four date formats from the user\\U02BCs International Date and Time format preferences.",
            Values::currentDateTimeValue, [] { return DateFormat::pattern(Style::Short, Style::None); } },
        { Id::CurrentTimeTemplate, Kind::CurrentTime, Form::Template, Category::DateAndTime, "Current time",
            "Specifies the current time in a variable. Can specify the name of the variable. Can also create a "
            "custom time format or choose from four date formats from the user\\U02BCs International Date and "
            "Time format preferences.",
            Values::currentDateTimeValue, [] { return DateFormat::pattern(Style::None, Style::Short); } },
        { Id::StorageTemplate, Kind::Storage, Form::Template, Category::TextAndData, "Storage",
            "Specifies a new storage variable. Can specify the name of the variable.", &KTVariable::value },
    };
    for (const Entry& entry : templates) {
        const QString plain = entry.identifier.chopped(qstrlen("Template"));
        table.push_back(entry);
        table.push_back(
            { .identifier = plain, .kind = entry.kind, .form = Form::Plain, .valueOperation = entry.valueOperation });
        // A storage child can be evaluated, but is of no kind and cannot be edited.
        const bool hasChildForm = entry.kind != Kind::Storage;
        table.push_back({ .identifier = plain + "Child",
            .kind = hasChildForm ? entry.kind : Kind::None,
            .form = hasChildForm ? Form::Child : Form::None,
            .valueOperation = entry.valueOperation });
    }
}

struct BuiltIn {
    const char* identifier;
    const char* name;
    const char* description;
    std::function<Value()> value;
};

void addBuiltIns(Table& table, Category category, std::initializer_list<BuiltIn> rows)
{
    for (const BuiltIn& row : rows) {
        table.push_back({ row.identifier, Kind::None, Form::BuiltIn, category, row.name, row.description,
            [value = row.value](const KTVariable&) { return value(); } });
    }
}

void addDates(Table& table)
{
    const auto now = [](const char* pattern) { return std::bind_front(Values::formattedNow, pattern); };
    addBuiltIns(table, Category::DateAndTime,
        {
            { Id::CurrentMonth, "Current month", "This variable represents the name of the current month.",
                now("MMMM") },
            { Id::CurrentYear, "Current year", "This variable represents the current year.", now("yyyy") },
            { Id::CurrentDay, "Current day", "This variable represents the day of the current month.", now("d") },
            { Id::CurrentWeekday, "Current weekday", "This variable represents the name of the current weekday.",
                now("EEEE") },
        });
}

void addFolders(Table& table)
{
    struct Row {
        const char* identifier;
        const char* name;
        std::function<QString()> path;
        const char* description = nullptr;
    };
    // Texts put a file name straight after the token, so the final slash matters.
    const auto slashed = [](const QString& path) { return path.endsWith(u'/') ? path : path + u'/'; };
    const auto in = [=](Folder folder, const QString& name = {}) {
        return [=] { return slashed(Locations::path(folder, name)); };
    };
    const auto users = [=] { return slashed(Files::parent(Locations::path(Folder::Home))); };

    const Row rows[] = {
        { Id::ApplicationsFolder, "Applications", in(Folder::LocalApplications) },
        { Id::AudioSupportFolder, "Audio Support", in(Folder::LocalLibrary, "Audio") },
        { Id::DocumentationFolder, "Documentation",
            [] { return Locations::path(Folder::LocalLibrary, "Documentation"); } },
        { Id::DocumentsFolder, "Documents", in(Folder::Documents) },
        { Id::DownloadsFolder, "Downloads", in(Folder::Downloads) },
        { Id::FavoritesFolder, "Favorites", in(Folder::UserLibrary, "Favorites") },
        { Id::HomeFolder, "Home", in(Folder::Home) },
        { Id::UserLibraryFolder, "User Library", in(Folder::UserLibrary),
            "This variable represents the path of the Library folder of the user." },
        { Id::MoviesFolder, "Movies", in(Folder::Movies) },
        { Id::MusicFolder, "Music", in(Folder::Music) },
        { Id::PicturesFolder, "Pictures", in(Folder::Pictures) },
        { Id::UserPreferencesFolder, "User Preferences", in(Folder::Preferences),
            "This variable represents the path of the Preferences folder of the user." },
        { Id::PublicFolder, "Public", in(Folder::Home, "Public") },
        { Id::ScriptsFolder, "Scripts", in(Folder::UserLibrary, "Scripts") },
        { Id::ScriptingAdditionsFolder, "Scripting Additions", in(Folder::SystemLibrary, "ScriptingAdditions") },
        { Id::SharedFolder, "Shared", [=] { return users() + "Shared/"; } },
        { Id::SitesFolder, "Sites", in(Folder::Home, "Sites") },
        { Id::UsersFolder, "Users", users },
        { Id::UtilitiesFolder, "Utilities", in(Folder::LocalApplications, "Utilities") },
    };
    for (const Row& row : rows) {
        const QString description = row.description
            ? row.description
            : QString("This variable represents the path of the %1 folder.").arg(row.name);
        table.push_back({ row.identifier, Kind::None, Form::BuiltIn, Category::Locations, row.name, description,
            &KTVariable::value, row.path });
    }
}

void addUser(Table& table)
{
    const auto card = [](const char* property, const char* label = "") {
        return std::bind_front(Values::addressBookValue, property, label);
    };
    addBuiltIns(table, Category::User,
        {
            { Id::ShortUserName, "Short user name", "This variable represents the short user name.",
                Computer::userName },
            { Id::UserName, "User name", "This variable represents the user name.", Computer::fullUserName },
            { Id::FirstName, "First name", "This variable represents the first name of the user.",
                card(ContactProperty::FirstName) },
            { Id::LastName, "Last name", "This variable represents the last name of the user.",
                card(ContactProperty::LastName) },
            { Id::FullName, "My name", "This variable represents the full name of the user, according to Contacts.",
                Values::compositeNameValue },
            { Id::HomePage, "Homepage", "This variable represents the URL of the homepage of the user.",
                card(ContactProperty::Urls, ContactLabel::HomePage) },
            { Id::HomePhoneNumber, "Home phone number", "This variable represents the home phone number of the user.",
                card(ContactProperty::Phone, ContactLabel::Home) },
            { Id::HomeEmailAddress, "Home email address",
                "This variable represents the home email address of the user.",
                card(ContactProperty::Email, ContactLabel::Home) },
        });
}

void addSystem(Table& table)
{
    addBuiltIns(table, Category::System,
        {
            { Id::HostName, "Host name", "This variable represents the host name of the computer.",
                Computer::hostName },
            { Id::OSVersion, "Operating system version",
                "This variable represents the version of the operating system.", Computer::operatingSystemVersion },
            { Id::IPAddress, "IP address", "This variable represents the IP address of the computer.",
                Computer::ipAddress },
            { Id::ComputerName, "Computer name", "This variable represents the name of the computer.", Computer::name },
            { Id::ComputerUptime, "Computer uptime", "This variable represents how long the computer has been running.",
                [] { return Values::uptimeText(Computer::uptime()); } },
        });
}

void addUtilities(Table& table)
{
    addBuiltIns(table, Category::Utilities,
        {
            { Id::RandomIdentifier, "Random identifier", "This variable provides a randomly generated identifier.",
                createUUID },
            { Id::RandomNumber, "Random number", "This variable provides a randomly generated number.",
                Values::randomNumberValue },
        });
}

const Entry& emptyEntry()
{
    static const auto& entry = *new Entry;
    return entry;
}

} // namespace

const std::vector<KTVariableTableEntry>& KTVariableTableEntry::all()
{
    // Never destroyed: an action that was stopped may still evaluate a variable while the process exits.
    static const Table& table = *[] {
        auto* table = new Table;
        for (const auto add : { addKinds, addDates, addFolders, addUser, addSystem, addUtilities })
            add(*table);
        return table;
    }();
    return table;
}

const KTVariableTableEntry& KTVariableTableEntry::find(const QString& identifier)
{
    const auto entry = std::ranges::find(all(), identifier, &Entry::identifier);
    return entry != all().end() ? *entry : emptyEntry();
}

const KTVariableTableEntry& KTVariableTableEntry::find(Kind kind, Form form)
{
    const auto entry
        = std::ranges::find_if(all(), [=](const Entry& entry) { return entry.kind == kind && entry.form == form; });
    return entry != all().end() ? *entry : emptyEntry();
}

std::optional<QString> KTVariableTableEntry::name() const
{
    if (nameKey.isEmpty())
        return std::nullopt;
    return _KTKestruneFrameworkString("Variables", nameKey);
}

QString KTVariableTableEntry::description() const
{
    return descriptionKey.isEmpty() ? QString() : _KTKestruneFrameworkString("Variables", descriptionKey);
}

QString KTVariableTableEntry::type() const
{
    if (kind == Kind::Path)
        return TypeId::CocoaPath;
    return kind == Kind::VantrelScript ? TypeId::ScriptObject : TypeId::CocoaString;
}

} // namespace kestrune
