#include "host/text_prompt.h"

#include "host/keyboard_layout.h"
#include "host/qt_text.h"
#include "host/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

namespace rz {

namespace {

// Refuses any edit that would put a character into the field that Windows-1252 lacks
// (typed on a physical keyboard with another layout, or pasted).
class Cp1252Validator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return fitsCp1252(input) ? Acceptable : Invalid;
    }
};

QString character(char32_t ch) { return QString::fromUcs4(&ch, 1); }

// A button caption shows '&' only when doubled; a single one would mark a mnemonic.
QString keyCaption(const QString& ch) { return ch == QLatin1String("&") ? QStringLiteral("&&") : ch; }

QPushButton* makeKey(const QString& caption, const char* name, QWidget* parent) {
    const int touch = CurrentThemeMetrics().touch;
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    // A character key is square at least; a key with a word keeps its whole word, since a
    // minimum width of its own would let a full row squeeze it below its caption.
    if (caption.size() <= 2)
        button->setMinimumSize(touch, touch);
    else
        button->setMinimumHeight(touch);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

}  // namespace

TfrmTextPrompt::TfrmTextPrompt(const QString& prompt, const QString& text, bool password, int languageIndex,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("frmTextPrompt");
    setModal(true);
    setWindowTitle(prompt);
    const bool german = languageIndex == 0;
    const ThemeMetrics& metrics = CurrentThemeMetrics();
    // The keyboard takes the screen's width, less a margin to the screen's edges, so the
    // keys are as large as the screen allows and the dialog never runs off it.
    setFixedWidth(metrics.screen.width() - 2 * metrics.margin);

    prompt_ = new QLabel(prompt, this);
    prompt_->setObjectName("lPrompt");
    prompt_->setWordWrap(true);

    edit_ = new QLineEdit(this);
    edit_->setObjectName("edText");
    edit_->setValidator(new Cp1252Validator(edit_));
    edit_->setText(fitsCp1252(text) ? text : QString());
    edit_->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    edit_->setMinimumHeight(metrics.touch);
    connect(edit_, &QLineEdit::returnPressed, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(metrics.margin, metrics.margin, metrics.margin, metrics.margin);
    layout->setSpacing(metrics.spacing);
    layout->addWidget(prompt_);
    layout->addWidget(edit_);

    const auto& rows = keyboardLayout(languageIndex);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto* rowLayout = new QHBoxLayout;
        rowLayout->setSpacing(metrics.spacing);
        if (r == rows.size() - 1) {
            shift_ = makeKey(german ? QStringLiteral("Umschalt") : QStringLiteral("Shift"), "btnShift", this);
            shift_->setCheckable(true);
            shift_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            connect(shift_, &QPushButton::toggled, this, [this](bool on) { setShifted(on); });
            rowLayout->addWidget(shift_);
        }
        for (const KeyboardKey& key : rows[r]) {
            const QString plain = character(key.plain);
            const QByteArray name = QStringLiteral("key_%1").arg(plain).toUtf8();
            QPushButton* button = makeKey(keyCaption(plain), name.constData(), this);
            const std::size_t index = keys_.size();
            connect(button, &QPushButton::clicked, this, [this, index] { typeKey(index); });
            keys_.push_back({button, plain, character(key.shifted)});
            rowLayout->addWidget(button);
        }
        if (r == 0) {
            auto* backspace = makeKey(QString(QChar(0x2190)), "btnBackspace", this);
            backspace->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            connect(backspace, &QPushButton::clicked, edit_, &QLineEdit::backspace);
            rowLayout->addWidget(backspace);
        }
        layout->addLayout(rowLayout);
    }

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(metrics.spacing);
    auto* space = makeKey(german ? QStringLiteral("Leerzeichen") : QStringLiteral("Space"), "btnSpace", this);
    connect(space, &QPushButton::clicked, this, [this] { edit_->insert(QStringLiteral(" ")); });
    auto* ok = makeKey(QStringLiteral("OK"), "btnOK", this);
    ok->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ok->setMinimumWidth(3 * metrics.touch);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = makeKey(german ? QStringLiteral("Abbrechen") : QStringLiteral("Abort"), "btnCancel", this);
    cancel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    cancel->setMinimumWidth(3 * metrics.touch);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(space, 1);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);

    edit_->setFocus();
    edit_->end(false);
}

QString TfrmTextPrompt::text() const { return edit_->text(); }

bool TfrmTextPrompt::isMasked() const { return edit_->echoMode() != QLineEdit::Normal; }

bool TfrmTextPrompt::isShifted() const { return shift_->isChecked(); }

// A dialog that opens hands its field a tab focus, which selects the whole text; the first
// key would then wipe what the operator meant to extend. The prompt opens with the cursor
// at the end instead.
void TfrmTextPrompt::setVisible(bool visible) {
    QDialog::setVisible(visible);
    if (visible) {
        edit_->deselect();
        edit_->end(false);
    }
}

void TfrmTextPrompt::typeKey(std::size_t index) {
    const CharacterKey& key = keys_[index];
    edit_->insert(isShifted() ? key.shifted : key.plain);
    shift_->setChecked(false);
}

void TfrmTextPrompt::setShifted(bool shifted) {
    for (const CharacterKey& key : keys_)
        key.button->setText(keyCaption(shifted ? key.shifted : key.plain));
}

int ShowTextPrompt(std::string_view prompt, std::string& text, bool password, int languageIndex, QWidget* parent) {
    TfrmTextPrompt dialog(fromCp1252(prompt), fromCp1252(text), password, languageIndex, parent);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    text = toCp1252(dialog.text());
    return 1;
}

}  // namespace rz
