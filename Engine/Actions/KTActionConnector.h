#pragma once

#include "Platform/Objects/Error.h"

namespace kestrune {

class KTConnectionPoint;
class KTConversion;

/// Links one action's output (point A) to the next one's input (point B), and converts what flows between them.
///
/// The workflow owns it. Made with `std::make_shared` and used on the main thread. The keys "pointA", "pointB" and
/// "runtimePointB" can be read and observed.
class KTActionConnector : public Object {
public:
    using Conversions = QList<std::shared_ptr<KTConversion>>;

    /// With a fresh UUID and no points.
    KTActionConnector();
    /// With the same UUID, and copies of the points.
    std::shared_ptr<KTActionConnector> copy() const;

    QString UUID() const { return m_uuid; }
    void setUUID(const QString& uuid) { m_uuid = uuid; }

    /// The setters make this the point's connector.
    std::shared_ptr<KTConnectionPoint> pointA() const { return m_pointA; }
    void setPointA(const std::shared_ptr<KTConnectionPoint>& point);
    std::shared_ptr<KTConnectionPoint> pointB() const { return m_pointB; }
    void setPointB(const std::shared_ptr<KTConnectionPoint>& point);
    /// Where the data goes in a run: past any disabled actions, or else to point B.
    std::shared_ptr<KTConnectionPoint> runtimePointB() const { return m_runtimePointB ? m_runtimePointB : m_pointB; }
    std::shared_ptr<KTConnectionPoint> _runtimePointB() const { return m_runtimePointB; }
    void setRuntimePointB(const std::shared_ptr<KTConnectionPoint>& point);
    /// Lets go of the points and the conversions.
    void disconnect();

    /// The candidates. Setting them selects the first of the shortest among those without an error.
    Conversions conversions() const { return m_conversions; }
    void setConversions(const Conversions& conversions);
    std::shared_ptr<KTConversion> selectedConversion() const { return m_selectedConversion; }
    void setSelectedConversion(const std::shared_ptr<KTConversion>& conversion) { m_selectedConversion = conversion; }
    Error conversionError() const { return m_conversionError; }
    void setConversionError(const Error& error) { m_conversionError = error; }

    /// The receiving action ignores its input.
    bool isDisabled() const;
    /// It joins two enabled actions and has a conversion selected.
    bool isValid() const;
    /// Runs the selected conversion. With none the answer is nil, and there is no error.
    Value runWithInput(const Value& input, Error* error = nullptr);

    /// What a document keeps; nothing for a connector without points.
    std::optional<Dictionary> propertyList() const;
    QString description() const override;
    Value valueForKey(const QString& key) const override;

protected:
    QList<KeyPath> keyPathsAffecting(const QString& key) const override;

private:
    void logConversion(const Value& input, const Value& output) const;

    QString m_uuid;
    std::shared_ptr<KTConnectionPoint> m_pointA;
    std::shared_ptr<KTConnectionPoint> m_pointB;
    std::shared_ptr<KTConnectionPoint> m_runtimePointB;
    Conversions m_conversions;
    std::shared_ptr<KTConversion> m_selectedConversion;
    Error m_conversionError;
};

} // namespace kestrune
