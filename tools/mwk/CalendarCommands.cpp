#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "MwkCommand.h"
#include "Print.h"
#include "calendar/Calendar.h"
#include "calendar/Holidays.h"
#include "calendar/ICalendarFile.h"
#include "core/Session.h"
#include "storage/Clock.h"
#include "storage/MessageError.h"
#include "storage/Prompter.h"

namespace mw {

namespace {

// Boxes of the program become lines on standard error; questions get No.
class PrintingPrompter : public Prompter {
  public:
    Button ask(Icon, const QString& caption, const QString& text, int buttons) override {
        QString line = caption + QStringLiteral(": ") + text;
        line.replace(QLatin1String("\r\n"), QLatin1String(" "));
        line.replace(QLatin1Char('\r'), QLatin1Char(' '));
        Print(stderr, line + QLatin1Char('\n'));
        return (buttons & No) ? No : Ok;
    }
};

}  // namespace

// mwk holidays YEAR STATE: the holidays of one year for a state (0 to 15,
// -1 none) as JSON, in date order.
int RunHolidays(const QStringList& args) {
    bool yearOk = false;
    bool stateOk = false;
    const int year = args.size() == 2 ? args[0].toInt(&yearOk) : 0;
    const int state = args.size() == 2 ? args[1].toInt(&stateOk) : 0;
    if (!yearOk || !stateOk || year < 1 || year > 9999 || state < -1 ||
        state >= kHolidayStateCount) {
        Print(stderr, "Aufruf: mwk holidays JAHR LAND   (LAND 0 bis 15, -1 keine)\n");
        return 2;
    }
    QJsonArray list;
    for (const Holiday& h : HolidaysOf(year, state)) {
        QJsonObject o;
        o.insert(QStringLiteral("date"), h.date.toString(QStringLiteral("yyyy-MM-dd")));
        o.insert(QStringLiteral("name"), h.name);
        o.insert(QStringLiteral("kind"), h.kind());
        list.append(o);
    }
    Print(stdout, QJsonDocument(list).toJson(QJsonDocument::Indented));
    return 0;
}

// mwk calendar-import FOLDER: imports the old calendar files of a user's
// data folder that has no calendar file yet and writes "caldata.mwk" as the
// program's next save would; prints the number of events created.
int RunCalendarImport(const QStringList& args) {
    if (args.size() != 1) {
        Print(stderr, "Aufruf: mwk calendar-import ORDNER\n");
        return 2;
    }
    const QFileInfo folder(args.first());
    if (!folder.isDir()) {
        Print(stderr, QStringLiteral("Der Ordner %1 existiert nicht.\n")
                          .arg(QDir::toNativeSeparators(args.first())));
        return 1;
    }
    SystemClock clock;
    PrintingPrompter prompter;
    Session session(clock, prompter);
    session.Current_Output = folder.absoluteFilePath() + QLatin1Char('/');
    Calendar calendar(session);
    if (QFileInfo::exists(calendar.filePath())) {
        Print(stderr, QStringLiteral("Die Datei %1 existiert bereits; es wird nichts importiert.\n")
                          .arg(QDir::toNativeSeparators(calendar.filePath())));
        return 1;
    }
    try {
        session.Load_Settings();  // the holiday state
        calendar.Load_Calendar();
        calendar.Save_Calendar();
    } catch (const MessageError& e) {
        Print(stderr, e.message() + QLatin1Char('\n'));
        return 1;
    }
    Print(stdout, QString::number(calendar.importedCount()) + QLatin1Char('\n'));
    return 0;
}

}  // namespace mw
