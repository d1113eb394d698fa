// Placeholder until the report window lands: start-up then reports that reports are missing.
#include "structure/frmReport.h"

#include "data/Exceptions.h"

TfrmReport* frmReport = nullptr;

TfrmReport* CreateReportForm() { throw data::Exception("The report window is not built yet"); }
