/*
 * Builds the user tab: a three-column list of the session's users next to four buttons, and keeps
 * the buttons' enabled states in line with the selection and the session's portable flag. refresh
 * rebuilds every item from the session's users when the session reports usersChanged or
 * dataLoaded, and each button handler calls UserAdmin or TFormUser and then refreshes. The
 * selection is carried by user name rather than by item, because each refresh deletes and
 * recreates all items; selectUser restores it and applyRules recomputes the buttons.
 */
#include "core/ui/UserTab.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/Session.h"
#include "core/UserAdmin.h"
#include "core/ui/AdminSection.h"
#include "core/ui/TFormUser.h"

namespace mw {

UserTab::UserTab(Session& session, UserAdmin& admin, TFormUser& userForm, QWidget* parent)
    : QWidget(parent), m_session(session), m_admin(admin), m_userForm(userForm) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(6);
    AddSectionHeading(layout, this, QStringLiteral("Benutzer"));
    AddSectionText(layout, this,
                   QStringLiteral("Über die Benutzerverwaltung kann der aktuelle Benutzer "
                                  "gewechselt, ein neuer Benutzer erstellt oder ein vorhandener "
                                  "Benutzer geändert/gelöscht werden."));

    auto* row = new QHBoxLayout;
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ListView_Benutzer"));
    m_list->setColumnCount(3);
    m_list->setHeaderLabels(
        {QStringLiteral("Benutzer"), QStringLiteral("Status"), QStringLiteral("Geschützt")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setColumnWidth(0, 150);
    m_list->setColumnWidth(1, 70);
    m_list->header()->setStretchLastSection(true);
    row->addWidget(m_list, 1);

    auto* buttons = new QVBoxLayout;
    m_switch = new QPushButton(QStringLiteral("Benutzer wechseln"), this);
    m_new = new QPushButton(QStringLiteral("Neuer Benutzer"), this);
    m_change = new QPushButton(QStringLiteral("Benutzer ändern"), this);
    m_delete = new QPushButton(QStringLiteral("Benutzer löschen"), this);
    for (QPushButton* b : {m_switch, m_new, m_change, m_delete}) {
        b->setMinimumWidth(130);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    row->addLayout(buttons);
    layout->addLayout(row, 1);

    // Start disabled because nothing is selected yet; the refresh at the end of the constructor
    // runs applyRules anyway.
    m_switch->setEnabled(false);
    m_change->setEnabled(false);
    m_delete->setEnabled(false);

    // Only user-made selection changes reach applyRules through this signal; refresh and
    // selectUser block the list's signals and call applyRules once themselves.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &UserTab::applyRules);
    connect(m_switch, &QPushButton::clicked, this, &UserTab::Button_Benutzer_WechselnClick);
    connect(m_new, &QPushButton::clicked, this, &UserTab::Button_Benutzer_NeuClick);
    connect(m_change, &QPushButton::clicked, this, &UserTab::Button_Benutzer_AendernClick);
    connect(m_delete, &QPushButton::clicked, this, &UserTab::Button_Benutzer_LoeschenClick);
    connect(&session, &Session::usersChanged, this, &UserTab::refresh);
    connect(&session, &Session::dataLoaded, this, &UserTab::refresh);
    refresh();
}

void UserTab::refresh() {
    // The name is read before clear(), which deletes the items it would come from.
    const QString keep = selectedUser();
    {
        // Blocks itemSelectionChanged while the items are cleared and re-added, so applyRules does
        // not run against a half-built list.
        const QSignalBlocker block(m_list);
        m_list->clear();
        for (const UserEntry& user : m_session.users().entries()) {
            auto* item = new QTreeWidgetItem(m_list);
            item->setText(0, user.name);
            item->setText(1, user.status);
            item->setText(2, user.protection());
        }
    }
    selectUser(keep);
}

void UserTab::selectUser(const QString& name) {
    {
        const QSignalBlocker block(m_list);
        // Selection and current item are reset first, so a name that is not found, such as a
        // just-deleted user's, leaves no row selected and the change and delete buttons disabled.
        m_list->clearSelection();
        m_list->setCurrentItem(nullptr);
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = m_list->topLevelItem(i);
            // An empty name never selects anything; with duplicate names, only the first matching
            // row is selected.
            if (!name.isEmpty() && item->text(0) == name) {
                m_list->setCurrentItem(item);
                item->setSelected(true);
                break;
            }
        }
    }
    applyRules();
}

QString UserTab::selectedUser() const {
    const auto items = m_list->selectedItems();
    // SingleSelection mode allows at most one selected item; with none, the empty string is
    // returned, which users().find is then given.
    return items.isEmpty() ? QString() : items.first()->text(0);
}

void UserTab::applyRules() {
    const bool portable = m_session.Portable;
    const int index = m_session.users().find(selectedUser());
    const bool chosen = index >= 0;
    const bool active = chosen && m_session.users().at(index).isActive();
    m_list->setEnabled(!portable);
    // Switching depends on UserAdmin's canSwitch, not on the selection in this list.
    m_switch->setEnabled(!portable && m_admin.canSwitch());
    m_new->setEnabled(!portable);
    // Only the active user can be changed and only an inactive one deleted: with the active user
    // selected, change is enabled and delete disabled.
    m_change->setEnabled(!portable && chosen && active);
    m_delete->setEnabled(!portable && chosen && !active);
}

void UserTab::Button_Benutzer_WechselnClick() {
    // On success the list is rebuilt and the selection moves to the session's current user; on
    // failure the rebuild keeps the previous selection by name.
    if (m_admin.Benutzer_wechseln(selectedUser())) {
        refresh();
        // The now signed-in user, as selecting it would.
        selectUser(m_session.Current_User);
    } else {
        refresh();
    }
}

void UserTab::Button_Benutzer_NeuClick() {
    m_userForm.openNew(m_session.AppData_Path);
    refresh();
}

void UserTab::Button_Benutzer_AendernClick() {
    const int index = m_session.users().find(selectedUser());
    if (index < 0) {
        return;
    }
    // The entry is copied, so the name and record values passed to the form do not depend on the
    // list afterwards.
    const UserEntry user = m_session.users().at(index);
    m_userForm.openChange(user.name, user.rec.c_Pass, user.rec.c_Output);
    refresh();
    // After the form, the selection goes to the session's current user, not necessarily the entry
    // that was opened.
    selectUser(m_session.Current_User);
}

void UserTab::Button_Benutzer_LoeschenClick() {
    // The refresh then keeps the selected name; if the user was deleted, the name is not found and
    // nothing stays selected.
    m_admin.Benutzer_loeschen(selectedUser());
    refresh();
}

}  // namespace mw
