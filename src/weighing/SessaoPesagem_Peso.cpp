// The weighing session's live weight: scale frames through TAquisicaoPeso to
// what the displays show, the scale switch, manual weighing and the tares.

#include "SessaoPesagem.h"

#include "ContextoEntradaProducao.h"
#include "FormatSettings.h"
#include "GradeDados.h"
#include "SqlPesagem.h"

#include <QFile>
#include <QThread>

#include <cmath>

namespace talvo {

namespace {

// Applies a mask given as a plain C string, such as "0.000" or "0000.000", so callers can pass
// literals or MascaraPeso directly.
QString formata(double valor, const char* mascara)
{
    return FormataMascara(valor, QLatin1String(mascara));
}

// The number a display's text shows ("-2.500", "25.000"); 0 when it shows none.
double numeroDoTexto(const QString& texto)
{
    // NumeroBalanca yields an optional read with the current decimal separator; a text it finds no
    // number in becomes 0 through value_or, so a blank display counts as zero weight.
    return NumeroBalanca(texto, FormatSettings::current().decimalSeparator).value_or(0);
}

} // namespace

// ------------------------------------------------------------------ displays

void TSessaoPesagem::mostraBruto(double bruto, const char* mascara)
{
    tela_.bruto = formata(bruto, mascara);
    // The gross is read back from the formatted text, so brutoExibido_ matches the digits on the
    // display rather than the raw reading, and later net and tare arithmetic starts from that
    // figure.
    brutoExibido_ = numeroDoTexto(tela_.bruto);
}

void TSessaoPesagem::mostraLiquido(double liquido, const char* mascara)
{
    // Only the text changes here; the net colour and the weight to record are left to the callers.
    tela_.liquido = formata(liquido, mascara);
}

// Rebuilds the tare display and the net from the current tare total and the last displayed gross,
// and is called after any tare part changes. Example: gross shown 25.000 and tare total 2.5 give
// tare text "-2.500", taraExibida_ -2.5 and net 22.500.
void TSessaoPesagem::atualizaTaras()
{
    const double total = taras_.pesagem().total();
    tela_.tara = QStringLiteral("-") + formata(total, "0.000");
    taraExibida_ = numeroDoTexto(tela_.tara);
    // The net uses the unrounded total, not taraExibida_, and always the "0.000" mask, whatever
    // mask the gross was shown with.
    mostraLiquido(brutoExibido_ - total, "0.000");
}

// Finds the column of row linhaPesagem_ in Q_Principal by case-insensitive name. It returns an
// invalid QVariant when the row index is outside 0..recordCount-1 or when no column has that name.
QVariant TSessaoPesagem::valorPesagem(const QString& campo) const
{
    if (linhaPesagem_ < 0 || linhaPesagem_ >= Q_Principal.recordCount())
        return {};
    // The cast lets this const method reach the Query accessors through a non-const reference; the
    // loop only reads.
    auto& q = const_cast<Query&>(Q_Principal);
    for (int i = 0; i < q.fieldCount(); ++i)
        if (q.field(i).name().compare(campo, Qt::CaseInsensitive) == 0)
            return q.rows()[static_cast<size_t>(linhaPesagem_)][static_cast<size_t>(i)];
    return {};
}

// ------------------------------------------------------------------ frames

void TSessaoPesagem::LeituraBalanca(const QString& frame, bool porPacote)
{
    // Scales that answer requests only are silent between them.
    if (parametroPeriferico_.protocoloBalancaPrix != 1)
        vigiaBalanca_.start();
    // The no-signal flag is cleared by the first frame after a silence, and mudou fires only on
    // that change, not on every frame.
    if (tela_.balancaSilenciosa) {
        tela_.balancaSilenciosa = false;
        mudou();
    }
    // Routine type "G" sends the frame through objBalanca's generic parser; any other value uses
    // the fixed-layout reader.
    if (parametroPeriferico_.TipoRotinaBalanca == QLatin1String("G"))
        LeituraGenerica(frame);
    else
        LeituraFixa(frame);
    // Under the request/response protocol every answer of the scale is a confirmation.
    if (porPacote && parametroPeriferico_.protocoloBalancaPrix == 1)
        Confirma(true);
}

void TSessaoPesagem::balancaSilenciosa()
{
    // Never a weight the scale does not show now: the one taken is dropped,
    // F5 waits, and the next weight needs the scale back at zero.
    aquisicao_.PerdeBalanca();
    // The no-signal screen: gross shows "---", net shows the translated SEM SINAL in red, and the
    // weight to record drops to 0.
    tela_.balancaSilenciosa = true;
    tela_.bruto = QStringLiteral("---");
    tela_.liquido = tr("SEM SINAL");
    tela_.corLiquido = TCorPeso::Vermelho;
    tela_.peso = 0;
    // After this, F5 stays enabled only in manual weighing or under protocol 1, which do not need
    // a live reading.
    restringeConfirma();
    emit pesoMudou();
    mudou();
}

void TSessaoPesagem::LeituraGenerica(const QString& frame)
{
    try {
        // Blocks the calling thread for TempoEspera milliseconds before parsing; 0 or a negative
        // value skips the wait.
        if (parametroPeriferico_.TempoEspera > 0)
            QThread::msleep(static_cast<unsigned long>(parametroPeriferico_.TempoEspera));
        objBalanca.processarString(frame);
        std::optional<double> pesoLinha;
        if (const QVariant peso = valorPesagem(QStringLiteral("PESO")); linhaPesagem_ >= 0)
            pesoLinha = peso.toDouble();
        // Outside stock version 2 the reading is always released; under version 2 only while a
        // message is visible.
        const bool liberado = parametros_.versaoControleEstoque != 2 || tela_.mensagemVisivel;
        // aquisicao_ decides, from the parsed weight, its stability, the displayed tare and the
        // tare set, what to display and whether to take the weight or hold F5.
        const TResultadoLeitura r = aquisicao_.LeituraGenerica(objBalanca.Peso(), objBalanca.PesoEstavel(), taraExibida(),
                                                               taras_.pesagem(), pesoLinha, liberado);
        exibe(r);
        // Taking the weight wins over restricting F5 when the result sets both.
        if (r.tomaPeso)
            tomaPeso();
        else if (r.restringeConfirma)
            restringeConfirma();
    } catch (const ConexaoPerdida&) {
        // Caught before std::exception, so a lost connection goes to PerdeuConexao instead of the
        // error dialog.
        PerdeuConexao();
    } catch (const std::exception& e) {
        // On any other error the acquisition is marked confirmed before the warning with the
        // exception text appears.
        aquisicao_.Confirmado();
        apresentacao_.aviso(tr("Erro"),
                            tr("Erro na Rotina de Pesagem Genérica. Erro:") + QString::fromUtf8(e.what()),
                            Interacao::Icone::Erro);
    }
    // Emitted on every path, including after either error.
    emit pesoMudou();
}

void TSessaoPesagem::LeituraFixa(const QString& frame)
{
    // Frames arriving while the acquisition is not weighing are dropped without a pesoMudou
    // signal.
    if (!aquisicao_.Pesando())
        return;
    // The fixed-layout parser gets the displayed gross and parametroFixo_ along with the frame.
    // Unlike the generic path there is no delay, no try block and no release flag.
    const TLeituraBalancaFixa leitura = LeStringBalancaFixa(frame, brutoExibido(), parametroFixo_);
    const TResultadoLeitura r = aquisicao_.LeituraFixa(leitura, taraExibida(), taras_.pesagem());
    exibe(r);
    if (r.tomaPeso)
        tomaPeso();
    else if (r.restringeConfirma)
        restringeConfirma();
    emit pesoMudou();
}

void TSessaoPesagem::exibe(const TResultadoLeitura& r)
{
    // When the result says not to display, gross, net and colour keep their previous values.
    if (!r.exibe)
        return;
    mostraBruto(r.bruto, MascaraPeso);
    mostraLiquido(r.liquido, MascaraPeso);
    tela_.corLiquido = r.cor;
}

void TSessaoPesagem::tomaPeso()
{
    // Taken again by the next stable reading once the database is back.
    if (semBanco()) {
        PerdeuConexao();
        return;
    }
    // The weight to record comes from aquisicao_ and F5 is enabled; in automatic mode the
    // confirmation follows at once and focus handling is skipped.
    tela_.peso = aquisicao_.PesoGravar();
    tela_.confirmaHabilitado = true;
    if (tela_.automatica) {
        Confirma(false);
        return;
    }
    // Once a keyboard reader is seen, leitor_usb stays set for the weighing in course; this method
    // never clears it.
    if (leitorTeclado())
        emCurso_.leitor_usb = true;
    defineLeituraManual(emCurso_.leitor_usb);
    mudou();
}

bool TSessaoPesagem::confirmaLivre() const
{
    // F5 needs no stable reading in manual weighing, or under protocol 1, where each scale answer
    // already confirms.
    return tela_.pesagemManual || parametroPeriferico_.protocoloBalancaPrix == 1;
}

void TSessaoPesagem::restringeConfirma()
{
    tela_.confirmaHabilitado = confirmaLivre();
}

// ------------------------------------------------------------------ switch, manual weighing

void TSessaoPesagem::LigaBalanca(bool ligada)
{
    tela_.ligada = ligada;
    if (ligada) {
        // Only with a scale file configured does switching on rearm the acquisition and delete a
        // leftover file. With an empty path only focus and F5 change.
        if (!parametros_.arquivo_balanca.isEmpty()) {
            aquisicao_.Liga();
            if (QFile::exists(parametros_.arquivo_balanca))
                QFile::remove(parametros_.arquivo_balanca);
        }
        emit foco(TCampo::Peso);
        restringeConfirma();
        return;
    }
    // Switching off shows gross 0 and net minus the tare total in red, and that negative net
    // becomes the weight to record; tares of 1.2 give weight -1.2.
    const double total = taras_.pesagem().total();
    tela_.peso = -total;
    mostraBruto(0, MascaraPeso);
    mostraLiquido(-total, MascaraPeso);
    tela_.corLiquido = TCorPeso::Vermelho;
    restringeConfirma();
    // The acquisition stops only after the display already shows the scale as off.
    aquisicao_.Desliga();
}

void TSessaoPesagem::MarcaPesagemManual(bool marcada)
{
    tela_.pesagemManual = marcada;
    aplicaPesagemManual();
    mudou();
}

void TSessaoPesagem::aplicaPesagemManual()
{
    // Without the PESAGEM_DESOSSA_LEITOR permission the manual flag is stored but the scale and
    // fields are not switched.
    if (!permissoes_.PESAGEM_DESOSSA_LEITOR)
        return;
    // Manual mode makes the weight editable, enables F5, turns the scale off and closes the
    // acquisition session.
    if (tela_.pesagemManual) {
        tela_.pesoSomenteLeitura = false;
        tela_.confirmaHabilitado = true;
        tela_.pesoVisivel = false;
        LigaBalanca(false);
        aquisicao_.FechaSessao();
    } else {
        tela_.pesoSomenteLeitura = true;
        LigaBalanca(true);
        // Set after LigaBalanca(true), which may have enabled F5 through restringeConfirma, so
        // leaving manual mode always leaves F5 waiting for a reading.
        tela_.confirmaHabilitado = false;
        tela_.pesoVisivel = true;
        aquisicao_.AbreSessao();
    }
}

void TSessaoPesagem::DigitaPeso(double peso)
{
    // Stored without checks; SaiPeso validates it on leaving the field.
    tela_.peso = peso;
}

void TSessaoPesagem::SaiPeso()
{
    // Only a positive weight typed in manual mode is confirmed; zero or negative entries are left
    // in the field.
    if (!tela_.pesagemManual || tela_.peso <= 0)
        return;
    Confirma(false);
    // When Confirma left PermiteGravar_ false, the field is reset to the displayed tare value
    // rather than kept.
    if (!PermiteGravar_)
        tela_.peso = taraExibida();
    if (emCurso_.leitor_usb) {
        tela_.etiquetaHabilitada = true;
        emit foco(TCampo::Etiqueta);
    }
    // Re-applies the manual state after confirming, which reopens the weight field and enables F5
    // again for the next piece.
    if (permissoes_.PESAGEM_DESOSSA_LEITOR && tela_.pesagemManual)
        aplicaPesagemManual();
    mudou();
}

void TSessaoPesagem::DigitaQuantidade(double quantidade)
{
    tela_.quantidade = quantidade;
}

void TSessaoPesagem::SaiQuantidade()
{
    // As F5 pressed: only while the key is enabled.
    if (tela_.forma == feManual && tela_.peso > 0 && tela_.quantidade > 0 && habilitado(tela_.confirmaHabilitado))
        Confirma(false);
}

// ------------------------------------------------------------------ tares

void TSessaoPesagem::LeTaraFixa()
{
    // With the container panel shown, the product tare copies are zeroed and the company table is
    // not read.
    if (tela_.recipienteVisivel) {
        taras_.tara_carretilha_produto = 0;
        taras_.tara_gancheira_produto = 0;
        return;
    }
    Query q;
    q.sql() = sqlpesagem::TaraFixa;
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa());
    q.open();
    // With no company row the tare fields become editable and fixed tares are off, while the
    // current trolley and hook values are kept.
    if (q.isEmpty()) {
        tela_.carretilhaHabilitada = true;
        tela_.taraGancheiraHabilitada = true;
        parametros_.tara_fixa = false;
    } else {
        parametros_.tara_fixa = q.fieldByName(QStringLiteral("TARA_FIXA_DESOSSA")).asInteger() == 1;
        // A row whose flag is not 1 turns fixed tares off but leaves the fields' enabled state as
        // it was.
        if (parametros_.tara_fixa) {
            taras_.carretilha = q.fieldByName(QStringLiteral("TARA_CARRETILHA")).asFloat();
            taras_.gancheira = q.fieldByName(QStringLiteral("TARA_GANCHEIRA")).asFloat();
            tela_.carretilhaHabilitada = false;
            tela_.taraGancheiraHabilitada = false;
        }
    }
    // The product copies take the current trolley and hook tares in both branches.
    taras_.tara_carretilha_produto = taras_.carretilha;
    taras_.tara_gancheira_produto = taras_.gancheira;
}

