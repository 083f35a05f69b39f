/*
 * Builds and runs a modal, frameless player-choice dialog: the caller sets caption, info and
 * button texts, either a count of free places or hideCount, and the entries, then runs the dialog
 * and reads selectedIds. Each entry's data lives in entries_ keyed by contact number; a list item
 * holds only that number, and the PropertiesEntryDelegate draws it by calling back into entry()
 * and thumbnail(). SortList reorders by rewriting the number each item carries rather than moving
 * items. UpdateOk recomputes the count and the OK button after every change of entries, selection,
 * order or count mode.
 */
#include "dialogs/add_player_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/properties_widgets.h"
#include "dialogs/small_translation.h"
#include "host/dialog_caption.h"
#include "host/qt_text.h"
#include "host/screen_area.h"
#include "host/theme.h"
#include "lang/zv_lan.h"
#include "views/player_pictures.h"

namespace rz {

namespace {

// Room for one 350-wide entry column with its scroll bar and the buttons below the list,
// small enough to stand at left 150, top 40 of the 800 x 600 screen.
constexpr QSize kDesignedSize{620, 540};

}  // namespace

TfrmAddPlayer::TfrmAddPlayer(AddPlayerDependencies deps, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), deps_(std::move(deps)) {
    // Replaces the member's cache, which was built without a contact store, with one that reads
    // from deps_.contacts.
    thumbnails_ = ThumbnailCache(deps_.contacts);
    setObjectName(QStringLiteral("frmAddPlayer"));
    setWindowTitle(QString::fromUtf8("Spieler hinzufügen"));
    setModal(true);

    const ThemeMetrics& metrics = CurrentThemeMetrics();
    auto* layout = LayOutFramelessDialog(*this, kDesignedSize);

    lInfo_ = new QLabel(this);
    lInfo_->setObjectName(QStringLiteral("lInfo"));
    lInfo_->setWordWrap(true);
    layout->addWidget(lInfo_);

    auto* countRow = new QHBoxLayout;
    lFree_ = new QLabel(QString::fromUtf8("Freie Plätze:"), this);
    lFree_->setObjectName(QStringLiteral("lFree"));
    pnlCount_ = new QFrame(this);
    pnlCount_->setObjectName(QStringLiteral("pnlCount"));
    pnlCount_->setFrameShape(QFrame::Panel);
    pnlCount_->setFrameShadow(QFrame::Sunken);
    pnlCount_->setFixedSize(80, metrics.touch);
    auto* countLayout = new QHBoxLayout(pnlCount_);
    countLayout->setContentsMargins(2, 2, 2, 2);
    lCount_ = new QLabel(QStringLiteral("0"), pnlCount_);
    lCount_->setObjectName(QStringLiteral("lCount"));
    lCount_->setAlignment(Qt::AlignCenter);
    countLayout->addWidget(lCount_);
    countRow->addWidget(lFree_);
    countRow->addWidget(pnlCount_);
    countRow->addStretch(1);
    layout->addLayout(countRow);

    auto* sortRow = new QHBoxLayout;
    auto* lSort = new QLabel(QStringLiteral("Sortieren nach:"), this);
    lSort->setObjectName(QStringLiteral("lSortLeft"));
    cbSortLeft_ = new PropertiesTouchComboBox(this);
    cbSortLeft_->setObjectName(QStringLiteral("cbSortLeft"));
    cbSortLeftAsc_ = new PropertiesTouchComboBox(this);
    cbSortLeftAsc_->setObjectName(QStringLiteral("cbSortLeftAsc"));
    // SortList casts the index of cbSortLeft_ straight to PlayerSortKey and passes the index of
    // cbSortLeftAsc_ as the direction, so the order of these items must follow those values.
    for (int n : {54, 55, 56, 57}) cbSortLeft_->addItem(text(n));
    for (int n : {58, 59}) cbSortLeftAsc_->addItem(text(n));
    cbSortLeft_->setCurrentIndex(0);
    cbSortLeftAsc_->setCurrentIndex(0);
    sortRow->addWidget(lSort);
    sortRow->addWidget(cbSortLeft_, 1);
    sortRow->addWidget(cbSortLeftAsc_, 1);
    layout->addLayout(sortRow);

    ovActive_ = new QListWidget(this);
    ovActive_->setObjectName(QStringLiteral("ovActive"));
    ovActive_->setSelectionMode(QAbstractItemView::MultiSelection);
    ovActive_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ovActive_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    ovActive_->setUniformItemSizes(true);
    ovActive_->setItemDelegate(new PropertiesEntryDelegate([this](int id) { return entry(id); },
                                                           [this](int id) { return thumbnail(id); },
                                                           deps_.defaultPicture, ovActive_));
    layout->addWidget(ovActive_, 1);

    auto* buttons = new QHBoxLayout;
    btnOK_ = new QPushButton(QString::fromUtf8("Einfügen"), this);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnOK_->setDefault(true);
    // Stays disabled until UpdateOk first runs, from setEntries or one of the count setters.
    btnOK_->setEnabled(false);
    btnAbort_ = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnAbort_->setObjectName(QStringLiteral("btnAbort"));
    for (QPushButton* b : {btnOK_, btnAbort_}) b->setMinimumSize(160, metrics.touch);
    buttons->addStretch(1);
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnAbort_);
    layout->addLayout(buttons);

    connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAbort_, &QPushButton::clicked, this, &QDialog::reject);
    connect(ovActive_, &QListWidget::itemSelectionChanged, this, [this] { UpdateOk(); });
    for (QComboBox* combo : {cbSortLeft_, cbSortLeftAsc_})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] {
            // Cleared before sorting because SortList keeps the items where they are and only
            // changes which number each carries; the selection flags would otherwise stay on their
            // positions and mark other players.
            ovActive_->clearSelection();
            SortList();
        });

    // Runs last, once every widget of the dialog has been created.
    if (deps_.lan) TranslateQtDialog(*deps_.lan, *this);
}

TfrmAddPlayer::~TfrmAddPlayer() = default;

QString TfrmAddPlayer::text(int n) const {
    // Without a language every sort text becomes TzvLan::kMissingText.
    return fromCp1252(deps_.lan ? deps_.lan->text(n) : std::string(TzvLan::kMissingText));
}

void TfrmAddPlayer::setCaption(const std::string& caption) { setWindowTitle(fromCp1252(caption)); }

void TfrmAddPlayer::setInfo(const std::string& text) { lInfo_->setText(fromCp1252(text)); }

void TfrmAddPlayer::setOkText(const std::string& text) { btnOK_->setText(fromCp1252(text)); }

void TfrmAddPlayer::setFreePlaces(int places) {
    // A negative count becomes 0; showing the count switches OK back from the single-choice rule
    // to the fit rule.
    freePlaces_ = std::max(0, places);
    countShown_ = true;
    for (QWidget* w : {static_cast<QWidget*>(lFree_), static_cast<QWidget*>(pnlCount_)}) w->setVisible(true);
    UpdateOk();
}

void TfrmAddPlayer::hideCount() {
    countShown_ = false;
    for (QWidget* w : {static_cast<QWidget*>(lFree_), static_cast<QWidget*>(pnlCount_)}) w->setVisible(false);
    UpdateOk();
}

void TfrmAddPlayer::setEntries(const std::vector<TExtInfo>& entries) {
    entries_.clear();
    ovActive_->clear();
    for (const TExtInfo& info : entries) {
        // A repeated id keeps only its last info in entries_ but still gets a list item of its
        // own.
        entries_[info.id] = info;
        auto* item = new QListWidgetItem;
        item->setData(Qt::UserRole, info.id);
        item->setText(QString::number(info.id));
        ovActive_->addItem(item);
    }
    SortList();
    UpdateOk();
}

std::vector<int> TfrmAddPlayer::selectedIds() const {
    std::vector<int> ids;
    for (int i = 0; i < ovActive_->count(); ++i)
        if (ovActive_->item(i)->isSelected()) ids.push_back(ovActive_->item(i)->data(Qt::UserRole).toInt());
    return ids;
}

std::vector<int> TfrmAddPlayer::listedIds() const {
    std::vector<int> ids;
    for (int i = 0; i < ovActive_->count(); ++i) ids.push_back(ovActive_->item(i)->data(Qt::UserRole).toInt());
    return ids;
}

// With the count shown, say 3 free and 2 selected, the count shows 1 and OK is enabled; with 4
// selected it shows 0, never a negative number, and OK is disabled. An empty selection also fits,
// so OK is enabled then. With the count hidden only a single selection enables OK.
void TfrmAddPlayer::UpdateOk() {
    const int selected = static_cast<int>(selectedIds().size());
    if (countShown_) {
        lCount_->setText(QString::number(std::max(0, freePlaces_ - selected)));
        btnOK_->setEnabled(selected <= freePlaces_);
    } else {
        btnOK_->setEnabled(selected == 1);
    }
}

void TfrmAddPlayer::SortList() {
    // currentIndex() is -1 while a combo is empty; max turns that into the first key and
    // direction.
    const auto key = static_cast<PlayerSortKey>(std::max(0, cbSortLeft_->currentIndex()));
    const int direction = std::max(0, cbSortLeftAsc_->currentIndex());
    std::vector<int> ids = listedIds();
    // stable_sort keeps the current list order among entries that compare equal; a number without
    // an entry compares as equal to every other.
    std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) {
        const TExtInfo* x = entry(a);
        const TExtInfo* y = entry(b);
        return x && y && CompareParticipants(*x, *y, key, direction) < 0;
    });
    // Painting is paused while every item is rewritten, so the list redraws once; the item count
    // does not change, so ids holds exactly one number per item.
    ovActive_->setUpdatesEnabled(false);
    for (int i = 0; i < static_cast<int>(ids.size()); ++i) {
        QListWidgetItem* item = ovActive_->item(i);
        item->setData(Qt::UserRole, ids[static_cast<std::size_t>(i)]);
        item->setText(QString::number(ids[static_cast<std::size_t>(i)]));
    }
    ovActive_->setUpdatesEnabled(true);
    UpdateOk();
}

const TExtInfo* TfrmAddPlayer::entry(int id) const {
    const auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second;
}

const QImage* TfrmAddPlayer::thumbnail(int id) { return thumbnails_.get(id); }

void TfrmAddPlayer::showEvent(QShowEvent* event) {
    // The base handler runs first so the placement below replaces the position given on show; the
    // offset counts from the program screen's top left.
    QDialog::showEvent(event);
    // The program centres every dialog as it is shown; a placed one goes where it was asked.
    if (placement_) move(ProgramScreenArea().topLeft() + *placement_);
}

}  // namespace rz
