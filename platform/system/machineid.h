#pragma once
#include <QString>

// The stand-in for the machine UUID that "wmic csproduct get uuid" prints:
// an identifier of this machine derived from /etc/machine-id (or dbus's copy
// of it). The raw id is kept private, as machine-id(5) asks: the answer is a
// UUID made from an HMAC-SHA256 of the program's name keyed by the id, so it
// is stable per machine but tells nothing about the id itself. Empty when no
// machine id can be read.
namespace platform {

QString machineUuid();
// The same derivation from an id text (32 hexadecimal digits); empty when
// the text is not one.
QString machineUuidFrom(const QByteArray& machineIdText);
// Reads the id from these files instead (tests); an empty list restores the
// system's files.
void overrideMachineIdFiles(const QStringList& paths);

} // namespace platform
