#pragma once

#include "Engine/Actions/KTBundleAction.h"

namespace kestrune {

inline constexpr char TestStringType[] = "com.vantrel.cocoa.string";

/// A value for "KTAccepts" or "KTProvides".
Dictionary typeDictionary(const QStringList& types, const QString& container = KTListContainer);

/// What a test action declares. With no types on either side it is a pass-through action.
struct TestActionInfo {
    QString name = "Test Action";
    QStringList accepts = { TestStringType };
    QStringList provides = { TestStringType };
    QString container = KTListContainer;
    Dictionary parameters;
    /// Further entries, which win over the above: of the definition, or of a bundle's Info.plist.
    Dictionary extra;

    /// "test." and the name without its blanks.
    QString bundleIdentifier() const;
};

/// Gives an action without a bundle its definition and its connection points, as the loader would.
void setUpTestAction(KTAction& action, const TestActionInfo& info);

/// An action whose work is a function.
class TestAction : public KTBundleAction {
public:
    using Body = std::function<Value(TestAction& action, const Value& input, Error* error)>;

    /// Without a body the output is the input.
    static std::shared_ptr<TestAction> create(const TestActionInfo& info = {}, Body body = {});
    /// For a body that needs only the input.
    static std::shared_ptr<TestAction> create(const TestActionInfo& info, std::function<Value(const Value&)> body);

    /// The input of each run so far.
    QList<Value> inputs() const;

    Value runWithInput(const Value& input, Error* error) override;
    std::shared_ptr<KTAction> createBlankInstance() const override;

private:
    Body m_body;
    mutable std::mutex m_mutex;
    QList<Value> m_inputs;
};

/// An action that is started by a function, and that the test finishes with `setOutput` and `finishRunningWithError`.
class AsynchronousTestAction : public KTBundleAction {
public:
    using Body = std::function<void(AsynchronousTestAction& action, const Value& input)>;

    static std::shared_ptr<AsynchronousTestAction> create(const TestActionInfo& info = {}, Body body = {});

    /// How often it has been started.
    int startCount() const { return m_startCount; }

    void runAsynchronouslyWithInput(const Value& input) override;

private:
    Body m_body;
    std::atomic<int> m_startCount = 0;
};

/// Writes "<name>.action" into the folder: a shell-script action that runs the script with /bin/sh. Answers its path.
QString writeShellActionBundle(const QString& folder, const TestActionInfo& info, const QByteArray& script);
/// The same, into the user's folder of actions. Do it before the action registry is first used.
QString installShellAction(const TestActionInfo& info, const QByteArray& script);

} // namespace kestrune
