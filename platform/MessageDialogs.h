#pragma once
// The two modal message dialogs beside the plain message: a Yes/No confirmation and an error
// report. Both go through the message box seam (platform/MessageBoxes.h).

#include <QString>

// "Confirm", question icon, "&Yes" (default, Enter) and "&No" (Esc and the close box answer it).
// Returns mrYes or mrNo.
int confirmationDialog(const QString& text);

// "Error", stop icon, one "OK" that Enter and Esc both press.
void errorDialog(const QString& text);
