#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>

namespace mw {

class ReminderEntry;

// "mwk export remdata.mwk": the sort column and every reminder with its record
// fields under their own names; moments as ISO 8601 local date-times, "n/a"
// kept. Throws LoadError / CodecError.
QJsonValue ExportErinnerungen(const QString& path);

// The next `count` due moments of an entry: the stored one, then what the
// next-due update gives with the clock one second after the previous moment;
// ends with "n/a" when the update gives none. Moments before `from` (when
// valid) are skipped and not counted.
QJsonValue AgendaMoments(const ReminderEntry& entry, int count, const QDateTime& from);

// "mwk agenda FILE": one object per reminder, in list order,
// {"title", "c_ClassID", "moments"}. Throws LoadError / CodecError.
QJsonValue AgendaErinnerungen(const QString& path, int count, const QDateTime& from);

}  // namespace mw
