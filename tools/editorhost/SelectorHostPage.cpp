/*
 * Stores a few named tones on the instrument, then embeds a data selector opened on the selection
 * an environment variable gives. setupEditor stores the names before newSelector builds the first
 * selector. Each finished selector leads to showAnswer, which writes the outcome and swaps in a
 * new one with the same starting selection.
 */
#include <tools/editorhost/SelectorHostPage.h>

#include <ped/gui/selector/EditDataSelector.h>

#include <sk/source/base/CheckedConnect.h>
#include <sk/source/comm/KeyboardCommunicatorTed.h>
#include <sk/source/data/KeyboardInfo.h>
#include <sk/source/ps/PsParameterNames.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsDataContainerImage.h>

#include <QLabel>
#include <QVBoxLayout>

namespace kub::ted::gui {

namespace PS = skpr::sysex::PS;
using ped::gui::EditDataSelector;

namespace {

// A few user Melody tones stored on the instrument in one bulk transfer each, so that their areas
// exist under a name; the rest stay empty.
void storeNamedUserTones()
{
    // A name's position in this list is the user number it is stored under, counted from 0.
    const QStringList names = {QStringLiteral("Concert Grand"), QStringLiteral("Warm Rhodes"),
                               QStringLiteral("Jazz Organ"), QStringLiteral("String Pad"),
                               QStringLiteral("Nylon Guitar")};
    for (int n = 0; n < names.size(); ++n) {
        data::PsDataContainer tone(PS::Tone);
        // The container takes values only once its busy state has ended, so this comes before
        // setValue.
        tone.endBusy();
        // The name is padded with spaces to 16 characters and stored one character per index:
        // "Jazz Organ" has 10 and gets six spaces.
        const QByteArray name = names.at(n).toLatin1().leftJustified(16, ' ');
        for (int i = 0; i < name.size(); ++i)
            tone.setValue(uchar(name.at(i)), skpr::sysex::PsParam::Tone::TONE_TONE_NAME, {}, i, false);
        comm::KeyboardCommunicatorTed::instance()->sendBulkDataOne(PS::Tone, data::PsToByteImage(&tone), n, PS::User);
    }
}

EditDataSelector::Selection hostSelection()
{
    // The variable gives category first, but Selection starts with memType, hence the order 1, 0,
    // 2 below. Absent fields fall back one by one: "3" alone gives category 3, memType 1 and row
    // 0.
    const QStringList fields = qEnvironmentVariable("EDITORHOST_SELECTOR", QStringLiteral("5,1,2")).split(QLatin1Char(','));
    return {fields.value(1, QStringLiteral("1")).toInt(), fields.value(0, QStringLiteral("5")).toUInt(),
            fields.value(2, QStringLiteral("0")).toInt(), {}};
}

} // namespace

SelectorHostPage::SelectorHostPage(QWidget *parent) : EditorWidgetBase(parent) {}

int SelectorHostPage::category() const
{
    return PS::Tone;
}

void SelectorHostPage::setupEditor()
{
    storeNamedUserTones();
    auto *layout = new QVBoxLayout(this);
    selector_ = newSelector();
    layout->addWidget(selector_);
    answer_ = new QLabel(QStringLiteral("No answer yet"), this);
    layout->addWidget(answer_);
}

EditDataSelector *SelectorHostPage::newSelector()
{
    auto *selector = new EditDataSelector(this);
    selector->setWindowFlags(Qt::Widget);
    // As large as the dialog opens.
    selector->setMinimumSize(selector->size());
    EditDataSelector::Selection selection = hostSelection();
    if (selection.category == PS::Dsp)
        selector->enableSpecialTone();
    // The mark stays on number 2 whichever row is selected; only its text depends on the category
    // and memory type.
    selector->setMarkedLabels(
        {skpr::data::currentKeyboardInfo->dataNumberText(int(selection.category), selection.memType, 2)});
    selector->setCurrentData(&selection);
    // Queued: the selector hides itself after it has reported.
    kub::checkedConnect(selector, SIGNAL(finished(int)), this, SLOT(showAnswer()), Qt::QueuedConnection);
    return selector;
}

void SelectorHostPage::showAnswer()
{
    // Copied before the selector is replaced below.
    const EditDataSelector::Selection chosen = selector_->selection();
    // The name is inserted last, since a later arg() would replace any place marker that the name
    // itself contained.
    if (selector_->result() == QDialog::Accepted)
        answer_->setText(QStringLiteral("memType %1, category %2, number %3, \"%4\"")
                             .arg(chosen.memType)
                             .arg(chosen.category)
                             .arg(chosen.number)
                             .arg(chosen.name));
    else
        answer_->setText(QStringLiteral("Cancelled"));
    EditDataSelector *next = newSelector();
    // The selector lies directly in the page's own layout, so the swap keeps its place above the
    // answer label.
    layout()->replaceWidget(selector_, next);
    selector_->deleteLater();
    selector_ = next;
}

} // namespace kub::ted::gui

#include "moc_SelectorHostPage.cpp"
