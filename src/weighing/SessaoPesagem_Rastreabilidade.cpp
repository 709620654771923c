// Slaughter traceability labels ("R" + slaughter record + side + piece) read
// at the scale: through the box of the quartered piece, or as the piece
// itself — alone, or one of the pieces of a hook, whose labels the summary
// window collects until every piece has its own.

#include "SessaoPesagem.h"

#include "ContextoEntradaProducao.h"
#include "ExigenciasDestino.h"
#include "GradeDados.h"
#include "SqlLeitura.h"

namespace talvo {

void TSessaoPesagem::LeEtiquetaRastreabilidade()
{
    // Set before any check. Every refusal below therefore goes through esqueceRastreabilidade to
    // undo it; a refusal by the summary being full, further down, does not.
    leitura_.LeuEtiquetaRastreabilidade = true;
    const QString codigo = leitura_.CodBarra;
    const bool leitor = FormaComLeitor(tela_.forma);
    if (leitor) {
        // Only reader forms check the length here. lePecaRastreabilidade checks length and prefix
        // again on its own, for when this block is skipped.
        if (codigo.size() != 16) {
            tela_.mensagemVisivel = false;
            recusaPeca(tr("Etiqueta inválida!"), 27, false, true);
            return;
        }
        // The 16th character (1-based) is the piece type. When no digit is read there, the type is
        // 0.
        leitura_.tipo_peca = DigitoNaPosicao(codigo, 16).value_or(0);
    }
    // When recusaSif refuses, the label no longer counts for the confirmation.
    if (recusaSif()) {
        esqueceRastreabilidade();
        return;
    }
    // A reader form without the label process goes to the quartering's box. Otherwise only the
    // "Leitor e Balança" form reads the piece itself, and any other form is refused.
    if (!parametros_.ProcessoEtiqueta && leitor)
        leQuarteioRastreabilidade(codigo);
    else if (tela_.forma == feLeitorBalanca)
        lePecaRastreabilidade(codigo);
    else
        recusaPeca(tr("Operação não permitida!\rPara ler etiqueta da Rastreabilidade é necessário informar a forma "
                      "entrada \"Leitor e Balança\"!"),
                   20, false, true);
}

void TSessaoPesagem::recusaPeca(const QString& texto, int tamanho, bool formularioGrande, bool som)
{
    // Every refusal in this file passes here, so the label stops counting before RejeitaLeitura
    // shows its text; the fourth argument is always true from here.
    esqueceRastreabilidade();
    RejeitaLeitura(texto, tamanho, formularioGrande, true, som);
}

// A label refused is no label for the confirmation; the labels a hook's
// summary holds still are.
void TSessaoPesagem::esqueceRastreabilidade()
{
    leitura_.LeuEtiquetaRastreabilidade = resumo_ && resumo_->lidas() > 0;
}

// Quarter labels are not printed: the label names the box its quartering made.
void TSessaoPesagem::leQuarteioRastreabilidade(const QString& codigo)
{
    // An unreadable record becomes 0 rather than stopping here; the quartering lookup decides.
    leitura_.id_registro_abate = static_cast<double>(RegistroAbateDoCodigo(codigo).value_or(0));
    // The side is the 15th character: mid(14, 1) counts from 0.
    const int banda = BandaNumerica(codigo.mid(14, 1));
    leitura_.banda = QString::number(banda);
    Query quarteio;
    AbreRegistroQuarteio(quarteio, leitura_.id_registro_abate, leitura_.tipo_peca, banda, codigo);
    if (quarteio.isEmpty()) {
        recusaPeca(tr("Operação não permitida!\rNão foi gerado Quarteio para esta Etiqueta!"), 20, false, true);
        return;
    }
    // The code read is replaced by the box number, so LeEtiquetaCaixa reads the box as if its own
    // label had been read. An empty box number ends the reading here without a refusal.
    leitura_.CodBarra = quarteio.fieldByName(QStringLiteral("NUMERO_CAIXA")).asString();
    if (!leitura_.CodBarra.isEmpty())
        LeEtiquetaCaixa();
}

void TSessaoPesagem::lePecaRastreabilidade(const QString& codigo)
{
    // This refusal is silent: the last argument, the sound, is false.
    if (codigo.size() != 16 || !codigo.startsWith(QLatin1Char('R'))) {
        recusaPeca(tr("Código de Barras Inválido!\rCodBar deve ter 16 posições!"), 27, false, false);
        return;
    }
    const std::optional<int> origem = DigitoNaPosicao(codigo, 16);
    // The layout traced by these checks is "R", then the record in characters 2 to 14, the side in
    // 15 and the origin in 16. For example, a code ending in "12" is side 1, origin 2.
    if (!origem || *origem < 1 || *origem > 3) {
        recusaPeca(tr("Código de Barras com Origem (") + codigo.mid(15, 1) + tr(") Inválida!"), 23, true, true);
        return;
    }
    const std::optional<int> banda = DigitoNaPosicao(codigo, 15);
    if (!banda || (*banda != 1 && *banda != 2)) {
        recusaPeca(tr("Código de Barras com Banda (") + codigo.mid(14, 1) + tr(") Inválida!"), 23, true, true);
        return;
    }
    // The record's digits are checked before they reach any statement.
    const std::optional<qint64> registro = RegistroAbateDoCodigo(codigo);
    if (!registro) {
        recusaPeca(tr("Registro Abate(") + codigo.mid(1, 13) + tr(") Inválido!"), 20, true, true);
        return;
    }

    // The piece, or another piece the product is made of, was read already.
    const auto lida = [&](int peca) {
        Query q;
        q.sql() = sqlleitura::VerificaRegistroAbate;
        q.paramByName(QStringLiteral("ID_REGISTRO_ABATE")).setValue(*registro);
        q.paramByName(QStringLiteral("CAMPO")).setValue(CampoPecaLida(*banda, peca));
        q.open();
        return !q.isEmpty();
    };
    // Only if the piece itself is unread is each other piece of the screen's product checked too.
    // The loop stops at the first one found read.
    bool jaLida = lida(*origem);
    if (!jaLida) {
        Query composicao;
        composicao.sql() = sqlleitura::VerificaComposicao;
        composicao.paramByName(QStringLiteral("CODIGO_PRODUTO")).setValue(tela_.produto.trimmed());
        composicao.paramByName(QStringLiteral("REFERENCIA")).setValue(*origem);
        composicao.open();
        for (composicao.first(); !composicao.eof() && !jaLida; composicao.next())
            jaLida = lida(static_cast<int>(composicao.fieldByName(QStringLiteral("REFERENCIA_RASTREABILIDADE")).asInteger()));
    }
    if (jaLida) {
        recusaPeca(tr("A Etiqueta já foi lida!"), 23, true, true);
        return;
    }
    // The reading takes the record and side only once the read-already checks have passed.
    leitura_.id_registro_abate = static_cast<double>(*registro);
    leitura_.banda = QString::number(*banda);

    // The side may be recorded as a digit or as a letter, so the search binds both forms.
    const TFormasEtiqueta formas = FormasEtiquetaRastreabilidade(codigo);
    Query pesada;
    pesada.sql() = sqlleitura::EtiquetaPesadaNaOrdem;
    pesada.bindParams({{QStringLiteral("ETIQUETA"), formas.digito},
                       {QStringLiteral("ETIQUETA_LETRA"), formas.letra},
                       {QStringLiteral("ID_ORDEM_PRODUCAO"), tela_.ordem}});
    pesada.open();
    if (!pesada.isEmpty()) {
        recusaPeca(tr("Etiqueta já Lida!"), 30, true, true);
        return;
    }
    // A label already waiting in the hook's summary is refused silently.
    if (resumo_ && resumo_->contem(codigo)) {
        recusaPeca(tr("Etiqueta já Lida!"), 30, false, false);
        return;
    }

    Query abate;
    abate.sql() = sqlleitura::RegistroAbatePeca;
    abate.paramByName(QStringLiteral("ID_REGISTRO_ABATE")).setValue(*registro);
    abate.open();
    if (abate.isEmpty()) {
        recusaPeca(tr("Registro Abate (") + QString::number(*registro) + tr(") não encontrado!"), 20, true, true);
        return;
    }
    const auto doRegistro = [&abate](const char* campo) { return abate.fieldByName(QLatin1String(campo)).value(); };

    // Starts as a type none of "R", "E" or "C" matches. With no box found, the carcass weighing
    // must therefore exist.
    QString recepcao = QStringLiteral("X");
    if (caixaEncontrada()) {
        Query tipo;
        tipo.sql() = sqlleitura::TipoRecepcao;
        tipo.paramByName(QStringLiteral("ID_LOTE_ENTRADA")).setValue(caixa("ID_LOTE_ENTRADA"));
        tipo.open();
        if (!tipo.isEmpty())
            recepcao = tipo.fieldByName(QStringLiteral("TIPO_RECEPCAO")).asString();
    }
    leitura_.id_carcaca_pesagem = doRegistro("ID_CARCACA_PESAGEM").toDouble();
    // A piece received already traced from another plant has no carcass weighing here.
    if (leitura_.id_carcaca_pesagem == 0 &&
        (recepcao == QLatin1String("R") || recepcao == QLatin1String("E") || recepcao == QLatin1String("C")))
        leitura_.id_carcaca_pesagem = 1;
    leitura_.minimoMesesCronologia = doRegistro("IDADE_MINIMA").toDouble();
    leitura_.maximoMesesCronologia = doRegistro("IDADE_MAXIMA").toDouble();
    // Checked after the age limits are copied, so a piece refused here still leaves them in
    // leitura_.
    if (leitura_.id_carcaca_pesagem == 0) {
        recusaPeca(tr("Não foi encontrada a pesagem da carcaça para esta etiqueta lida!"), 20, false, true);
        return;
    }
    const QVariant dataEntrada = contexto_.ordem(QStringLiteral("DATA_ABATE"));
    const QVariant dataRegistro = doRegistro("DATA_ABATE");
    // Dates are compared by day, with the time dropped. A lot without a slaughter date accepts any
    // record. A record without one against a dated lot gives an invalid QDate, which differs and
    // is refused.
    const auto dia = [](const QVariant& v) { return v.isNull() ? QDate() : v.toDateTime().date(); };
    if (!dataEntrada.isNull() && dia(dataRegistro) != dia(dataEntrada)) {
        const QString aspas = QStringLiteral("\"");
        recusaPeca(tr("Operação não permitida!\rEsta etiqueta pertence ao abate de ") + aspas +
                       FormataMascara(dataRegistro, QStringLiteral("dd/mm/yyyy")) + aspas +
                       tr(", diferente da data de abate informada no lote ") + aspas +
                       FormataMascara(dataEntrada, QStringLiteral("dd/mm/yyyy")) + aspas + QLatin1Char('!'),
                   20, false, true);
        return;
    }
    if (!ValidaExigenciasDestino(leitura_.banda)) {
        esqueceRastreabilidade();
        return;
    }
    // Without a product the label is dropped and the focus goes to the product. In manual reading
    // the typed label is cleared and re-enabled, so it can be read again once the product is in.
    if (tela_.produto.trimmed().isEmpty()) {
        esqueceRastreabilidade();
        apresentacao_.aviso(tr("Informação"), tr("É necessário informar o produto!"), Interacao::Icone::Informacao);
        emit foco(TCampo::Produto);
        if (tela_.leituraManual) {
            tela_.etiquetaHabilitada = true;
            tela_.etiqueta.clear();
            leitura_.CodBarra.clear();
        }
        marcas_.v_erro = true;
        mudou();
        return;
    }

    // A hook of two or more pieces collects its labels in the summary, created on first need and
    // shown and opened whenever it is hidden.
    if (tela_.gancheira && tela_.pecasGancheira > 1) {
        if (!resumo_)
            resumo_ = std::make_unique<TResumoEtiquetas>();
        if (!resumo_->visivel()) {
            resumo_->mostra();
            resumo_->abre(leitorTeclado());
        }
        // Taken from the screen on every read, so a change to the hook's piece count counts from
        // the next label.
        resumo_->qtd_registros = tela_.pecasGancheira;
        if (resumo_->completa()) {
            emit resumoMudou();
            // The hook's labels are read: this one is refused, the reading stands.
            if (leitorTeclado())
                marcas_.erroUSB = true;
            marcas_.v_erro = true;
            apresentacao_.mensagem(tr("Já foram lidas todas as ") + QString::number(resumo_->lidas()) +
                                       tr(" etiquetas informadas na Gancheira!") + QLatin1Char('\n') +
                                       tr("Pese o Produto ou aumente a quantidade de Peças da Gancheira."),
                                   20);
            if (tela_.leituraManual)
                limpaEtiquetaLida();
            mudou();
            return;
        }
        TEtiquetaLida etiqueta;
        etiqueta.ID_REGISTRO_ABATE = leitura_.id_registro_abate;
        etiqueta.ID_ESPECIE = doRegistro("ID_ESPECIE");
        etiqueta.ID_TIPIFICACAO = doRegistro("ID_TIPIFICACAO");
        etiqueta.ID_QUALIDADE = doRegistro("ID_QUALIDADE");
        etiqueta.CODBAR_ETIQUETA = codigo;
        etiqueta.BANDA = *banda;
        etiqueta.TIPO_PECA = leitura_.tipo_peca;
        etiqueta.ID_ENDERECO_ALMOXARIFADO = doRegistro("ID_ENDERECO_ALMOXARIFADO").toDouble();
        etiqueta.ID_CARCACA_PESAGEM = leitura_.id_carcaca_pesagem;
        etiqueta.SEQUENCIAL_PRODUTO = ordemAtual(QStringLiteral("SEQUENCIAL_PRODUTO"));
        etiqueta.ID_ORDEM_PRODUCAO = tela_.ordem;
        // A label read without a box found carries lot 0.
        etiqueta.idLoteEntrada = caixaEncontrada() ? caixa("ID_LOTE_ENTRADA").toDouble() : 0.0;
        resumo_->adiciona(std::move(etiqueta));
        emit resumoMudou();
        // Each read returns here until the count reaches the hook's pieces; the last one goes on
        // to pecaCompleta. For example, with 3 pieces the first two reads return and the third
        // completes the hook.
        if (resumo_->lidas() < tela_.pecasGancheira) {
            mudou();
            return;
        }
    } else if (leitura_.id_registro_abate != 0) {
        // A single piece sets the species, typification and quality from its record and locks the
        // species choice.
        tela_.especie = doRegistro("ID_ESPECIE");
        tela_.tipificacao = doRegistro("ID_TIPIFICACAO");
        tela_.qualidade = doRegistro("ID_QUALIDADE");
        tela_.especiesHabilitadas = false;
    }
    pecaCompleta();
}

void TSessaoPesagem::pecaCompleta()
{
    // Hides the summary, then goes on by form: reader and scale with automatic weighing opens the
    // weighing read; with manual weighing the focus goes to the weight; any other form confirms
    // only while a hook is being read.
    if (parametros_.versaoControleEstoque == 2)
        tela_.mensagemVisivel = true;
    if (resumo_ && resumo_->visivel()) {
        resumo_->esconde();
        emit resumoMudou();
    }
    if (tela_.forma == feLeitorBalanca && !tela_.pesagemManual) {
        abrePesagemLida();
    } else if (tela_.forma == feLeitorBalanca) {
        emit foco(TCampo::Peso);
        aquisicao_.Arma();
    } else if (emCurso_.lendo_gancheira) {
        tela_.confirmaHabilitado = true;
        Confirma();
    }
    mudou();
}

void TSessaoPesagem::abrePesagemLida()
{
    // The product's exit runs before F1, so F1 works on the product as validated.
    SaiProduto();
    tela_.f1Habilitado = true;
    legendaF1(false);
    F1();
}

// ------------------------------------------------------------------ the summary window

bool TSessaoPesagem::OkResumo()
{
    // Without a summary there is nothing to hold the weighing back.
    if (!resumo_)
        return true;
    // ok() returns a refusal text, empty when accepted. The summary may have changed either way,
    // so it is repainted before any message.
    const QString recusa = resumo_->ok();
    emit resumoMudou();
    if (!recusa.isEmpty())
        apresentacao_.mensagem(recusa, 20);
    return recusa.isEmpty();
}

bool TSessaoPesagem::FechaResumo()
{
    if (!resumo_)
        return true;
    // Like OkResumo, but asking whether the window may close, and without repainting the summary.
    const QString recusa = resumo_->recusaFechar();
    if (!recusa.isEmpty())
        apresentacao_.mensagem(recusa, 20);
    return recusa.isEmpty();
}

void TSessaoPesagem::CancelaResumo()
{
    if (!resumo_)
        return;
    // Given up: no later weighing records the labels read for it.
    resumo_->cancela();
    // The summary is cancelled, destroyed, and only then the reading is reset, so no record, side
    // or flag of the given-up hook is left.
    fechaResumo();
    leitura_ = TLeituraEtiqueta{};
    mudou();
}

void TSessaoPesagem::fechaResumo()
{
    if (!resumo_)
        return;
    // With the summary gone, esqueceRastreabilidade sees no labels held.
    resumo_.reset();
    emit resumoMudou();
}

TSessaoPesagem::TEtiquetaDigitada TSessaoPesagem::DigitaEtiquetaResumo(const QString& texto)
{
    const QString codigo = texto.trimmed();
    if (codigo.isEmpty() || !resumo_)
        return {};
    // The label goes through the same path as a read one; it counts as accepted when the number
    // read changed. For example, 2 before and 3 after is accepted. It also counts when the summary
    // is gone, since completing the hook closes it.
    const int lidas = resumo_->lidas();
    LerCodigoBarraAcumulado(codigo);
    TEtiquetaDigitada r;
    r.aceita = !resumo_ || resumo_->lidas() != lidas;
    // The summary keeps the focus only for an accepted label in manual mode with a reader form and
    // a reader of type "L".
    r.foco = r.aceita && resumo_ && resumo_->manual() && FormaComLeitor(tela_.forma) &&
             parametroPeriferico_.TipoLeitor == QLatin1String("L");
    return r;
}

void TSessaoPesagem::MarcaManualResumo(bool marcada)
{
    if (!resumo_)
        return;
    resumo_->marcaManual(marcada);
    emit resumoMudou();
}

void TSessaoPesagem::AlternaManualResumo()
{
    if (!resumo_)
        return;
    resumo_->alternaManual();
    emit resumoMudou();
}

} // namespace talvo
