/*
 * Reads a secret through QtKeychain without blocking: ReadThen starts a job, and its finished
 * signal hands the outcome, mapped by ResultOf, to the caller's callback with the text or an empty
 * string.
 */
#include "modules/keychain_credentials.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>

namespace nb {
namespace {

CredentialResult ResultOf(const QKeychain::Job& job, KeychainDebugOut debugOut) {
    switch (job.error()) {
    case QKeychain::NoError: return CredentialResult::Ok;
    case QKeychain::EntryNotFound: return CredentialResult::NotFound;
    case QKeychain::AccessDenied:
    // A refusal gives Failed, not Unavailable, so it does not read as a missing keyring.
    case QKeychain::AccessDeniedByUser: return CredentialResult::Failed;
    default:
        // No keyring on this desktop (or no session bus): the file store takes over.
        debugOut("keychain: " + job.errorString().toStdString());
        return CredentialResult::Unavailable;
    }
}

} // namespace

KeychainCredentials::KeychainCredentials(std::string service, KeychainDebugOut debugOut)
    : service_(std::move(service)), debugOut_(debugOut) {}

void KeychainCredentials::ReadThen(const std::string& name, ReadDone done) {
    // Without an application object no event loop can deliver an answer, so done is called before
    // returning.
    if (!QCoreApplication::instance()) {
        done(CredentialResult::Unavailable, {});
        return;
    }
    auto* job = new QKeychain::ReadPasswordJob(QString::fromStdString(service_));
    job->setAutoDelete(true);
    // Keeps QtKeychain from falling back on unencrypted storage of its own.
    job->setInsecureFallback(false);
    job->setKey(QString::fromStdString(name));
    // answers_ is the receiver: its destruction cuts the connection, and the lambda captures
    // copies rather than this.
    QObject::connect(job, &QKeychain::Job::finished, &answers_,
                     [debugOut = debugOut_, done = std::move(done)](QKeychain::Job* finished) {
                         const CredentialResult r = ResultOf(*finished, debugOut);
                         const auto* read = static_cast<QKeychain::ReadPasswordJob*>(finished);
                         done(r, r == CredentialResult::Ok ? read->textData().toStdString() : std::string());
                     });
    job->start();
}

} // namespace nb
