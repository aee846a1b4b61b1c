#pragma once

#include <QString>
#include <QStringList>

namespace quorvex::figure::text {

// Title and body of the help on math notation in labels.
QString mathtext_help_title();
QString mathtext_help_text();

// The labels the help text shows, in the order it shows them.
QStringList mathtext_help_examples();

}  // namespace quorvex::figure::text
