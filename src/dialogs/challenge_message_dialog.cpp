/*
 * Shows a modal, frameless single-choice list of player entries with two answers, and reports
 * which entry was chosen. The list items hold only ids. A delegate draws each row by looking its
 * id up in the entry map and the thumbnail cache, so setEntries fills the map together with the
 * rows. OK stays disabled until an entry with an id above zero is selected, and a double press
 * selects an entry and presses OK. The other answer rejects. After the dialog closes, the caller
 * reads selectedId.
 */
#include "dialogs/challenge_message_dialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/small_translation.h"
#include "host/dialog_caption.h"
#include "host/qt_text.h"
#include "host/theme.h"

namespace rz {

namespace {

// One column of entries with its scroll bar, and the two answers below.
constexpr QSize kDesignedSize{580, 520};

}  // namespace

TfrmChallengeMsg::TfrmChallengeMsg(ChallengeMessageDependencies deps, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), deps_(std::move(deps)) {
    // The cache is built here, after deps_ has taken the moved dependencies, so it uses the stored
    // contact store; the member's own initialiser gives it none.
    thumbnails_ = ThumbnailCache(deps_.contacts);
    setObjectName(QStringLiteral("frmChallengeMsg"));
    setWindowTitle(QStringLiteral("Herausforderung erbeten"));
    setModal(true);
    const ThemeMetrics& metrics = CurrentThemeMetrics();
    auto* layout = LayOutFramelessDialog(*this, kDesignedSize);

    ovPlayer_ = new QListWidget(this);
    ovPlayer_->setObjectName(QStringLiteral("ovPlayer"));
    ovPlayer_->setSelectionMode(QAbstractItemView::SingleSelection);
    ovPlayer_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ovPlayer_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    ovPlayer_->setUniformItemSizes(true);
    // The delegate fetches each row's entry and thumbnail by id through these lambdas, so painting
    // always follows the current entries_ and cache.
    ovPlayer_->setItemDelegate(new PropertiesEntryDelegate([this](int id) { return entry(id); },
                                                           [this](int id) { return thumbnails_.get(id); },
                                                           deps_.defaultPicture, ovPlayer_));
    layout->addWidget(ovPlayer_, 1);

    auto* buttons = new QHBoxLayout;
    btnOther_ = new QPushButton(QStringLiteral("Anderer Gegenspieler"), this);
    btnOther_->setObjectName(QStringLiteral("btnOther"));
    btnOK_ = new QPushButton(QStringLiteral("Spiel annehmen"), this);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnOK_->setDefault(true);
    btnOK_->setEnabled(false);
    for (QPushButton* b : {btnOther_, btnOK_}) {
        b->setMinimumHeight(metrics.touch);
        buttons->addWidget(b, 1);
    }
    layout->addLayout(buttons);

    connect(btnOther_, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
    // An entry whose id is 0 or below can be selected but never enables OK.
    connect(ovPlayer_, &QListWidget::itemSelectionChanged, this, [this] { btnOK_->setEnabled(selectedId() > 0); });
    connect(ovPlayer_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The item is selected first, so that selectedId reports it when OK's click closes the
        // dialog.
        item->setSelected(true);
        if (btnOK_->isEnabled()) btnOK_->click();
    });

    if (deps_.lan) TranslateQtDialog(*deps_.lan, *this);
}

TfrmChallengeMsg::~TfrmChallengeMsg() = default;

void TfrmChallengeMsg::setCaption(const std::string& caption) { setWindowTitle(fromCp1252(caption)); }
void TfrmChallengeMsg::setOtherText(const std::string& text) { btnOther_->setText(fromCp1252(text)); }
void TfrmChallengeMsg::setOkText(const std::string& text) { btnOK_->setText(fromCp1252(text)); }

void TfrmChallengeMsg::setEntries(const std::vector<TExtInfo>& entries) {
    entries_.clear();
    ovPlayer_->clear();
    for (const TExtInfo& info : entries) {
        // A repeated id keeps its first entry and gets no second row.
        if (!entries_.emplace(info.id, info).second) continue;  // one entry per player
        auto* item = new QListWidgetItem;
        item->setData(Qt::UserRole, info.id);
        // The text is just the id in digits; the delegate draws what the row actually shows.
        item->setText(QString::number(info.id));
        ovPlayer_->addItem(item);
    }
    // A refill drops the selection together with the old rows, so OK goes back to disabled.
    btnOK_->setEnabled(false);
}

int TfrmChallengeMsg::selectedId() const {
    const QList<QListWidgetItem*> selected = ovPlayer_->selectedItems();
    // With single selection at most one item is selected; data that is not a number reads as 0,
    // which callers see as no choice.
    return selected.isEmpty() ? 0 : selected.front()->data(Qt::UserRole).toInt();
}

const TExtInfo* TfrmChallengeMsg::entry(int id) const {
    const auto it = entries_.find(id);
    // An id that is not in the map gives nullptr, for example a row painted after a refill removed
    // it.
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace rz
