#include "app/csv_save.h"

#include <QDir>
#include <QFileDialog>
#include <exception>

#include "screens/csv_export.h"

namespace app {

void saveCsv(QWidget& panel, builders::UserPrompt& prompt, const screens::TextTable& table,
             const QString& offeredName) {
    QFileDialog dialog(&panel, "Salvar CSV", QDir::home().filePath(offeredName),
                       "Arquivos CSV (*.csv);;Todos os Arquivos (*.*)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("csv");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    try {
        // From UTF-16, the path reaches the file system in its own encoding on every platform.
        screens::writeCsvFile(dialog.selectedFiles().constFirst().toStdU16String(), table);
    } catch (const std::exception& error) {
        prompt.message(error.what());
    }
}

}  // namespace app
