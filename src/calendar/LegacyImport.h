#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "calendar/LegacyColor.h"

namespace mw {

class EventStore;

struct LegacyImportOptions {
    // System colour names and numbers; null: Windows' standard values.
    SystemColourLookup systemColour;
};

struct LegacyImportResult {
    int created = 0;                  // events created (extensions not counted)
    std::optional<int> holidayState;  // the last state a year file carried
    QStringList failedFiles;          // files that did not read (left out whole)
};

// The one-time import of the old calendar files of a data folder (`folder`
// ends with the separator): the year files "2000data.mwk" to "2020data.mwk",
// the birthday file "daysdata.mwk" and the day planner files "YYYYMMDD.mwk"
// of 2000 to 2020, in that order. Every field goes through the field codec
// with the file's first line as version. The files are only read.
//
// A year file's run of equal texts in equal colours becomes one all-day
// event, also across empty days; so do a planner file's equal slots. A date
// that does not exist (30 February; 29 February of a common year for a
// birthday without origin year) is skipped. A file that does not read is
// left out whole (its events removed again) and named in failedFiles.
//
// `today` gives the year of birthdays without origin year. All changes go
// into one update bracket of the store.
class LegacyImport {
  public:
    LegacyImport(QString folder, EventStore& store, QDate today, LegacyImportOptions options = {});

    LegacyImportResult run();

    // The steps, each for one file (public for tests). They throw LoadError
    // or CodecError when the file does not read.
    void Load_OldCalendar(const QString& year);
    void Load_OldBirthdays();
    void Load_OldPlanung(const QString& path);

    const LegacyImportResult& result() const { return m_result; }

  private:
    LabelRgb colour(const QString& text) const;
    void guarded(const QString& path, const std::function<void()>& step);

    QString m_folder;
    EventStore& m_store;
    QDate m_today;
    LegacyImportOptions m_options;
    LegacyImportResult m_result;
    QStringList m_createdByFile;  // uids created from the file being read
};

}  // namespace mw
