#include "Platform/Predicates/Rows/RowTemplate.h"

namespace kestrune {
namespace {

using enum PredicateOperator;

constexpr std::pair<PredicateOperator, const char*> operatorTitles[]
    = { { Equal, "is" }, { NotEqual, "is not" }, { Less, "is less than" }, { LessOrEqual, "is less than or equal to" },
          { Greater, "is greater than" }, { GreaterOrEqual, "is greater than or equal to" }, { Matches, "matches" },
          { Like, "is like" }, { BeginsWith, "begins with" }, { EndsWith, "ends with" }, { In, "is in" },
          { Contains, "contains" }, { Between, "is between" } };

} // namespace

std::shared_ptr<RowTemplate> RowTemplate::bestMatch(const RowTemplates& templates, const Predicate& predicate)
{
    std::shared_ptr<RowTemplate> best;
    double bestScore = -1;
    for (const auto& candidate : templates) {
        if (const double score = candidate->matchForPredicate(predicate); score > bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

RowControl RowTemplate::operatorPopUp(const QList<PredicateOperator>& operators)
{
    QList<RowControl::Item> items;
    for (const PredicateOperator wanted : operators) {
        for (const auto& [type, title] : operatorTitles) {
            if (type == wanted)
                items.append({ title, static_cast<int>(type) });
        }
    }
    return RowControl::popUp(items);
}

} // namespace kestrune
