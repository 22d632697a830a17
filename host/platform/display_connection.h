// The program's connection to the X server, set for windows that change a
// few times a second all day: the pet's frame reaches the server without the
// GUI thread waiting for it.
//
// Qt sends a repaint through shared memory when the server offers it, and
// then, before drawing the next frame into that memory, waits for a round
// trip to the server, so as not to overwrite pixels the server may still be
// reading: two wake-ups a frame (the X event thread reading the answer, the
// GUI thread woken by it) on top of the frame's own timer. Sent in the
// request itself, a frame of the pet (about 90 KB) costs no answer at all.
#pragma once

namespace drovix {

// Before the application object exists: repaints go inline, not through
// shared memory.
void prepareDisplayConnection();

// Once the application object exists, on X only: the connection's send
// buffer holds a whole frame. The kernel lets a thread write to a local
// socket only while less than a quarter of its buffer is queued, so with the
// default buffer the last requests of a frame would wait for the server to
// read the first ones.
void tuneDisplayConnection();

}  // namespace drovix
