// The tooltip that tells the user which server an alias's statements and table reads went to:
// with several hosts in an alias (a primary and its standbys), any of them may serve.
#pragma once

#include <QString>

// "Served by host:port" for an alias with an open server connection; empty otherwise (no
// connection, or an engine without a server such as SQLite).
QString ServerToolTip(const QString& alias);
