#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "esocial/model/configuracoes.h"
#include "esocial/model/date_time.h"

namespace esocial {

// Where event files are saved: the eSocial folder (or the save folder when it is empty) with one
// sub-folder per switched-on option: the employer's letters and digits, the date levels, the
// "eSocial" literal. Which options apply is fixed at the first computation, from the switches
// in force then; later changes of the switches take effect when the program starts again.
class EventFolderRule {
public:
    // The folder for a date and employer number (with the certificate's CNPJ for an employer
    // number without letters or digits), with a trailing delimiter; created with its missing
    // parents.
    std::string folderFor(const TArquivosConfeSocial& files, const Date& date,
                          const std::string& employerNumber, const std::string& certificateCnpj);

private:
    struct Parts {
        bool byCnpj, byYear, byMonth, byDay, literal;
    };
    std::optional<Parts> parts_;
};

// What names an event after its Id: the letters and digits that follow its "ID"
// ("1123456780000002024030514070900042"; an alphanumeric CNPJ keeps its letters).
std::string idName(std::string_view id);

// The name of a saved event file without its extension: the event's idName, its code and its
// position in its collection ("1123456780000002024030514070900042-S-2200-0").
std::string eventFileName(const std::string& id, std::string_view code, std::size_t position);

// Writes a document with CR LF line ends and a final CR LF.
void writeDocumentFile(const std::string& path, const std::string& document);

}  // namespace esocial