void TSessaoPesagem::DigitaTaraCarretilha(double tara)
{
    taras_.carretilha = tara;
}

bool TSessaoPesagem::recusaTaraNegativa(double tara, const QString& texto, TCampo campo)
{
    // Zero is accepted; only a negative tare is refused.
    if (tara >= 0)
        return false;
    // A refusal beeps, shows the text as a large message, returns focus to the field and sets
    // v_erro; the caller then stops.
    apresentacao_.som(true);
    apresentacao_.mensagemGrande(texto, 20);
    emit foco(campo);
    marcas_.v_erro = true;
    return true;
}

void TSessaoPesagem::SaiTaraCarretilha()
{
    if (recusaTaraNegativa(taras_.carretilha, tr("Valor da tara carretilha não pode ser menor que zero!"),
                           TCampo::TaraCarretilha))
        return;
    // Focus moves to the product only when the species list is enabled, but the tares are
    // refreshed either way.
    if (habilitado(tela_.especiesHabilitadas))
        emit foco(TCampo::Produto);
    atualizaTaras();
    mudou();
}

void TSessaoPesagem::DigitaTaraGancheira(double tara)
{
    taras_.gancheira = tara;
}

void TSessaoPesagem::SaiTaraGancheira()
{
    if (recusaTaraNegativa(taras_.gancheira, tr("Valor da tara gancheira não pode ser menor que zero!"),
                           TCampo::TaraGancheira))
        return;
    const double total = taras_.pesagem().total();
    // The tare display is refreshed only without a container panel, which shows its own tare.
    if (!tela_.recipienteVisivel) {
        tela_.tara = QStringLiteral("-") + formata(total, "0.000");
        taraExibida_ = numeroDoTexto(tela_.tara);
    }
    // Unlike atualizaTaras, the net uses the "0000.000" mask and also becomes the weight to
    // record; gross 25 and total 3 give net and weight 22.
    const double liquido = brutoExibido() - total;
    mostraLiquido(liquido, "0000.000");
    tela_.peso = liquido;
    mudou();
}

