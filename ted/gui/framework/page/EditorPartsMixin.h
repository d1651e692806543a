#pragma once

// The second base of every parameter-bound control ("part"): the page's handle on the control.
// Through it the page shows values, reads back what the control shows, hands over item names and
// the parameter's attributes, steps values for linked controls and decides what enters the undo
// history. The control itself declares the Qt signal psDataChangeRequired(QString) on its widget
// and emits it on every change of its value, also one the program made with setValue; right
// after emitting it stores the reported text in lastValue.
//
// A part is bound by dynamic properties on its widget: "PSID" (parameter id), "PSINDEX"
// (element index) and "PSBLOCK" (block numbers, outermost first). The data key is rebuilt from
// them on every call, so a page may retarget a part by rewriting them.

#include <sk/source/ps/PsCatalog.h>
#include <ted/gui/framework/page/PartsMenu.h>

#include <QString>
#include <QVariant>

#include <QStringList>

#include <functional>
class QEvent;
class QWidget;

namespace kub::ted::data {
class PsDataContainer;
}

namespace kub::ted::gui {

class EditorWidgetBase;

using skpr::sysex::BlockNumber;
using skpr::sysex::PsParameterAttrib;

// The binding properties on a part's widget.
inline constexpr char kPsIdProperty[] = "PSID";
inline constexpr char kPsIndexProperty[] = "PSINDEX";
inline constexpr char kPsBlockProperty[] = "PSBLOCK";

class EditorPartsMixin
{
public:
    EditorPartsMixin();
    virtual ~EditorPartsMixin();

    EditorPartsMixin(const EditorPartsMixin &) = delete;
    EditorPartsMixin &operator=(const EditorPartsMixin &) = delete;

    // Shows a value text; a control that cannot show it throws the text as a QString.
    virtual void setValue(const QString &value) = 0;
    // Shows a value given as a variant, of the kinds that suit the control.
    virtual void setValue(const QVariant &value) = 0;
    // The control itself: it carries the binding properties, the signal and the menu request.
    virtual QWidget *widget() = 0;
    // The item names of an enumerated parameter; empty when it has none.
    virtual void setItemList(const QStringList &items) = 0;
    // The value the control shows, as value text.
    virtual QString valueString() const = 0;
    // The parameter's attributes (range, default, display offset). The record is only
    // guaranteed for the call: take what you need.
    virtual void setParameterAttrib(const PsParameterAttrib *attrib) = 0;
    // Signed number of the control's steps from one value text to another.
    virtual int valueDistance(const QString &from, const QString &to) const = 0;
    // The value text moved by steps, kept inside the control's range.
    virtual QString steppedValue(const QString &value, int steps) const = 0;

    virtual void setViewMode(bool on);
    // Whether registration gives the part the "Default" action.
    virtual bool hasDefaultAction() const;
    // The text a reload shows: the container's text for the part's key (or the key's default);
    // the empty text when the widget carries no "PSID".
    virtual QString valueFromPsData(data::PsDataContainer *container);
    // Stores the text under the part's key and sends it to the instrument.
    virtual void setValueToPsData(data::PsDataContainer *container, const QString &value);
    // The keys setValueToPsData writes, under the block numbers given.
    virtual QStringList writtenKeys(data::PsDataContainer *container, const BlockNumber &block);
    virtual void onRegistered();
    // False while the user is in the middle of a change reported step by step (a drag).
    virtual bool isValueSettled() const;
    // True while the rest of such a change is refused unasked: its first step was (a drag whose
    // press the page refused).
    virtual bool isChangeRefused() const;
    // The text stored for the part's key in its owner's container, else the key's default.
    virtual QString currentPsDataValue();
    // Whether the part enters undo entries.
    virtual bool isUndoable() const;
    // Whether the user's input (an event on the widget) moves the part by a step from the value it
    // shows (the wheel, an arrow or page key, a click beside a slider's handle) rather than to a
    // value of its own: the page then takes it only once it holds the values it steps from. None
    // here.
    virtual bool stepsFromShownValue(const QEvent *event) const;
    // Such a step given by input that passes no filter of the page's (a control's own input box or
    // drag strip): run through the owner page (EditorWidgetBase::stepPart), at once without one.
    void takeStep(const std::function<void()> &step);

    // "PSBLOCK" read back as 16-bit unsigned numbers; empty when the property is missing.
    BlockNumber psBlock();
    // Writes "PSBLOCK" as a list of int values.
    void setPsBlock(const BlockNumber &block);
    QString psDataKey(data::PsDataContainer *container);
    QVariant psidProperty();
    QString psDataValue(data::PsDataContainer *container);
    // Whether a value given as a variant is a number (an item index or a state), not a text.
    static bool isIntegerVariant(const QVariant &value);

    // The part's own context menu; the page adds "Default", controls may add their own entries.
    PartsMenu partsMenu;
    // The page that registered the part.
    EditorWidgetBase *owner = nullptr;
    // Set while the pointer is over the part; only then does the wheel turn it inside a scroll area.
    bool wheelArmed = false;
    // The text the part last reported (set at registration and after every report).
    QString lastValue;
    // Undoing an entry with this part shows the waiting window.
    bool waitOnUndo = false;
    // A write of the value, the one held too, makes the instrument recall the data it numbers (a
    // zone's tone, with its Work edits gone): an undo or redo writes it only where it changes.
    bool writeRecalls = false;
};

} // namespace kub::ted::gui
