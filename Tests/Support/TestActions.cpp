/*
 * Builds actions for tests in two ways: in memory, where setUpTestAction gives an object its
 * definition and connection points and a function does its work, or on disk, as a bundle with an
 * Info.plist and a shell script. Both take what they declare from the same TestActionInfo.
 */
#include "Tests/Support/TestActions.h"

#include "Engine/Actions/KTConnectionPoint.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Tests/Support/Testing.h"

namespace kestrune {

KT_REGISTER_ACTION(TestAction, KTBundleAction)
KT_REGISTER_ACTION(AsynchronousTestAction, KTBundleAction)

Dictionary typeDictionary(const QStringList& types, const QString& container)
{
    return Dictionary { { KTTypeKey::Types, Array(types) }, { KTTypeKey::Container, container } };
}

// "Test Action" gives "test.TestAction", so names that differ only in blanks share an identifier.
QString TestActionInfo::bundleIdentifier() const
{
    return "test." + QString(name).remove(u' ');
}

// The factories make the action with make_shared before calling this, as its connection points are
// made from a shared pointer to it. The qualified call to KTAction::initWithDefinition passes over
// any override in a derived class.
void setUpTestAction(KTAction& action, const TestActionInfo& info)
{
    Dictionary definition {
        { KTActionKey::Name, info.name },
        { KTActionKey::BundleIdentifier, info.bundleIdentifier() },
        { KTActionKey::BundleVersion, "1.0" },
        { KTActionKey::Accepts, typeDictionary(info.accepts, info.container) },
        { KTActionKey::Provides, typeDictionary(info.provides, info.container) },
        { KTActionKey::Parameters, info.parameters },
    };
    // Comes after the standard entries, so that it replaces them, and before the definition is
    // copied into the action.
    definition.addEntries(info.extra);
    // There is no bundle to look for, so the test needs no registry.
    action.KTAction::initWithDefinition(definition.deepCopy(), false);
    // Parameter properties that a test supplied through the extra entries are kept; otherwise the
    // action makes its own.
    if (!definition.containsKey(KTActionKey::ParameterProperties))
        action.setParameterProperties(action.createNewParameterProperties());

    if (action.acceptsInput())
        action.addInputConnectionPoint(KTConnectionPoint::inputConnectionPointWithAction(sharedFrom(&action)));
    if (action.providesOutput())
        action.addOutputConnectionPoint(KTConnectionPoint::outputConnectionPointWithAction(sharedFrom(&action)));
}

std::shared_ptr<TestAction> TestAction::create(const TestActionInfo& info, Body body)
{
    auto action = std::make_shared<TestAction>();
    action->m_body = std::move(body);
    setUpTestAction(*action, info);
    return action;
}

std::shared_ptr<TestAction> TestAction::create(const TestActionInfo& info, std::function<Value(const Value&)> body)
{
    // The wrapper drops the action and the error, so a body of this kind cannot report a failure
    // through the error.
    return create(info, [body = std::move(body)](TestAction&, const Value& input, Error*) { return body(input); });
}

QList<Value> TestAction::inputs() const
{
    // Hands out a copy made under the lock, so a test can look while the action runs on another
    // thread.
    const std::lock_guard lock(m_mutex);
    return m_inputs;
}

Value TestAction::runWithInput(const Value& input, Error* error)
{
    {
        // The lock ends with this block, before the body runs. The mutex is not recursive, so a
        // body that calls inputs() would otherwise deadlock.
        const std::lock_guard lock(m_mutex);
        m_inputs.append(input);
    }
    return m_body ? m_body(*this, input, error) : input;
}

std::shared_ptr<KTAction> TestAction::createBlankInstance() const
{
    // The new instance shares the work but has no definition, connection points or recorded
    // inputs.
    auto action = std::make_shared<TestAction>();
    action->m_body = m_body;
    return action;
}

std::shared_ptr<AsynchronousTestAction> AsynchronousTestAction::create(const TestActionInfo& info, Body body)
{
    auto action = std::make_shared<AsynchronousTestAction>();
    action->m_body = std::move(body);
    setUpTestAction(*action, info);
    return action;
}

void AsynchronousTestAction::runAsynchronouslyWithInput(const Value& input)
{
    // Counted before the body runs, so a body that asks for the count finds its own start
    // included. Without a body nothing more happens until the test finishes the action.
    ++m_startCount;
    if (m_body)
        m_body(*this, input);
}

QString writeShellActionBundle(const QString& folder, const TestActionInfo& info, const QByteArray& script)
{
    Dictionary infoPlist {
        { "CFBundleIdentifier", info.bundleIdentifier() },
        { "CFBundleVersion", "1.0" },
        { "NSPrincipalClass", "KTShellScriptAction" },
        { "KTName", info.name },
        { "KTAccepts", typeDictionary(info.accepts, info.container) },
        { "KTProvides", typeDictionary(info.provides, info.container) },
        { "KTDefaultParameters", info.parameters },
    };
    // Added last, so an extra entry replaces a standard one of the same key.
    infoPlist.addEntries(info.extra);

    QString path = Files::join(folder, info.name + ".action");
    writePropertyList(path + "/Contents/Info.plist", infoPlist);
    // The script "cat" becomes two lines, "#!/bin/sh" and "cat". A second bundle of the same name
    // in the same folder overwrites both files.
    writeExecutable(path + "/Contents/Resources/main.command", "#!/bin/sh\n" + script + "\n");
    return path;
}

QString installShellAction(const TestActionInfo& info, const QByteArray& script)
{
    return writeShellActionBundle(Locations::path(Folder::UserLibrary, "Kestrune"), info, script);
}

} // namespace kestrune
