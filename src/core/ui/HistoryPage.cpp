/*
 * Shows the history in a read-only, single-selection list over a HistoryModel, with the "Verlauf
 * leeren" button below it. Each Session::historyChanged resets the model and, while the page is
 * visible, asks the session to complete the history load; showEvent asks the same whenever the
 * page appears.
 */
#include "core/ui/HistoryPage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/Session.h"
#include "core/ui/AppFont.h"
#include "core/ui/HistoryModel.h"
#include "storage/Prompter.h"

namespace mw {

HistoryPage::HistoryPage(Session& session, QWidget* parent) : QWidget(parent), m_session(session) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    m_model = new HistoryModel(session, this);
    m_list = new QTreeView(this);
    m_list->setObjectName(QStringLiteral("ListView_Verlauf"));
    m_list->setModel(m_model);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setAlternatingRowColors(false);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionsMovable(false);
    // Columns start at 130, 90, 210 and 80 pixels; only the title column stretches, taking any
    // width the others leave.
    m_list->setColumnWidth(0, 130);
    m_list->setColumnWidth(1, 90);
    m_list->setColumnWidth(2, 210);
    m_list->setColumnWidth(3, 80);
    m_list->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    layout->addWidget(m_list, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_clear = new QPushButton(QStringLiteral("Verlauf leeren"), this);
    m_clear->setObjectName(QStringLiteral("Button_Verlauf_Leeren"));
    buttons->addWidget(m_clear);
    layout->addLayout(buttons);

    connect(m_clear, &QPushButton::clicked, this, &HistoryPage::Button_Verlauf_LeerenClick);
    // Connected before the load lambda below, so on each historyChanged the model resets before
    // the load is completed.
    connect(&session, &Session::historyChanged, m_model, &HistoryModel::refresh);
    // The page never shows a history that is still loading.
    connect(&session, &Session::historyChanged, this, [this] {
        if (isVisible()) {
            m_session.completeHistoryLoad();
        }
    });
}

void HistoryPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The base class handles the show first, then the load is completed.
    m_session.completeHistoryLoad();
}

void HistoryPage::Button_Verlauf_LeerenClick() {
    try {
        // A throw from Verlauf_leeren is shown through the session's prompter with the exception's
        // text.
        m_session.Verlauf_leeren();
    } catch (const std::exception& e) {
        // The entries are gone from memory; the file follows with the next save.
        m_session.prompter().error(QStringLiteral("Merkwerk"), QString::fromUtf8(e.what()));
    }
    // Runs whether or not the call threw.
    m_model->refresh();
}

}  // namespace mw
