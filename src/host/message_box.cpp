/*
 * Implements the program's modal message and question box. kButtonInfo maps each MessageButton
 * value to an object name, two captions and a modal result; that value is both its index in the
 * table and its bit in a button set. TfrmMessage builds its labels and an empty, right-aligned
 * button row in the constructor. setButtons rebuilds the row from a bit set and picks the buttons
 * that Enter and Esc press in keyPressEvent. ShowMessageBox and ShowQuestionBox set caption,
 * texts, buttons and icon, then run exec, which returns the value the pressed button passed to
 * done.
 */
#include "host/message_box.h"

#include "host/qt_text.h"
#include "host/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace rz {

namespace {

struct ButtonKindInfo {
    const char* objectName;
    const char* german;
    const char* english;
    int result;
};

// This must equal the number of MessageButton values: it sizes the table, bounds the bit loop and
// builds the mask (1 << 11) - 1 = 2047.
constexpr int kButtonKinds = 11;

// Entries must stay in MessageButton order, because a kind is used directly as the index. Help
// gives mr::None, which is 0.
constexpr std::array<ButtonKindInfo, kButtonKinds> kButtonInfo{{
    {"btnYes", "Ja", "Yes", mr::Yes},
    {"btnNo", "Nein", "No", mr::No},
    {"btnOK", "OK", "OK", mr::OK},
    {"btnCancel", "Abbrechen", "Abort", mr::Cancel},
    {"btnAbort", "Abbrechen", "Abort", mr::Abort},
    {"btnRetry", "Wiederholen", "Retry", mr::Retry},
    {"btnIgnore", "Ignorieren", "Ignore", mr::Ignore},
    {"btnAll", "Alle", "All", mr::All},
    {"btnNoToAll", "Alle Nein", "No to all", mr::NoToAll},
    {"btnYesToAll", "Alle Ja", "Yes to all", mr::YesToAll},
    {"btnHelp", "Hilfe", "Help", mr::None},
}};

bool isDefaultRole(MessageButton kind) { return kind == MessageButton::Yes || kind == MessageButton::OK; }
bool isCancelRole(MessageButton kind) { return kind == MessageButton::No || kind == MessageButton::Abort; }

// Kinds 0 to 3 map to the standard message icons. Any other value, including 4, uses the
// application's window icon, or the information icon when the application has none.
QIcon iconForKind(int iconKind, const QStyle* style) {
    switch (iconKind) {
    case 0: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case 1: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case 2: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case 3: return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    default: {
        const QIcon own = QApplication::windowIcon();
        return own.isNull() ? style->standardIcon(QStyle::SP_MessageBoxInformation) : own;
    }
    }
}

}  // namespace

const char* messageButtonCaption(MessageButton kind, int languageIndex) {
    // kind must be one of the eleven enum values; the index is not range-checked.
    const auto& info = kButtonInfo[static_cast<std::size_t>(kind)];
    return languageIndex == 0 ? info.german : info.english;
}

int messageButtonResult(MessageButton kind) { return kButtonInfo[static_cast<std::size_t>(kind)].result; }

TfrmMessage::TfrmMessage(int languageIndex, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), languageIndex_(languageIndex) {
    setObjectName("frmMessage");
    setModal(true);
    const ThemeMetrics& metrics = CurrentThemeMetrics();
    // Long texts wrap inside the screen rather than widening the box past it.
    setMinimumWidth(std::min(640, metrics.screen.width() - 2 * metrics.margin));
    setMaximumWidth(metrics.screen.width() - 2 * metrics.margin);

    caption_ = new QLabel(this);
    caption_->setObjectName("lCaption");
    icon_ = new QLabel(this);
    icon_->setObjectName("imgIcon");
    icon_->setFixedSize(64, 64);
    message_ = new QLabel(this);
    message_->setObjectName("lMessage");
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    QFont bold = message_->font();
    bold.setBold(true);
    message_->setFont(bold);
    description_ = new QLabel(this);
    description_->setObjectName("lDescription");
    description_->setWordWrap(true);
    description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    buttonRow_ = new QWidget(this);
    buttonRow_->setObjectName("pnlButtons");
    auto* buttonLayout = new QHBoxLayout(buttonRow_);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->setSpacing(12);
    // The leading stretch pushes the buttons that setButtons adds later to the right edge.
    buttonLayout->addStretch(1);

    auto* texts = new QVBoxLayout;
    texts->addWidget(message_);
    texts->addWidget(description_, 1);
    auto* body = new QHBoxLayout;
    body->setSpacing(24);
    body->addWidget(icon_, 0, Qt::AlignTop);
    body->addLayout(texts, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2 * metrics.margin, metrics.margin, 2 * metrics.margin, metrics.margin + 4);
    layout->setSpacing(metrics.margin);
    layout->addWidget(caption_);
    layout->addLayout(body, 1);
    layout->addWidget(buttonRow_);

    // The box starts with the program's own icon, so a box whose icon is never set still shows
    // one.
    setIconKind(static_cast<int>(MessageIcon::Own));
}

