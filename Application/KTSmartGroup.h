#pragma once

#include "Application/KTGroup.h"
#include "Platform/Predicates/Predicate.h"

namespace kestrune {

/// A group whose assets are those of the installed actions that meet its criteria, worked out whenever it is asked.
class KTSmartGroup : public KTGroup {
public:
    static constexpr qsizetype DefaultItemLimit = 25;

    explicit KTSmartGroup(const QString& name = {});

    /// Has the same name, icons and settings, and is in no tree.
    std::shared_ptr<KTSmartGroup> copy() const { return std::static_pointer_cast<KTSmartGroup>(KTGroup::copy()); }
    /// The name, the criteria, the limit and the order.
    void takeSettingsOf(const KTSmartGroup& other);

    /// Without one, every action is listed.
    const std::optional<Predicate>& predicate() const { return m_predicate; }
    void setPredicate(const std::optional<Predicate>& predicate) { change(m_predicate, predicate); }
    bool hasItemLimit() const { return m_hasItemLimit; }
    void setHasItemLimit(bool hasItemLimit) { change(m_hasItemLimit, hasItemLimit); }
    /// The default while there is no limit.
    qsizetype itemLimit() const { return m_hasItemLimit ? m_itemLimit : DefaultItemLimit; }
    void setItemLimit(qsizetype limit) { change(m_itemLimit, std::max<qsizetype>(limit, 0)); }

    bool isUserGroup() const override { return true; }
    Assets assets() const override;
    /// From the assets it works out now; nothing is ever inserted into it.
    bool containsAsset(const Asset& asset) const override;
    bool containsAssetWithIdentifier(const QString& bundleIdentifier) const override;
    Dictionary propertyListRepresentation() const override;

protected:
    void load(const Dictionary& form) override;
    Ptr emptyCopy() const override { return std::make_shared<KTSmartGroup>(); }
    void copySettingsInto(KTGroup& copy) const override;

private:
    std::optional<Predicate> m_predicate;
    qsizetype m_itemLimit = DefaultItemLimit;
    bool m_hasItemLimit = false;
};

} // namespace kestrune
