#pragma once

#include <QStringList>

#include <memory>

namespace kestrune {

class KTAction;
class KTActionConnector;
class KTConnectionPoint;
class KTWorkflow;

/// Works out where a workflow's connectors deliver at run time, which conversions they need, and the types that
/// their points show. One is made for each pass down the chain, and carries the type that is flowing. Main thread only.
class KTConnectorEvaluator {
public:
    /// For a pass that begins at the index.
    KTConnectorEvaluator(const KTWorkflow& workflow, qsizetype index);

    /// Evaluates the connector that leaves an enabled action, if there is one. The actions are given in their order.
    void evaluateOutputOf(const std::shared_ptr<KTAction>& action);

    /// Makes the points of an action that takes anything show what a source delivers.
    static void inheritTypes(const KTAction& action, const KTConnectionPoint& source);
    /// Makes a point show its action's own type again. It stays connected.
    static void showDefaultType(KTConnectionPoint& point);

private:
    std::shared_ptr<KTConnectionPoint> route(const std::shared_ptr<KTActionConnector>& connector) const;
    QStringList deliveredTypes(const std::shared_ptr<KTAction>& action) const;

    const KTWorkflow& m_workflow;
    /// The output point of the latest action that does not just pass a type on; null when there is no such point.
    std::shared_ptr<KTConnectionPoint> m_typedSource;
};

} // namespace kestrune