void TfrmMessage::setCaption(const QString& caption) {
    setWindowTitle(caption);
    caption_->setText(caption);
}

void TfrmMessage::setMessage(const QString& message) { message_->setText(message); }

void TfrmMessage::setDescription(const QString& description) { description_->setText(description); }

void TfrmMessage::setButtons(int buttonSet) {
    // The old buttons are deleted first, so setButtons may be called again on the same box.
    for (QPushButton* button : buttons_)
        delete button;
    buttons_.clear();
    defaultButton_ = nullptr;
    cancelButton_ = nullptr;

    // Only the low 11 bits name buttons. A set holding just kNoIsDefault (65536) or unknown bits
    // masks to 0 and gets OK.
    if ((buttonSet & ((1 << kButtonKinds) - 1)) == 0)
        buttonSet = buttonBit(MessageButton::OK);

    const bool noIsDefault = (buttonSet & kNoIsDefault) != 0;
    auto* layout = static_cast<QHBoxLayout*>(buttonRow_->layout());
    // Bits are walked upward, so the lowest kind ends up leftmost.
    for (int bit = 0; bit < kButtonKinds; ++bit) {
        if ((buttonSet & (1 << bit)) == 0)
            continue;
        const auto kind = static_cast<MessageButton>(bit);
        auto* button = new QPushButton(QString::fromUtf8(messageButtonCaption(kind, languageIndex_)), buttonRow_);
        button->setObjectName(kButtonInfo[static_cast<std::size_t>(bit)].objectName);
        button->setMinimumWidth(3 * CurrentThemeMetrics().touch);
        button->setAutoDefault(false);
        const int result = messageButtonResult(kind);
        // done ends exec with the button's result, which is captured by value.
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        // With kNoIsDefault only No can be the default: kButtonsYesNo | kNoIsDefault makes No the
        // default. A set without No then has no default, and Enter does nothing.
        const bool isDefault = noIsDefault ? kind == MessageButton::No : isDefaultRole(kind);
        // The first qualifying button wins: with Yes and OK both present, Yes (bit 0) becomes the
        // default.
        if (isDefault && !defaultButton_) {
            defaultButton_ = button;
            button->setDefault(true);
        }
        // Esc presses the first No or Abort button; a Cancel button is not used for Esc.
        if (isCancelRole(kind) && !cancelButton_)
            cancelButton_ = button;
        layout->addWidget(button);
        buttons_.push_back(button);
    }
    // Focus goes to the default button, otherwise to the leftmost button.
    if (defaultButton_)
        defaultButton_->setFocus();
    else if (!buttons_.empty())
        buttons_.front()->setFocus();
}

void TfrmMessage::setIconKind(int iconKind) {
    icon_->setPixmap(iconForKind(iconKind, style()).pixmap(64, 64));
}

// Closing the box without a button, such as by Esc with no cancel button, yields mr::Cancel (2)
// instead of QDialog::Rejected (0).
void TfrmMessage::reject() { done(mr::Cancel); }

void TfrmMessage::keyPressEvent(QKeyEvent* event) {
    // Key combinations with Ctrl, Alt or Meta are left to QDialog's own handling.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QDialog::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is accepted even with no default button, so QDialog does not act on it.
        if (defaultButton_)
            defaultButton_->click();
        event->accept();
        return;
    case Qt::Key_Escape:
        // Esc gives the cancel button's result (No 7, Abort 3), otherwise 2 through reject.
        if (cancelButton_)
            cancelButton_->click();
        else
            reject();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void ShowMessageBox(std::string_view caption, std::string_view message, std::string_view description,
                    int languageIndex, QWidget* parent) {
    TfrmMessage box(languageIndex, parent);
    box.setCaption(fromCp1252(caption));
    box.setMessage(fromCp1252(message));
    box.setDescription(fromCp1252(description));
    box.setButtons(buttonBit(MessageButton::OK));
    box.setIconKind(static_cast<int>(MessageIcon::Own));
    box.exec();
}

int ShowQuestionBox(std::string_view caption, std::string_view message, std::string_view description,
                    int buttonSet, int iconKind, int languageIndex, QWidget* parent) {
    TfrmMessage box(languageIndex, parent);
    box.setCaption(fromCp1252(caption));
    box.setMessage(fromCp1252(message));
    box.setDescription(fromCp1252(description));
    box.setButtons(buttonSet);
    box.setIconKind(iconKind);
    // exec returns the value the pressed button passed to done, or 2 from reject.
    return box.exec();
}

}  // namespace rz
