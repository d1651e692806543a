#pragma once

#include "KeyboardCommunicatorTed.h"

namespace kub::skpr::comm {

// The librarian's communicator: the tone-editor communicator plus the transfers, queries and
// file jobs of the librarian. The main window asks for it first, so the one communicator of the
// process is always of this class.
class KeyboardCommunicator : public ted::comm::KeyboardCommunicatorTed {
    Q_OBJECT

public:
    explicit KeyboardCommunicator(QObject *parent = nullptr);

    static KeyboardCommunicator *instance();
};

} // namespace kub::skpr::comm
