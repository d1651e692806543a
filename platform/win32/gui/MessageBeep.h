#pragma once

// The system's sound before a question box.
void messageBeep();
