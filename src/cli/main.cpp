/*
 * Turns a command line into one call of a command function. main takes an optional leading
 * --config, settles the settings folder, answers a request for help, then looks the command name
 * up in a constant table and runs the function found there with the remaining arguments and a
 * context built from the program and settings folders. The same table supplies the help text, so
 * one entry both registers and documents a command. The function's return value becomes the exit
 * status; an exception derived from std::exception is printed on stderr and ends with 1, and a
 * missing or unknown command ends with 2.
 */
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cli/program_folder.h"

namespace {

// One row of the table below. Its views point at string literals, which live as long as the
// program, and run is a plain function pointer, so a row owns nothing. A view into a temporary
// string would dangle.
struct Command {
    // Compared whole and case-sensitively with the first word after any --config, so "Enviar" does
    // not match "enviar". Names must stay unique: the search stops at the first match, and a
    // second row with the same name would appear in the help but not run.
    std::string_view name;
    // Gets the arguments that follow the command name, so for "lotes S-2200 ..." its element 0 is
    // "S-2200". The value it returns becomes the exit status unchanged, which lets a function use
    // more than 0 and 1, as the help of lote-consultar describes with 3 and 4.
    int (*run)(const std::vector<std::string>&, const cli::CommandContext&);
    // printUsage puts two spaces before the text, which indents the first line and no other. Later
    // lines bring their own spaces after the \n: six for a continuation or description, two for a
    // second form such as "ou excluir". The text ends without a newline because printUsage adds
    // it.
    std::string_view usage;
};

constexpr Command commands[] = {
    {"contadores", cli::runCountersCommand,
     "contadores <formato-data> <provedor> <servidor> <porta> <banco> <usuario> <senha> "
     "<empresa>\n      mostra as empresas e os registros pendentes de cada evento"},
    {"pendentes", cli::runPendingCommand,
     "pendentes <evento> <formato-data> <provedor> <servidor> <porta> <banco> <usuario> <senha>\n"
     "      <empresa> [--competencia MM/AAAA [--tipo M|1|A] [--data-13-parcela1 DD/MM/AAAA]\n"
     "      [--data-pagamento DD/MM/AAAA] [--data-13 DD/MM/AAAA] [--funcionario CODIGO]\n"
     "      [--substituicao 1|2] [--percentual N] [--desoneracao S|N]]\n"
     "      mostra a lista de registros pendentes do evento (S-1010, S-2200, S-2230-Férias, ...):\n"
     "      registro, nome, último protocolo, sua data e seu recibo; --competencia para os\n"
     "      eventos S-1200, S-1210, S-1280, S-1295, S-1298 e S-1299; --tipo M mensal (padrão),\n"
     "      1 \"1ª Parc 13º + Mensal\" (pede --data-13-parcela1) ou A \"Anual (13º)\" (também\n"
     "      --tipo-competencia com o nome do tipo); --data-pagamento (pedida no S-1210) e\n"
     "      --data-13 do S-1210; --funcionario limita a remuneração mensal a um trabalhador;\n"
     "      --substituicao 1 integral (padrão) ou 2 parcial e --percentual não substituído do\n"
     "      S-1280; --desoneracao da folha, pedida no S-1299; no S-2206, --mp936-acordo\n"
     "      DD/MM/AAAA --mp936-grupo N [--mp936-status \"0 = Incluir\"|\"1 = Enviado\"|\"3 = "
     "Todos\"]\n"
     "      lista os trabalhadores do grupo filtro de uma redução da MP 936"},
    {"gerar", cli::runGenerateCommand,
     "gerar <evento> <formato-data> <provedor> <servidor> <porta> <banco> <usuario> <senha>\n"
     "      <empresa> [opções de pendentes] [--a-partir LINHA | --unico CODIGO]\n"
     "      monta os eventos de cada registro pendente (S-1200 e S-1210: de cada bloco de 50\n"
     "      trabalhadores), assina, valida e grava os arquivos XML, sem enviar; --a-partir\n"
     "      começa na linha (no bloco) indicada da lista; --unico só aquele trabalhador do bloco"},
    {"enviar", cli::runSendCommand,
     "enviar <evento> <formato-data> <provedor> <servidor> <porta> <banco> <usuario> <senha>\n"
     "      <empresa> [opções de pendentes] [--a-partir LINHA | --unico CODIGO]\n"
     "      envia cada registro pendente (S-1200 e S-1210: cada bloco) num lote próprio e grava\n"
     "      o protocolo em FOLESOCIAL_PROTOCOL; pula os registros que já têm recibo e os que\n"
     "      têm lote aberto na fila de saída (ESOCIAL_LOTE); antes, faz a recuperação da fila\n"
     "      (veja recuperar); mostra a lista, o retorno de cada lote, o log e uma linha com o que\n"
     "      foi e o que não foi; termina com 0 só quando tudo foi feito: 1 quando parou num erro,\n"
     "      algum lote foi recusado ou ficou sem resposta, algum registro não foi montado ou foi\n"
     "      pulado por ter lote aberto (ou estar com outra sessão), ou a recuperação deixou lotes\n"
     "      sem acertar"},
    {"excluir", cli::runExclusionCommand,
     "excluir <evento> <formato-data> <provedor> <servidor> <porta> <banco> <usuario> <senha>\n"
     "      <empresa> --registro CODIGO [--funcionario CODIGO | --todos] [--desde DD/MM/AAAA]\n"
     "      [--enviar]\n"
     "  ou excluir <evento> <os mesmos argumentos> --cpf CPF --recibo RECIBO [--registro CODIGO]\n"
     "      monta o S-3000 que exclui um evento já aceito (S-2200, S-1200, ...): o envio com\n"
     "      recibo registrado como --registro (no S-1200 e no S-1210 a competência AAAAMM, com\n"
     "      --funcionario de um bloco ou --todos os trabalhadores dos seus blocos, um S-3000 por\n"
     "      trabalhador); --cpf e --recibo excluem o evento desse recibo do funcionário do CPF\n"
     "      (no S-1200 e no S-1210 a competência vem de --registro); sem --enviar só grava os\n"
     "      arquivos XML, como gerar; com --enviar envia cada S-3000 num lote próprio pela fila\n"
     "      de saída e grava o protocolo em FOLESOCIAL_PROTOCOL, onde recibos S-3000 busca o\n"
     "      recibo; aceita a exclusão, o registro excluído volta a ficar pendente"},
    {"recuperar", cli::runRecoverCommand,
     "recuperar <formato-data> <provedor> <servidor> <porta> <banco> <usuario> <senha>\n"
     "      <empresa> [--esperar SEGUNDOS]\n"
     "      acerta os lotes abertos da fila de saída (ESOCIAL_LOTE) da empresa: reenvia o mesmo\n"
     "      documento assinado do lote que ficou sem resposta (o eSocial responde os eventos já\n"
     "      recebidos como duplicados, com o primeiro recibo), grava o protocolo que faltou e\n"
     "      busca os recibos dos enviados; --esperar consulta de novo, até esse tempo, os lotes\n"
     "      ainda em processamento, no prazo que o eSocial indica; um lote com documento\n"
     "      danificado é mostrado e fica para conferência; um lote que outra sessão viva está\n"
     "      enviando fica com ela; termina com 1 quando algum lote ficou danificado, sem\n"
     "      resposta, com outra sessão ou não pôde ser acertado"},
    {"situacao", cli::runOutboxStateCommand,
     "situacao <formato-data> <provedor> <servidor> <porta> <banco> <usuario> <senha> <empresa>\n"
     "      mostra a fila de saída da empresa: lotes por situação, o mais antigo aguardando e o\n"
     "      que a recuperação faria com cada lote aberto"},
    {"recibos", cli::runReceiptsCommand,
     "recibos <evento> <formato-data> <provedor> <servidor> <porta> <banco> <usuario> <senha>\n"
     "      <empresa> [--desde DD/MM/AAAA]\n"
     "      busca os recibos dos lotes do evento enviados a partir do dia (padrão: hoje) que\n"
     "      ainda não têm recibo: grava o recibo no protocolo, marca o registro de origem como\n"
     "      enviado e, no S-1200 e no S-1210, guarda o recibo de cada trabalhador; mostra a\n"
     "      lista de envios e termina com \"Fim da Busca.\"; termina com 0 só quando todos os\n"
     "      lotes consultados tiveram os recibos gravados (1 quando uma consulta falhou, um lote\n"
     "      ainda está em processamento ou veio incompleto, ou uma gravação falhou)"},
    {"lotes", cli::runSentBatchesCommand,
     "lotes <evento> <formato-data> <provedor> <servidor> <porta> <banco> <usuario> <senha>\n"
     "      <empresa> [--desde DD/MM/AAAA] [--excluir PROTOCOLO] [--consultar PROTOCOLO]\n"
     "      [--rejeitados]\n"
     "      mostra os envios registrados do evento a partir do dia (padrão: hoje): registro,\n"
     "      descrição, protocolo, data e hora, recibo e situação; --excluir apaga os registros\n"
     "      do lote (só sem recibo); --consultar mostra o resultado do processamento do lote;\n"
     "      --rejeitados mostra, no S-1200 e no S-1210, só os trabalhadores recusados"},
    {"conferencia-s1200", cli::runS1200ConferenceCommand,
     "conferencia-s1200 <formato-data> <provedor> <servidor> <porta> <banco> <usuario> <senha>\n"
     "      <empresa> --competencia MM/AAAA [--tipo M|A] [--funcionario CODIGO] [--csv ARQUIVO]\n"
     "      \"Conferência S-1200\" da janela: a base de cada trabalhador na folha da competência\n"
     "      (--tipo M mensal, padrão; A \"Anual (13º)\"), com o protocolo e o recibo do seu\n"
     "      S-1200, e o TOTAL; --funcionario limita a conferência mensal a um trabalhador;\n"
     "      --csv grava também a lista num arquivo CSV (separado por \";\", UTF-8)"},
    {"pendentes-admissao", cli::runPendingEmployeesCommand,
     "pendentes-admissao <formato-data> <provedor> <servidor> <porta> <banco> <usuario> <senha>\n"
     "      <empresa> [--csv ARQUIVO]\n"
     "      os funcionários ativos (categorias 101 e 103) sem recibo do evento de admissão\n"
     "      (S-2200) nos envios registrados: código, nome e função; --csv grava também a\n"
     "      lista num arquivo CSV (separado por \";\", UTF-8)"},
    {"s2240", cli::runS2240Command,
     "s2240 pendentes|gerar|enviar|recibos <formato-data> <provedor> <servidor> <porta> <banco>\n"
     "      <usuario> <senha> <empresa> [--funcionario-inicial CODIGO] [--funcionario-final\n"
     "      CODIGO] [--funcao-inicial CODIGO --funcao-final CODIGO --por-funcao]\n"
     "      a janela do S-2240: pendentes lista os trabalhadores com o S-2240 pendente em blocos\n"
     "      de 50; gerar grava os XML de cada bloco (as opções de função valem só aqui); enviar\n"
     "      envia cada bloco num lote pela fila de saída e grava um protocolo por trabalhador;\n"
     "      recibos busca os recibos dos protocolos sem recibo e marca os trabalhadores"},
    {"s2240-importar", cli::runS2240ImportCommand,
     "s2240-importar <formato-data> <provedor> <servidor> <porta> <banco> <usuario> <senha>\n"
     "      <empresa> <arquivo.xml>...\n"
     "      \"Importar XML...\" da janela do S-2240: lê os eventos S-2240 (um por arquivo ou\n"
     "      um lote envioLoteEventos) feitos por outro programa, mostra um trabalhador, agente\n"
     "      e equipamento por linha e inclui nas tabelas da função (FOLFUNCA_FATOR,\n"
     "      FOLFUNCA_EPI e FOLFUNCA_RESP) só o que falta, sem alterar o que já existe; cada\n"
     "      arquivo entra inteiro ou não entra; termina com 1 quando algum arquivo não pôde\n"
     "      ser lido ou foi recusado pelo banco"},
    {"criar-demo", cli::runDemoDatabaseCommand,
     "criar-demo <arquivo.db> [--trabalhadores N] [--semente N]\n"
     "      cria um banco SQLite da folha de demonstração"},
    {"montar", cli::runBuildCommand,
     "montar <evento> <formato-data> <provedor> <servidor> <porta> <banco> <usuario> <senha>\n"
     "      <empresa> --registro CHAVE [--texto DESCRIÇÃO]... [--saida PASTA]\n"
     "      [opções de competência de pendentes]\n"
     "      monta os eventos dos registros (S-1010, S-2230 férias, ...; a chave e a descrição\n"
     "      como a lista de pendentes as escreve), assina, valida e grava em --saida os que\n"
     "      passam na validação; uma linha por evento: Id, arquivo (\"-\" quando inválido) e\n"
     "      resultado da validação, e antes os alertas de\n"
     "      valores cortados; S-1280, S-1295, S-1298 e S-1299 dispensam --registro e montam a\n"
     "      --competencia; no S-1200 e no S-1210 os registros formam um bloco (--texto \"[P] "
     "NOME\"\n"
     "      para sócios, \"[A] NOME\" para autônomos)"},
    {"documento", cli::runDocumentCommand,
     "documento <arquivo.xml> [--versao veS01_02_00] [--schemas PASTA] [--certificado A1.pfx]\n"
     "      [--senha-arquivo ARQUIVO|-] [--saida PASTA] [--regerar]\n"
     "      assina o que não estiver assinado, confere a assinatura do que já chegou assinado,\n"
     "      valida cada evento no esquema da sua versão e grava em --saida só os documentos\n"
     "      válidos; --schemas aceita a pasta de todas as versões ou a de uma só; --regerar\n"
     "      reescreve cada evento pelos leiautes antes, com os valores como estavam; um\n"
     "      documento de versão diferente de --versao é recusado; sem --certificado,\n"
     "      --senha-arquivo dá o PIN do token configurado (certificado A3)"},
    {"lote-enviar", cli::runSendBatchCommand,
     "lote-enviar <grupo> <arquivo.xml>... [--certificado A1.pfx] [--senha-arquivo ARQUIVO|-]\n"
     "      assina o que não estiver assinado, valida e envia os eventos num lote do grupo\n"
     "      (1 tabelas e iniciais, 2 não periódicos, 3 periódicos); mostra o retorno e o "
     "protocolo;\n"
     "      --senha-arquivo como em documento"},
    {"lote-consultar", cli::runConsultBatchCommand,
     "lote-consultar <protocolo>\n"
     "      consulta o processamento de um lote: situação, recibos, ocorrências e totalizadores;\n"
     "      termina com 0 quando todos os eventos têm recibo, 3 quando algum foi recusado,\n"
     "      4 quando o lote ainda está em processamento (101) e 1 nos demais casos"},
    {"identificadores", cli::runIdentifiersCommand,
     "identificadores empregador <inscricao> --evento S-1200 --periodo AAAA-MM\n"
     "      | tabela <inscricao> --evento S-1010 [--chave TEXTO] [--inicio D] [--fim D]\n"
     "      | trabalhador <inscricao> --cpf CPF --inicio D --fim D   (D: AAAA-MM-DDTHH:MM:SS)\n"
     "      consulta os identificadores e recibos dos eventos enviados"},
    {"download", cli::runDownloadCommand,
     "download --id ID | --recibo RECIBO [--inscricao N]\n"
     "      baixa um evento enviado, pelo identificador ou pelo número do recibo"},
    {"consultar-protocolo", cli::runConsultProtocolCommand,
     "consultar-protocolo <protocolo> <formato-data> <provedor> <servidor> <porta> <banco>\n"
     "      <usuario> <senha> <empresa>\n"
     "      \"Consultar Protocolo\" da janela, na configuração da empresa: consulta um lote pelo\n"
     "      protocolo e mostra o retorno e, de um lote processado, uma linha por evento com o\n"
     "      código do processamento e o recibo de base de cada totalizador S-5001; termina\n"
     "      como lote-consultar"},
    {"baixar-eventos", cli::runDownloadEventsCommand,
     "baixar-eventos <formato-data> <provedor> <servidor> <porta> <banco> <usuario> <senha>\n"
     "      <empresa> --id ID | --recibo RECIBO\n"
     "      \"Download Eventos\" da janela: baixa um evento do empregador da empresa pelo\n"
     "      identificador ou, sem ele, pelo número do recibo; mostra o retorno e, de cada\n"
     "      arquivo, código, mensagem, ID e recibo; termina com 0 quando o serviço atende\n"
     "      (201 ou 202), senão 1"},
    {"configuracao", cli::runSettingsCommand,
     "configuracao --exemplo | --senha-certificado ARQUIVO|-\n"
     "      --exemplo escreve na saída padrão um esocial.ini de exemplo, com todas as chaves\n"
     "      comentadas; --senha-certificado grava no esocial.ini a senha do certificado, cifrada,\n"
     "      lida do arquivo ou, com -, da entrada padrão"},
    {"resposta", cli::runAnswerCommand,
     "resposta <retorno.xml>\n"
     "      mostra o que um retorno salvo dos serviços do eSocial (envio, consulta do lote,\n"
     "      identificadores ou download), com ou sem o envelope SOAP, traz, totalizadores "
     "inclusive"},
    {"qualificacao-gerar", cli::runQualificationFileCommand,
     "qualificacao-gerar <formato-data> <provedor> <servidor> <porta> <banco> <usuario> <senha>\n"
     "      <empresa> [--saida ARQUIVO]\n"
     "      \"Gerar Arquivo\" da qualificação cadastral: grava o arquivo (padrão\n"
     "      ESOCIAL_<empresa>.TXT) com CPF;NIS;nome;nascimento (ddmmaaaa) dos trabalhadores\n"
     "      das categorias 101, 103 e 701 que não estão demitidos, em ANSI, linhas com CR LF"},
    {"qualificacao-retorno", cli::runQualificationReturnCommand,
     "qualificacao-retorno <arquivo> <formato-data> <provedor> <servidor> <porta> <banco>\n"
     "      <usuario> <senha> <empresa> [--somente-inconsistencias] [--gravar]\n"
     "      \"Processar Arquivo\": lê o arquivo de retorno da qualificação e mostra os 21\n"
     "      campos de cada trabalhador e a explicação de cada inconsistência e orientação;\n"
     "      --somente-inconsistencias deixa de fora os trabalhadores sem problema; --gravar\n"
     "      substitui os resultados da empresa em ESOQUALIFICACAO, como \"Imprimir\" (nada\n"
     "      muda quando alguma linha tem data de nascimento inválida)"},
    {"qualificacao-relatorio", cli::runQualificationReportCommand,
     "qualificacao-relatorio <formato-data> <provedor> <servidor> <porta> <banco> <usuario>\n"
     "      <senha> <empresa> --saida ARQUIVO.pdf\n"
     "      grava em PDF o relatório de inconsistências da qualificação (ESOQUALIFICACAO da\n"
     "      empresa), em A4 paisagem; funciona sem tela"},
};

// The caller picks the stream: stdout when help was asked for, so that it can be piped, and stderr
// after a mistake, so that a script reading stdout does not take the help for results.
void printUsage(std::FILE* stream) {
    std::fputs(
        "uso: esocial-cli [--config PASTA] <comando> [argumentos]\n\n"
        "Faz sem a janela o trabalho das telas do transmissor eSocial. As configurações\n"
        "vêm de esocial.ini na pasta do programa, ou na pasta de --config (ou da variável\n"
        "ESOCIAL_CONFIG_DIR). Os comandos que abrem o banco da folha recebem os oito\n"
        "argumentos de início, como o sistema de folha os passa ao programa: formato de\n"
        "data, provedor, servidor, porta, banco, usuário, senha e empresa; a empresa traz\n"
        "os seus parâmetros (ESOCIAL_PARAM) para a configuração. Um comando que falha\n"
        "escreve o motivo na saída de erro e termina com um valor diferente de 0.\n\n"
        "comandos:\n",
        stream);
    for (const Command& command : commands) {
        // A string_view carries a length and does not promise a terminating null, so %.*s is given
        // the number of bytes to print. That precision argument must be an int, hence the cast
        // from size_t. The size counts bytes and not letters, so accented UTF-8 text is printed to
        // its end.
        std::fprintf(stream, "  %.*s\n", static_cast<int>(command.usage.size()),
                     command.usage.data());
    }
    // Help is not a row of the table, because main answers it before the lookup, so its entry is
    // written by hand. The three spellings must match those in asksForHelp.
    std::fputs("  --help | -h | ajuda\n      mostra este texto\n", stream);
}

// Used by main both when no command was given and when the name is unknown. The 2 keeps a command
// line that never reached a command apart from the 1 that main gives for a command that threw.
int usageError() {
    printUsage(stderr);
    return 2;
}

// main tests only the word in the command's place. In "esocial-cli qualificacao-gerar --help" the
// word goes to the command instead, whose Options does not know it and throws "opção desconhecida:
// --help", so the exit status is 1 and not 0.
bool asksForHelp(const std::string& argument) {
    return argument == "--help" || argument == "-h" || argument == "ajuda";
}

}  // namespace

