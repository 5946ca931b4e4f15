#pragma once

#include <string>

#include "esocial/layout/gerador.h"
#include "esocial/model/common_groups.h"
#include "esocial/model/event_kinds.h"
#include "esocial/model/value_tree.h"
#include "esocial/model/versions.h"

namespace esocial {

class TeSocialComponent;

// An eSocial event: its identification, its document texts and its content. The content is the
// typed ideEvento and ideEmpregador groups plus a value tree for the rest of the root element,
// addressed by the eSocial tag names of the published layout; writing follows the layout of the
// configured version, so what a version lacks is not written.
class TeSocialEvento {
  public:
    TeSocialEvento(const TeSocialEvento&) = delete;
    TeSocialEvento& operator=(const TeSocialEvento&) = delete;
    virtual ~TeSocialEvento() = default;

    TTipoEvento kind() const { return kind_; }
    const EventKindInfo& info() const { return eventInfo(kind_); }

    std::string Id;
    int Sequencial = 0;  // 0 asks the identifier rule for a random sequence
    std::string TextoXML;
    std::string TextoAssinado;
    std::string TextoAlertas;
    std::string MsgValidacao;
    std::string MsgValidacaoCompleta;
    // The record of a block the event was built from (a worker's code), so that its receipt goes
    // to that record; empty for the events of a record sent on its own.
    std::string Origem;
    TVersaoeSocial VersaoDF = TVersaoeSocial::veS01_02_00;
    TIdeEmpregador ideEmpregador;

    // The root element's content after ideEvento and ideEmpregador.
    ValueGroup& body() { return body_; }
    const ValueGroup& body() const { return body_; }

    // The writer of the last generation, with its alerts.
    const TGerador& Gerador() const { return gerador_; }

    // Writes TextoXML from the event's content in the layout of the configured version. Any
    // error is raised again as EeSocialException("ID: " + Id + CR LF + " " + its message).
    void GenerateXml();

    // Signs a document with the configured certificate; keeps and returns the signed text.
    std::string Sign(const std::string& document, std::string_view elementName);

    // Stores a document in the event; one not yet signed is signed and validated on the way.
    void SetDocument(const std::string& document);

    // Validates TextoAssinado against the schema of an event kind under the configured version.
    void Validate(TTipoEvento schemaKind);

    // Writes TextoXML to the file name with its extension replaced by ".xml".
    void SaveToFile(const std::string& fileName) const;

    // Fills the event's content from TextoXML, each value kept as the document wrote it, so that
    // generating again writes what was read. Throws EeSocialException saying why the document
    // cannot be read, such as an element the layout of the configured version lacks.
    void ReadContent();
    // ReadContent; false when the document cannot be read.
    bool ReadDocument();

  protected:
    TeSocialEvento(TeSocialComponent& owner, TTipoEvento kind);

    // The ideEvento group of this event under the version being written.
    virtual void writeIdeEvento(ValueGroup& ideEvento, TVersaoeSocial version) const = 0;
    virtual void readIdeEvento(const ValueGroup& ideEvento) = 0;
    // The root element's content after the identification groups, and its inverse.
    virtual void writeBody(ValueGroup& content) const;
    virtual void readBody(ValueGroup content);

    TeSocialComponent& owner() const { return owner_; }

  private:
    ValueGroup documentContent(TVersaoeSocial version) const;
    void writeFrame();

    TeSocialComponent& owner_;
    TTipoEvento kind_;
    ValueGroup body_;
    // The ideEvento and ideEmpregador groups of a document read back, with what the typed groups
    // do not hold (a receipt number, ideResp); the typed values are written over them.
    ValueGroup documentHeader_;
    TGerador gerador_;
};

// Which optional ideEvento fields an event writes under a layout version.
struct IdeEventoFields {
    bool indRetif = false;
    bool indApuracao = false;
    bool perApur = false;
    bool indGuia = false;
};
IdeEventoFields ideEventoFields(TTipoEvento kind, TVersaoeSocial version);

// An event with its ideEvento variant.
template <typename IdeEventoGroup>
class TEventoCom : public TeSocialEvento {
  public:
    IdeEventoGroup ideEvento;

  protected:
    using TeSocialEvento::TeSocialEvento;
    void writeIdeEvento(ValueGroup& group, TVersaoeSocial version) const override;
    void readIdeEvento(const ValueGroup& group) override;
};

// A table event: its data goes in the group of its operation (inclusao, alteracao, exclusao)
// inside its information group (infoRubrica, infoCargo, ...).
class TEventoTabela : public TEventoCom<TIdeEvento> {
  public:
    TModoLancamento ModoLancamento = TModoLancamento::mlInclusao;

    // The data of the operation, written in the group of the current ModoLancamento.
    ValueGroup& operacao() { return operacao_; }

  protected:
    using TEventoCom<TIdeEvento>::TEventoCom;
    void writeBody(ValueGroup& content) const override;
    void readBody(ValueGroup content) override;

  private:
    std::string_view informationGroup() const;

    ValueGroup operacao_;
};

// An event class bound to its kind.
template <TTipoEvento Kind, typename Base>
class TEventoDoTipo final : public Base {
  public:
    static constexpr TTipoEvento tipo = Kind;
    explicit TEventoDoTipo(TeSocialComponent& owner) : Base(owner, Kind) {}
};

}  // namespace esocial
