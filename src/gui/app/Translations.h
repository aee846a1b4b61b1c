#pragma once
// The toolkit's own texts (standard buttons, the file and colour dialogs) in Japanese, like
// every text of the program.

class QApplication;

namespace quorvex::gui {

// Loads the toolkit's Japanese catalogue (from the toolkit's translations folder, or a
// "translations" folder beside the program) and, where the system has no dialogs of its own
// that follow the user's language, makes the file and colour dialogs the toolkit's own so
// the catalogue reaches them. Returns false when no catalogue was found; the program then
// runs with the toolkit's English texts and logs a warning.
bool install_japanese_translations(QApplication& app);

}  // namespace quorvex::gui
