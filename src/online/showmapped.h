#pragma once
// Shows a progress window and waits until the window system has mapped it
// (half a second at most): work that holds the user-interface thread right
// after would otherwise leave it unpainted.
class QWidget;

void ShowMapped(QWidget& window);
