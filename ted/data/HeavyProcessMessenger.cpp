/*
 * Sets the flag before emitting the cancel signal, so directly connected slots see it, and keeps
 * it until cleared.
 */
#include <ted/data/HeavyProcessMessenger.h>

namespace kub::ted::data {

HeavyProcessMessenger::HeavyProcessMessenger(QObject *parent)
    : QObject(parent)
{
}

void HeavyProcessMessenger::cancel()
{
    canceled = true;
    emit cancelSignal();
}

void HeavyProcessMessenger::clearCanceled()
{
    canceled = false;
}

} // namespace kub::ted::data

#include "moc_HeavyProcessMessenger.cpp"
