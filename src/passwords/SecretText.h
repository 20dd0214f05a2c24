#pragma once

#include <QByteArray>
#include <QString>

namespace mw {

// Overwrites the characters of a text in memory, then empties it. A text that
// shares its characters with other copies is detached first, so only this
// copy's characters are overwritten; every holder of a secret wipes its own.
void WipeText(QString& text);
void WipeBytes(QByteArray& bytes);

// Marks the process as not dumpable: no core file, and no other process of
// the same user may attach to it or read its memory. Once set by the password
// safe it stays for the rest of the run (freed memory may still hold remains
// of secrets). Returns false when the system refused.
bool MakeProcessNonDumpable();
// Whether the process is currently dumpable (tests).
bool ProcessIsDumpable();

}  // namespace mw
