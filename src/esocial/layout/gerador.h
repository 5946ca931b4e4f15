#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "esocial/layout/field_text.h"
#include "esocial/model/field_value.h"

namespace esocial {

// Options of the XML writer; the event frame copies them from Geral at each generation.
// Decimals are always written with "." and never suppressed, and line breaks inside values are
// always removed, as eSocial documents need.
struct TGeradorOpcoes {
    std::string FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
    bool IdentarXML = false;                // 3 blanks per open group, CR LF after each element
    bool TagVaziaNoFormatoResumido = true;  // a required empty element as <tag/>, else <tag></tag>
};

// Occurrence argument of WriteField.
inline constexpr int occurrenceOptional = 0;
inline constexpr int occurrenceRequired = 1;

// The XML writer of one event document: appends elements to its text through one element rule
// and collects the alerts of the checks. Checks never refuse, cut or pad a value further; they
// only add alerts.
class TGerador {
  public:
    explicit TGerador(TGeradorOpcoes opcoes = {});

    TGeradorOpcoes& Opcoes() { return opcoes_; }
    const TGeradorOpcoes& Opcoes() const { return opcoes_; }

    // <?xml version="1.0" encoding="UTF-8"?>
    void WriteDeclaration();

    // Writes "<" + groupText + ">". A text starting with "/" closes the innermost group; any
    // other opens one, and may carry attributes after the name.
    void OpenGroup(std::string_view groupText);

    // The element rule. occurrence: occurrenceRequired, occurrenceOptional, or negative to write
    // and check nothing. Lengths count characters; a decimal's lengths count its digits, the
    // point is added here. identifier only feeds the %ID% of alerts.
    void WriteField(FieldKind kind, std::string_view identifier, std::string_view tag,
                    int minLength, int maxLength, int occurrence, const FieldValue& value,
                    std::string_view description = {});

    // The element rule for an attribute: ' tag="text"' to put in a start tag, or nothing when
    // the attribute is optional and empty.
    std::string AttributeText(FieldKind kind, std::string_view tag, int minLength, int maxLength,
                              int occurrence, const FieldValue& value,
                              std::string_view description = {});

    // A field as it stood in a document read back: its text only XML-escaped, never filtered,
    // and written even when empty or 0, since it was there. The size checks still run.
    void WriteDocumentField(FieldKind kind, std::string_view tag, int minLength, int maxLength,
                            std::string_view text, std::string_view description = {});
    std::string DocumentAttributeText(FieldKind kind, std::string_view tag, int minLength,
                                      int maxLength, std::string_view text,
                                      std::string_view description = {});

    // Appends one line formatted by FormatoAlerta, unless the message is blank.
    void AddAlert(std::string_view identifier, std::string_view tag, std::string_view description,
                  std::string_view message);

    // After a list is written: an alert when it has more items than its limit.
    void CheckOccurrences(std::string_view tag, int count, int limit, std::string_view description);

    const std::string& ArquivoFormatoXML() const { return arquivoFormatoXML_; }
    const std::vector<std::string>& ListaDeAlertas() const { return listaDeAlertas_; }

    // How many groups are open.
    int OpenGroupCount() const { return static_cast<int>(openGroups_.size()); }

  private:
    // Runs the checks; the filtered text to write, or nothing when the field is not written.
    std::optional<std::string> checkedText(FieldKind kind, std::string_view identifier,
                                           std::string_view tag, int minLength, int maxLength,
                                           int occurrence, const FieldValue& value,
                                           std::string_view description);
    // The checks of a document's text; the text escaped.
    std::string checkedDocumentText(FieldKind kind, std::string_view tag, int minLength,
                                    int maxLength, std::string_view text,
                                    std::string_view description);
    void checkSize(std::string_view identifier, std::string_view tag, std::string_view description,
                   const FieldText& field, int minLength, int maxLength, bool required);
    void writeElement(std::string_view tag, std::string_view text);
    void writeLine(std::string_view element);

    TGeradorOpcoes opcoes_;
    std::string arquivoFormatoXML_;
    std::vector<std::string> listaDeAlertas_;
    std::vector<std::string> openGroups_;
};

}  // namespace esocial
