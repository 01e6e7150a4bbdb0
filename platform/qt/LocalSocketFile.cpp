/*
 * Both sides derive the address from the path through LocalSocketName, so they agree on file or
 * abstract name.
 */
#include "platform/qt/LocalSocketFile.h"

#include "platform/qt/QtPaths.h"

bool ListenOnSocketFile(QLocalServer& server, const std::filesystem::path& socketFile) {
    const CLocalSocketName name = LocalSocketName(socketFile);
    const QString strName = QStringFromPath(name.m_strName);
    if (name.m_bAbstract) {
        // An abstract name leaves no file behind, so there is nothing to remove.
        server.setSocketOptions(QLocalServer::AbstractNamespaceOption);
    } else {
        server.setSocketOptions(QLocalServer::UserAccessOption);
        // Has to come before listen(), which fails while the old file exists.
        QLocalServer::removeServer(strName);
    }
    return server.listen(strName);
}

void ConnectToSocketFile(QLocalSocket& socket, const std::filesystem::path& socketFile) {
    const CLocalSocketName name = LocalSocketName(socketFile);
    if (name.m_bAbstract)
        socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(QStringFromPath(name.m_strName));
}
