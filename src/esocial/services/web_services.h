#pragma once

#include <memory>
#include <string>

#include "esocial/esocial_exception.h"
#include "esocial/services/lote_eventos.h"
#include "esocial/answers/ret_consulta_ident_evt.h"
#include "esocial/answers/ret_consulta_lote.h"
#include "esocial/answers/ret_download_evt.h"
#include "esocial/answers/ret_envio_lote.h"
#include "esocial/services/service_requests.h"
#include "esocial/services/web_service.h"

namespace esocial {

// A service with its answer reader, replaced at the start of every call.
template <typename Reader>
class TeSocialWebServiceCom : public TeSocialWebService {
protected:
    using TeSocialWebService::TeSocialWebService;

    const Reader& reader() const { return *reader_; }

    void resetReader() override { reader_ = std::make_unique<Reader>(std::string()); }
    // An answer the reader could not read to the end fails the call: records read in part would
    // pass for the service's verdict.
    void readAnswer() override {
        reader_ = std::make_unique<Reader>(TextoRetorno);
        if (!reader_->ReadAnswer()) {
            throw EWebServiceException("O retorno do serviço não foi lido: " + reader_->failure());
        }
    }

private:
    std::unique_ptr<Reader> reader_ = std::make_unique<Reader>(std::string());
};

// Sends the events of the container as one batch.
class TEnvioLote final : public TeSocialWebServiceCom<TRetEnvioLote> {
public:
    explicit TEnvioLote(TeSocialComponent& owner);

    // Empties the batch and the previous answer, then sends the container's events in a group
    // (1 tables and initial events, 2 non-periodic, 3 periodic).
    bool Enviar(int grupo);
    // Assembles and checks the batch document of the container's events for a group, as Enviar
    // would post it, without posting it; Lote keeps its items.
    std::string Montar(int grupo);
    // Posts a batch document assembled before (Montar), byte for byte as it was kept.
    bool EnviarDocumento(int grupo, std::string documento);

    TLoteEventos Lote;
    int Grupo() const { return grupo_; }
    const TRetEnvioLote& RetEnvioLote() const { return reader(); }

protected:
    SoapOperation operation() const override;
    std::string buildRequest() override;
    std::string filePrefix() const override;
    std::string summary() const override;
    std::string errorText() const override;

private:
    int grupo_ = 0;
    std::string documento_;  // posted as it is when not empty
};

// Consults the processing result of a batch by its protocol number.
class TConsultaLote final : public TeSocialWebServiceCom<TRetConsultaLote> {
public:
    explicit TConsultaLote(TeSocialComponent& owner);

    bool Consultar(const std::string& protocolo);

    const std::string& Protocolo() const { return protocolo_; }
    const TRetConsultaLote& RetConsultaLote() const { return reader(); }

protected:
    SoapOperation operation() const override;
    std::string buildRequest() override;
    std::string filePrefix() const override;
    std::string summary() const override;
    void saveDerivedCopies() override;

private:
    std::string protocolo_;
};

// Consults the identifiers of events by employer, by table or by worker.
class TConsultaIdentEventos final : public TeSocialWebServiceCom<TRetConsultaIdentEvt> {
public:
    explicit TConsultaIdentEventos(TeSocialComponent& owner);

    bool Consultar(const TConsultaIdentEventosPedido& pedido);

    const TConsultaIdentEventosPedido& Pedido() const { return pedido_; }
    const TRetConsultaIdentEvt& RetConsultaIdentEvt() const { return reader(); }

protected:
    SoapOperation operation() const override;
    std::string buildRequest() override;
    std::string filePrefix() const override;
    std::string summary() const override;
    void saveDerivedCopies() override;

private:
    // The queried kind, inscription number and period that name the copies.
    std::string queryName(std::string_view separator) const;

    TConsultaIdentEventosPedido pedido_;
};

// Downloads events by identifier or by receipt number.
class TDownloadEventos final : public TeSocialWebServiceCom<TRetDownloadEvt> {
public:
    explicit TDownloadEventos(TeSocialComponent& owner);

    bool Baixar(const TDownloadEventosPedido& pedido);

    const TDownloadEventosPedido& Pedido() const { return pedido_; }
    const TRetDownloadEvt& RetDownloadEvt() const { return reader(); }

protected:
    SoapOperation operation() const override;
    std::string buildRequest() override;
    std::string filePrefix() const override;
    std::string summary() const override;
    void saveDerivedCopies() override;

private:
    TDownloadEventosPedido pedido_;
};

// The component's four web services.
class TWebServices {
public:
    explicit TWebServices(TeSocialComponent& owner)
        : EnvioLote(owner), ConsultaLote(owner), ConsultaIdentEventos(owner),
          DownloadEventos(owner) {}

    TEnvioLote EnvioLote;
    TConsultaLote ConsultaLote;
    TConsultaIdentEventos ConsultaIdentEventos;
    TDownloadEventos DownloadEventos;
};

}  // namespace esocial
