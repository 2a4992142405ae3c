#pragma once

#include "Platform/Objects/Value.h"

#include <mutex>

namespace kestrune {

class KTAction;
class KTActionConnector;
class KTWorkflow;

/// The typed input or output of an action. The action owns it, and it keeps neither action nor connectors alive.
///
/// Changed on the main thread; a running action may read its type. The keys "action", "connector", "runtimeConnector",
/// "UTIType", "typeDisplayName" and "runtimeTypeDictionary" can be read and observed.
class KTConnectionPoint : public Object {
public:
    /// A point with no type yet. Null for no action.
    static std::shared_ptr<KTConnectionPoint> inputConnectionPointWithAction(const std::shared_ptr<KTAction>& action);
    static std::shared_ptr<KTConnectionPoint> outputConnectionPointWithAction(const std::shared_ptr<KTAction>& action);
    KTConnectionPoint(const std::shared_ptr<KTAction>& action, bool isInputPoint);
    std::shared_ptr<KTConnectionPoint> copy() const;

    bool isInputPoint() const { return m_isInputPoint; }
    bool isValid() const { return action() != nullptr; }
    /// That of the action.
    QString UUID() const;
    std::shared_ptr<KTAction> action() const { return m_action.lock(); }
    /// Another action resets the point.
    void setAction(const std::shared_ptr<KTAction>& action);

    /// The link to the neighbour in the workflow.
    std::shared_ptr<KTActionConnector> connector() const { return m_connector.lock(); }
    void setConnector(const std::shared_ptr<KTActionConnector>& connector);
    /// The link that reaches this point past disabled actions, or else `connector`.
    std::shared_ptr<KTActionConnector> runtimeConnector() const;
    void setRuntimeConnector(const std::shared_ptr<KTActionConnector>& connector);

    /// The type that was set, or else the first of `typeDictionary`.
    QString UTIType() const;
    void setUTIType(const QString& type);
    QString typeDisplayName() const;
    void setTypeDisplayName(const QString& name);
    /// The run-time type dictionary, or else what the action declares for this side.
    std::optional<Dictionary> typeDictionary() const;
    std::optional<Dictionary> runtimeTypeDictionary() const;
    void setRuntimeTypeDictionary(const std::optional<Dictionary>& dictionary);
    /// Carried for others; the library never evaluates it.
    Value predicate() const { return m_predicate; }
    void setPredicate(const Value& predicate) { m_predicate = predicate; }

    /// Sets the default type: "*" if the action takes or gives anything, else the first that it declares.
    void generateUTITypes();
    /// Forgets the connectors and all that was set, and generates the type.
    void resetToDefault();
    void resetToDefaultOnMainThread();

    /// The workflow that is told, on the main thread, of each change of "connector", "runtimeConnector" and
    /// "UTIType": the one that holds the action. Observing those keys of every point would cost an edit of many actions
    /// more than the edit itself.
    std::shared_ptr<KTWorkflow> observingWorkflow() const;
    void setObservingWorkflow(std::weak_ptr<KTWorkflow> workflow);

    QString description() const override;
    Value valueForKey(const QString& key) const override;

protected:
    QList<KeyPath> keyPathsAffecting(const QString& key) const override;

private:
    struct TypeState {
        QString type;
        /// Without one, the name of the type is looked up when it is asked for.
        std::optional<QString> displayName;
        std::optional<Dictionary> runtimeDictionary;
    };

    TypeState typeState() const;
    void tellObservingWorkflow();

    const bool m_isInputPoint;
    std::weak_ptr<KTAction> m_action;
    std::weak_ptr<KTActionConnector> m_connector;
    std::weak_ptr<KTActionConnector> m_runtimeConnector;
    Value m_predicate;
    mutable std::mutex m_mutex;
    TypeState m_typeState;
    std::weak_ptr<KTWorkflow> m_observingWorkflow;
};

} // namespace kestrune
