/*
 * Builds a Tone page of two table lookup boxes and two wave selectors, and can send key presses to
 * the first box. reloadLists() registers items for the same two parameters that setupEditor()
 * binds to the boxes, so both places must name the same ids. Typing is queued during set-up, and
 * only for a non-empty EDITORHOST_LOOKUP.
 */
#include <tools/editorhost/LookupEditorWidget.h>

#include <tools/editorhost/ToneBindings.h>

#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/controls/LFOWaveSelectWidget.h>
#include <ted/gui/framework/controls/LookupComboBox.h>

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace kub::ted::gui {

namespace {

namespace PS = skpr::sysex::PS;
using enum skpr::sysex::PsParam::Tone::Id;

// The pages wait until the window is up before typing.
constexpr int kTypingDelayMs = 500;

} // namespace

LookupEditorWidget::LookupEditorWidget(QWidget *parent) : EditorWidgetBase(parent) {}

int LookupEditorWidget::category() const
{
    return PS::Tone;
}

void LookupEditorWidget::reloadLists()
{
    data::PsItemStringTable &table = data::PsItemStringTable::instance();
    table.addTableList(PS::Tone, TONE_TONE_TVF_KEYOFF_TOUCH_TBL);
    table.addTableList(PS::Tone, TONE_TONE_KFF_KEYOFF_TOUCH_TBL);
}

void LookupEditorWidget::setupEditor()
{
    auto *layout = new QGridLayout(this);
    tvfTable_ = new LookupComboBox(this);
    kffTable_ = new LookupComboBox(this);
    tvfTable_->setObjectName(QStringLiteral("tvfKeyOffTouchTable"));
    kffTable_->setObjectName(QStringLiteral("kffKeyOffTouchTable"));
    layout->addWidget(new QLabel(QStringLiteral("TVF Key Off Touch Table"), this), 0, 0);
    layout->addWidget(tvfTable_, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("KFF Key Off Touch Table"), this), 1, 0);
    layout->addWidget(kffTable_, 1, 1);
    registerToneParts(this, {{tvfTable_, TONE_TONE_TVF_KEYOFF_TOUCH_TBL}, {kffTable_, TONE_TONE_KFF_KEYOFF_TOUCH_TBL}});

    const std::pair<const char *, int> waves[] = {{"Vibrato Wave", TONE_TONE_LFO_VIB_WAVE},
                                                  {"LFO Wave", TONE_TONE_LFO_LFO_WAVE}};
    int column = 0;
    for (const auto &[title, parameter] : waves) {
        auto *group = new QGroupBox(QLatin1String(title), this);
        // Adding the selector to the group's layout moves it from the page to the group;
        // addChildEditor() below still makes it known to the page.
        auto *selector = new LFOWaveSelectWidget(PS::Tone, parameter, this);
        auto *groupLayout = new QVBoxLayout(group);
        groupLayout->addWidget(selector);
        // The column goes 0, 1, so the two groups stand side by side beneath the lookup rows.
        layout->addWidget(group, 2, column++);
        addChildEditor(selector);
    }
    // Row 3 is empty and takes the spare height, which keeps rows 0 to 2 at the top.
    layout->setRowStretch(3, 1);

    // The text is captured by copy because the local variable is gone when the timer fires.
    if (const QString text = qEnvironmentVariable("EDITORHOST_LOOKUP"); !text.isEmpty())
        QTimer::singleShot(kTypingDelayMs, this, [this, text] { typeIntoFirstBox(text); });
}

void LookupEditorWidget::typeIntoFirstBox(const QString &text)
{
    // Without a window manager (under Xvfb) nothing activates the window: the typing user would have.
    QApplication::setActiveWindow(window());
    tvfTable_->setFocus(Qt::OtherFocusReason);
    // With the old text selected, the first character replaces it instead of being added to it.
    tvfTable_->lineEdit()->selectAll();
    // The target is chosen anew for each character, since an earlier one may have opened the
    // candidate list.
    for (const QChar c : text) {
        // Where the keyboard goes: the open candidate list, else the box.
        QWidget *target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : tvfTable_;
        // Qt's key codes for Latin letters are the upper-case ones, while the text keeps its case:
        // "a" goes out as Qt::Key_A with the text "a".
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        // sendEvent() delivers at once, so the event may live on the stack and its effect is there
        // before the next target is chosen.
        QCoreApplication::sendEvent(target, &press);
    }
}

} // namespace kub::ted::gui

#include "moc_LookupEditorWidget.cpp"