void TSessaoPesagem::F8(bool porTecla)
{
    Desliga();
    // With the hook already on, F8 only turns it off.
    if (tela_.gancheira) {
        defineGancheira(false);
        mudou();
        return;
    }
    if (!tela_.recipienteVisivel && habilitado(tela_.contadorHabilitado))
        emit foco(TCampo::ContadorGancheira);
    tela_.rotuloTaraGancheiraVisivel = false;
    // The hook is turned on before the product query so the tares read below override the value
    // gancheiraMudou set.
    defineGancheira(true);
    Query q;
    q.sql() = sqlpesagem::TarasGancheiraProduto;
    q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(tela_.produto.trimmed());
    q.open();
    // An empty product query gives 0, which falls through to the fixed-parameter branch.
    const double taraProduto = q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("TARA_GANCHEIRA")).asFloat();
    if (taraProduto > 0) {
        taras_.gancheira = taraProduto;
        apresentacao_.aviso(
            tr("Informação"),
            tr("A tara da Gancheira foi fixada nos parâmetros com o valor atual de acordo com o produto informado!"),
            Interacao::Icone::Informacao);
    } else if (parametros_.tara_fixa && porTecla) {
        taras_.gancheira = ParametroProducao(QStringLiteral("TARA_GANCHEIRA"));
        apresentacao_.aviso(tr("Informação"),
                            tr("A tara da Gancheira foi fixada nos parâmetros com o valor atual!"),
                            Interacao::Icone::Informacao);
    }
    // Otherwise the hook tare the box gave it: F8 and a click agree.
    taras_.balancim = q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("TARA_BALANCIM")).asFloat();
    // Refreshes the tare display, the net and the weight to record from the tares just set.
    SaiTaraGancheira();
}

