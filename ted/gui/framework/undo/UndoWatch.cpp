#include <ted/gui/framework/undo/UndoWatch.h>

#include <utility>

namespace kub::ted::gui {

namespace {

bool actsIn(const UndoBuffer *buffer, int action)
{
    return action != 0 && buffer->lastAction() == action;
}

} // namespace

UndoWatch::UndoWatch()
{
    data::PsDataContainer::setWriteObserver(this);
    skpr::gui::InputInterlude::setObserver(this);
}

UndoWatch &UndoWatch::instance()
{
    // Lives to the end of the program: containers report to it up to their last write.
    static UndoWatch *const watch = new UndoWatch;
    return *watch;
}

void UndoWatch::watch(UndoBuffer *buffer)
{
    instance().buffers_.append(buffer);
}

void UndoWatch::forget(UndoBuffer *buffer)
{
    UndoWatch &self = instance();
    self.buffers_.removeAll(buffer);
    self.changedElsewhere_.remove(buffer);
    for (Paused &paused : self.interludes_)
        paused.acting.removeIf([buffer](const auto &acting) { return acting.first == buffer; });
}

uint UndoWatch::valueNow(const StepValue &value)
{
    return value.set->valueByKey(value.key);
}

bool UndoWatch::isWatched(const StepValue &value) const
{
    for (const UndoBuffer *buffer : buffers_)
        if (buffer->isAwake() && buffer->writes(value))
            return true;
    return false;
}

bool UndoWatch::isOtherData(const data::PsDataContainer *set) const
{
    return otherDataEverywhere_ > 0 || otherDataSets_.value(set) > 0;
}

QList<UndoBuffer *> UndoWatch::holdingTheirDataIn(const data::PsDataContainer *set) const
{
    QList<UndoBuffer *> holding;
    // Unnamed data is no history's but its own set's: the common case asks nothing more.
    if (set->name.isEmpty())
        return holding;
    for (UndoBuffer *buffer : buffers_)
        if (buffer->isItsDataIn(set))
            holding << buffer;
    return holding;
}

void UndoWatch::writtenElsewhere(UndoBuffer *buffer, data::PsDataContainer *set, const QString &key,
                                 const QString &before)
{
    // A drop tells the history's listeners, who may have ended another history meanwhile.
    if (!buffers_.contains(buffer))
        return;
    const StepValue own{buffer->boundSet(), key};
    if (!buffer->writes(own)
        || (!isOtherData(set) && set->valueByKey(key) == set->valueFromStringByKey(before, key)))
        return;
    if (UserAction::underway() != 0)
        changedElsewhere_[buffer].insert(own);
    else
        buffer->dropStepsWriting({own});
}

void UndoWatch::valueStored(data::PsDataContainer *container, const QString &key, const QString &before)
{
    const StepValue value{container, key};
    if (isWatched(value))
        written({{value, container->valueFromStringByKey(before, key)}});
    for (UndoBuffer *buffer : holdingTheirDataIn(container))
        writtenElsewhere(buffer, container, key, before);
}

void UndoWatch::dataReplaced(data::PsDataContainer *container, const QMap<QString, QString> &before,
                             const QString &nameBefore)
{
    QSet<QString> keys;
    for (const UndoBuffer *buffer : std::as_const(buffers_))
        if (buffer->isAwake())
            keys.unite(buffer->keysWrittenIn(container));
    // A key the set did not hold read as its default.
    QHash<StepValue, uint> numbers;
    numbers.reserve(keys.size());
    for (const QString &key : std::as_const(keys))
        numbers.insert({container, key}, container->valueFromStringByKey(before.value(key), key));
    if (nameBefore == container->name) {
        for (UndoBuffer *buffer : holdingTheirDataIn(container))
            for (const QString &key : buffer->keysWrittenIn(buffer->boundSet()))
                writtenElsewhere(buffer, container, key, before.value(key));
        written(numbers);
        return;
    }
    // Another name's data: the history of the name left sleeps, the one of the name come back
    // is judged at its click. Other histories that write into the set see their values change.
    // A set taking up a name's data (an entry shown linked) changes none of that name's.
    QSet<StepValue> changed;
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
        if (valueNow(it.key()) != it.value())
            changed.insert(it.key());
    drop(changed, UserAction::underway(), container);
}

void UndoWatch::written(const QHash<StepValue, uint> &before)
{
    if (UserAction::underway() != 0) {
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (!touched_.contains(it.key()))
                touched_.insert(it.key(), it.value());
            if (isOtherData(it.key().set))
                replaced_.insert(it.key());
        }
        return;
    }
    QSet<StepValue> changed;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (isOtherData(it.key().set) || valueNow(it.key()) != it.value())
            changed.insert(it.key());
    drop(changed, 0);
}

