// The standard-input commands of tazzle-e2e that reach into the windows:
// screenshots, window sizes, and calls or property writes on a named object
// of a window's QML tree — what a test or the UI gallery needs to put a view
// on screen without pixel-exact clicking.
#pragma once

#include <QString>

namespace drovix::e2e {

// One line of input without its command word, e.g. for "invoke": "pet
// holdingsPanelModel trigger indexBar". Each prints "<command> done ..." or
// "<command> failed ..." on stderr so the driver can wait for it.
void screenshotWindow(const QString& request);  // PATH [LABEL]
void resizeWindow(const QString& request);      // LABEL WIDTH HEIGHT
void invokeMethod(const QString& request);      // LABEL OBJECT|window METHOD [ARG]...
void setProperty(const QString& request);       // LABEL OBJECT PROPERTY VALUE
// Moves the desktop's pointer onto the centre of the named item, so hover
// states and tooltips show as they do for a user.
void hoverItem(const QString& request);         // LABEL OBJECT
// "geometry LABEL X Y WIDTH HEIGHT visible=0|1 on-top=0|1 platform=NAME
// screen=NAME" on stderr: where the window is, in the desktop's logical
// pixels, and the screen Qt counts it on.
void reportGeometry(const QString& request);    // LABEL
// From now on every folder choice answers PATH at once, in place of the
// desktop's dialog; "cancel" answers as a cancelled dialog.
void answerFolderChoices(const QString& request);  // PATH | cancel
// Answers every file choice with PATH ("cancel" cancels); a folder stands
// for its newest file, whose name the script cannot know (a saved backup).
void answerFileChoices(const QString& request);

// "frame LABEL MS" on stderr when the window LABEL next shows a drawn frame,
// MS the milliseconds since this call; the commands after it on the same
// input are part of what is timed (a window opened, a view made).
void timeNextFrame(const QString& request);     // LABEL
// "first-frame LABEL EPOCH_MS" on stderr when the window first shows a drawn
// frame, in milliseconds since the epoch: start-up as the user sees it.
void reportFirstFrame(const QString& label);

// From now on http and https links the program opens are written to stderr
// as "open-url URL" instead of reaching the desktop's browser.
void logOpenedUrls();

}  // namespace drovix::e2e