void TSessaoPesagem::MarcaGancheira(bool marcada)
{
    defineGancheira(marcada);
    mudou();
}

void TSessaoPesagem::defineGancheira(bool marcada)
{
    // alteraCaixa sets the hook flag with gancheiraMudou as its handler; MarcaGancheira and F8
    // both pass through here.
    alteraCaixa(tela_.gancheira, marcada, &TSessaoPesagem::gancheiraMudou);
}

void TSessaoPesagem::gancheiraMudou()
{
    // emGancheira_ blocks re-entry while a change is being applied.
    if (emGancheira_)
        return;
    // The hook cannot change while its pieces' labels are read.
    if (resumo_) {
        // During a label-reading summary the flag is flipped back, undoing the change the caller
        // made.
        tela_.gancheira = !tela_.gancheira;
        apresentacao_.mensagem(tr("Está iniciado a leitura de Etiquetas da Rastreabilidade!") + QLatin1Char('\n') +
                                   tr("Termine esse processo para poder alterar a gancheira!"),
                               25);
        return;
    }
    emGancheira_ = true;
    const bool marcada = tela_.gancheira;
    tela_.rotuloTaraGancheiraVisivel = marcada;
    tela_.taraGancheiraVisivel = marcada;
    // The product's own hook tare, else its trolley's.
    taras_.gancheira = !marcada                        ? 0
                       : produto_.vTaraGancheira > 0 ? produto_.vTaraGancheira
                                                     : produto_.vTaraCarretilha;
    tela_.contadorHabilitado = marcada;
    // Unchecking resets the piece count to one.
    if (!marcada)
        tela_.pecasGancheira = 1;
    atualizaTaras();
    emGancheira_ = false;
}

