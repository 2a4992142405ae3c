#include "Platform/Predicates/MetadataQuery.h"
#include "Tests/Fuzz/Input.h"

#include <QCoreApplication>

using namespace kestrune;

// The text of a query comes from a saved search or a workflow's parameters, and is tested against one real file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (const auto query = MetadataQuery::withText(QString::fromUtf8(fuzz::bytes(data, size))))
        query->matches(QCoreApplication::applicationFilePath());
    return 0;
}
