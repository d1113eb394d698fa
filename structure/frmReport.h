// The structure report window: never shown; it owns the report qrMain and its hooks.
#pragma once

class TfrmReport;
extern TfrmReport* frmReport;

// Builds frmReport. Raises a failure of the message-carrying family when reports cannot be
// offered; start-up guards it.
TfrmReport* CreateReportForm();