void TSessaoPesagem::DefinePecasGancheira(int pecas)
{
    // The count cannot drop below the labels already read: with 3 read, typing 2 restores
    // qtd_registros and the message names 3 as the minimum.
    if (resumo_ && pecas < resumo_->lidas()) {
        const QString lidas = QString::number(resumo_->lidas());
        tela_.pecasGancheira = resumo_->qtd_registros;
        if (leitorTeclado())
            marcas_.erroUSB = true;
        mudou();
        apresentacao_.mensagem(tr("Existem ") + lidas + tr(" Etiquetas da Rastreabilidade lidas!") + QLatin1Char('\n') +
                                   tr("A quantidade mínima deve ser ") + lidas + QLatin1Char('!'),
                               25);
        return;
    }
    tela_.pecasGancheira = pecas;
    if (resumo_) {
        resumo_->qtd_registros = pecas;
        emit resumoMudou();
        // Reaching exactly the read count completes the piece.
        if (resumo_->lidas() == pecas)
            pecaCompleta();
    }
    mudou();
}

void TSessaoPesagem::F9(bool porTecla)
{
    Desliga();
    // F9 sends focus to the container, only informs when tares are fixed (and only from the key),
    // or else moves to the trolley tare field.
    if (tela_.recipienteVisivel) {
        emit foco(TCampo::Recipiente);
    } else if (parametros_.tara_fixa) {
        if (porTecla)
            apresentacao_.aviso(tr("Informação"),
                                tr("A tara da Carretilha foi fixada nos parâmetros com o valor atual!"),
                                Interacao::Icone::Informacao);
    } else {
        emit foco(TCampo::TaraCarretilha);
    }
}

void TSessaoPesagem::MarcaBalancim(bool marcada)
{
    tela_.balancim = marcada;
    balancimMudou();
    mudou();
}

void TSessaoPesagem::balancimMudou()
{
    bool mostra = false;
    // The balance-arm box stays checked only with a product entered and a positive product tare;
    // otherwise it is unchecked and its tare becomes 0.
    if (tela_.balancim) {
        if (tela_.produto.trimmed().isEmpty())
            apresentacao_.mensagem(tr("É Necessário informar o produto!"), 18);
        else if (produto_.vTaraBalancim <= 0)
            apresentacao_.mensagem(tr("Produto não possui tara balancim cadastrada!"), 18);
        else
            mostra = true;
    }
    if (!mostra)
        tela_.balancim = false;
    tela_.taraBalancimVisivel = mostra;
    taras_.balancim = mostra ? produto_.vTaraBalancim : 0;
    atualizaTaras();
}