void UndoWatch::drop(const QSet<StepValue> &values, int actingAction, const data::PsDataContainer *cameBack)
{
    if (values.isEmpty())
        return;
    // Each drop tells its buffer's listeners, who may end up here again: the list is a copy.
    const QList<UndoBuffer *> buffers = buffers_;
    for (UndoBuffer *buffer : buffers) {
        if (buffers_.contains(buffer) && buffer->isAwake() && !actsIn(buffer, actingAction)
            && !(cameBack && buffer->isBoundTo(cameBack)))
            buffer->dropStepsWriting(values);
    }
}

QSet<StepValue> UndoWatch::takeChanged()
{
    const QHash<StepValue, uint> touched = std::exchange(touched_, {});
    const QSet<StepValue> replaced = std::exchange(replaced_, {});
    QSet<StepValue> changed;
    for (auto it = touched.cbegin(); it != touched.cend(); ++it)
        // A set gone meanwhile took its histories with it.
        if (isWatched(it.key()) && (replaced.contains(it.key()) || valueNow(it.key()) != it.value()))
            changed.insert(it.key());
    return changed;
}

void UndoWatch::judge(int action)
{
    drop(takeChanged(), action);
    // Each drop tells its buffer's listeners, who may end up here again: the changes are taken.
    const QHash<UndoBuffer *, QSet<StepValue>> elsewhere = std::exchange(changedElsewhere_, {});
    for (auto it = elsewhere.cbegin(); it != elsewhere.cend(); ++it)
        if (buffers_.contains(it.key()) && !actsIn(it.key(), action))
            it.key()->dropStepsWriting(it.value());
}

void UndoWatch::actionOver(int action)
{
    UndoWatch &self = instance();
    self.judge(action);
    const QList<UndoBuffer *> buffers = self.buffers_;
    for (UndoBuffer *buffer : buffers)
        if (self.buffers_.contains(buffer) && buffer->lastAction() == action)
            buffer->settle();
}

void UndoWatch::interludeBegins()
{
    // Whatever action is running (a change, a Reload, a choice, a Store, a Receive All), the input
    // delivered now waits for its own first unanswered request and tells its own box.
    Paused paused;
    paused.instrument = InstrumentAction::takeRunning();
    const int action = UserAction::underway();
    if (action != 0) {
        // What the action wrote so far is judged now, before the input waiting behind it.
        judge(action);
        paused.paused = true;
        paused.running = UserAction::takeRunning();
        for (UndoBuffer *buffer : std::as_const(buffers_))
            if (buffer->lastAction() == action)
                paused.acting.append({buffer, buffer->takeActing()});
        paused.otherDataEverywhere = std::exchange(otherDataEverywhere_, 0);
        paused.otherDataSets = std::exchange(otherDataSets_, {});
    }
    interludes_.push_back(std::move(paused));
}

void UndoWatch::interludeEnds()
{
    if (interludes_.empty())
        return;
    Paused paused = std::move(interludes_.back());
    interludes_.pop_back();
    InstrumentAction::giveBackRunning(paused.instrument);
    if (!paused.paused)
        return;
    UserAction::giveBackRunning(paused.running);
    for (const auto &[buffer, acting] : std::as_const(paused.acting))
        buffer->giveBackActing(acting);
    otherDataEverywhere_ = paused.otherDataEverywhere;
    otherDataSets_ = paused.otherDataSets;
}

UndoWatch::OtherData::OtherData() : everywhere_(true)
{
    ++instance().otherDataEverywhere_;
}

UndoWatch::OtherData::OtherData(const QList<data::PsDataContainer *> &sets) : sets_(sets)
{
    for (const data::PsDataContainer *set : std::as_const(sets_))
        ++instance().otherDataSets_[set];
}

UndoWatch::OtherData::~OtherData()
{
    UndoWatch &self = instance();
    if (everywhere_)
        --self.otherDataEverywhere_;
    for (const data::PsDataContainer *set : std::as_const(sets_))
        if (--self.otherDataSets_[set] <= 0)
            self.otherDataSets_.remove(set);
}

} // namespace kub::ted::gui
