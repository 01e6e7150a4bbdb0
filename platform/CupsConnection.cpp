/*
 * Holds at most one connection to the scheduler: Open drops the former one first, and Close may be
 * called again without harm.
 */
#include "platform/CupsConnection.h"

namespace {

constexpr int kConnectTimeoutMs = 30000;

} // namespace

bool CCupsConnection::Open() {
    Close();
    m_pHttp = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                           kConnectTimeoutMs, nullptr);
    return m_pHttp != nullptr;
}

void CCupsConnection::Close() {
    if (m_pHttp)
        httpClose(m_pHttp);
    m_pHttp = nullptr;
}
