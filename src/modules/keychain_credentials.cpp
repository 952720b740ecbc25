#include "modules/keychain_credentials.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QEventLoop>

namespace nb {
namespace {

CredentialResult ResultOf(const QKeychain::Job& job, KeychainDebugOut debugOut) {
    switch (job.error()) {
    case QKeychain::NoError: return CredentialResult::Ok;
    case QKeychain::EntryNotFound: return CredentialResult::NotFound;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser: return CredentialResult::Failed;
    default:
        // No keyring on this desktop (or no session bus): the file store takes over.
        debugOut("keychain: " + job.errorString().toStdString());
        return CredentialResult::Unavailable;
    }
}

// The waiting forms: their callers wait for the job (a dial reads through ReadThen).
CredentialResult Run(QKeychain::Job& job, KeychainDebugOut debugOut) {
    if (!QCoreApplication::instance()) return CredentialResult::Unavailable;
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return ResultOf(job, debugOut);
}

} // namespace

KeychainCredentials::KeychainCredentials(std::string service, KeychainDebugOut debugOut)
    : service_(std::move(service)), debugOut_(debugOut) {}

void KeychainCredentials::ReadThen(const std::string& name, ReadDone done) {
    if (!QCoreApplication::instance()) {
        done(CredentialResult::Unavailable, {});
        return;
    }
    auto* job = new QKeychain::ReadPasswordJob(QString::fromStdString(service_));
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(QString::fromStdString(name));
    QObject::connect(job, &QKeychain::Job::finished, &answers_,
                     [debugOut = debugOut_, done = std::move(done)](QKeychain::Job* finished) {
                         const CredentialResult r = ResultOf(*finished, debugOut);
                         const auto* read = static_cast<QKeychain::ReadPasswordJob*>(finished);
                         done(r, r == CredentialResult::Ok ? read->textData().toStdString() : std::string());
                     });
    job->start();
}

CredentialResult KeychainCredentials::Read(const std::string& name, std::string& secret) {
    QKeychain::ReadPasswordJob job(QString::fromStdString(service_));
    job.setKey(QString::fromStdString(name));
    CredentialResult r = Run(job, debugOut_);
    if (r == CredentialResult::Ok) secret = job.textData().toStdString();
    return r;
}

CredentialResult KeychainCredentials::Write(const std::string& name, const std::string& secret) {
    QKeychain::WritePasswordJob job(QString::fromStdString(service_));
    job.setKey(QString::fromStdString(name));
    job.setTextData(QString::fromStdString(secret));
    return Run(job, debugOut_);
}

CredentialResult KeychainCredentials::Erase(const std::string& name) {
    QKeychain::DeletePasswordJob job(QString::fromStdString(service_));
    job.setKey(QString::fromStdString(name));
    return Run(job, debugOut_);
}

} // namespace nb
