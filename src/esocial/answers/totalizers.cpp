/*
 * Turns a totalizer's document into the record of its type and links type texts, kinds and readers
 * to one another. A caller gets a reader from totalizerReader by type text and hands it the
 * document through SetTextoXML, which resets the record, reads the groups common to the types and
 * leaves the rest to TotalizerTraits. The table of type texts, the table of makers and the enum
 * TTipoTotalizador are matched by position alone, so they must keep the same order.
 */
#include "esocial/answers/totalizers.h"

#include <array>

#include "esocial/answers/answer_fields.h"
#include "esocial/answers/answer_group.h"
#include "esocial/answers/answer_record_reading.h"

namespace esocial {

namespace {

// The index of a text is the numeric value of its TTipoTotalizador: teS5011 is 3, and entry 3 is
// "S5011". A new type goes at the same place here, in the enum and in makers.
constexpr std::array<std::string_view, 8> totalizerTypes{"S5001", "S5002", "S5003", "S5011",
                                                         "S5012", "S5013", "S5501", "S5503"};

// The version tag that follows "/evt/<root element>/" in a totalizer's namespace.
TVersaoeSocial versionOfNamespace(std::string_view uri, std::string_view rootElement) {
    // The closing slash makes the whole element name count: the marker for evtIrrf is not found in
    // a namespace of evtIrrfBenef.
    const std::string marker = "/evt/" + std::string(rootElement) + "/";
    const auto start = uri.find(marker);
    if (start == std::string_view::npos) {
        throw AnswerFormatError("Versão do leiaute ausente no totalizador " +
                                std::string(rootElement) + ".");
    }
    // The tag runs from the end of the marker to the end of the namespace. For evtCS the marker
    // has 11 characters, so one found at 20 gives the tag from 31 on.
    return versionFromTag(uri.substr(start + marker.size()));
}

void readIdeEvento(const AnswerGroup& group, TIdeEventoTotalizador& ideEvento) {
    // The same two codes that indApuracaoCode writes, "2" being the annual one.
    constexpr std::array<std::string_view, 2> indApuracaoCodes{"1", "2"};
    ideEvento.nrRecArqBase = group.text("nrRecArqBase");
    ideEvento.indApuracao = answerCode<TpIndApuracao>(group.text("indApuracao"), indApuracaoCodes);
    ideEvento.perApur = group.text("perApur");
}

void readWorker(const AnswerGroup& group, TIdeTrabalhadorTotalizador& worker) {
    worker.cpfTrab = group.text("cpfTrab");
    worker.cpfBenef = group.text("cpfBenef");
    worker.nisTrab = group.text("nisTrab");
}

// For the employer totalizers the base receipt is taken from this group and not from ideEvento, as
// their base() shows.
void readInfo(const AnswerGroup& group, TInfoTotalizador& info) {
    info.nrRecArqBase = group.text("nrRecArqBase");
    info.indExistInfo = group.integer<int>("indExistInfo");
}

void readLawsuit(const AnswerGroup& group, TIdeProcTotalizador& lawsuit) {
    lawsuit.origem = group.text("origem");
    lawsuit.nrProcTrab = group.text("nrProcTrab");
    lawsuit.perApur = group.text("perApur");
}

// What sets the totalizer types apart: root element, whether the namespace names the layout
// version, the head groups after ideEmpregador and the group that holds nrRecArqBase.
template <typename Record>
struct TotalizerTraits;

// The three worker totalizers, this one and the next two, differ only in kind and root element:
// the head is ideTrabalhador and the base receipt lies in ideEvento.
template <>
struct TotalizerTraits<TEvtBasesTrab> {
    static constexpr auto kind = TTipoTotalizador::teS5001;
    static constexpr std::string_view root = "evtBasesTrab";
    static constexpr bool versioned = true;
    static void readHead(const AnswerGroup& r, TEvtBasesTrab& e) {
        readWorker(r.group("ideTrabalhador"), e.ideTrabalhador);
    }
    static const std::string& base(const TEvtBasesTrab& e) { return e.ideEvento.nrRecArqBase; }
};

template <>
struct TotalizerTraits<TEvtIrrfBenef> {
    static constexpr auto kind = TTipoTotalizador::teS5002;
    static constexpr std::string_view root = "evtIrrfBenef";
    static constexpr bool versioned = true;
    static void readHead(const AnswerGroup& r, TEvtIrrfBenef& e) {
        readWorker(r.group("ideTrabalhador"), e.ideTrabalhador);
    }
    static const std::string& base(const TEvtIrrfBenef& e) { return e.ideEvento.nrRecArqBase; }
};

template <>
struct TotalizerTraits<TEvtBasesFGTS> {
    static constexpr auto kind = TTipoTotalizador::teS5003;
    static constexpr std::string_view root = "evtBasesFGTS";
    static constexpr bool versioned = true;
    static void readHead(const AnswerGroup& r, TEvtBasesFGTS& e) {
        readWorker(r.group("ideTrabalhador"), e.ideTrabalhador);
    }
    static const std::string& base(const TEvtBasesFGTS& e) { return e.ideEvento.nrRecArqBase; }
};

// From here the three employer totalizers follow: each has an info group of its own name, and
// base() must point into that group, because the receipt in ideEvento is not the one they report.
template <>
struct TotalizerTraits<TEvtCS> {
    static constexpr auto kind = TTipoTotalizador::teS5011;
    static constexpr std::string_view root = "evtCS";
    static constexpr bool versioned = true;
    static void readHead(const AnswerGroup& r, TEvtCS& e) { readInfo(r.group("infoCS"), e.infoCS); }
    static const std::string& base(const TEvtCS& e) { return e.infoCS.nrRecArqBase; }
};

template <>
struct TotalizerTraits<TEvtIrrf> {
    static constexpr auto kind = TTipoTotalizador::teS5012;
    static constexpr std::string_view root = "evtIrrf";
    static constexpr bool versioned = true;
    static void readHead(const AnswerGroup& r, TEvtIrrf& e) {
        readInfo(r.group("infoIRRF"), e.infoIRRF);
    }
    static const std::string& base(const TEvtIrrf& e) { return e.infoIRRF.nrRecArqBase; }
};

template <>
struct TotalizerTraits<TEvtFGTS> {
    static constexpr auto kind = TTipoTotalizador::teS5013;
    static constexpr std::string_view root = "evtFGTS";
    static constexpr bool versioned = true;
    static void readHead(const AnswerGroup& r, TEvtFGTS& e) {
        readInfo(r.group("infoFGTS"), e.infoFGTS);
    }
    static const std::string& base(const TEvtFGTS& e) { return e.infoFGTS.nrRecArqBase; }
};

template <>
struct TotalizerTraits<TEvtTribProcTrab> {
    static constexpr auto kind = TTipoTotalizador::teS5501;
    static constexpr std::string_view root = "evtTribProcTrab";
    // With false, SetTextoXML never looks for a version in the namespace and versao stays empty.
    // With true, a namespace without the marker would end the reading with an exception.
    static constexpr bool versioned = false;
    static void readHead(const AnswerGroup& r, TEvtTribProcTrab& e) {
        readLawsuit(r.group("ideProc"), e.ideProc);
    }
    static const std::string& base(const TEvtTribProcTrab& e) { return e.ideEvento.nrRecArqBase; }
};

// The one type with two head groups, the lawsuit and the worker; its base receipt still comes from
// ideEvento.
template <>
struct TotalizerTraits<TevtFGTSProcTrab> {
    static constexpr auto kind = TTipoTotalizador::teS5503;
    static constexpr std::string_view root = "evtFGTSProcTrab";
    static constexpr bool versioned = true;
    static void readHead(const AnswerGroup& r, TevtFGTSProcTrab& e) {
        readLawsuit(r.group("ideProc"), e.ideProc);
        readWorker(r.group("ideTrabalhador"), e.ideTrabalhador);
    }
    static const std::string& base(const TevtFGTSProcTrab& e) { return e.ideEvento.nrRecArqBase; }
};

}  // namespace

template <typename Record>
void TTotalizador<Record>::SetTextoXML(std::string documento) {
    // The same text again keeps the record and the result of the first reading, even a failed one,
    // so setting it twice is no way to retry. A new reader given an empty text also stops here,
    // with lido() still false.
    if (documento == documento_) return;
    using Traits = TotalizerTraits<Record>;
    // The text is stored before it is read, so TextoXML() returns the document even when its
    // reading fails. The fresh record keeps values of the previous document from showing through
    // where the new one has none.
    documento_ = std::move(documento);
    record_ = Record{};
    const AnswerReading reading =
        readAnswer(documento_, Traits::root, [this](const AnswerGroup& root) {
            // The version comes first: if it is missing, the exception leaves the lambda before
            // any other field is filled.
            if (Traits::versioned)
                record_.versao = versionOfNamespace(root.namespaceUri(), Traits::root);
            record_.Id = root.attribute("Id");
            readIdeEvento(root.group("ideEvento"), record_.ideEvento);
            readInscricao(root.group("ideEmpregador"), record_.ideEmpregador);
            Traits::readHead(root, record_);
            // Takes the values of the whole root, so content for which the record has no field of
            // its own can still be reached through conteudo.
            root.readValues(record_.conteudo);
        });
    lido_ = reading.read;
}

template <typename Record>
TTipoTotalizador TTotalizador<Record>::kind() const {
    return TotalizerTraits<Record>::kind;
}

// The reference points into record_, so the text behind it changes when SetTextoXML reads another
// document.
template <typename Record>
const std::string& TTotalizador<Record>::nrRecArqBase() const {
    return TotalizerTraits<Record>::base(record_);
}

// The member templates above are defined only in this source, and the header declares these
// instantiations extern. A new record type needs its traits, a line here and one in the header, or
// its users will not link.
template class TTotalizador<TEvtBasesTrab>;
template class TTotalizador<TEvtIrrfBenef>;
template class TTotalizador<TEvtBasesFGTS>;
template class TTotalizador<TEvtCS>;
template class TTotalizador<TEvtIrrf>;
template class TTotalizador<TEvtFGTS>;
template class TTotalizador<TEvtTribProcTrab>;
template class TTotalizador<TevtFGTSProcTrab>;

// The type must match exactly, case included: "S5001" gets a reader, "s5001" and "S-5001" get
// null. The reader comes without a document, and the caller sets it.
std::unique_ptr<IEventoeSocial> totalizerReader(std::string_view tipo) {
    using Maker = std::unique_ptr<IEventoeSocial> (*)();
    // The size is taken from totalizerTypes, so a forgotten maker still compiles: the last entry
    // becomes a null pointer, which would be called when its type is asked for.
    constexpr std::array<Maker, totalizerTypes.size()> makers{
        [] { return std::unique_ptr<IEventoeSocial>(std::make_unique<TS5001>()); },
        [] { return std::unique_ptr<IEventoeSocial>(std::make_unique<TS5002>()); },
        [] { return std::unique_ptr<IEventoeSocial>(std::make_unique<TS5003>()); },
        [] { return std::unique_ptr<IEventoeSocial>(std::make_unique<TS5011>()); },
        [] { return std::unique_ptr<IEventoeSocial>(std::make_unique<TS5012>()); },
        [] { return std::unique_ptr<IEventoeSocial>(std::make_unique<TS5013>()); },
        [] { return std::unique_ptr<IEventoeSocial>(std::make_unique<TS5501>()); },
        [] { return std::unique_ptr<IEventoeSocial>(std::make_unique<TS5503>()); },
    };
    for (std::size_t position = 0; position < totalizerTypes.size(); ++position) {
        if (totalizerTypes[position] == tipo) return makers[position]();
    }
    return nullptr;
}

// The view points to a string literal and stays valid for the whole run. A value outside the
// enum's eight makes at() throw std::out_of_range.
std::string_view totalizerType(TTipoTotalizador kind) {
    return totalizerTypes.at(static_cast<std::size_t>(kind));
}

}  // namespace esocial
