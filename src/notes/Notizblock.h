#pragma once

#include <QJsonValue>
#include <QString>
#include <array>

#include "storage/LoadWithRecovery.h"

namespace mw {

class RecordReader;
class RecordWriter;
class Session;

// The notepad's stored state, "clipdata.mwk": shown or hidden, position and the
// four texts (Notiz1 to Notiz4). Line breaks inside a text are "\n" in memory
// and CR LF in the file.
class Notizblock {
  public:
    explicit Notizblock(Session& session);

    QString filePath() const;  // Current_Output + "clipdata.mwk"

    bool Shown = true;
    int Left = 0;
    int Top = 0;
    std::array<QString, 4> Notiz;  // Notiz1 .. Notiz4

    // Empties the texts, then reads the file (through the "Ladefehler" recovery).
    // Missing: Shown becomes true and the position is not touched (the window
    // then places the notepad at its default place).
    LoadOutcome Load_Clipboard();
    // Writes Shown, Left, Top and Notiz (the window copies its fields into Notiz
    // first). Throws SaveError.
    void Save_Clipboard();

    struct Values {
        bool shown = true;
        int left = 0;
        int top = 0;
        std::array<QString, 4> texts;
    };
    // Reads the fields in file order into the values, each as soon as it is
    // read. Throws LoadError / CodecError.
    static void ReadClipboard(RecordReader& r, Values& values);
    static void WriteClipboard(RecordWriter& w, const Values& values);
    // "mwk export": {"version", "shown", "left", "top", "texts": [...]}. Throws.
    static QJsonValue ExportClipboard(const QString& path);

  private:
    Session& m_session;
};

}  // namespace mw
