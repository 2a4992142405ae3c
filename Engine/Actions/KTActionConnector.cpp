/*
 * Joins the action behind point A to the action behind a receiving point, and turns the first
 * one's output into input for the second. Once the points are set, setConversions stores the
 * candidate conversions and picks one, and runWithInput sends a value through that pick. Running,
 * validity and logging look at runtimePointB(), which falls back to point B, whereas propertyList
 * saves point B itself. The setters for points A and B also write the link back from point to
 * connector, so disconnect has to undo those links before it drops the points.
 */
#include "Engine/Actions/KTActionConnector.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/KTConnectionPoint.h"
#include "Engine/Actions/PropertyTable.h"
#include "Engine/Conversion/KTConverter.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Platform/System/Log.h"
#include "Platform/System/UserDefaults.h"

namespace kestrune {

namespace {

std::shared_ptr<KTAction> actionOf(const std::shared_ptr<KTConnectionPoint>& point)
{
    return point ? point->action() : nullptr;
}

bool isEnabled(const std::shared_ptr<KTConnectionPoint>& point)
{
    const auto action = actionOf(point);
    return action && !action->isDisabled();
}

std::shared_ptr<KTConnectionPoint> copyOf(const std::shared_ptr<KTConnectionPoint>& point)
{
    return point ? point->copy() : nullptr;
}

Value savedFormOf(const std::shared_ptr<KTConnectionPoint>& point)
{
    const auto action = actionOf(point);
    // The action is tested first because it is also null when the point is, which keeps
    // point->UUID() from being reached without a point. An action "A1" with a point "P2" is saved
    // as "A1 - P2".
    if (!action || point->UUID().isEmpty())
        return {};
    return formatString("%@ - %@", action->UUID(), point->UUID());
}

} // namespace

KTActionConnector::KTActionConnector() : m_uuid(createUUID()) { }

std::shared_ptr<KTActionConnector> KTActionConnector::copy() const
{
    auto copy = std::make_shared<KTActionConnector>();
    copy->setUUID(m_uuid);
    copy->setPointA(copyOf(m_pointA));
    copy->setPointB(copyOf(m_pointB));
    copy->setRuntimePointB(copyOf(runtimePointB()));
    // setRuntimePointB only stores the point, unlike the setters for A and B, so the link back is
    // made here.
    if (copy->m_runtimePointB)
        copy->m_runtimePointB->setRuntimeConnector(copy);
    // Assigned directly, since setConversions would choose again and could lose a selection made
    // by setSelectedConversion. The conversions themselves are shared with the original.
    copy->m_conversions = m_conversions;
    copy->m_selectedConversion = m_selectedConversion;
    copy->m_conversionError = m_conversionError;
    return copy;
}

void KTActionConnector::setPointA(const std::shared_ptr<KTConnectionPoint>& point)
{
    const auto change = changing("pointA");
    m_pointA = point;
    if (point)
        point->setConnector(sharedFrom(this));
}

void KTActionConnector::setPointB(const std::shared_ptr<KTConnectionPoint>& point)
{
    const auto change = changing("pointB");
    m_pointB = point;
    if (point) {
        point->setConnector(sharedFrom(this));
        point->setRuntimeConnector(nullptr);
    }
}

void KTActionConnector::setRuntimePointB(const std::shared_ptr<KTConnectionPoint>& point)
{
    const auto change = changing("runtimePointB");
    m_runtimePointB = point;
}

void KTActionConnector::disconnect()
{
    // A point that has been given to another connector since is that one's now.
    for (const auto& point : { m_pointA, m_pointB }) {
        // This must come before the setters below, which forget the points without touching their
        // links.
        if (point && point->connector().get() == this)
            point->setConnector(nullptr);
    }
    setPointA(nullptr);
    setPointB(nullptr);
    setRuntimePointB(nullptr);
    setConversions({});
    m_conversionError = {};
}

void KTActionConnector::setConversions(const Conversions& conversions)
{
    // Setting an equal list again keeps the selection as the one to beat. The test for an empty
    // list is still needed: two empty lists are equal, yet no selection may outlive them.
    if (conversions != m_conversions || conversions.isEmpty())
        m_selectedConversion = nullptr;
    m_conversions = conversions;
    for (const auto& candidate : conversions) {
        if (candidate->error())
            continue;
        // The strict comparison keeps the earlier of two equals: counts of 3, 2 and 2 select the
        // second candidate.
        if (!m_selectedConversion || candidate->preferredPathCount() < m_selectedConversion->preferredPathCount())
            m_selectedConversion = candidate;
    }
}

bool KTActionConnector::isDisabled() const
{
    const auto receiver = actionOf(runtimePointB());
    return receiver && receiver->ignoresInput();
}

bool KTActionConnector::isValid() const
{
    return isEnabled(m_pointA) && isEnabled(runtimePointB()) && m_selectedConversion && !m_conversions.isEmpty();
}

Value KTActionConnector::runWithInput(const Value& input, Error* error)
{
    if (!m_selectedConversion)
        return {};
    // An empty preferred path leaves nothing to convert, so the input is handed on as it is,
    // without a log entry.
    if (m_selectedConversion->preferredPath().isEmpty())
        return m_selectedConversion->paths() ? input : Value();

    const auto source = actionOf(m_pointA);
    Value output = KTConverter::executeConnector(*this, input, source ? source->runner() : nullptr, error);
    if (UserDefaults::standard().value("KTLogConversionPaths").toBool())
        logConversion(input, output);
    return output;
}

void KTActionConnector::logConversion(const Value& input, const Value& output) const
{
    Log::message("\nConverting data from action \"%@\" to action \"%@\"\n\n\tConversion:\n\n\t%@\n\n\tInput data:\n\n%@"
                 "\n\n\tOutput data:\n\n%@\n\n",
        actionOf(m_pointA), actionOf(runtimePointB()), m_selectedConversion, input, output);
}

std::optional<Dictionary> KTActionConnector::propertyList() const
{
    if (!m_pointA && !m_pointB)
        return std::nullopt;
    return Dictionary { { "from", savedFormOf(m_pointA) }, { "to", savedFormOf(m_pointB) } };
}

QString KTActionConnector::description() const
{
    return formatString("Point A -\n %@\n\nPoint B -\n %@\n\nRuntime Point B -\n %@\n\nConversions:%@\n", m_pointA,
        m_pointB, m_runtimePointB, Array(m_conversions));
}

Value KTActionConnector::valueForKey(const QString& key) const
{
    static const PropertyTable<KTActionConnector> properties {
        { "pointA", propertyGetter<&KTActionConnector::pointA> },
        { "pointB", propertyGetter<&KTActionConnector::pointB> },
        { "runtimePointB", propertyGetter<&KTActionConnector::runtimePointB> },
    };
    const auto getter = properties.value(key);
    return getter ? getter(*this) : Value();
}

QList<KeyPath> KTActionConnector::keyPathsAffecting(const QString& key) const
{
    // runtimePointB() answers point B when no runtime point is set, so observers of it must also
    // hear of changes to point B.
    return key == "runtimePointB" ? QList<KeyPath> { "pointB" } : QList<KeyPath>();
}

} // namespace kestrune
