/*
 * Opens an embedded connection on the folder, runs the statements in their given order inside one
 * transaction on its session, and hands the connection back still open.
 */
#include "support/native_department.h"

std::shared_ptr<server::EmbeddedConnection> NativeDepartment(const QString &folder,
                                                             const std::vector<const char *> &statements)
{
    auto db = std::make_shared<server::EmbeddedConnection>(folder);
    db->Open();
    server::Session &session = *db->session();
    session.beginTransaction();
    for (const char *sql : statements)
        session.executeNative(QStringLiteral("RADIOLOGY"), QString::fromUtf8(sql));
    session.commit();
    return db;
}
