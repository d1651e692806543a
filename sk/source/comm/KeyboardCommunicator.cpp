#include "KeyboardCommunicator.h"

namespace kub::skpr::comm {

KeyboardCommunicator::KeyboardCommunicator(QObject *parent) : KeyboardCommunicatorTed(parent) {}

KeyboardCommunicator *KeyboardCommunicator::instance()
{
    return instanceAs<KeyboardCommunicator>();
}

} // namespace kub::skpr::comm