void TSessaoPesagem::habilitaPaineisTara()
{
    Query q;
    q.sql() = sqlpesagem::RecipienteDoProduto;
    q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(tela_.produto.trimmed());
    q.open();
    // The container panel needs the product flag set to 1 and an entry form other than feLeitor.
    const bool recipiente = !q.isEmpty() && q.fieldByName(QStringLiteral("UTILIZA_RECIPIENTE_INDUSTRIAL")).asInteger() == 1 &&
                            tela_.forma != feLeitor;
    if (!recipiente) {
        tela_.recipienteVisivel = false;
        // Without a container the rod tare is zeroed.
        taras_.vtaraVara = 0;
        return;
    }
    tela_.recipienteVisivel = true;
    // The container list is reopened each time and its first row preselected; an empty list leaves
    // the id invalid.
    Q_Recipiente.close();
    Q_Recipiente.sql() = sqlpesagem::Recipientes;
    Q_Recipiente.open();
    Q_Recipiente.first();
    taras_.idRecipiente = Q_Recipiente.isEmpty() ? QVariant() : Q_Recipiente.fieldByName(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL")).value();
    // The rod tare comes from the product query, not from the container list.
    taras_.vtaraVara = q.fieldByName(QStringLiteral("TARA_VARA")).asFloat();
    emit listasMudaram();
}

void TSessaoPesagem::EscolheRecipiente(const QVariant& id)
{
    taras_.idRecipiente = id;
    setTaraRecipiente();
    mudou();
}

void TSessaoPesagem::DefineVaras(int varas)
{
    taras_.varas = varas;
    setTaraRecipiente();
    mudou();
}

void TSessaoPesagem::setTaraRecipiente()
{
    double peso = 0;
    // A container tare needs an open list, the panel shown, a valid id and a row found for that
    // id; otherwise rods and totals reset to 0.
    if (Q_Recipiente.active() && tela_.recipienteVisivel && taras_.idRecipiente.isValid() &&
        Q_Recipiente.locate(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL"), taras_.idRecipiente)) {
        peso = Q_Recipiente.fieldByName(QStringLiteral("PESO")).asFloat();
        // Example: 4 rods of 0.5 give 2.0, plus a container of 10 gives a total of 12.0. The
        // trolley and hook tares are zeroed so they are not counted twice.
        taras_.vTaraTotalVara = taras_.varas * taras_.vtaraVara;
        taras_.vTaraTotalRecipiente = taras_.vTaraTotalVara + peso;
        taras_.carretilha = 0;
        taras_.gancheira = 0;
    } else {
        taras_.vTaraTotalRecipiente = 0;
        taras_.varas = 0;
        taras_.vTaraTotalVara = 0;
    }
    taras_.pesoRecipiente = peso;
    tela_.pesoRecipiente = formata(peso, "0.000");
    tela_.totalVaras = formata(taras_.vTaraTotalVara, "0.000");
    tela_.taraRecipiente = formata(taras_.vTaraTotalRecipiente, "0.000");
    // The tare display is the total tare: a stable weight is netted by it,
    // so without a container it must keep the trolley and hook tares.
    atualizaTaras();
}

void TSessaoPesagem::SugereRecipiente()
{
    if (!tela_.recipienteVisivel)
        return;
    Query q;
    q.sql() = sqlpesagem::UltimoRecipiente;
    q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(tela_.produto.trimmed());
    q.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setValue(linha(QStringLiteral("ID_LINHA_PRODUCAO")));
    q.open();
    // Without any history for this product and line, the first container of the list is proposed
    // and the rod count is left unchanged.
    Q_Recipiente.first();
    if (q.isEmpty()) {
        taras_.idRecipiente = Q_Recipiente.isEmpty() ? QVariant() : Q_Recipiente.fieldByName(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL")).value();
        return;
    }
    const QVariant sugerido = q.fieldByName(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL")).value();
    // The last container used is proposed only if the current list still has it; otherwise the id
    // becomes invalid.
    taras_.idRecipiente = Q_Recipiente.locate(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL"), sugerido)
                              ? Q_Recipiente.fieldByName(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL")).value()
                              : QVariant();
    // The rod count comes from that history; callers follow with setTaraRecipiente to apply it.
    taras_.varas = static_cast<int>(q.fieldByName(QStringLiteral("QTDE_VARA")).asInteger());
}

} // namespace talvo
