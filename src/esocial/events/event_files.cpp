/*
 * Works out where a saved event goes and writes it there. The folder rule starts from a configured
 * base path, appends one level per option in the order employer, date, literal, and creates the
 * result on disk. The caller joins that folder to a name derived from the event's Id, adds an
 * extension and hands the path to the writer, which unifies the line ends.
 */
#include "esocial/events/event_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "esocial/model/inscription.h"

namespace esocial {

namespace {

std::string twoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::string EventFolderRule::folderFor(const TArquivosConfeSocial& files, const Date& date,
                                       const std::string& employerNumber,
                                       const std::string& certificateCnpj) {
    // Only the switches are kept between calls; the base path below is read from the settings
    // every time.
    if (!parts_) {
        parts_ = Parts{files.SepararPorCNPJ, files.SepararPorAno, files.SepararPorMes(),
                       files.SepararPorDia(), files.AdicionarLiteral};
    }
    FolderSetting folder(files.PatheSocial.empty() ? files.PathSalvar.get()
                                                   : files.PatheSocial.get());
    // Levels are joined by plain concatenation, which relies on the setting returning its path
    // with a trailing delimiter.
    const auto append = [&](const std::string& level) {
        if (!level.empty()) folder.set(folder.get() + level);
    };
    if (parts_->byCnpj) {
        const std::string employer = inscriptionCharacters(employerNumber);
        append(employer.empty() ? inscriptionCharacters(certificateCnpj) : employer);
    }
    if (parts_->byYear) append(std::to_string(date.year));
    if (parts_->byMonth) {
        // May 2024 gives "05" below a "2024" level, but "202405" without one, so equal months of
        // different years stay apart.
        append((parts_->byYear ? "" : std::to_string(date.year)) + twoDigits(date.month));
    }
    if (parts_->byDay) append(twoDigits(date.day));
    // A path already ending in this level, with either delimiter, does not get it twice.
    if (parts_->literal && !endsWith(folder.get(), "eSocial/") &&
        !endsWith(folder.get(), "eSocial\\")) {
        append("eSocial");
    }
    std::filesystem::create_directories(folder.get());
    return folder.get();
}

std::string idName(std::string_view id) {
    if (id.starts_with("ID")) id.remove_prefix(2);
    return inscriptionCharacters(id);
}

std::string eventFileName(const std::string& id, std::string_view code, std::size_t position) {
    return idName(id) + "-" + std::string(code) + "-" + std::to_string(position);
}

void writeDocumentFile(const std::string& path, const std::string& document) {
    std::string text;
    text.reserve(document.size() + 2);
    for (std::size_t i = 0; i < document.size(); ++i) {
        const char c = document[i];
        if (c == '\r') {
            // Consumes the LF of a CR LF pair, which would otherwise count as a second line end.
            if (i + 1 < document.size() && document[i + 1] == '\n') ++i;
            text += "\r\n";
        } else if (c == '\n') {
            text += "\r\n";
        } else {
            text += c;
        }
    }
    text += "\r\n";
    // Binary mode keeps the platform from translating the LF of each CR LF again.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    // Checked after closing, because buffered text may fail to reach the disk only then; a failed
    // open also ends here.
    if (!file) {
        throw std::system_error(errno, std::generic_category(), "Falha ao gravar " + path);
    }
}

}  // namespace esocial
