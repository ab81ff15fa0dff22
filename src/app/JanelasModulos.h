#pragma once

// Tells the controller how each module window is made and where its report previews go.
// Called once by the program block; tests that want the real windows call it too.
void registrarJanelasModulos();
