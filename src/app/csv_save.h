#pragma once

#include <QString>
#include <QWidget>

#include "builders/user_prompt.h"
#include "screens/text_table.h"

namespace app {

// "Salvar CSV...": asks where, with the name offered, and writes the list there as CSV; a file
// that cannot be written is told to the clerk.
void saveCsv(QWidget& panel, builders::UserPrompt& prompt, const screens::TextTable& table,
             const QString& offeredName);

}  // namespace app
