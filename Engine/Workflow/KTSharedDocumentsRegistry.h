#pragma once

#include "Platform/Objects/Value.h"

namespace kestrune {

class KTWorkflow;

/// The machine-wide list of shared workflows and the input types that each accepts, for a host that offers them.
/// Changes are kept only when the host calls `synchronize`. Main thread only.
class KTSharedDocumentsRegistry {
public:
    static KTSharedDocumentsRegistry& sharedDocumentsRegistry();
    /// For tests only: the next call makes a fresh one, as a new process would. Whoever holds the one before keeps it.
    static void resetSharedForTesting();

    KTSharedDocumentsRegistry() = default;
    KTSharedDocumentsRegistry(const KTSharedDocumentsRegistry&) = delete;
    KTSharedDocumentsRegistry& operator=(const KTSharedDocumentsRegistry&) = delete;
    /// Synchronizes.
    ~KTSharedDocumentsRegistry();

    /// The entries by path. Read when first asked for; empty when the file is missing or damaged.
    Dictionary sharedWorkflows();

    /// Both ignore a workflow that has no file.
    void addSharedWorkflow(const KTWorkflow& workflow);
    void removeSharedWorkflow(const KTWorkflow& workflow);

    /// A workflow whose file has gone is answered this one last time, and forgotten.
    QStringList sharedWorkflowsAcceptingType(const QString& type);

    /// After a failure the changes wait for the next call.
    void synchronize();

private:
    void removePath(const QString& path);

    std::optional<Dictionary> m_sharedWorkflows;
    bool m_hasUnsavedChanges = false;
};

} // namespace kestrune
