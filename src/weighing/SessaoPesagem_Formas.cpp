// The weighing session's entry forms, opening and closing a weighing (F1),
// and the label entry's manual mode (F12).

#include "SessaoPesagem.h"

#include "Apresentador.h"
#include "ContextoEntradaProducao.h"
#include "SqlPesagem.h"

#include <QScopeGuard>

namespace talvo {

// Each check needs a different setting, and the first one missing is warned and gives false. A
// scale form needs a serial port when the terminal has one and the scale talks over "S", and it
// needs an IP when the scale talks over "I". A reader form needs a reader port unless the reader
// type is "L".
bool TSessaoPesagem::verificaConfiguracao(int forma)
{
    const QString terminal = tr("Terminal: ") + contexto_.nomeTerminal() + QStringLiteral(". ");
    // The lambda returns false, so each check ends with a single `return erro(...)` and the later
    // checks are not reached.
    const auto erro = [this](const QString& texto) {
        apresentacao_.aviso(tr("Erro"), texto, Interacao::Icone::Erro);
        return false;
    };
    const auto& p = parametroPeriferico_;
    if (FormaComBalanca(forma) && p.TerminalSemPortaSerial == 0 && p.balancaComunicacao == QLatin1String("S") &&
        p.PortaComunicacao.trimmed().isEmpty())
        return erro(terminal + tr("É necessário configurar a porta da Balança em Parâmetros de Produção!!"));
    if (FormaComBalanca(forma) && p.balancaComunicacao == QLatin1String("I") && p.balancaIP.trimmed().isEmpty())
        return erro(terminal + tr("É necessário configurar o IP da Balança em Parâmetros de Produção!!"));
    if (FormaComLeitor(forma) && p.TipoLeitor != QLatin1String("L") && p.PortaComunicacaoLeitor.trimmed().isEmpty())
        return erro(terminal + tr("É necessário configurar a porta do Leitor em Parâmetros de Produção!!"));
    return true;
}

void TSessaoPesagem::EscolheForma(int forma)
{
    // The form is stored before mudaForma runs, because mudaForma reads it from tela_ and may put
    // it back to the previous one.
    tela_.forma = forma;
    mudaForma();
    mudou();
}

void TSessaoPesagem::mudaForma()
{
    const int forma = tela_.forma;
    // Whatever happens below, the tares follow the product and the form.
    const auto taras = qScopeGuard([this] {
        ExecutaProtegido([this] {
            habilitaPaineisTara();
            SugereRecipiente();
            setTaraRecipiente();
        });
    });

    AtualizaComboBalanca();
    if (FormaComBalanca(forma))
        EscolheBalanca(tela_.balanca);

    const bool permiteManual = permissoes_.PERMITE_PESAGEM_DESOSSA_MANUAL;
    // Without the manual-weighing permission, the manual-weighing fields are left as they were.
    if (permiteManual) {
        if (forma == feLeitorBalanca && permissoes_.PESAGEM_DESOSSA_LEITOR && parametros_.versaoControleEstoque == 1) {
            tela_.pesagemManualVisivel = true;
        } else {
            tela_.pesagemManualVisivel = false;
            tela_.pesagemManual = false;
        }
    }

    // On a refused configuration nothing below runs and indexFormaEntradaAntigo keeps the last
    // accepted form. The screen goes back to that form only when one was accepted before and it
    // differs; on the first choice the refused form stays shown.
    if (!verificaConfiguracao(forma)) {
        if (indexFormaEntradaAntigo >= 0 && indexFormaEntradaAntigo != forma)
            tela_.forma = indexFormaEntradaAntigo;
        return;
    }

    tela_.etiquetaVisivel = false;
    defineLeituraManual(false);
    // F1 checks for a closed raw-material entry only when this is set, so the manual form is never
    // refused there.
    verifica_forma_entrada = forma != feManual;
    tela_.quantidadeVisivel = forma == feManual && permiteManual;
    const bool comBalanca = FormaComBalanca(forma);
    tela_.tarasHabilitadas = comBalanca;
    tela_.gancheiraHabilitada = comBalanca;
    if (!comBalanca)
        defineGancheira(false);

    if (forma != feLeitor) {
        tela_.enderecamentoVisivel = forma == feBalanca || forma == feManual;
        if (forma == feBalanca || forma == feManual) {
            dispositivos_.DesativaLeitor(parametroPeriferico_);
            dispositivos_.FechaLeitor(parametroPeriferico_);
        }
        if (comBalanca) {
            if (!parametros_.arquivo_balanca.isEmpty()) {
                tela_.ligaVisivel = true;
            } else {
                tela_.ligaVisivel = false;
                Query& lista = dispositivos_.qryBalanca;
                // The comma operator moves the list to its first record before the field is read.
                // A closed or empty list gives an invalid QVariant, and no scale is loaded.
                tela_.balanca = lista.active() && !lista.isEmpty() ? (lista.first(), lista.fieldByName(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")).value())
                                                                   : QVariant();
                if (tela_.balanca.isValid())
                    carregaBalanca(tela_.balanca);
            }
            aquisicao_.FechaSessao();
        }
        if (forma == feLeitorBalanca)
            tela_.etiquetaVisivel = true;
        else
            tela_.opVisivel = false;
        if (ordemAtual(QStringLiteral("FORMA_MOVIMENTACAO")).toString() == QLatin1String("L")) {
            // Products moved by lot: the order's product, its lots offered by "OP".
            tela_.produto = ordemAtual(QStringLiteral("CODIGO_PRODUTO")).toString();
            SaiProduto();
            tela_.opVisivel = true;
        }
        // In the manual form F1 is enabled only so that the F1() call below runs. With the caption
        // not set to close, F1 opens a session only for a scale form. Otherwise fechaSessao makes
        // the weight typed and turns F1 off again.
        tela_.f1Habilitado = forma == feBalanca;
        if (forma == feManual) {
            tela_.pesoVisivel = false;
            tela_.f1Habilitado = true;
            legendaF1(false);
            F1();
            defineGancheira(false);
        } else {
            tela_.pesoVisivel = true;
            // F1 closes the weighing; where it is disabled ("Leitor e Balança") the closing is the same.
            legendaF1(true);
            // legendaF1(true) has just set f1Encerra, so F1() here can only close, after its
            // closed-entry check.
            if (habilitado(tela_.f1Habilitado))
                F1();
            else
                fechaSessao();
            tela_.pesoSomenteLeitura = true;
            restringeConfirma();
        }
        // The reel and hanger tares can be edited only on a scale form whose tare is not fixed.
        const bool taraLivre = comBalanca && !parametros_.tara_fixa;
        tela_.rotuloCarretilhaHabilitado = taraLivre;
        tela_.carretilhaHabilitada = taraLivre;
        tela_.taraGancheiraHabilitada = taraLivre;
    } else {
        tela_.enderecamentoVisivel = false;
        tela_.etiquetaVisivel = true;
        tela_.automaticaHabilitada = false;
        tela_.f1Habilitado = false;
        aquisicao_.FechaSessao();
        tela_.pesoSomenteLeitura = true;
        tela_.pesoVisivel = false;
        tela_.ligaHabilitada = false;
        LigaBalanca(false);
        // The reader is opened before it is activated, the reverse of the deactivate-then-close
        // order used for the other forms.
        AbreLeitor();
        dispositivos_.AtivaLeitor(parametroPeriferico_);
    }

    // A reader of type "L" types into the label entry. Manual reading is forced on and its
    // checkbox hidden so the operator cannot turn it off.
    if (FormaComLeitor(forma) && parametroPeriferico_.TipoLeitor == QLatin1String("L")) {
        defineLeituraManual(true);
        tela_.leituraManualVisivel = false;
        tela_.etiquetaVisivel = true;
    } else {
        tela_.leituraManualVisivel = true;
    }

    if (forma == feManual)
        tela_.confirmaHabilitado = true;
    else
        restringeConfirma();
    aquisicao_.Arma();
    // Recorded only after a form passed verificaConfiguracao; it is the form restored when a later
    // choice is refused.
    indexFormaEntradaAntigo = forma;
}

void TSessaoPesagem::F1()
{
    if (!habilitado(tela_.f1Habilitado))
        return;
    // A closed entry blocks F1 only when the form is checked and production control is not in use
    // (utiliza_controle_producao != 1).
    if (verifica_forma_entrada && parametros_.utiliza_controle_producao != 1 && entradaEncerrada()) {
        recusaEntradaEncerrada();
        return;
    }
    // F1 toggles on the caption. When it reads "open" on a scale form the session opens; in every
    // other case it closes.
    if (!tela_.f1Encerra && FormaComBalanca(tela_.forma))
        abreSessao();
    else
        fechaSessao();
    mudou();
}

void TSessaoPesagem::recusaEntradaEncerrada()
{
    // Shared by F1 and the code dispatch. It warns, then blocks the screen and notifies.
    apresentacao_.aviso(tr("Aviso"), tr("Não é possível abrir Pesagem! Lote de Matéria-Prima já encerrado! "),
                        Interacao::Icone::Aviso);
    bloqueia();
    mudou();
}

void TSessaoPesagem::abreSessao()
{
    // The scale is switched on and the caption set to "close" before acquisition starts, so the
    // next F1 closes what this opened.
    LigaBalanca(true);
    legendaF1(true);
    aquisicao_.AbreSessao();
}

void TSessaoPesagem::fechaSessao()
{
    const int forma = tela_.forma;
    LigaBalanca(false);
    legendaF1(false);
    aquisicao_.FechaSessao();
    // The hanger and counter stay enabled after closing on scale forms, and on the manual form
    // only with the manual-weighing permission.
    const bool gancheira = FormaComBalanca(forma) || (forma == feManual && permissoes_.PERMITE_PESAGEM_DESOSSA_MANUAL);
    tela_.gancheiraHabilitada = gancheira;
    tela_.contadorHabilitado = gancheira;
    // A manual form or manual weighing turns the weight into a typed field. Confirm becomes
    // enabled, F1 is turned off and the focus goes to the weight.
    if (forma == feManual || tela_.pesagemManual) {
        tela_.pesoSomenteLeitura = false;
        tela_.confirmaHabilitado = true;
        tela_.f1Habilitado = false;
        emit foco(TCampo::Peso);
        defineGancheira(false);
    }
}

void TSessaoPesagem::legendaF1(bool encerra)
{
    tela_.f1Encerra = encerra;
}

void TSessaoPesagem::Desliga()
{
    // The switch's rule runs on a change, as its click does: a switch already
    // off (the reader forms) leaves the interlock as it is.
    if (tela_.ligada)
        LigaBalanca(false);
    legendaF1(false);
    mudou();
}

void TSessaoPesagem::MarcaAutomatica(bool marcada)
{
    // Only stored; unlike the other setters it does not call mudou().
    tela_.automatica = marcada;
}

void TSessaoPesagem::MarcaLeituraManual(bool marcada)
{
    // The public entry notifies the screen; defineLeituraManual is the silent form used inside
    // other steps.
    defineLeituraManual(marcada);
    mudou();
}

void TSessaoPesagem::defineLeituraManual(bool marcada)
{
    alteraCaixa(tela_.leituraManual, marcada, &TSessaoPesagem::leituraManualMudou);
}

// The rule runs only on a real change. With the box already true, setting true does nothing; going
// from false to true stores the value, then runs the rule once.
void TSessaoPesagem::alteraCaixa(bool& caixa, bool marcada, void (TSessaoPesagem::*regra)())
{
    if (caixa == marcada)
        return;
    caixa = marcada;
    (this->*regra)();
}

void TSessaoPesagem::leituraManualMudou()
{
    // Turning manual reading on opens the label entry and moves the focus to it. Turning it off
    // discards any half-typed label.
    if (tela_.leituraManual) {
        tela_.etiquetaHabilitada = true;
        emit foco(TCampo::Etiqueta);
    } else {
        tela_.etiqueta.clear();
        tela_.etiquetaHabilitada = false;
    }
}

void TSessaoPesagem::DigitaEtiqueta(const QString& etiqueta)
{
    tela_.etiqueta = etiqueta;
}

std::optional<TSessaoPesagem::TPesquisa> TSessaoPesagem::PesquisaLotesProduto()
{
    const QString produto = tela_.produto.trimmed();
    // The product is trimmed, so a blank product is refused like an empty one and no search is
    // returned.
    if (produto.isEmpty()) {
        apresentacao_.aviso(tr("Aviso"), tr("Atenção! É necessário informar o produto. "),
                            Interacao::Icone::Aviso);
        return std::nullopt;
    }
    emit foco(TCampo::Etiqueta);
    // The search is the lots query, joined into one text, with the trimmed product as its
    // CODIGO_PRODUTO parameter. The focus moves to the label before the search is shown.
    return TPesquisa{sqlpesagem::LotesDoProduto.join(QLatin1Char('\n')), {{QStringLiteral("CODIGO_PRODUTO"), produto}}};
}

void TSessaoPesagem::EtiquetaEscolhida(const QString& etiqueta)
{
    // The chosen lot goes through SaiEtiqueta as if it had been typed into the label entry.
    tela_.etiquetaHabilitada = true;
    tela_.etiqueta = etiqueta;
    SaiEtiqueta();
}

} // namespace talvo
