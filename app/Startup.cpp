#include "app/Startup.h"

#include "about/TAboutBox.h"
#include "platform/Application.h"
#include "selection/TfrmSelector.h"
#include "show/TfrmProjector.h"

void createProgramWindows(TApplication& app) {
    app.CreateForm(frmSelector);
    app.CreateForm(frmProjector);
    app.CreateForm(AboutBox);
}
