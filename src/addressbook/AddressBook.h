#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <vector>

#include "addressbook/TAddressDataRec.h"
#include "core/Module.h"
#include "storage/LoadWithRecovery.h"

namespace mw {

class Session;

// A contact and the group it goes to (the CSV import's batch).
struct GroupedContact {
    QString group;
    TAddressDataRec rec;
};

// The address book: the current letter group and its contact list (the order
// of its group file), the group files of the user's data folder, and what the
// page, the contact editor and the import do to them. As a module of the load
// sequence it empties the list (clear) and loads the group "AB" (load).
//
// Every change is applied and its group file saved before the history entry
// is written. When a file cannot be written the list is put back as it was,
// SaveError is thrown (the window reports it) and no history entry is made;
// a contact on its way to another group is never lost.
class AddressBook : public QObject, public Module {
    Q_OBJECT
  public:
    explicit AddressBook(Session& session, QObject* parent = nullptr);
    ~AddressBook() override;

    Session& session() const { return m_session; }

    // The current group ("AB" ... "YZ") and its contacts in file order.
    const QString& currentGroup() const { return m_group; }
    const std::vector<TAddressDataRec>& contacts() const { return m_contacts; }
    int count() const { return int(m_contacts.size()); }
    const TAddressDataRec& at(int index) const { return m_contacts.at(std::size_t(index)); }

    // Current_Output + the group's letters + "data.mwk".
    QString groupPath(const QString& group) const;

    // True after a search found a contact and loaded its group; false after
    // the search text changes or a letter tab is clicked.
    bool Searching_Address = false;

    // Module.
    void load() override { Load_Addresses(QStringLiteral("AB")); }
    void clear() override { Clear_Adressen(); }

    // Makes nRange the current group: empties the list, then reads the group
    // file through the "Ladefehler" recovery (a missing file is an empty
    // group).
    LoadOutcome Load_Addresses(const QString& nRange);
    // Writes the current group's file. Throws SaveError.
    void Save_Addresses();
    // Empties the contact list (no file, no history).
    void Clear_Adressen();

    // Loads the group, appends the contact, saves the group and logs
    // "Adresse" / "erstellt" with its head line. Throws SaveError (the
    // contact is not added, nothing logged).
    void Add_Address(const QString& name, const QString& firstName, const QString& group,
                     const QString& remark, const QString& mail, const QString& web,
                     const QString& mobile, const QString& fax, const QString& phone,
                     const QString& town, const QString& postalCode, const QString& houseNumber,
                     const QString& street);
    // The same for many contacts in their order: each group file is read and
    // written a single time, then one "erstellt" entry per contact is logged in
    // the contacts' order (the history file written once). The contacts of a
    // group whose file cannot be written are not added and not logged; the
    // error is thrown after the other groups are done. The current group is
    // loaded again at the end.
    void addAll(const std::vector<GroupedContact>& contacts);

    // Moves the contact to the end of group nRange, saving both groups; no
    // history entry. Nothing happens without a contact or when nRange is the
    // current group. Group nRange is current afterwards. Throws SaveError.
    void Move_Address(int index, const QString& nRange);

    // The contact editor's "Fertig": a new contact (index -1) goes to the end
    // of `group`, logged "erstellt"; an edited one keeps its place when
    // `group` is the current group and moves to the end of `group` otherwise,
    // logged "geändert". Returns the contact's index in the (then current)
    // group. Throws SaveError.
    int finishEditor(int index, const TAddressDataRec& rec, const QString& group);

    // The question before a deletion.
    static QString DeleteQuestion();
    // Asks; on Yes removes the contact, saves and logs "gelöscht" with its
    // head line. Returns true when it was removed. Throws SaveError.
    bool deleteAsked(int index);

    // Swaps the contact with the one before (up) or after (down); the group is
    // saved also when nothing moved. Returns the contact's index afterwards.
    // Throws SaveError (order unchanged).
    int moveUp(int index);
    int moveDown(int index);

    // "Suchen": visits the groups in tab order from the current group (all
    // thirteen), or, while Searching_Address, the twelve after it; the first
    // group whose file holds a field containing the text (A to Z folded) is
    // loaded and Searching_Address set. Without a match the box "Suche
    // ergebnislos" is shown. An empty text does nothing. Returns true when a
    // group was found. Throws LoadError / CodecError of a group file.
    bool search(const QString& text);
    // The group index (0 to 12) search() would load, or -1; no box.
    static int FindGroup(const QString& folder, int currentIndex, bool continuing,
                         const QString& text);

  signals:
    // The list or the current group changed: views rebuild and drop their
    // selection.
    void changed();

  private:
    LoadOutcome readGroup(const QString& group);
    void saveGroup();
    void appendToGroup(const QString& group, const TAddressDataRec& rec);
    // Removes contact `index` from the current group and saves it, then puts
    // `rec` at the end of `target` and saves that; on a failure the contact
    // goes back where it was.
    void transfer(int index, TAddressDataRec rec, const QString& target);

    Session& m_session;
    QString m_group = QStringLiteral("AB");
    std::vector<TAddressDataRec> m_contacts;
};

}  // namespace mw