int main(int argc, char** argv) {
    // Copies the words after the program name so that the steps below can drop the leading ones.
    // For example, "--config /etc/folha lotes S-2200" starts as four elements, becomes {lotes,
    // S-2200} once --config is taken and {S-2200} once the name is, which is what the command
    // receives.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // argv[0] is just a fallback: on Linux the running executable's own path is tried first, so
    // starting the program by a bare name found in PATH does not mislead it.
    const std::string programFolder = cli::programFolder(argv[0]);
    std::string settingsFolder = settings::SettingsLocation::settingsFolder(programFolder);
    // Recognised only as the first word; after the command name it is left to that command's own
    // options. With --config and no folder the size test fails, the word stays in place and is
    // looked up as a command, giving "comando desconhecido: --config" and exit status 2.
    if (arguments.size() >= 2 && arguments[0] == "--config") {
        // The folder is copied out before the erase, which shifts later elements down over it.
        settingsFolder = arguments[1];
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    // Has to come after --config is removed: "--config /etc/folha" alone leaves nothing, and
    // front() on an empty vector is undefined.
    if (arguments.empty()) return usageError();
    // A copy and not a reference: the erase below moves the next argument into the first slot, so
    // a reference would then read that one, or a destroyed string if there was no other.
    const std::string name = arguments.front();
    if (asksForHelp(name)) {
        printUsage(stdout);
        return 0;
    }
    arguments.erase(arguments.begin());
    // --config changes just the settings folder; programFolder stays the executable's, and
    // inFolder receives both. Help has already returned by now, so it does not depend on this
    // step.
    const cli::CommandContext context{
        programFolder, settings::SettingsLocation::inFolder(settingsFolder, programFolder)};
    for (const Command& command : commands) {
        if (command.name != name) continue;
        // Code below a command can report failure by throwing, with a message written for the
        // user, and needs no exit code of its own. Wrong arguments found inside a command, such as
        // a missing option value, also arrive here and end with 1, not 2. The command's locals are
        // destroyed during unwinding, before the message is printed.
        try {
            return command.run(arguments, context);
        } catch (const std::exception& error) {
            // The message is passed as an argument and not as the format, since it can contain
            // user text such as a file name, where a % would be read as a conversion.
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
    }
    // Reached only when no row matched, because a match leaves main from inside the loop. The
    // error line comes first and the full help follows on the same stream.
    std::fprintf(stderr, "comando desconhecido: %s\n\n", name.c_str());
    return usageError();
}
