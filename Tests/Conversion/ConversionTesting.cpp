/*
 * Builds the files, descriptors, applications and converters that the conversion tests work on.
 * The applications are fixtures copied into the user's applications folder under a chosen name,
 * and mediaObject() makes specifiers that point into them by that name.
 */
#include "Tests/Conversion/ConversionTesting.h"

#include "Engine/Conversion/KTBuiltInConversions.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"

#include <filesystem>

namespace kestrune {

QString scratchFile(const QString& name)
{
    return writeFile(scratchPath(name), {});
}

Descriptor textList(const QStringList& texts)
{
    return Descriptor::fromValue(Array(texts));
}

Descriptor aliasList(const QStringList& paths)
{
    Descriptor list = Descriptor::list();
    // Each path must be one that an alias can be made for, because the value is taken without a
    // check.
    for (const QString& path : paths)
        list.append(Descriptor::alias(path).value());
    return list;
}

namespace {

QString installApplication(const QString& fixture, const QString& name)
{
    QString path = Locations::path(Folder::UserApplications, name + ".app");
    // The target folder exists before the copy, so the contents of the fixture land directly
    // inside the renamed application.
    Files::createFolder(path);
    std::filesystem::copy(
        fixturePath(fixture).toStdString(), path.toStdString(), std::filesystem::copy_options::recursive);
    return path;
}

} // namespace

QString installMediaApplication(const QString& name)
{
    return installApplication("ConversionMediaApplication.app", name);
}

void installCalendarApplication()
{
    installApplication("ConversionCalendarApplication.app", "Horavel");
}

Descriptor mediaObject(const QString& application, FourCharCode classCode, const QString& path)
{
    // The path serves as the object's identifier, which lets a test denote a missing object by
    // passing a path or word that matches nothing.
    return Descriptor::specifier(classCode, KeyForm::ID, Descriptor::text(path), Descriptor::application(application));
}

std::shared_ptr<TestAction> conversionAction(const QString& from, const QString& to, TestAction::Body body)
{
    return TestAction::create({ .name = from + " to " + to, .accepts = { from }, .provides = { to } }, std::move(body));
}

KTConverter converterWith(const KTConverter::Actions& more)
{
    // The list is captured by copy, since the converter may call this after the argument, often a
    // temporary, has gone.
    return KTConverter([more] {
        const auto builtIn = KTBuiltInConversionActions();
        return KTConverter::Actions(builtIn.begin(), builtIn.end()) + more;
    });
}

} // namespace kestrune
